#pragma once
// Input: keys, pad buttons and axes, and the pointer, as game code reads them each frame.
//
// One Input per engine. A source writes states into it: the windowed front end maps its keyboard,
// pad and mouse events with SetKey / SetAxis / SetPointer, and a headless run plays a
// ScriptedInput timeline. Game code reads the states through the getters.
//
// The frame rule. The engine calls NewFrame once per frame, after the frame's physics ticks and
// before Update. Writes are recorded at once but the getters see them only from the next
// NewFrame on, and then for the whole frame (a write during Update changes nothing until the
// next frame):
//   GetKey(k)      k was held at the frame's NewFrame;
//   GetKeyDown(k)  k was pressed (went from released to held) since the previous NewFrame;
//   GetKeyUp(k)    k was released since the previous NewFrame.
// A press and a release between two NewFrames are both seen: that frame has GetKeyDown and
// GetKeyUp true and GetKey false. Writing the state a key already has changes nothing.
//
// Scripts. SetScript plays a timeline whose times are unscaled seconds since the current scene's
// load; at each NewFrame, before the states are taken, every event whose time is at most
// (now - scene load time) + 1e-6 (the tolerance absorbs the rounding of summed frame times) is
// applied in order, through the same writes as a live source. A tap presses its key, and the
// key is released at the next NewFrame, so it is held for exactly one frame. At each scene load
// the timeline starts again from its beginning, so a script describes the input of a scene from
// its load; states it set stay as they are until it changes them.
//
// A script of sections (`scene <Name>` lines, see ScriptedInput.h) plays one section per load
// instead: at a load, the first section not yet played starts, its times counting from that
// load, when it is for that scene (or is the untitled part before the first `scene` line, which
// goes with whatever scene loads first); a load of another scene plays nothing and leaves the
// section waiting. A section stops at the next load, played or not. The engine tells Input the
// name of each scene it loads (OnSceneLoad with the name).
//
// Axes by name, values -1..1 (writes are clamped): "Joystick<n>Axis<k>" for pad n 1..4 and axis
// k 1..10, and "Horizontal" and "Vertical". The last two add the keyboard to what a source writes
// under their names: RightArrow or D give +1 and LeftArrow or A -1 on "Horizontal", UpArrow or W
// +1 and DownArrow or S -1 on "Vertical". GetAxisRaw reads that sum (clamped); GetAxis reads the
// same except that its keyboard part glides toward the keys at 3 units a second (of unscaled
// time), snapping to 0 when the direction reverses, like an editor's digital axis. Pad axes read
// the same through both. Unknown axis names read 0.
//
// Buttons by name: any key-code name ("Joystick1Button19", "Space"), plus "Submit" (Return,
// KeypadEnter or JoystickButton16, any pad's south button A) and "Cancel" (Escape or
// JoystickButton17, any pad's east button B; see SdlInput.h for the pad layout). Unknown names and ""
// read false. "JoystickButton<k>" is held while button k of any pad is.
//
// The pointer is the mouse as a touch: its press is the key Mouse0, its position is in screen
// pixels from the lower-left corner. pointerDragDelta is how far it moved since the previous
// frame while it was held then (zero on the frame it goes down).
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Math.h"

namespace platform {

class Input {
 public:
  Input();

  // Engine side.
  void NewFrame(double unscaledTime);
  void OnSceneLoad(double unscaledTime);
  // The name of the scene whose load OnSceneLoad announced; only a script of sections needs it.
  // Calls that follow no load change nothing.
  void OnSceneNamed(std::string_view sceneName);
  // Both at once: what the engine calls at every load.
  void OnSceneLoad(double unscaledTime, std::string_view sceneName);

  // Keys.
  bool GetKey(KeyCode key) const { return Read(held_, key); }
  bool GetKeyDown(KeyCode key) const { return Read(down_, key); }
  bool GetKeyUp(KeyCode key) const { return Read(up_, key); }
  bool anyKey() const;      // some key or button is held
  bool anyKeyDown() const;  // some key or button went down this frame

  // Buttons by name.
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  // Axes by name.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  static bool IsAxisName(std::string_view name);

  // The pointer.
  Vector2 pointerPosition() const { return pointerPosition_; }
  bool pointerDown() const { return GetKeyDown(KeyCode::Mouse0); }
  bool pointerHeld() const { return GetKey(KeyCode::Mouse0); }
  bool pointerUp() const { return GetKeyUp(KeyCode::Mouse0); }
  Vector2 pointerDragDelta() const { return pointerDragDelta_; }
  Vector2 pointerPressPosition() const { return pointerPressPosition_; }

  // Source side: take effect at the next NewFrame.
  void SetKey(KeyCode key, bool down);
  // False (and nothing written) for an unknown axis name.
  bool SetAxis(std::string_view name, float value);
  void SetPointer(Vector2 position, bool down);
  // Releases every key and centres every axis (a window that loses focus).
  void ReleaseAll();

  // Scripted input.
  void SetScript(ScriptedInput script);
  void ClearScript();
  bool hasScript() const { return script_.has_value(); }
  // Every event of the script has been applied (true without a script).
  bool scriptFinished() const;

 private:
  static constexpr std::size_t kPads = 4;
  static constexpr std::size_t kPadAxes = 10;
  static constexpr std::size_t kAxisCount = 2 + kPads * kPadAxes;  // Horizontal, Vertical, pads
  static std::optional<std::size_t> AxisIndex(std::string_view name);
  static bool Read(const std::vector<std::uint8_t>& bits, KeyCode key) {
    const std::size_t i = KeyCodeIndex(key);
    return key != KeyCode::None && i < bits.size() && bits[i] != 0;
  }
  void Apply(const ScriptEvent& e);
  float KeyboardAxisTarget(std::size_t axis) const;

  // Live state written by sources, and what happened since the last NewFrame.
  std::vector<std::uint8_t> live_, pressed_, released_;
  // The frame's snapshot.
  std::vector<std::uint8_t> held_, down_, up_;
  std::array<float, kAxisCount> liveAxes_{};
  std::array<float, kAxisCount> axes_{};
  std::array<float, 2> keyboardSmooth_{};  // GetAxis's keyboard part of Horizontal, Vertical
  Vector2 livePointer_{0.0f}, livePressPosition_{0.0f};
  Vector2 pointerPosition_{0.0f}, pointerPressPosition_{0.0f}, pointerDragDelta_{0.0f};

  std::optional<ScriptedInput> script_;
  std::size_t scriptCursor_ = 0;
  std::size_t scriptEnd_ = 0;       // sections: the end of the section playing (the cursor's limit)
  std::size_t nextSection_ = 0;     // sections: the first section not yet played
  bool awaitingSceneName_ = false;  // sections: a scene was loaded and its name is still to come
  std::vector<KeyCode> tapRelease_;  // tapped keys to release at the next NewFrame

  double now_ = 0.0;
  double sceneStart_ = 0.0;
  bool hadFrame_ = false;
};

}  // namespace platform
