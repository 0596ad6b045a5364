#pragma once
// ScriptedInput: a timeline of key, axis and pointer states for headless runs and tests.
//
// Text format, one event per line:
//
//   # comment (a '#' starts a comment anywhere on a line; blank lines are ignored)
//   <seconds> down <KeyName>             key goes down and stays held
//   <seconds> up <KeyName>               key is released
//   <seconds> tap <KeyName>              key goes down at that time and up one frame later
//   <seconds> axis <AxisName> <value>    axis holds value (-1..1) until changed
//   <seconds> pointer down <x> <y>       pointer (mouse button 0) pressed at x, y
//   <seconds> pointer up <x> <y>         pointer released at x, y
//   <seconds> pointer move <x> <y>       pointer moved to x, y (pressed or not)
//
// <seconds> is unscaled (real) time since the scene's load, a number 0 or more. Key names are
// KeyCode names ("UpArrow", "Space", "Joystick1Button19"); axis names are those Input knows
// ("Horizontal", "Vertical", "Joystick<n>Axis<k>" for n 1..4, k 1..10). Pointer coordinates are
// screen pixels from the lower-left corner. Words are separated by spaces or tabs; a line may end
// in CR LF. Lines need not be in time order: events are sorted by time, and events of equal time
// keep their order in the text.
//
// A recording starts with header lines that say what else the recorded run depended on; a file
// without them (an older recording, a hand-written script) reads as before:
//
//   seed <N>                             the seed of the run's random draws
//   saved "<key>" <value>                a saved value the run read: a whole number, a quoted
//                                        text, or none (the key was not saved)
//
// In a quoted key or text, '%', '"', '#', a space and the control characters are written as %XX
// (hex), so a quoted word is one word and a '#' inside it never starts a comment:
//   saved "Slow%20DownTime" 5
//   saved "PP_1_Desktop_Acceleration" "UpArrow"
// The script carries the header; what the values mean is the game's business.
//
// Sections: a script that drives several scenes (a menu, then a race, then the menu again) is cut
// into sections by `scene` lines:
//
//   scene <Name>                         the events below, up to the next `scene` line, count
//                                        from the next load of the scene <Name>
//
// <Name> is the rest of the line after `scene `, trimmed of spaces and tabs, so it may hold
// spaces ("scene RaceTrack1_Tutorial 1"); a `#` still starts a comment. Sections are played in
// file order, one per load: each starts at the next load of its scene once the sections before it
// have been played; a load of another scene in between plays no events and does not use the section up.
// A section ends at the next scene load even when events of it are still to come (their times
// are past the scene's life), and a section with no events just waits for its scene. Events
// before the first `scene` line are an untitled section that goes with the next load of any scene.
// A script without any `scene` line has no sections and plays as described above: from the start
// again at every load. Events are sorted by time inside their section only.
//
// Example:
//   0.5  down UpArrow        # full throttle
//   2    tap  H              # respawn
//   3.25 axis Joystick1Axis1 -0.5
//   4    up   UpArrow
//
// Parse errors name the line and the problem, e.g. `line 3: unknown key "Upp"`, quoting at most 80
// characters of the bad word. A file is outside input, so its size is bounded at every step: a
// file is read only when it is a regular file of at most kMaxFileBytes (a folder, a FIFO or a
// device is refused without waiting on it), a line may hold kMaxLineBytes and a timeline
// kMaxEvents events.
// Input::SetScript plays a timeline (see Input.h for when events take effect).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Math.h"

namespace platform {

struct ScriptEvent {
  enum class Kind { KeyDown, KeyUp, KeyTap, Axis, PointerDown, PointerUp, PointerMove };
  double time = 0.0;
  Kind kind = Kind::KeyDown;
  KeyCode key = KeyCode::None;
  std::string axis;
  float value = 0.0f;
  Vector2 position{0.0f};
  int line = 0;  // source line, 0 when added in code
};

// The events of one `scene` section: events()[begin, end).
struct ScriptSection {
  std::string scene;   // the scene whose load starts it
  bool named = true;   // false for the untitled events before the first `scene` line
  std::size_t begin = 0, end = 0;
  int line = 0;        // the `scene` line, 0 for the untitled section
};

// One "saved" header line.
struct ScriptValue {
  enum class Kind { Absent, Number, Text };
  std::string key;
  Kind kind = Kind::Absent;
  std::int64_t number = 0;
  std::string text;
  bool operator==(const ScriptValue&) const = default;
};

class ScriptedInput {
 public:
  // 16 MB: hours of recorded driving (a three-lap race records about 6 kB).
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
  // Far longer than any event line; a line of megabytes is refused before it is split.
  static constexpr std::size_t kMaxLineBytes = 1024;
  // Keeps a timeline's memory within tens of megabytes whatever the file holds.
  static constexpr std::size_t kMaxEvents = 500000;

  ScriptedInput() = default;

  // nullopt with `error` set ("line 3: unknown key \"Upp\"") when the text is not valid.
  static std::optional<ScriptedInput> Parse(std::string_view text, std::string& error);
  // As Parse, for a file; errors start with the quoted path ("'tap.txt': line 3: ...").
  static std::optional<ScriptedInput> LoadFile(const std::string& path, std::string& error);

  // Adds one event in time order (after events of the same time); in a script of sections, to
  // the last section.
  void Add(ScriptEvent e);
  // Every event, section after section, each section in time order.
  const std::vector<ScriptEvent>& events() const { return events_; }
  // The sections in file order; empty for a script without `scene` lines.
  const std::vector<ScriptSection>& sections() const { return sections_; }
  bool empty() const { return events_.empty(); }

  // The header: the recorded seed, if any, and the saved values in the order of the file.
  const std::optional<std::uint64_t>& seed() const { return seed_; }
  const std::vector<ScriptValue>& savedValues() const { return savedValues_; }
  // The header lines that Parse reads back as `seed` and `values`, each ending in a newline.
  static std::string HeaderLines(std::uint64_t seed, const std::vector<ScriptValue>& values);

 private:
  std::vector<ScriptEvent> events_;
  std::vector<ScriptSection> sections_;
  std::optional<std::uint64_t> seed_;
  std::vector<ScriptValue> savedValues_;
};

}  // namespace platform
