/*
 * Turns script text into a timeline of input events plus header values, and writes such header
 * lines back out. LoadFile reads a file of bounded size and hands its text to Parse, which cuts it
 * into lines and words and fills local lists of events, sections and saved values. Sections are
 * index ranges into the one event list, so events are appended as they come and a section is
 * sorted when the next `scene` line or the end of the text closes it. The lists move into the
 * result after the last line has passed, so a bad line yields an error and no half-read script.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include "platform/files/Quote.h"
#include "platform/files/TextFile.h"
#include "platform/input/Input.h"

namespace platform {

namespace {

// The words are views into `line`, so they last as long as the text given to Parse. Runs of blanks
// give no empty words, and a blank line gives an empty list.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    // Trailing blanks bring the loop here with j == i, which must not add an empty word.
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// Accepts a word when the whole of it is a finite number. `1.5x` stops short of the end, `inf` and
// `nan`, which from_chars can read, fail isfinite, and an empty word fails as well.
template <class T>
bool ParseNumber(std::string_view word, T& out) {
  const char* first = word.data();
  const char* last = word.data() + word.size();
  // from_chars takes no leading plus sign, so it is stepped over: `+0.5` reads as 0.5.
  if (first != last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last && std::isfinite(out);
}

std::string Quote(std::string_view s) { return QuoteValue(s, '"'); }

// "text" as a header writes it: one word, with no '#' to start a comment.
std::string Encode(std::string_view text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out = "\"";
  for (const char ch : text) {
    // Goes through unsigned char because a negative char would give a negative index into kHex.
    // Bytes from 0x80 up pass unchanged, so UTF-8 letters stay readable.
    const auto c = static_cast<unsigned char>(ch);
    // '%' must be escaped too, or Decode would take a literal percent sign for the start of an
    // escape. A space is 0x20, so it becomes '%', kHex[2], kHex[0].
    if (c <= 0x20 || c == 0x7F || c == '%' || c == '"' || c == '#') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// The text of a quoted header word; nullopt when it is not one.
std::optional<std::string> Decode(std::string_view word) {
  if (word.size() < 2 || word.front() != '"' || word.back() != '"') return std::nullopt;
  word = word.substr(1, word.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    // Encode writes an inner quote as %22, so a bare one here means a malformed word.
    if (word[i] == '"') return std::nullopt;
    if (word[i] != '%') {
      out += word[i];
      continue;
    }
    unsigned value = 0;
    // Two digits must follow. In `A%20` the '%' is at index 1 of 4 and the last digit at 3, which
    // fits; in `A%2` index 3 is past the end.
    if (i + 2 >= word.size()) return std::nullopt;
    auto [ptr, ec] = std::from_chars(word.data() + i + 1, word.data() + i + 3, value, 16);
    // The pointer test demands that both digits were used: `%4G` would otherwise pass as 4.
    if (ec != std::errc() || ptr != word.data() + i + 3) return std::nullopt;
    out += static_cast<char>(value);
    i += 2;
  }
  return out;
}

}  // namespace

// Searches from the start of the last section, because times start again in each section and the
// list as a whole need not be sorted. upper_bound places the event behind those of equal time: 2
// added to 1, 2, 3 lands just before the 3.
void ScriptedInput::Add(ScriptEvent e) {
  const auto first = sections_.empty() ? events_.begin() : events_.begin() + static_cast<std::ptrdiff_t>(sections_.back().begin);
  auto it = std::upper_bound(first, events_.end(), e.time, [](double t, const ScriptEvent& ev) { return t < ev.time; });
  events_.insert(it, std::move(e));
  // The insertion lies at or after the last section's begin, so earlier ranges stay right and this
  // end alone moves.
  if (!sections_.empty()) ++sections_.back().end;
}

std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string& error) {
  std::vector<ScriptEvent> events;
  std::optional<std::uint64_t> seed;
  std::vector<ScriptValue> values;
  std::vector<ScriptSection> sections;
  // Sorts the events since the last `scene` line by time, keeping the text's order for equal times.
  const auto closeSection = [&events](std::size_t begin) {
    std::stable_sort(events.begin() + static_cast<std::ptrdiff_t>(begin), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  };
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // Checked before anything is cut off, so a comment and a CR count towards the limit.
    if (line.size() > ScriptedInput::kMaxLineBytes) {
      error = "line " + std::to_string(lineNo) + ": longer than " + std::to_string(ScriptedInput::kMaxLineBytes) +
              " characters";
      return std::nullopt;
    }
    // A comment takes the CR behind it along; a line without one loses its CR in the next step.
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

    if (w[0] == "scene") {
      // The name is cut from the line, not taken from the words, to keep its inner blanks as
      // written.
      std::string_view name = line.substr(line.find("scene") + 5);
      while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
      while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
      if (name.empty()) return fail("scene needs the name of a scene");
      // Events read before the first `scene` line become the untitled section now, so that the
      // next step sorts them as a range of their own.
      if (sections.empty() && !events.empty()) sections.push_back({std::string(), false, 0, events.size(), 0});
      if (!sections.empty()) closeSection(sections.back().begin);
      // Begins empty at the current end of the list; each event read later moves its end along.
      sections.push_back({std::string(name), true, events.size(), events.size(), lineNo});
      if (end == text.size()) break;
      continue;
    }
    if (w[0] == "seed") {
      if (seed) return fail("a second seed");
      std::uint64_t value = 0;
      if (w.size() != 2) return fail("seed needs one whole number");
      // Reading into an unsigned type refuses a minus sign, and the full 64-bit range that
      // HeaderLines writes fits.
      auto [ptr, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), value);
      if (ec != std::errc() || ptr != w[1].data() + w[1].size()) return fail("seed needs one whole number");
      seed = value;
      if (end == text.size()) break;
      continue;
    }
    if (w[0] == "saved") {
      ScriptValue v;
      const std::optional<std::string> key = w.size() == 3 ? Decode(w[1]) : std::nullopt;
      if (!key || key->empty()) return fail("expected saved \"<key>\" <value>");
      v.key = *key;
      for (const ScriptValue& other : values)
        if (other.key == v.key) return fail("a second value for " + Quote(v.key));
      // The bare word means an absent key; a saved text that reads none arrives in quotes and goes
      // to the next branch.
      if (w[2] == "none") {
        v.kind = ScriptValue::Kind::Absent;
      } else if (std::optional<std::string> t = Decode(w[2])) {
        v.kind = ScriptValue::Kind::Text;
        v.text = std::move(*t);
      } else {
        const char* first = w[2].data();
        const char* last = first + w[2].size();
        auto [ptr, ec] = std::from_chars(first, last, v.number);
        // A badly quoted text also ends up here, since Decode refused it, hence the wording of the
        // message.
        if (ec != std::errc() || ptr != last) return fail("saved value " + Quote(w[2]) + " is not a whole number, a quoted text or none");
        v.kind = ScriptValue::Kind::Number;
      }
      values.push_back(std::move(v));
      if (end == text.size()) break;
      continue;
    }

    ScriptEvent e;
    e.line = lineNo;
    // Any first word other than scene, seed or saved has to be a time.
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
    // `used` is the number of words the action consumed, so `1 tap H H` is refused for its fourth
    // word.
    if (w.size() > used) return fail("unexpected " + Quote(w[used]) + " at the end of the line");
    if (events.size() == ScriptedInput::kMaxEvents) return fail("more than " + std::to_string(ScriptedInput::kMaxEvents) + " events");
    events.push_back(std::move(e));
    if (!sections.empty()) sections.back().end = events.size();
    if (end == text.size()) break;
  }
  // No `scene` line follows the last section, so it is sorted here; without sections this sorts
  // the whole list.
  closeSection(sections.empty() ? 0 : sections.back().begin);
  ScriptedInput out;
  out.events_ = std::move(events);
  out.sections_ = std::move(sections);
  out.seed_ = seed;
  out.savedValues_ = std::move(values);
  error.clear();
  return out;
}

std::string ScriptedInput::HeaderLines(std::uint64_t seed, const std::vector<ScriptValue>& values) {
  std::string out = "seed " + std::to_string(seed) + "\n";
  for (const ScriptValue& v : values) {
    out += "saved " + Encode(v.key) + " ";
    switch (v.kind) {
      case ScriptValue::Kind::Absent: out += "none"; break;
      case ScriptValue::Kind::Number: out += std::to_string(v.number); break;
      case ScriptValue::Kind::Text: out += Encode(v.text); break;
    }
    out += "\n";
  }
  return out;
}

std::optional<ScriptedInput> ScriptedInput::LoadFile(const std::string& path, std::string& error) {
  const std::optional<std::string> text = ReadTextFile(path, kMaxFileBytes, error);
  if (!text) return std::nullopt;
  std::optional<ScriptedInput> script = Parse(*text, error);
  // Parse knows nothing of the path, so it is put in front here; a read failure returned above
  // keeps the message ReadTextFile gave.
  if (!script) error = QuoteValue(path) + ": " + error;
  return script;
}

}  // namespace platform
