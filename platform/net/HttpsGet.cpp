/*
 * Runs one blocking HTTPS request on the calling thread through libcurl and reports the outcome as
 * a result value. HttpsGet and HttpsPost both lead to Perform, which checks the address, sets up
 * an easy handle and drives it with a multi handle, so that the loop can look at the caller's
 * abort flag while it waits. The Transfer on Perform's stack is shared with curl's callbacks:
 * WriteBody fills it up to the cap and Progress reads the abort flag through it. A body is handed
 * over only after a 2xx answer; otherwise the result carries an error line.
 */
#include "platform/net/HttpsGet.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/files/Quote.h"

namespace platform {

namespace {

// How often the request loop wakes to look at the abort flag, at the longest.
constexpr int kAbortPollMs = 50;

// curl_global_init is not safe to race with itself or with any other curl call: once, before
// the first request.
bool CurlReady() {
  static std::once_flag once;
  static bool ready = false;
  // The outcome is remembered, so after a failed start later requests fail too, without another
  // try.
  std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ready;
}

// curl's callbacks get this as their user pointer, so it must stay in place until the transfer is
// over. The body never grows past cap.
struct Transfer {
  std::string body;
  std::size_t cap = 0;
  bool tooLarge = false;
  const std::atomic<bool>* abort = nullptr;

  // A null flag means the request cannot be stopped early. Relaxed order is enough because the
  // flag guards no other data.
  bool Aborted() const { return abort && abort->load(std::memory_order_relaxed); }
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // Subtracting cannot wrap, since the body is never longer than the cap, while adding the two
  // sizes could overflow. With a cap of 10 and 8 bytes held, a block of 3 is refused whole.
  if (bytes > t->cap - t->body.size()) {
    t->tooLarge = true;
    return 0;  // any count but `bytes` ends the transfer
  }
  t->body.append(data, bytes);
  return bytes;
}

// A nonzero return makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->Aborted() ? 1 : 0;
}

std::string Size(std::size_t bytes) {
  // Only whole multiples are shortened: 65536 reads "64 KiB", 1536 stays "1536 bytes".
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

std::string Seconds(long ms) {
  // 10000 reads "10 s", 1500 stays "1500 ms".
  if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
  return std::to_string(ms) + " ms";
}

// The failure of a transfer that ended with `code`, in the player's words first and curl's
// detail after.
std::string Failure(CURLcode code, const char* detail, const HttpsRequest& r, const Transfer& t, long timeoutMs) {
  std::string what;
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      what = "the request timed out (" + Seconds(timeoutMs) + ")";
      break;
    case CURLE_COULDNT_CONNECT:
      what = "cannot connect to the server";
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
      what = "cannot find the server's address";
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
      what = "the server's certificate is not trusted";
      break;
    case CURLE_SSL_CACERT_BADFILE:
      what = "cannot use the CA bundle " + QuoteValue(r.caBundle);
      break;
    case CURLE_SSL_CONNECT_ERROR:
      what = "the secure connection failed";
      break;
    case CURLE_ABORTED_BY_CALLBACK:
      what = "the request was stopped";
      break;
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
      // An announced length over the cap gives CURLE_FILESIZE_EXCEEDED. A body that passes the cap
      // while arriving gives CURLE_WRITE_ERROR, and tooLarge tells that from other write failures.
      // Both return here, without curl's detail.
      if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return "the reply is larger than " + Size(r.maxBodyBytes);
      what = "the reply could not be kept";
      break;
    case CURLE_UNSUPPORTED_PROTOCOL:
      what = "only https:// addresses are asked";
      break;
    default:
      what = "the request failed";
      break;
  }
  // The error buffer can be empty even on failure, so the generic text for the code stands in.
  const std::string more = detail && *detail ? std::string(detail) : std::string(curl_easy_strerror(code));
  // curl's own text may end with a newline.
  std::string line = what + ": " + more;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

bool IsHttpsAddress(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    const char c = url[i];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != scheme[i]) return false;
  }
  const char host = url[scheme.size()];
  if (host == '/' || host == '?' || host == '#') return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters;
    // unsigned, they pass.
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
  });
}

namespace {

// What a POST sends.
struct PostBody {
  // Both views borrow the caller's memory, which lasts long enough because the request blocks
  // until it is done.
  std::string_view data;
  std::string_view contentType;
};

HttpsResult Perform(const HttpsRequest& request, const PostBody* post) {
  HttpsResult result;
  if (!IsHttpsAddress(request.url)) {
    result.error = "only https:// addresses are asked, not " + QuoteValue(request.url);
    return result;
  }
  if (!CurlReady()) {
    result.error = "the network library could not start";
    return result;
  }
  // curl takes 0 as no time limit, so at least 1 ms is set. The connect limit never exceeds the
  // whole one: 5000 with a total of 2000 becomes 2000.
  const long timeoutMs = std::clamp(request.timeoutMs, 1L, HttpsRequest::kMaxTimeoutMs);
  const long connectMs = std::clamp(request.connectTimeoutMs, 1L, timeoutMs);
  Transfer transfer;
  transfer.cap = request.maxBodyBytes;
  transfer.abort = request.abort;
  if (transfer.Aborted()) {
    result.error = "the request was stopped before it started";
    return result;
  }

  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!easy || !multi) {
    result.error = "the network library could not start a request";
    return result;
  }
  char detail[CURL_ERROR_SIZE] = {};
  CURL* c = easy.get();
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // Redirects are not followed, so a 302 ends as an error naming that status.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to match the host name; VERIFYPEER checks the chain that
  // signed it.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.caBundle.empty()) {
    // The bundle alone is trusted, not the system's certificate folder beside it.
    curl_easy_setopt(c, CURLOPT_CAINFO, request.caBundle.c_str());
    curl_easy_setopt(c, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  }
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
  // Threads of a game: no signals for time-outs.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "toyrace");
  // A reply that announces a bigger body is refused before it is read (0 would mean no cap).
  if (request.maxBodyBytes > 0)
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  // curl leaves the progress callback uncalled unless this is switched off.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  // The headers list outlives the transfer: it is freed when this function returns.
  std::unique_ptr<curl_slist, SlistDeleter> headers;
  std::string contentType;
  if (post) {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // curl keeps this pointer and does not copy the data. The length is set separately because a
    // view need not end in a zero byte and may contain some.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, post->data.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post->data.size()));
    contentType = "Content-Type: " + std::string(post->contentType);
    headers.reset(curl_slist_append(nullptr, contentType.c_str()));
    // No "Expect: 100-continue" round trip: the body is small and sent at once. (A failed append
    // returns null and leaves the list as it was.)
    if (curl_slist* more = headers ? curl_slist_append(headers.get(), "Expect:") : nullptr) {
      (void)headers.release();  // `more` is the same list, one entry longer
      // The old owner had to let go first, or this reset would free the list that `more` points
      // to.
      headers.reset(more);
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  }

  if (curl_multi_add_handle(multi.get(), c) != CURLM_OK) {
    result.error = "the network library could not start a request";
    return result;
  }
  int running = 1;
  bool stopped = false;
  CURLMcode mc = CURLM_OK;
  while (true) {
    mc = curl_multi_perform(multi.get(), &running);
    // Tested before the abort flag, so a transfer that has just finished keeps its result even if
    // the flag was raised meanwhile.
    if (mc != CURLM_OK || running == 0) break;
    if (transfer.Aborted()) {
      stopped = true;
      break;
    }
    // Returns early when a socket has work, so the poll limit bounds only how late an abort is
    // noticed.
    mc = curl_multi_poll(multi.get(), nullptr, 0, kAbortPollMs, nullptr);
    if (mc != CURLM_OK) break;
  }
  CURLcode code = CURLE_OK;
  if (!stopped && mc == CURLM_OK) {
    int left = 0;
    // A running count of 0 says the transfer ended, not how; its own result comes only from this
    // message queue.
    while (CURLMsg* m = curl_multi_info_read(multi.get(), &left))
      if (m->msg == CURLMSG_DONE && m->easy_handle == c) code = m->data.result;
  }
  // The status is filled in even when the request fails, and is 0 if no answer arrived.
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  curl_multi_remove_handle(multi.get(), c);

  // The order matters: a stopped or broken loop leaves code at CURLE_OK, so those two cases must
  // be ruled out before code and the status are believed.
  if (stopped) {
    result.error = "the request was stopped";
  } else if (mc != CURLM_OK) {
    result.error = std::string("the request failed: ") + curl_multi_strerror(mc);
  } else if (code != CURLE_OK) {
    result.error = Failure(code, detail, request, transfer, timeoutMs);
  } else if (result.status < 200 || result.status > 299) {
    result.error = "the server answered with status " + std::to_string(result.status);
  } else {
    result.ok = true;
    result.body = std::move(transfer.body);
  }
  return result;
}

}  // namespace

HttpsResult HttpsGet(const HttpsRequest& request) { return Perform(request, nullptr); }

HttpsResult HttpsPost(const HttpsRequest& request, std::string_view body, std::string_view contentType) {
  // Refused before any network work starts.
  if (body.size() > HttpsRequest::kMaxPostBytes) {
    HttpsResult result;
    result.error = "the data to send is larger than " + Size(HttpsRequest::kMaxPostBytes);
    return result;
  }
  const PostBody post{body, contentType};
  return Perform(request, &post);
}

}  // namespace platform
