#pragma once
// EventStream: the race events a headless run prints and tests read.
//
// Game code emits an event with a name and a few named fields; the stream stamps it with the game
// time since the scene's load and hands it to every listener. The command line prints events as
// text lines or as one JSON object per line:
//   {"t": 21.4, "event": "lap", "car": 1, "lap": 2}
// Field order is the order of emission; times are printed with at most three decimals.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

using EventValue = std::variant<std::int64_t, double, std::string, bool>;

struct Event {
  double t = 0.0;
  std::string name;
  std::vector<std::pair<std::string, EventValue>> fields;

  const EventValue* Find(const std::string& key) const;
  std::int64_t Int(const std::string& key, std::int64_t fallback = 0) const;
  double Number(const std::string& key, double fallback = 0.0) const;
  std::string Text(const std::string& key) const;
};

class EventStream {
 public:
  using Listener = std::function<void(const Event&)>;
  using Fields = std::vector<std::pair<std::string, EventValue>>;

  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
  int AddListener(Listener l);
  void RemoveListener(int id);
  void Emit(std::string name, Fields fields = {});

  static std::string ToJson(const Event& e);
  static std::string ToText(const Event& e);
  static std::string FormatNumber(double v);

 private:
  std::function<double()> clock_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

}  // namespace platform
