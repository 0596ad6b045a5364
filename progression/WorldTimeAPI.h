#pragma once
// WorldTimeAPI: the hub's world time, fetched from a web service so that a day that unlocks a
// reward is the world's day, not whatever the device's clock is set to.
//
// One is published per hub (Instance); a second one in the same scene removes itself. When it
// starts it asks the engine's WorldTimeService for the time once ("getting real datetime..." in
// the log) and polls for the reply every frame without waiting on it. A reply is taken only when
// it carries a real date and time of day; then IsTimeLodaed turns true ("Success."). A failure
// logs "Error: " and the reason, and the hub goes on without world time (no retry in this visit).
// Without a service (no address set in the settings) there is no world time at all.
//
// Each outcome is announced once as the event "world_time" {loaded, datetime, error}: `loaded`
// whether world time is there now, `datetime` the world time then (only when loaded: the device's
// time would make a headless run's lines differ run to run), `error` the reason, only when the
// reply was refused or no request could be made.
//
// GetCurrentDateTime() is the received time plus the time elapsed since the reply arrived, on the
// engine's unscaled clock (monotonic: a device clock set back or forward does not move it).
// Before a reply it is the device's time, and callers that need the world's check IsTimeLodaed.
//
// ParseDateTime takes the body's "datetime" text, e.g. "2024-05-01T17:03:22.123+05:30": its
// leading date and its first time of day, read as fixed digits (the same in every language and
// calendar); the fraction and the offset are dropped. A text without both, or with a date that
// does not exist, gives nothing.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock/DateTime.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Engine;
}

namespace game {

// What a world-time request brought back: the body of a successful reply, or why there is none.
struct WorldTimeReply {
  bool ok = false;
  std::string body;
  std::string error;
};

// A request in flight. The request writes `reply`, then sets `ready` (release); the hub reads
// `reply` only once it sees `ready` (acquire).
struct PendingWorldTime {
  std::atomic<bool> ready{false};
  WorldTimeReply reply;
};

// Where world time comes from: an engine service. The game registers one that asks the address
// in the settings over HTTPS; tests register one with a canned reply. Request does not block a
// game in its window; a headless run's may wait for its reply (see shell/WorldTimeClient.h).
class WorldTimeService {
 public:
  virtual ~WorldTimeService() = default;
  virtual std::shared_ptr<PendingWorldTime> Request() = 0;
  // The address asked, for the log (empty when it is not a web address).
  virtual std::string Address() const { return {}; }

  // The registered service; null when none is (no address set: no world time).
  static WorldTimeService* Of(platform::Engine& engine);
  static void Register(platform::Engine& engine, std::shared_ptr<WorldTimeService> service);
};

// A service whose every request is answered at once with the same reply.
class CannedWorldTime final : public WorldTimeService {
 public:
  explicit CannedWorldTime(WorldTimeReply reply) : reply_(std::move(reply)) {}
  // A good reply whose "datetime" is `when` in ISO form.
  static std::shared_ptr<CannedWorldTime> At(platform::DateTime when);
  std::shared_ptr<PendingWorldTime> Request() override;
  void Set(WorldTimeReply reply) { reply_ = std::move(reply); }
  int requests = 0;

 private:
  WorldTimeReply reply_;
};

class WorldTimeAPI : public platform::Component {
 public:
  static platform::Ref<WorldTimeAPI> Instance;

  std::string API_URL;  // the address asked, as the service tells it (for the log)
  bool IsTimeLodaed = false;
  platform::DateTime _currentDateTime;

  platform::DateTime GetCurrentDateTime();
  // Sends the request (once a visit; Start does it).
  void GetRealDateTimeFromAPI();
  static std::optional<platform::DateTime> ParseDateTime(std::string_view datetime);

  // Takes a reply as the fetch does: the world time when the body holds one, else the error
  // logged. Returns whether world time is loaded now.
  bool Receive(const WorldTimeReply& reply);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Refused(const std::string& why);

  std::shared_ptr<PendingWorldTime> pending_;
  double receivedAt_ = 0.0;  // the engine's unscaled time when the reply was taken
  bool duplicate_ = false;
};

}  // namespace game
