#pragma once
// SdlInput: the windowed game's live input source. It turns SDL's keyboard, mouse and game
// controller events into the engine's Input states.
//
// Keys map by position (scancode), so a player on another keyboard layout finds the arrows, WASD
// and the letter keys where a QWERTY player has them.
//
// The mouse is the touch pointer: its left button is Mouse0 and its position is in window pixels
// from the lower-left corner.
//
// Pads go through SDL's game controller interface, which knows the layout of common pads, and
// are hot-plugged: a pad that connects takes the lowest free slot 1..4, one that disconnects frees
// its slot and releases everything it held. Pad n's sticks, triggers and buttons appear under
// the engine's pad names:
//
//   Joystick<n>Axis1  left stick x (-1 left .. 1 right)     Joystick<n>Axis2  left stick y (-1 up .. 1 down)
//   Joystick<n>Axis3  right stick x                          Joystick<n>Axis4  right stick y
//   Joystick<n>Axis5  left trigger (0 .. 1)                  Joystick<n>Axis6  right trigger (0 .. 1)
//   Joystick<n>Button5..8   d-pad up, down, left, right
//   Joystick<n>Button9      start             Joystick<n>Button10  back
//   Joystick<n>Button11/12  left / right stick press
//   Joystick<n>Button13/14  left / right shoulder
//   Joystick<n>Button15     guide
//   Joystick<n>Button16..19 south (A), east (B), west (X), north (Y)
//
// So the default pad bindings read: steer on Axis1, accelerate with the right trigger fully down
// (Axis6 reads exactly 1), brake with the left trigger (Axis5), respawn with Y (Button19),
// validate A (Button16), back B (Button17), pause start (Button9).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/input/KeyCode.h"

union SDL_Event;

namespace platform {

class Input;

enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
enum class PadButton {
  South, East, West, North, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight
};

// The engine's names for pad n's axes and buttons (n 1..4).
std::string PadAxisName(int pad, PadAxis axis);
KeyCode PadButtonKey(int pad, PadButton button);
// The engine key code of an SDL scancode; KeyCode::None for keys the game has no name for.
KeyCode KeyCodeFromScancode(int scancode);
// A raw SDL axis reading (-32768 .. 32767) as the engine's -1 .. 1 (triggers 0 .. 1).
float PadAxisValue(PadAxis axis, int raw);

class SdlInput {
 public:
  explicit SdlInput(Input& input) : input_(input) {}
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Opens the game controllers already connected (needs SDL's game controller system started).
  void OpenConnectedPads();
  // Feeds one SDL event; `windowHeight` turns SDL's top-down mouse rows into the pointer's.
  // Returns whether the event was input.
  bool Handle(const SDL_Event& event, int windowHeight);
  // The slot (1..4) of the pad with this SDL instance id, if it has one.
  std::optional<int> SlotOf(std::int32_t instanceId) const;
  // Gives a pad a slot without opening a device (for pads opened elsewhere, and tests).
  std::optional<int> Attach(std::int32_t instanceId, void* controller = nullptr);
  void Detach(std::int32_t instanceId);
  int padCount() const;

 private:
  struct Pad {
    std::int32_t id = -1;
    void* controller = nullptr;  // SDL_GameController*, owned
  };
  void ReleasePad(int slot);
  Input& input_;
  std::array<Pad, 4> pads_{};
};

}  // namespace platform
