// The windowed game's live input: SDL events into the engine's key, axis and pointer states.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"

using namespace platform;

namespace {

// The event is zeroed first and only these fields are filled in; the tests rely on nothing else in
// it.
SDL_Event Key(Uint32 type, SDL_Scancode sc, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = sc;
  e.key.repeat = repeat;
  return e;
}

// The id is SDL's own number for the pad, not the slot from 1 to 4 that appears in the engine's
// names.
SDL_Event PadAxisEvent(SDL_JoystickID id, Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = id;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

// SDL reports press and release as two event types, so the flag picks the type.
SDL_Event PadButtonEvent(SDL_JoystickID id, Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = id;
  e.cbutton.button = button;
  return e;
}

// SdlInput is built on the Input and writes into it, so input must be declared first: members are
// constructed in declaration order.
struct Rig {
  Input input;
  SdlInput sdl{input};
  double now = 0.0;
  void Frame() { input.NewFrame(now += 1.0 / 60.0); }
};

}  // namespace

// Scancodes name a key's physical position, so the mapping does not depend on the user's keyboard
// layout.
TEST(SdlInput, KeysMapByPositionToTheEngineNames) {
  struct Case {
    SDL_Scancode sc;
    const char* name;
  };
  const Case cases[] = {
      {SDL_SCANCODE_UP, "UpArrow"},   {SDL_SCANCODE_LEFT, "LeftArrow"}, {SDL_SCANCODE_A, "A"},
      {SDL_SCANCODE_Z, "Z"},          {SDL_SCANCODE_H, "H"},            {SDL_SCANCODE_0, "Alpha0"},
      {SDL_SCANCODE_1, "Alpha1"},     {SDL_SCANCODE_9, "Alpha9"},       {SDL_SCANCODE_F1, "F1"},
      {SDL_SCANCODE_F12, "F12"},      {SDL_SCANCODE_F15, "F15"},        {SDL_SCANCODE_KP_0, "Keypad0"},
      {SDL_SCANCODE_KP_9, "Keypad9"}, {SDL_SCANCODE_SPACE, "Space"},    {SDL_SCANCODE_ESCAPE, "Escape"},
      {SDL_SCANCODE_RETURN, "Return"}, {SDL_SCANCODE_LSHIFT, "LeftShift"}, {SDL_SCANCODE_KP_ENTER, "KeypadEnter"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyCodeName(KeyCodeFromScancode(c.sc)), c.name) << SDL_GetScancodeName(c.sc);
  // A key without an engine code maps to None instead of failing.
  EXPECT_EQ(KeyCodeFromScancode(SDL_SCANCODE_AUDIOMUTE), KeyCode::None);
}

TEST(SdlInput, KeyEventsHoldAndReleaseAndRepeatsChangeNothing) {
  Rig r;
  r.sdl.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_UP), 720);
  r.Frame();
  EXPECT_TRUE(r.input.GetKeyDown(KeyCode::UpArrow));
  // SDL sends further key-down events while a key is held. Passing one on must not produce a
  // second down edge.
  r.sdl.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_UP, 1), 720);  // auto-repeat
  r.Frame();
  EXPECT_TRUE(r.input.GetKey(KeyCode::UpArrow));
  EXPECT_FALSE(r.input.GetKeyDown(KeyCode::UpArrow));
  r.sdl.Handle(Key(SDL_KEYUP, SDL_SCANCODE_UP), 720);
  r.Frame();
  EXPECT_FALSE(r.input.GetKey(KeyCode::UpArrow));
  EXPECT_TRUE(r.input.GetKeyUp(KeyCode::UpArrow));
}

TEST(SdlInput, PadNamesFollowTheDocumentedLayout) {
  EXPECT_EQ(PadAxisName(1, PadAxis::LeftX), "Joystick1Axis1");
  // The triggers are axes 5 and 6 of each pad, and pads are numbered from 1.
  EXPECT_EQ(PadAxisName(2, PadAxis::TriggerLeft), "Joystick2Axis5");
  EXPECT_EQ(PadAxisName(1, PadAxis::TriggerRight), "Joystick1Axis6");
  EXPECT_EQ(KeyCodeName(PadButtonKey(1, PadButton::North)), "Joystick1Button19");
  EXPECT_EQ(KeyCodeName(PadButtonKey(1, PadButton::South)), "Joystick1Button16");
  EXPECT_EQ(KeyCodeName(PadButtonKey(1, PadButton::East)), "Joystick1Button17");
  EXPECT_EQ(KeyCodeName(PadButtonKey(2, PadButton::Start)), "Joystick2Button9");
  EXPECT_EQ(KeyCodeName(PadButtonKey(4, PadButton::DpadUp)), "Joystick4Button5");
  // Key names exist for four pads, so a fifth gives None.
  EXPECT_EQ(PadButtonKey(5, PadButton::South), KeyCode::None);
}

TEST(SdlInput, AxisReadingsScaleToTheEngineRange) {
  struct Case {
    PadAxis axis;
    int raw;
    float value;
  };
  const Case cases[] = {
      {PadAxis::LeftX, 32767, 1.0f},   {PadAxis::LeftX, -32768, -1.0f}, {PadAxis::LeftX, 0, 0.0f},
      {PadAxis::LeftY, 16384, 0.5f},   {PadAxis::TriggerRight, 32767, 1.0f},  // a full trigger reads exactly 1
      {PadAxis::TriggerLeft, -5, 0.0f},
  };
  // The raw range is lopsided, from -32768 to 32767, yet both ends must reach full scale. The
  // tolerance lets 16384 pass as 0.5 whichever of the two numbers divides it. A trigger has no
  // negative side, so -5 reads as 0.
  for (const Case& c : cases) EXPECT_NEAR(PadAxisValue(c.axis, c.raw), c.value, 1e-4f) << c.raw;
  // Compared exactly, because dividing by 32768 would give about 0.99997 and still pass the
  // tolerance above.
  EXPECT_EQ(PadAxisValue(PadAxis::TriggerRight, 32767), 1.0f);
}

TEST(SdlInput, PadsTakeSlotsAndTheirEventsReachTheirNames) {
  Rig r;
  // Slots are handed out in order of attachment, starting at 1, and the ids 70 and 71 play no part
  // in the names.
  ASSERT_EQ(r.sdl.Attach(70), 1);
  ASSERT_EQ(r.sdl.Attach(71), 2);
  r.sdl.Handle(PadAxisEvent(71, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), 720);
  r.sdl.Handle(PadAxisEvent(70, SDL_CONTROLLER_AXIS_LEFTX, -32768), 720);
  r.sdl.Handle(PadButtonEvent(70, SDL_CONTROLLER_BUTTON_Y, true), 720);
  // This event must be dropped. If it fell through to slot 1, it would replace the -1 written to
  // Joystick1Axis1 two lines earlier.
  r.sdl.Handle(PadAxisEvent(99, SDL_CONTROLLER_AXIS_LEFTX, 32767), 720);  // a pad without a slot
  r.Frame();
  EXPECT_EQ(r.input.GetAxisRaw("Joystick2Axis6"), 1.0f);
  EXPECT_EQ(r.input.GetAxisRaw("Joystick1Axis1"), -1.0f);
  EXPECT_EQ(r.input.GetAxisRaw("Joystick1Axis6"), 0.0f);
  EXPECT_TRUE(r.input.GetKey(KeyCode::Joystick1Button19));
  // The name without a pad number covers all pads, and pad 1 is holding its button.
  EXPECT_TRUE(r.input.GetButton("JoystickButton19"));
  EXPECT_FALSE(r.input.GetKey(KeyCode::Joystick2Button19));
}

TEST(SdlInput, UnpluggedPadLetsGoOfEverythingAndFreesItsSlot) {
  Rig r;
  r.sdl.Attach(70);
  r.sdl.Handle(PadAxisEvent(70, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), 720);
  r.sdl.Handle(PadButtonEvent(70, SDL_CONTROLLER_BUTTON_A, true), 720);
  r.Frame();
  ASSERT_TRUE(r.input.GetKey(KeyCode::Joystick1Button16));
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 70;
  // No button-up or axis event follows the removal here, so handling it must itself release the
  // button and zero the trigger. Otherwise the game would keep seeing both as held.
  r.sdl.Handle(removed, 720);
  r.Frame();
  EXPECT_FALSE(r.input.GetKey(KeyCode::Joystick1Button16));
  EXPECT_EQ(r.input.GetAxisRaw("Joystick1Axis6"), 0.0f);
  EXPECT_EQ(r.sdl.padCount(), 0);
  // The slot is free for the next pad; a fifth pad at once finds none.
  for (int id = 80; id < 84; ++id) EXPECT_EQ(r.sdl.Attach(id), id - 79);
  // Ids 80 to 83 took slots 1 to 4, beginning with the one pad 70 gave up, so this pad gets an
  // empty optional.
  EXPECT_FALSE(r.sdl.Attach(90).has_value());
}

TEST(SdlInput, MouseIsTheTouchPointerFromTheLowerLeft) {
  Rig r;
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 20;  // 20 rows below the top of a 720-row window
  // SDL counts y down from the top and the engine counts up from the bottom, which is why Handle
  // is given the window height: 720 - 20 = 700.
  r.sdl.Handle(down, 720);
  r.Frame();
  EXPECT_TRUE(r.input.pointerDown());
  EXPECT_EQ(r.input.pointerPosition(), Vector2(100.0f, 700.0f));
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 130;
  move.motion.y = 20;
  // The mask marks the left button as still down during the motion, as SDL does in a real drag.
  move.motion.state = SDL_BUTTON_LMASK;
  r.sdl.Handle(move, 720);
  r.Frame();
  EXPECT_TRUE(r.input.pointerHeld());
  // 130 - 100 = 30 across; y is the same in both events, so the vertical part is 0.
  EXPECT_EQ(r.input.pointerDragDelta(), Vector2(30.0f, 0.0f));
}
