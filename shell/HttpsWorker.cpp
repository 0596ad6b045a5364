/*
 * Runs one HTTPS GET on its own thread and hands the result to deliver there, or on the calling
 * thread when no thread could start.
 */
#include "shell/HttpsWorker.h"

#include <string>
#include <system_error>
#include <utility>

#include "platform/files/Quote.h"

namespace game {

std::thread StartHttpsGet(const platform::HttpsRequest& request, bool wait, std::function<void(platform::HttpsResult)> deliver) {
  const std::string quoted = platform::QuoteValue(request.url);
  try {
    // The captures are copies, so the worker does not need the caller's request to outlive this
    // call.
    std::thread t([request, quoted, deliver] {
      platform::HttpsResult result = platform::HttpsGet(request);
      if (!result.ok) result.error = quoted + ": " + result.error;
      deliver(std::move(result));
    });
    if (!wait) return t;
    t.join();
  } catch (const std::system_error& e) {
    platform::HttpsResult failed;
    failed.error = quoted + ": the request could not start (" + e.what() + ")";
    deliver(std::move(failed));
  }
  return {};
}

}  // namespace game
