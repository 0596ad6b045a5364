/*
 * Collects key, axis and pointer writes and turns them into one steady snapshot per frame. Live
 * sources and script events go through the same setters, which change the live state and mark
 * presses and releases; NewFrame ends old taps, applies due script events, copies the live state
 * into the snapshot and clears the marks. The getters read only the snapshot. Scene loads reset
 * the script's cursor and start time but leave key states alone, and the six key vectors share one
 * index, KeyCodeIndex.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

namespace platform {

namespace {

constexpr double kScriptTolerance = 1e-6;
constexpr float kKeyboardAxisRate = 3.0f;  // units a second, like an editor's default digital axis
constexpr int kButtonsPerPad = 20;

// Relies on the button codes of a pad being consecutive in KeyCode.
KeyCode Offset(KeyCode base, int n) { return static_cast<KeyCode>(static_cast<int>(base) + n); }

// The first code of pad n's buttons (n 1..4).
KeyCode PadButton0(std::size_t pad) {
  switch (pad) {
    case 1: return KeyCode::Joystick1Button0;
    case 2: return KeyCode::Joystick2Button0;
    case 3: return KeyCode::Joystick3Button0;
    default: return KeyCode::Joystick4Button0;
  }
}

// Takes plain decimal digits only, to the end of s. A leading zero is refused, so "01" is not a
// second spelling of "1". out may be changed even when the result is false.
bool ParseIndex(std::string_view s, std::size_t lo, std::size_t hi, std::size_t& out) {
  if (s.empty() || s.front() == '0') return false;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size() && out >= lo && out <= hi;
}

}  // namespace

Input::Input()
    : live_(KeyCodeCount(), 0),
      pressed_(KeyCodeCount(), 0),
      released_(KeyCodeCount(), 0),
      held_(KeyCodeCount(), 0),
      down_(KeyCodeCount(), 0),
      up_(KeyCodeCount(), 0) {}

// Slots 0 and 1 are the two named axes, then come ten for each pad: "Joystick2Axis3" gives 2 + 1 *
// 10 + 2 = 14, and the last, pad 4 axis 10, gives 41.
std::optional<std::size_t> Input::AxisIndex(std::string_view name) {
  if (name == "Horizontal") return 0;
  if (name == "Vertical") return 1;
  constexpr std::string_view kPrefix = "Joystick";
  constexpr std::string_view kMiddle = "Axis";
  if (!name.starts_with(kPrefix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  const std::size_t mid = name.find(kMiddle);
  if (mid == std::string_view::npos) return std::nullopt;
  std::size_t pad = 0, axis = 0;
  if (!ParseIndex(name.substr(0, mid), 1, kPads, pad)) return std::nullopt;
  if (!ParseIndex(name.substr(mid + kMiddle.size()), 1, kPadAxes, axis)) return std::nullopt;
  return 2 + (pad - 1) * kPadAxes + (axis - 1);
}

bool Input::IsAxisName(std::string_view name) { return AxisIndex(name).has_value(); }

void Input::SetKey(KeyCode key, bool down) {
  const std::size_t i = KeyCodeIndex(key);
  if (key == KeyCode::None || i >= live_.size()) return;
  // Only a real change leaves a mark, so a source that repeats "down" while a key is held makes no
  // new press. The marks stay until NewFrame, which is how a press and release between two frames
  // are both seen.
  if ((live_[i] != 0) == down) return;
  live_[i] = down ? 1 : 0;
  (down ? pressed_ : released_)[i] = 1;
  if (key == KeyCode::Mouse0 && down) livePressPosition_ = livePointer_;
}

bool Input::SetAxis(std::string_view name, float value) {
  const std::optional<std::size_t> i = AxisIndex(name);
  if (!i) return false;
  // clamp would pass a NaN through, and it would then spread into every sum made with this axis.
  liveAxes_[*i] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
  return true;
}

void Input::SetPointer(Vector2 position, bool down) {
  // The position has to be stored before SetKey, which copies it as the press position when Mouse0
  // goes down.
  livePointer_ = position;
  SetKey(KeyCode::Mouse0, down);
}

void Input::ReleaseAll() {
  // Going through SetKey gives each held key its release mark, so GetKeyUp reports it at the next
  // frame.
  for (KeyCode k : AllKeyCodes()) SetKey(k, false);
  liveAxes_.fill(0.0f);
}

// The scene's start time is not touched. A script without sections set in mid-scene therefore
// applies all events already due at the next NewFrame, in one go.
void Input::SetScript(ScriptedInput script) {
  script_ = std::move(script);
  scriptCursor_ = 0;
  nextSection_ = 0;
  awaitingSceneName_ = false;
  // A script of sections plays nothing until a load of its first section's scene.
  scriptEnd_ = script_->sections().empty() ? script_->events().size() : 0;
}

void Input::ClearScript() {
  script_.reset();
  scriptCursor_ = scriptEnd_ = nextSection_ = 0;
  awaitingSceneName_ = false;
}

void Input::OnSceneLoad(double unscaledTime) {
  sceneStart_ = unscaledTime;
  if (!script_ || script_->sections().empty()) {
    // A script without sections starts over at each load, whatever the scene is called.
    scriptCursor_ = 0;
    return;
  }
  // The rest of the section that was playing is dropped; the next one waits for the scene's name.
  scriptCursor_ = scriptEnd_ = 0;
  awaitingSceneName_ = true;
}

void Input::OnSceneLoad(double unscaledTime, std::string_view sceneName) {
  OnSceneLoad(unscaledTime);
  OnSceneNamed(sceneName);
}

void Input::OnSceneNamed(std::string_view sceneName) {
  // The flag makes a name count once per load, so a repeated call cannot start a second section in
  // the same scene.
  if (!awaitingSceneName_ || !script_) return;
  awaitingSceneName_ = false;
  const std::vector<ScriptSection>& sections = script_->sections();
  if (nextSection_ >= sections.size()) return;
  const ScriptSection& next = sections[nextSection_];
  // nextSection_ stays put and the name is used up, so nothing plays until another load. With
  // sections for A and B, loading A, C, B plays A's, nothing, then B's.
  if (next.named && next.scene != sceneName) return;  // another scene: the section waits for its own
  scriptCursor_ = next.begin;
  scriptEnd_ = next.end;
  ++nextSection_;
}

// Can turn false again for a script without sections, since a load puts its cursor back to 0. With
// sections, a last section cut short by a load counts as finished, because both cursor and end
// become 0.
bool Input::scriptFinished() const {
  if (!script_) return true;
  if (script_->sections().empty()) return scriptCursor_ >= script_->events().size();
  return nextSection_ >= script_->sections().size() && scriptCursor_ >= scriptEnd_;
}

void Input::Apply(const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptEvent::Kind::KeyDown: SetKey(e.key, true); break;
    case ScriptEvent::Kind::KeyUp: SetKey(e.key, false); break;
    case ScriptEvent::Kind::KeyTap:
      SetKey(e.key, true);
      // Queued even if the key was already held, so a tap also ends an earlier KeyDown of that
      // key.
      tapRelease_.push_back(e.key);
      break;
    case ScriptEvent::Kind::Axis: SetAxis(e.axis, e.value); break;
    case ScriptEvent::Kind::PointerDown: SetPointer(e.position, true); break;
    case ScriptEvent::Kind::PointerUp: SetPointer(e.position, false); break;
    // Passing on the current live state moves the pointer without making a press or a release.
    case ScriptEvent::Kind::PointerMove: SetPointer(e.position, live_[KeyCodeIndex(KeyCode::Mouse0)] != 0); break;
  }
}

// Two keys for one direction count once and opposite directions cancel: RightArrow, D and A
// together give 1 - 1 = 0. It reads the snapshot, so within NewFrame it must run after held_ is
// updated.
float Input::KeyboardAxisTarget(std::size_t axis) const {
  auto held = [this](KeyCode k) { return GetKey(k) ? 1.0f : 0.0f; };
  if (axis == 0)
    return std::min(1.0f, held(KeyCode::RightArrow) + held(KeyCode::D)) -
           std::min(1.0f, held(KeyCode::LeftArrow) + held(KeyCode::A));
  return std::min(1.0f, held(KeyCode::UpArrow) + held(KeyCode::W)) -
         std::min(1.0f, held(KeyCode::DownArrow) + held(KeyCode::S));
}

void Input::NewFrame(double unscaledTime) {
  // The first frame has no earlier time to measure from, and a clock that steps back counts as no
  // time passed.
  const float dt = hadFrame_ ? static_cast<float>(std::max(0.0, unscaledTime - now_)) : 0.0f;
  now_ = unscaledTime;
  hadFrame_ = true;

  // Taps of the previous frame end now.
  std::vector<KeyCode> taps;
  // Emptied before the script runs, so taps applied below wait for the next frame. Releasing first
  // also lets a key tapped in two frames running show a new press each time.
  taps.swap(tapRelease_);
  for (KeyCode k : taps) SetKey(k, false);

  if (script_) {
    const double elapsed = now_ - sceneStart_;
    const auto& events = script_->events();
    const std::size_t end = script_->sections().empty() ? events.size() : std::min(scriptEnd_, events.size());
    // Stops at the first event not yet due, so the events of a section must be in time order: one
    // listed after a later event waits for it.
    while (scriptCursor_ < end && events[scriptCursor_].time <= elapsed + kScriptTolerance)
      Apply(events[scriptCursor_++]);
  }

  // Keys.
  const bool pointerWasHeld = GetKey(KeyCode::Mouse0);
  // Copied before held_ is replaced, and it includes last frame's merged JoystickButton states,
  // which live_ does not hold.
  std::vector<std::uint8_t> previous = held_;
  held_ = live_;
  down_ = pressed_;
  up_ = released_;
  // Clearing the marks right after the copy makes each press or release show in one frame only.
  std::fill(pressed_.begin(), pressed_.end(), 0);
  std::fill(released_.begin(), released_.end(), 0);
  // "JoystickButton<k>": button k of any pad.
  for (int b = 0; b < kButtonsPerPad; ++b) {
    const std::size_t any = KeyCodeIndex(Offset(KeyCode::JoystickButton0, b));
    bool anyHeld = held_[any] != 0, anyDown = down_[any] != 0, anyUp = up_[any] != 0;
    for (std::size_t pad = 1; pad <= kPads; ++pad) {
      const std::size_t i = KeyCodeIndex(Offset(PadButton0(pad), b));
      anyHeld = anyHeld || held_[i] != 0;
      anyDown = anyDown || down_[i] != 0;
      anyUp = anyUp || up_[i] != 0;
    }
    held_[any] = anyHeld ? 1 : 0;
    // The pads act as one button here. If pad 1 holds button 3 and pad 2 presses it, there is no
    // new press, and the release comes only when neither holds it any more.
    down_[any] = anyDown && previous[any] == 0 ? 1 : 0;
    up_[any] = anyUp && !anyHeld ? 1 : 0;
  }

  // Axes.
  axes_ = liveAxes_;
  for (std::size_t a = 0; a < 2; ++a) {
    const float target = KeyboardAxisTarget(a);
    float& v = keyboardSmooth_[a];
    // Only a reversal snaps. From 0.6 with target -1 and a frame of 0.1 s, v becomes 0 and then
    // -0.3; with the keys let go the target is 0, the product is 0, and v glides from 0.6 to 0.3.
    if (target * v < 0.0f) v = 0.0f;
    v = math::MoveTowards(v, target, kKeyboardAxisRate * dt);
  }

  // Pointer.
  const Vector2 previousPosition = pointerPosition_;
  pointerPosition_ = livePointer_;
  pointerPressPosition_ = livePressPosition_;
  // Uses the held state of the previous frame, so the frame of the press gives zero, while the
  // frame of the release still includes the last movement.
  pointerDragDelta_ = pointerWasHeld ? pointerPosition_ - previousPosition : Vector2(0.0f);
}

bool Input::anyKey() const {
  return std::any_of(held_.begin() + 1, held_.end(), [](std::uint8_t b) { return b != 0; });
}

bool Input::anyKeyDown() const {
  // A press on a second pad still counts through that pad's own code, even when the merged
  // JoystickButton shows no new press.
  return std::any_of(down_.begin() + 1, down_.end(), [](std::uint8_t b) { return b != 0; });
}

namespace {
// Keys behind the virtual buttons; an empty list for a plain key name.
std::span<const KeyCode> VirtualButtonKeys(std::string_view name) {
  // A pad's south (A) and east (B) buttons, as SdlInput names them.
  static constexpr KeyCode kSubmit[] = {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::JoystickButton16};
  // Static storage is required, as the returned span only points at these arrays.
  static constexpr KeyCode kCancel[] = {KeyCode::Escape, KeyCode::JoystickButton17};
  if (name == "Submit") return kSubmit;
  if (name == "Cancel") return kCancel;
  return {};
}
}  // namespace

bool Input::GetButton(std::string_view name) const {
  // Key names are tried first, so "Submit" and "Cancel" reach their key lists only because no key
  // code answers to the name.
  if (std::optional<KeyCode> k = KeyCodeFromName(name)) return GetKey(*k);
  for (KeyCode k : VirtualButtonKeys(name))
    if (GetKey(k)) return true;
  return false;
}

bool Input::GetButtonDown(std::string_view name) const {
  if (std::optional<KeyCode> k = KeyCodeFromName(name)) return GetKeyDown(*k);
  // One fresh press is enough, even while another key of the button is already held: Return
  // pressed during KeypadEnter reads as down again.
  for (KeyCode k : VirtualButtonKeys(name))
    if (GetKeyDown(k)) return true;
  return false;
}

bool Input::GetButtonUp(std::string_view name) const {
  if (std::optional<KeyCode> k = KeyCodeFromName(name)) return GetKeyUp(*k);
  // Unlike the press, the release needs all keys of the button to be up: letting go of Return
  // while KeypadEnter is held reads false.
  bool up = false;
  for (KeyCode k : VirtualButtonKeys(name)) {
    if (GetKey(k)) return false;  // still held through another of its keys
    up = up || GetKeyUp(k);
  }
  return up;
}

float Input::GetAxisRaw(std::string_view name) const {
  const std::optional<std::size_t> i = AxisIndex(name);
  if (!i) return 0.0f;
  float v = axes_[*i];
  // Added before the clamp, so a stick at -0.5 with D held reads 0.5, and one at 0.8 with D held
  // reads 1.
  if (*i < 2) v += KeyboardAxisTarget(*i);
  return std::clamp(v, -1.0f, 1.0f);
}

float Input::GetAxis(std::string_view name) const {
  const std::optional<std::size_t> i = AxisIndex(name);
  if (!i) return 0.0f;
  float v = axes_[*i];
  // keyboardSmooth_ moves only in NewFrame, so repeated reads within a frame agree.
  if (*i < 2) v += keyboardSmooth_[*i];
  return std::clamp(v, -1.0f, 1.0f);
}

}  // namespace platform
