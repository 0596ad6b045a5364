#pragma once
// RemoteConfig: the start scene's remote settings, today the kill switch "DisableGame" alone.
//
// How it works
// - When it wakes it schedules its own end, 3 s of unscaled time later (isDone turns true then
//   whatever happened: the start-up never waits longer), and asks the engine's
//   RemoteConfigSource for the settings. Without a source (nothing set in the settings file) the
//   answer is "default values" at once.
// - The answer comes back as a PendingRemoteConfig that a worker fills; Update looks at it each
//   frame and never blocks. The answer's origin says what to do with it:
//     Default, Cached  nothing is read; isDone turns true;
//     Remote           the operator's word (the web address or the local file): the boolean
//                      "DisableGame" (absent: false) becomes DisableGame and is saved as
//                      "DisableGame"; isDone turns true.
//   A remote answer that cannot be used (no reply, a refused certificate, a status outside 2xx,
//   a body that is not a JSON object, a "DisableGame" that is not a boolean) is logged once with
//   its reason, the saved value is kept and isDone turns true at once.
// - Each outcome of a fetch is announced once as the event "remote_config" {origin, DisableGame,
//   error}; a start-up with no source announces nothing.
//
// DisableGame is the kill switch as received in this run (false when nothing was received); the
// last received value, the one the start-up obeys, is the saved "DisableGame".
#include <atomic>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Engine;
}

namespace game {

enum class RemoteConfigOrigin { Default, Cached, Remote };

struct RemoteConfigAnswer {
  RemoteConfigOrigin origin = RemoteConfigOrigin::Default;
  bool ok = true;     // a remote answer that arrived (its body may still be unusable)
  std::string body;   // a remote answer's JSON
  std::string error;  // why a remote answer did not arrive, when !ok
};

// An answer in flight. The worker writes `answer`, then sets `ready` (release); the start scene
// reads `answer` only once it sees `ready` (acquire).
struct PendingRemoteConfig {
  std::atomic<bool> ready{false};
  RemoteConfigAnswer answer;
};

// Where the remote settings come from: an engine service. The game registers one for the address
// or the file the settings name (shell/RemoteConfigClient.h); tests register a canned one.
class RemoteConfigSource {
 public:
  virtual ~RemoteConfigSource() = default;
  virtual std::shared_ptr<PendingRemoteConfig> Fetch() = 0;

  // The registered source; null when none is (nothing configured: default values).
  static RemoteConfigSource* Of(platform::Engine& engine);
  static void Register(platform::Engine& engine, std::shared_ptr<RemoteConfigSource> source);
};

// A source whose every fetch is answered at once with the same answer.
class CannedRemoteConfig final : public RemoteConfigSource {
 public:
  explicit CannedRemoteConfig(RemoteConfigAnswer answer) : answer_(std::move(answer)) {}
  // A remote answer with `body`.
  static std::shared_ptr<CannedRemoteConfig> Remote(std::string body);
  std::shared_ptr<PendingRemoteConfig> Fetch() override;
  int fetches = 0;

 private:
  RemoteConfigAnswer answer_;
};

class RemoteConfig : public platform::Component {
 public:
  // How long the start-up may wait for an answer, in seconds of unscaled time.
  static constexpr double kLongestWait = 3.0;

  bool DisableGame = false;
  bool isDone = false;

  // Takes an answer as the fetch does (see the header's comment).
  void Receive(const RemoteConfigAnswer& answer);

 protected:
  void Awake() override;
  void Update() override;

 private:
  platform::Sequence GiveUp();
  void Finish(const char* origin, const std::string& error);

  std::shared_ptr<PendingRemoteConfig> pending_;
  bool announce_ = false;  // a source was asked (without one the start-up announces nothing)
};

}  // namespace game
