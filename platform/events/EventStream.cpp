/*
 * Carries named, timestamped events from emitters to listeners and renders them as text or JSON.
 * Emit stamps the event from the clock, or with 0 when none is set, and calls the listeners in the
 * order they were added before it returns. Both renderers walk the fields in order and share
 * FormatNumber for double fields, so a number reads the same in either form.
 */
#include "platform/events/EventStream.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

const EventValue* Event::Find(const std::string& key) const {
  // With duplicate keys the first field wins. The pointer leads into the event's own fields, so it
  // lasts only while they are unchanged.
  for (const auto& [k, v] : fields)
    if (k == key) return &v;
  return nullptr;
}

std::int64_t Event::Int(const std::string& key, std::int64_t fallback) const {
  const EventValue* v = Find(key);
  if (!v) return fallback;
  if (auto* i = std::get_if<std::int64_t>(v)) return *i;
  // Truncates toward zero: 2.9 reads as 2. Strings and bools give the fallback.
  if (auto* d = std::get_if<double>(v)) return static_cast<std::int64_t>(*d);
  return fallback;
}

double Event::Number(const std::string& key, double fallback) const {
  const EventValue* v = Find(key);
  if (!v) return fallback;
  if (auto* d = std::get_if<double>(v)) return *d;
  if (auto* i = std::get_if<std::int64_t>(v)) return static_cast<double>(*i);
  return fallback;
}

std::string Event::Text(const std::string& key) const {
  const EventValue* v = Find(key);
  if (v)
    if (auto* s = std::get_if<std::string>(v)) return *s;
  return {};
}

int EventStream::AddListener(Listener l) {
  listeners_.emplace_back(nextId_, std::move(l));
  return nextId_++;
}

void EventStream::RemoveListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& p) { return p.first == id; }),
                   listeners_.end());
}

void EventStream::Emit(std::string name, Fields fields) {
  if (listeners_.empty()) return;
  Event e;
  e.t = clock_ ? clock_() : 0.0;
  e.name = std::move(name);
  e.fields = std::move(fields);
  for (auto& [id, l] : listeners_) l(e);
}

std::string EventStream::FormatNumber(double v) {
  // JSON has no NaN or infinity.
  if (!std::isfinite(v)) return "null";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // By now 21.400 has become 21.4, while 3.000 has become "3." and loses its point here.
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A small negative such as -0.0004 prints as -0.000 and is trimmed to -0.
  if (s == "-0") s = "0";
  return s;
}

namespace {
std::string JsonString(const std::string& s) {
  std::string out = "\"";
  // Unsigned, so that bytes of 0x80 and up do not compare below 0x20 where char is signed; UTF-8
  // text passes through unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string ValueJson(const EventValue& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) return EventStream::FormatNumber(*d);
  if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  return JsonString(std::get<std::string>(v));
}

std::string ValueText(const EventValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return ValueJson(v);
}
}  // namespace

std::string EventStream::ToJson(const Event& e) {
  std::string out = "{\"t\": " + FormatNumber(e.t) + ", \"event\": " + JsonString(e.name);
  for (const auto& [k, v] : e.fields) out += ", " + JsonString(k) + ": " + ValueJson(v);
  return out + "}";
}

std::string EventStream::ToText(const Event& e) {
  char stamp[32];
  // Padded to eight characters, so columns line up for times from 0 to below 10000: 21.4 gives two
  // spaces and 21.400.
  std::snprintf(stamp, sizeof stamp, "%8.3f", e.t);
  std::string out = std::string(stamp) + "  " + e.name;
  for (const auto& [k, v] : e.fields) out += " " + k + "=" + ValueText(v);
  return out;
}

}  // namespace platform
