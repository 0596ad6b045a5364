#pragma once
// WorldTimeClient: the world-time service the game registers when the settings name an address
// (the desktop settings' world_time_url, or --world-time).
//
// Each Request() asks "<address>/api/ip" with one HTTPS GET (platform/net/HttpsGet.h) on a worker
// thread of its own and hands back the PendingWorldTime at once; the worker fills the reply and
// then marks it ready, and the hub's WorldTimeAPI picks it up on a later frame. The client owns
// its workers: a finished one is joined at the next request, and destroying the client (the
// engine going away as the game quits) sets the abort flag and joins them all, which ends a
// request to a stalled server within a few hundredths of a second instead of its time-out.
//
// The address is a base: "https://host", "https://host:8443/" and "https://host/time" all work,
// the path "/api/ip" is appended (one slash between). Only an https:// base without a query or a
// fragment is taken; Create refuses any other with one line in the log, and the game then has no
// world time, as with no address at all.
//
// A headless run makes its client with `waitForReply`: each Request() then waits for its worker
// (at most the time-out) before it returns, so the hub takes the reply in the frame it asked in
// and a headless run with world time comes out the same every time, however long the server took.
//
// Request() and the destructor run on the game's thread; nothing here logs from a worker.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/net/HttpsGet.h"
#include "progression/WorldTimeAPI.h"

namespace platform {
class Log;
}

namespace game {

class WorldTimeClient final : public WorldTimeService {
 public:
  static constexpr std::string_view kPath = "/api/ip";

  // The endpoint asked for `base`, or empty with `why` set when the base cannot be used.
  static std::string EndpointOf(std::string_view base, std::string& why);
  // A client for `base`, trusting the certificates of `caBundle` (a PEM file; empty: the
  // system's); null, with one line in `log`, when the base cannot be used.
  static std::shared_ptr<WorldTimeClient> Create(std::string_view base, std::string caBundle, platform::Log& log,
                                                 bool waitForReply = false);

  WorldTimeClient(std::string endpoint, std::string caBundle, long timeoutMs = platform::HttpsRequest::kMaxTimeoutMs,
                  bool waitForReply = false);
  ~WorldTimeClient() override;
  WorldTimeClient(const WorldTimeClient&) = delete;
  WorldTimeClient& operator=(const WorldTimeClient&) = delete;

  std::shared_ptr<PendingWorldTime> Request() override;
  std::string Address() const override { return endpoint_; }
  const std::string& caBundle() const { return caBundle_; }

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<PendingWorldTime> pending;
  };
  void JoinFinished();

  std::string endpoint_;
  std::string caBundle_;
  long timeoutMs_;
  bool waitForReply_;
  std::atomic<bool> abort_{false};
  std::vector<Worker> workers_;
};

}  // namespace game
