#pragma once
// AnalyticsRecorder: where the game's analytics events go.
//
// Every event goes to the event stream as "analytics" {name, ...its parameters}, e.g.
//   {"t": 0, "event": "analytics", "name": "level_start", "levelindexstart": 5}
// (so a headless run prints it and a test reads it) and,
// when the game registered a recorder, to the analytics file as one JSON line:
//   {"time":"2026-12-26T06:00:00Z","event":"level_start","params":{"levelindexstart":5}}
// A progression event (Start, Complete or Fail of "Level5", "TimeTrial2") is the event
// "progression" with the parameters {"status": "Start", "progression": "Level5"}. A line holds
// the time (UTC, from the clock the game hands in), the name and the parameters the game passes,
// nothing else: no user, host, path, address or machine id.
//
// The file is $XDG_STATE_HOME/toyrace/analytics.jsonl (the app picks it; see the README). A file
// that cannot be written is one warning for the run; the game goes on and the events still reach
// the event stream. With a sender (an analytics address in the settings) every event also kicks
// the sender, which posts the lines not sent yet (progression/AnalyticsSender.h); without one
// nothing leaves the machine.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/events/EventStream.h"

namespace platform {
class Engine;
class Log;
}  // namespace platform

namespace game {

class AnalyticsSender;

class AnalyticsRecorder {
 public:
  using UtcClock = std::function<std::string()>;  // "2026-12-26T06:00:00Z"

  AnalyticsRecorder(std::string file, UtcClock utcNow, platform::Log& log);
  ~AnalyticsRecorder();
  AnalyticsRecorder(const AnalyticsRecorder&) = delete;
  AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

  void SetSender(std::unique_ptr<AnalyticsSender> sender);
  AnalyticsSender* sender() const { return sender_.get(); }
  const std::string& file() const { return file_; }

  // Appends one line to the file; false when it cannot be written. Kicks the sender.
  bool Write(std::string_view name, const platform::EventStream::Fields& params);
  // Hands what the sender did to the log.
  void Poll();

  // The registered recorder; null when none is (events reach the event stream only).
  static AnalyticsRecorder* Of(platform::Engine& engine);
  static void Register(platform::Engine& engine, std::shared_ptr<AnalyticsRecorder> recorder);

  // One JSON line (without its newline) of the event.
  static std::string Line(std::string_view time, std::string_view name, const platform::EventStream::Fields& params);

 private:
  std::string file_;
  UtcClock utcNow_;
  platform::Log& log_;
  bool warned_ = false;
  std::unique_ptr<AnalyticsSender> sender_;
};

// Records the analytics event `name` with `params`: the event stream, and the recorder's file
// when one is registered. Returns whether it was written to the file.
bool RecordAnalytics(platform::Engine& engine, std::string_view name, platform::EventStream::Fields params);
// The progression event `status` ("Start", "Complete", "Fail") of `progression` ("Level5").
bool RecordProgression(platform::Engine& engine, std::string_view status, std::string_view progression);

}  // namespace game
