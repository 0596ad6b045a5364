/*
 * Builds an endpoint from a base address and fetches it on worker threads. The caller and the
 * worker's callback share one PendingWorldTime, whose ready flag hands the reply across. workers_
 * keeps each thread beside its pending reply, so JoinFinished can tell from that flag which
 * threads to join; the list has no lock and belongs to the calling thread.
 */
#include "shell/WorldTimeClient.h"

#include <utility>

#include "platform/files/Quote.h"
#include "platform/log/Log.h"
#include "shell/HttpsWorker.h"

namespace game {

std::string WorldTimeClient::EndpointOf(std::string_view base, std::string& why) {
  why.clear();
  if (!platform::IsHttpsAddress(base)) {
    why = "the world-time address " + platform::QuoteValue(base) + " is not an https:// address";
    return {};
  }
  // The path is added at the end, so after a "?" or "#" it would become part of the query or
  // fragment.
  if (base.find_first_of("?#") != std::string_view::npos) {
    why = "the world-time address " + platform::QuoteValue(base) + " has a query or a fragment; give the address alone";
    return {};
  }
  std::string_view trimmed = base;
  while (!trimmed.empty() && trimmed.back() == '/') trimmed.remove_suffix(1);
  return std::string(trimmed) + std::string(kPath);
}

std::shared_ptr<WorldTimeClient> WorldTimeClient::Create(std::string_view base, std::string caBundle, platform::Log& log,
                                                         bool waitForReply) {
  std::string why;
  std::string endpoint = EndpointOf(base, why);
  if (endpoint.empty()) {
    log.Warn(why + "; the game goes on without world time");
    return nullptr;
  }
  return std::make_shared<WorldTimeClient>(std::move(endpoint), std::move(caBundle), platform::HttpsRequest::kMaxTimeoutMs,
                                           waitForReply);
}

WorldTimeClient::WorldTimeClient(std::string endpoint, std::string caBundle, long timeoutMs, bool waitForReply)
    : endpoint_(std::move(endpoint)), caBundle_(std::move(caBundle)), timeoutMs_(timeoutMs), waitForReply_(waitForReply) {}

WorldTimeClient::~WorldTimeClient() {
  abort_.store(true);
  for (Worker& w : workers_)
    if (w.thread.joinable()) w.thread.join();
}

void WorldTimeClient::JoinFinished() {
  std::erase_if(workers_, [](Worker& w) {
    // Pairs with the release store in Request's callback.
    if (!w.pending->ready.load(std::memory_order_acquire)) return false;
    // Ready is the worker's last step: the join returns at once.
    if (w.thread.joinable()) w.thread.join();
    return true;
  });
}

std::shared_ptr<PendingWorldTime> WorldTimeClient::Request() {
  JoinFinished();
  auto pending = std::make_shared<PendingWorldTime>();
  platform::HttpsRequest request;
  request.url = endpoint_;
  request.caBundle = caBundle_;
  request.timeoutMs = timeoutMs_;
  // All requests share this one flag, a member of the client, so the destructor must join the
  // workers before the member goes away.
  request.abort = &abort_;
  // The worker holds its own share of the reply: the hub may leave before it is done.
  std::thread t = StartHttpsGet(request, waitForReply_, [pending](platform::HttpsResult result) {
    pending->reply.ok = result.ok;
    pending->reply.body = std::move(result.body);
    if (!result.ok) pending->reply.error = std::move(result.error);
    // Stored last, with release order: a reader that sees ready through an acquire load also sees
    // the finished reply.
    pending->ready.store(true, std::memory_order_release);
  });
  if (t.joinable()) workers_.push_back(Worker{std::move(t), pending});
  return pending;
}

}  // namespace game
