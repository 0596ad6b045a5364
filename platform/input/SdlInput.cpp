/*
 * Translates SDL keyboard, mouse and game controller events into key, axis and pointer states set
 * on `input_`. Handle is the entry point for events; the free functions above it map SDL's numbers
 * to key codes and axis names. Controllers live in `pads_`, where a slot ties SDL's instance id to
 * a pad number counted from 1, and that number picks the Joystick<n> names. OpenConnectedPads and
 * the device-added event fill slots, while Detach releases the pad's inputs, closes it and frees
 * its slot for the next one.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/Input.h"

namespace platform {

namespace {

// Matches Button0 to Button19 that the key list declares for each pad; ReleasePad walks this many
// consecutive codes.
constexpr int kPadButtons = 20;

// The number is the <k> in Joystick<n>Button<k>. Saved bindings store those names, so changing a
// number here makes an existing binding answer to another physical button.
int ButtonNumber(PadButton b) {
  switch (b) {
    case PadButton::DpadUp: return 5;
    case PadButton::DpadDown: return 6;
    case PadButton::DpadLeft: return 7;
    case PadButton::DpadRight: return 8;
    case PadButton::Start: return 9;
    case PadButton::Back: return 10;
    case PadButton::LeftStick: return 11;
    case PadButton::RightStick: return 12;
    case PadButton::LeftShoulder: return 13;
    case PadButton::RightShoulder: return 14;
    case PadButton::Guide: return 15;
    case PadButton::South: return 16;
    case PadButton::East: return 17;
    case PadButton::West: return 18;
    case PadButton::North: return 19;
  }
  // Reached for a value without a case above, which then counts as button 0.
  return 0;
}

// Axis names count from 1 and enum values from 0, so the order of PadAxis decides the names: value
// 3 is Axis4.
int AxisNumber(PadAxis a) { return static_cast<int>(a) + 1; }

// An axis without a case gives nullopt, and Handle then drops its event.
std::optional<PadAxis> AxisFromSdl(int axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::TriggerRight;
    default: return std::nullopt;
  }
}

// SDL's face button letters become positions on the pad, A being South, so later code does not
// depend on what is printed on the buttons.
std::optional<PadButton> ButtonFromSdl(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
  }
}

}  // namespace

// `pad` is the slot number from 1, not an index into pads_: pad 2 with axis value 3 gives
// "Joystick2Axis4". The range is not checked here.
std::string PadAxisName(int pad, PadAxis axis) {
  return "Joystick" + std::to_string(pad) + "Axis" + std::to_string(AxisNumber(axis));
}

KeyCode PadButtonKey(int pad, PadButton button) {
  if (pad < 1 || pad > 4) return KeyCode::None;
  const KeyCode first = pad == 1 ? KeyCode::Joystick1Button0 : pad == 2 ? KeyCode::Joystick2Button0
                        : pad == 3 ? KeyCode::Joystick3Button0 : KeyCode::Joystick4Button0;
  // Relies on the key list declaring each pad's buttons consecutively from Button0. South on pad 2
  // is Joystick2Button0 + 16, that is Joystick2Button16.
  return static_cast<KeyCode>(static_cast<int>(first) + ButtonNumber(button));
}

float PadAxisValue(PadAxis axis, int raw) {
  // The raw range is lopsided, -32768 to 32767, so each side has its own divisor and both ends
  // come out as exactly -1 and 1. A raw -16384 gives -0.5.
  const float v = raw >= 0 ? static_cast<float>(raw) / 32767.0f : static_cast<float>(raw) / 32768.0f;
  // Triggers rest at 0 and have no negative side, so a raw value below 0 counts as released.
  if (axis == PadAxis::TriggerLeft || axis == PadAxis::TriggerRight) return std::clamp(v, 0.0f, 1.0f);
  return std::clamp(v, -1.0f, 1.0f);
}

// Scancodes name the place of a key, not its letter under the current layout: the key right of Tab
// is Q here on an AZERTY keyboard too. The range tests work because SDL and the key list both
// number these runs consecutively; reordering a run in the list would break them.
KeyCode KeyCodeFromScancode(int scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (scancode - SDL_SCANCODE_A));
  // SDL puts 0 after 9 while the key list puts Alpha0 before Alpha1, so 0 has its own case below,
  // as does the keypad's 0.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (scancode - SDL_SCANCODE_1));
  // SDL's F13 does not follow F12 directly, so F13 to F15 are mapped one by one. F5 is F1 + 4.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (scancode - SDL_SCANCODE_F1));
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (scancode - SDL_SCANCODE_KP_1));
  switch (scancode) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_KP_0: return KeyCode::Keypad0;
    case SDL_SCANCODE_F13: return KeyCode::F13;
    case SDL_SCANCODE_F14: return KeyCode::F14;
    case SDL_SCANCODE_F15: return KeyCode::F15;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_MINUS: return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
    case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
    case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
    case SDL_SCANCODE_COMMA: return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD: return KeyCode::Period;
    case SDL_SCANCODE_SLASH: return KeyCode::Slash;
    case SDL_SCANCODE_CAPSLOCK: return KeyCode::CapsLock;
    case SDL_SCANCODE_PRINTSCREEN: return KeyCode::Print;
    case SDL_SCANCODE_SCROLLLOCK: return KeyCode::ScrollLock;
    case SDL_SCANCODE_PAUSE: return KeyCode::Pause;
    case SDL_SCANCODE_INSERT: return KeyCode::Insert;
    case SDL_SCANCODE_HOME: return KeyCode::Home;
    case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_END: return KeyCode::End;
    case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_NUMLOCKCLEAR: return KeyCode::Numlock;
    case SDL_SCANCODE_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDL_SCANCODE_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDL_SCANCODE_KP_MINUS: return KeyCode::KeypadMinus;
    case SDL_SCANCODE_KP_PLUS: return KeyCode::KeypadPlus;
    case SDL_SCANCODE_KP_ENTER: return KeyCode::KeypadEnter;
    case SDL_SCANCODE_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDL_SCANCODE_KP_EQUALS: return KeyCode::KeypadEquals;
    case SDL_SCANCODE_HELP: return KeyCode::Help;
    case SDL_SCANCODE_MENU: return KeyCode::Menu;
    case SDL_SCANCODE_SYSREQ: return KeyCode::SysReq;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_LGUI: return KeyCode::LeftCommand;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_RGUI: return KeyCode::RightCommand;
    // Keys without a counterpart become None, which Handle passes on like any other code.
    default: return KeyCode::None;
  }
}

// The slots own their controller handles. Closing goes through SDL, so this object has to go
// before SDL's controller subsystem is shut down.
SdlInput::~SdlInput() {
  for (Pad& p : pads_)
    if (p.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(p.controller));
}

void SdlInput::OpenConnectedPads() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    // Joysticks for which SDL has no controller mapping are passed over.
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (!c) continue;
    // The loop index is a device index, which shifts as devices come and go; the instance id stays
    // with the pad while it is connected, and later events carry it.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // SDL counts opens of the same controller, so for a pad that already has a slot this close
    // drops just the extra open. SlotOf has to be asked first: Attach would report the existing
    // slot as success and the extra open would stay. With no free slot the handle is closed too.
    if (SlotOf(id) || !Attach(id, c)) SDL_GameControllerClose(c);
  }
}

// Slots count from 1, as the names Joystick1 to Joystick4 do, so callers subtract 1 to index
// pads_.
std::optional<int> SdlInput::SlotOf(std::int32_t instanceId) const {
  for (std::size_t i = 0; i < pads_.size(); ++i)
    if (pads_[i].id == instanceId) return static_cast<int>(i) + 1;
  return std::nullopt;
}

// Takes the lowest free slot, so a pad plugged in after pad 1 was removed becomes pad 1 while the
// others keep their numbers. The handle belongs to the slot only when a new one is filled; on
// nullopt the caller still has to close it.
std::optional<int> SdlInput::Attach(std::int32_t instanceId, void* controller) {
  if (auto slot = SlotOf(instanceId)) return slot;
  for (std::size_t i = 0; i < pads_.size(); ++i)
    if (pads_[i].id < 0) {
      pads_[i] = Pad{instanceId, controller};
      return static_cast<int>(i) + 1;
    }
  return std::nullopt;  // four pads already
}

void SdlInput::Detach(std::int32_t instanceId) {
  const auto slot = SlotOf(instanceId);
  if (!slot) return;
  // A removed pad sends no further events, so whatever it held down would stay held without this.
  ReleasePad(*slot);
  Pad& p = pads_[static_cast<std::size_t>(*slot - 1)];
  if (p.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(p.controller));
  // Resets the slot to the state that Attach looks for when it needs a free one.
  p = Pad{};
}

// This can be lower than the highest slot in use: with pad 1 unplugged and pad 2 left, the count
// is 1.
int SdlInput::padCount() const {
  return static_cast<int>(std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.id >= 0; }));
}

// Needs a slot from 1 to 4, since PadButtonKey answers None for others and the base below would
// then be wrong.
void SdlInput::ReleasePad(int slot) {
  for (int a = 0; a < 6; ++a) input_.SetAxis(PadAxisName(slot, static_cast<PadAxis>(a)), 0.0f);
  const KeyCode first = PadButtonKey(slot, PadButton::DpadUp);
  // DpadUp is button 5, so taking 5 off its code gives the pad's Button0: Joystick2Button5 leads
  // back to Joystick2Button0.
  const int base = static_cast<int>(first) - ButtonNumber(PadButton::DpadUp);
  for (int b = 0; b < kPadButtons; ++b) input_.SetKey(static_cast<KeyCode>(base + b), false);
}

// True means the event type belongs here, even if it changed nothing, such as a key repeat or a
// pad without a slot. False leaves the event to the caller.
bool SdlInput::Handle(const SDL_Event& e, int windowHeight) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat brings more key-down events while a key is held; dropping them leaves one
      // SetKey call per press.
      if (e.key.repeat) return true;
      const KeyCode k = KeyCodeFromScancode(e.key.keysym.scancode);
      input_.SetKey(k, e.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_MOUSEMOTION: {
      const bool held = (e.motion.state & SDL_BUTTON_LMASK) != 0;
      // SDL counts y down from the top, the pointer counts up from the bottom: in a window 720
      // high, y 20 becomes 700. The held flag keeps a drag pressed while it moves.
      input_.SetPointer(Vector2(static_cast<float>(e.motion.x), static_cast<float>(windowHeight - e.motion.y)), held);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const Vector2 at(static_cast<float>(e.button.x), static_cast<float>(windowHeight - e.button.y));
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // The left button goes in as the pointer with its position, the right and middle ones as
      // plain keys. SDL numbers middle before right, so the keys are named case by case. Other
      // buttons are taken and ignored.
      if (e.button.button == SDL_BUTTON_LEFT) input_.SetPointer(at, down);
      else if (e.button.button == SDL_BUTTON_RIGHT) input_.SetKey(KeyCode::Mouse1, down);
      else if (e.button.button == SDL_BUTTON_MIDDLE) input_.SetKey(KeyCode::Mouse2, down);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // `which` is a device index in this event but an instance id in the removed event below, so
      // the id has to be fetched from the opened controller.
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) return true;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      // SDL also announces pads that were present at startup, so OpenConnectedPads may have opened
      // this one already.
      if (SlotOf(id) || !Attach(id, c)) SDL_GameControllerClose(c);
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      Detach(e.cdevice.which);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      const auto slot = SlotOf(e.caxis.which);
      const auto axis = AxisFromSdl(e.caxis.axis);
      // A pad that found no free slot has no number to report under, so its motion is dropped.
      if (slot && axis) input_.SetAxis(PadAxisName(*slot, *axis), PadAxisValue(*axis, e.caxis.value));
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto slot = SlotOf(e.cbutton.which);
      const auto button = ButtonFromSdl(e.cbutton.button);
      if (slot && button) input_.SetKey(PadButtonKey(*slot, *button), e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace platform
