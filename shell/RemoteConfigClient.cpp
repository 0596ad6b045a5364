/*
 * Supplies remote settings answers from an https address or a local file. Both sources fill a
 * shared PendingRemoteConfig and set its ready flag last; the https one does so from a worker's
 * callback, the file one before Fetch returns.
 */
#include "shell/RemoteConfigClient.h"

#include <optional>
#include <utility>

#include "platform/files/Quote.h"
#include "platform/files/TextFile.h"
#include "platform/log/Log.h"
#include "platform/net/HttpsGet.h"
#include "shell/HttpsWorker.h"

namespace game {

// The address is checked here alone; the constructor takes whatever it is given.
std::shared_ptr<HttpsRemoteConfig> HttpsRemoteConfig::Create(std::string_view url, std::string caBundle, platform::Log& log,
                                                             bool waitForReply) {
  if (!platform::IsHttpsAddress(url)) {
    log.Warn("The remote settings address " + platform::QuoteValue(url) +
             " is not an https:// address; the game goes on with its saved settings");
    return nullptr;
  }
  return std::make_shared<HttpsRemoteConfig>(std::string(url), std::move(caBundle), kTimeoutMs, waitForReply);
}

HttpsRemoteConfig::HttpsRemoteConfig(std::string url, std::string caBundle, long timeoutMs, bool waitForReply)
    : url_(std::move(url)), caBundle_(std::move(caBundle)), timeoutMs_(timeoutMs), waitForReply_(waitForReply) {}

HttpsRemoteConfig::~HttpsRemoteConfig() {
  // The flag goes up before the join, so a request in flight is told to stop instead of being
  // waited out.
  abort_.store(true);
  if (worker_.joinable()) worker_.join();
}

std::shared_ptr<PendingRemoteConfig> HttpsRemoteConfig::Fetch() {
  if (pending_ && !pending_->ready.load(std::memory_order_acquire)) return pending_;
  // Ready is the worker's last step: the join returns at once.
  if (worker_.joinable()) worker_.join();
  auto pending = std::make_shared<PendingRemoteConfig>();
  pending->answer.origin = RemoteConfigOrigin::Remote;
  platform::HttpsRequest request;
  request.url = url_;
  request.caBundle = caBundle_;
  request.timeoutMs = timeoutMs_;
  request.connectTimeoutMs = timeoutMs_;
  // The request points into this object, which must therefore outlive the worker; the join in the
  // destructor ensures it.
  request.abort = &abort_;
  // The callback holds its own share of pending, so the answer stays valid even if the caller lets
  // go of it.
  std::thread t = StartHttpsGet(request, waitForReply_, [pending](platform::HttpsResult result) {
    pending->answer.ok = result.ok;
    pending->answer.body = std::move(result.body);
    if (!result.ok) pending->answer.error = std::move(result.error);
    pending->ready.store(true, std::memory_order_release);
  });
  if (t.joinable()) worker_ = std::move(t);
  pending_ = pending;
  return pending;
}

std::shared_ptr<PendingRemoteConfig> FileRemoteConfig::Fetch() {
  auto pending = std::make_shared<PendingRemoteConfig>();
  pending->answer.origin = RemoteConfigOrigin::Remote;
  std::string error;
  if (std::optional<std::string> text = platform::ReadTextFile(path_, kMaxBytes, error)) {
    pending->answer.body = std::move(*text);
  } else {
    pending->answer.ok = false;
    pending->answer.error = error;
  }
  // Already set on return, so the Update call in RemoteConfig::Awake takes this answer at once.
  pending->ready.store(true, std::memory_order_release);
  return pending;
}

}  // namespace game
