#pragma once
// RemoteConfigClient: the remote settings' sources the game registers from its settings file.
//
//   HttpsRemoteConfig  asks one https:// address with one GET (platform/net/HttpsGet.h) on a
//                      worker thread of its own, with a 2 s time-out, so that the start-up's wait
//                      ends within about 2 s when the network is down or slow. The client owns
//                      its worker: destroying it sets the abort flag and joins it. A headless run
//                      makes its client with `waitForReply`: Fetch() then waits for the worker (at
//                      most the time-out), so the start scene takes the answer in its first frame
//                      and the run comes out the same every time.
//   FileRemoteConfig   reads a local JSON file (e.g. {"DisableGame": true}) at once, on the
//                      game's thread: the operator's word as the server's would be. A file that
//                      cannot be read is a failed answer with the reason.
//
// Both answer with the origin Remote. Nothing here logs from a worker; the error text holds the
// address or the file, quoted, for the start scene to log.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "shell/RemoteConfig.h"

namespace platform {
class Log;
}

namespace game {

class HttpsRemoteConfig final : public RemoteConfigSource {
 public:
  static constexpr long kTimeoutMs = 2000;

  // A client for `url`, trusting the certificates of `caBundle` (a PEM file; empty: the
  // system's); null, with one line in `log`, when the address is not an https:// one.
  static std::shared_ptr<HttpsRemoteConfig> Create(std::string_view url, std::string caBundle, platform::Log& log,
                                                   bool waitForReply = false);

  HttpsRemoteConfig(std::string url, std::string caBundle, long timeoutMs = kTimeoutMs, bool waitForReply = false);
  ~HttpsRemoteConfig() override;
  HttpsRemoteConfig(const HttpsRemoteConfig&) = delete;
  HttpsRemoteConfig& operator=(const HttpsRemoteConfig&) = delete;

  // One fetch at a time: a fetch while one is in flight hands back that one.
  std::shared_ptr<PendingRemoteConfig> Fetch() override;

 private:
  std::string url_;
  std::string caBundle_;
  long timeoutMs_;
  bool waitForReply_;
  std::atomic<bool> abort_{false};
  std::thread worker_;
  std::shared_ptr<PendingRemoteConfig> pending_;
};

class FileRemoteConfig final : public RemoteConfigSource {
 public:
  static constexpr std::size_t kMaxBytes = 64 * 1024;

  explicit FileRemoteConfig(std::string path) : path_(std::move(path)) {}
  std::shared_ptr<PendingRemoteConfig> Fetch() override;

 private:
  std::string path_;
};

}  // namespace game
