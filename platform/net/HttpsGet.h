#pragma once
// Net module: one HTTPS GET of a small reply, for the few web services the game asks (the world
// time, the remote settings), one HTTPS POST of a small body (the analytics lines), and the
// reading of a field from a JSON reply (JsonField.h).
//
// How it works
// - HttpsGet runs the whole request on the calling thread (a game calls it from a worker thread
//   of its own) with libcurl's multi interface, waking at least every 50 ms to look at the abort
//   flag; the progress callback looks at it too. Setting the flag ends the request within about
//   that much, with a failure that says it was stopped: quitting never waits for a stalled server.
// - The certificate is always checked, against the system's CA store or the CA bundle file the
//   request names (a test points it at a certificate it made itself), and so is the host name.
// - Only https:// addresses are asked. Anything else is refused before a connection is made, the
//   connection itself allows the https protocol alone, and redirects are not followed: a 3xx is
//   an answer like any other status outside 2xx, a failure with its code in the error text.
// - The whole request is bounded in time (at most kMaxTimeoutMs, whatever the caller asks), the
//   connection on its own too, and the body in size: the write callback stops the transfer the
//   moment the body would pass the cap, so a huge reply is refused without being read whole.
// - HttpsPost sends its body with the same guards (https only, certificate and host checked, no
//   redirects, bounded in time, the reply's body capped) and refuses a body over kMaxPostBytes
//   before connecting. A POST that times out may still have reached the server: a caller that
//   must not send twice treats only a 2xx as sent, and the server sees the rest again.
// - curl_global_init runs once, the first time a request is made (std::call_once).
//
// Decisions a reader would otherwise reverse-engineer
// - Nothing here logs: the result carries one line of error text for the caller to log, and
//   writes no shared state, so requests may run on several threads at once.
// - The error text never holds the address; the caller knows it and may quote it.
// - The body of a reply outside 2xx is dropped: it is the server's error page, not an answer.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

struct HttpsRequest {
  static constexpr long kMaxTimeoutMs = 5000;
  static constexpr std::size_t kDefaultMaxBody = 64 * 1024;
  static constexpr std::size_t kMaxPostBytes = 256 * 1024;

  std::string url;
  // A PEM file of the certificates to trust instead of the system's; empty for the system's.
  std::string caBundle;
  long timeoutMs = kMaxTimeoutMs;  // the whole request; clamped to 1 .. kMaxTimeoutMs
  long connectTimeoutMs = 3000;    // the connection alone; clamped to 1 .. timeoutMs
  std::size_t maxBodyBytes = kDefaultMaxBody;
  // Set (from any thread) to end the request at once; null when it cannot be stopped early.
  const std::atomic<bool>* abort = nullptr;
};

struct HttpsResult {
  bool ok = false;    // a 2xx reply whose whole body is in `body`
  long status = 0;    // the HTTP status, 0 when no reply came
  std::string body;
  std::string error;  // why not, one line, when !ok
};

// Whether `url` is an address HttpsGet asks: "https://" (in any case) and a host after it, with
// no space or control character anywhere.
bool IsHttpsAddress(std::string_view url);

HttpsResult HttpsGet(const HttpsRequest& request);
// POSTs `body` as `contentType` (e.g. "application/x-ndjson") to the request's address.
HttpsResult HttpsPost(const HttpsRequest& request, std::string_view body, std::string_view contentType);

}  // namespace platform
