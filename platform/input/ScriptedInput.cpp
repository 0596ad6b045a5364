#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include "platform/files/Quote.h"
#include "platform/files/TextFile.h"
#include "platform/input/Input.h"

namespace platform {

namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

template <class T>
bool ParseNumber(std::string_view word, T& out) {
  const char* first = word.data();
  const char* last = word.data() + word.size();
  if (first != last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last && std::isfinite(out);
}

std::string Quote(std::string_view s) { return QuoteValue(s, '"'); }

}  // namespace

void ScriptedInput::Add(ScriptEvent e) {
  auto it = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](double t, const ScriptEvent& ev) { return t < ev.time; });
  events_.insert(it, std::move(e));
}

std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string& error) {
  std::vector<ScriptEvent> events;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (line.size() > ScriptedInput::kMaxLineBytes) {
      error = "line " + std::to_string(lineNo) + ": longer than " + std::to_string(ScriptedInput::kMaxLineBytes) +
              " characters";
      return std::nullopt;
    }
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> w = Words(line);
    if (w.empty()) {
      if (end == text.size()) break;
      continue;
    }
    const std::string at = "line " + std::to_string(lineNo) + ": ";
    auto fail = [&](const std::string& problem) {
      error = at + problem;
      return std::nullopt;
    };

    ScriptEvent e;
    e.line = lineNo;
    if (!ParseNumber(w[0], e.time)) return fail("expected a time in seconds, got " + Quote(w[0]));
    if (e.time < 0.0) return fail("time " + Quote(w[0]) + " is negative");
    if (w.size() < 2) return fail("missing action after the time (down, up, tap, axis or pointer)");
    const std::string_view action = w[1];
    std::size_t used = 0;
    if (action == "down" || action == "up" || action == "tap") {
      if (w.size() < 3) return fail("missing key name after " + Quote(action));
      const std::optional<KeyCode> key = KeyCodeFromName(w[2]);
      if (!key) return fail("unknown key " + Quote(w[2]));
      e.key = *key;
      e.kind = action == "down" ? ScriptEvent::Kind::KeyDown
               : action == "up" ? ScriptEvent::Kind::KeyUp
                                : ScriptEvent::Kind::KeyTap;
      used = 3;
    } else if (action == "axis") {
      if (w.size() < 3) return fail("missing axis name after \"axis\"");
      if (!Input::IsAxisName(w[2])) return fail("unknown axis " + Quote(w[2]));
      if (w.size() < 4) return fail("missing value for axis " + Quote(w[2]));
      if (!ParseNumber(w[3], e.value)) return fail("axis value " + Quote(w[3]) + " is not a number");
      if (e.value < -1.0f || e.value > 1.0f) return fail("axis value " + Quote(w[3]) + " is outside -1..1");
      e.kind = ScriptEvent::Kind::Axis;
      e.axis = std::string(w[2]);
      used = 4;
    } else if (action == "pointer") {
      if (w.size() < 3) return fail("missing pointer action (down, up or move)");
      if (w[2] == "down")
        e.kind = ScriptEvent::Kind::PointerDown;
      else if (w[2] == "up")
        e.kind = ScriptEvent::Kind::PointerUp;
      else if (w[2] == "move")
        e.kind = ScriptEvent::Kind::PointerMove;
      else
        return fail("unknown pointer action " + Quote(w[2]) + " (expected down, up or move)");
      if (w.size() < 5) return fail("pointer " + std::string(w[2]) + " needs x and y");
      if (!ParseNumber(w[3], e.position.x)) return fail("pointer x " + Quote(w[3]) + " is not a number");
      if (!ParseNumber(w[4], e.position.y)) return fail("pointer y " + Quote(w[4]) + " is not a number");
      used = 5;
    } else {
      return fail("unknown action " + Quote(action) + " (expected down, up, tap, axis or pointer)");
    }
    if (w.size() > used) return fail("unexpected " + Quote(w[used]) + " at the end of the line");
    if (events.size() == ScriptedInput::kMaxEvents) return fail("more than " + std::to_string(ScriptedInput::kMaxEvents) + " events");
    events.push_back(std::move(e));
    if (end == text.size()) break;
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  ScriptedInput out;
  out.events_ = std::move(events);
  error.clear();
  return out;
}

std::optional<ScriptedInput> ScriptedInput::LoadFile(const std::string& path, std::string& error) {
  const std::optional<std::string> text = ReadTextFile(path, kMaxFileBytes, error);
  if (!text) return std::nullopt;
  std::optional<ScriptedInput> script = Parse(*text, error);
  if (!script) error = QuoteValue(path) + ": " + error;
  return script;
}

}  // namespace platform
