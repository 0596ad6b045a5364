// libcurl, opened when first called. Only a game with a world-time address set ever makes a web
// request, and libcurl brings some thirty libraries with it (TLS, Kerberos, LDAP, SSH, HTTP/2,
// IDN ...): linked in, they cost every run about 6 MB of memory and their relocations at start,
// for nothing. Each curl function the game calls is defined here with curl's own prototype (the
// curl header checks it) and passes the call on to the library, opened with dlopen on the first
// call that needs it.
//
// When the library cannot be opened, calls fail as curl's own do when it cannot start:
// curl_global_init returns CURLE_FAILED_INIT, the handle constructors return null, and the rest
// report a failure (their texts say the library is missing).
//
// A new curl call needs its line here (the link fails without it).
#define CURL_DISABLE_TYPECHECK  // the header's checking macros would stand in for the definitions below
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstring>
#include <mutex>

namespace {

void* Curl() {
  static std::once_flag once;
  static void* handle = nullptr;
  std::call_once(once, [] { handle = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL); });
  return handle;
}

template <typename F>
F Find(const char* name) {
  void* lib = Curl();
  void* symbol = lib ? ::dlsym(lib, name) : nullptr;
  F f = nullptr;
  static_assert(sizeof(f) == sizeof(symbol));
  std::memcpy(&f, &symbol, sizeof f);
  return f;
}

#define TOYRACE_CURL(name) static const auto real = Find<decltype(&::name)>(#name)

const char* const kMissing = "libcurl (libcurl.so.4) cannot be loaded";

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
  TOYRACE_CURL(curl_global_init);
  return real ? real(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void) {
  TOYRACE_CURL(curl_easy_init);
  return real ? real() : nullptr;
}

void curl_easy_cleanup(CURL* curl) {
  TOYRACE_CURL(curl_easy_cleanup);
  if (real && curl) real(curl);
}

// An option's argument is a long, a pointer (data or function) or a curl_off_t, as its number
// says (CURLOPTTYPE_*); it is read as that type and passed on the same way.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  TOYRACE_CURL(curl_easy_setopt);
  if (!real) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode code;
  const int kind = static_cast<int>(option) / 10000 * 10000;
  if (kind == CURLOPTTYPE_LONG) {
    code = real(curl, option, va_arg(args, long));
  } else if (kind == CURLOPTTYPE_OFF_T) {
    code = real(curl, option, va_arg(args, curl_off_t));
  } else if (kind == CURLOPTTYPE_FUNCTIONPOINT) {
    using Function = void (*)();
    code = real(curl, option, va_arg(args, Function));
  } else {
    code = real(curl, option, va_arg(args, void*));
  }
  va_end(args);
  return code;
}

// Every query's argument is a pointer to where the answer goes.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  TOYRACE_CURL(curl_easy_getinfo);
  if (!real) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  const CURLcode code = real(curl, info, va_arg(args, void*));
  va_end(args);
  return code;
}

const char* curl_easy_strerror(CURLcode code) {
  TOYRACE_CURL(curl_easy_strerror);
  return real ? real(code) : kMissing;
}

CURLM* curl_multi_init(void) {
  TOYRACE_CURL(curl_multi_init);
  return real ? real() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
  TOYRACE_CURL(curl_multi_cleanup);
  return real && multi ? real(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl) {
  TOYRACE_CURL(curl_multi_add_handle);
  return real ? real(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl) {
  TOYRACE_CURL(curl_multi_remove_handle);
  return real ? real(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  TOYRACE_CURL(curl_multi_perform);
  return real ? real(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready) {
  TOYRACE_CURL(curl_multi_poll);
  return real ? real(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  TOYRACE_CURL(curl_multi_info_read);
  return real ? real(multi, left) : nullptr;
}

const char* curl_multi_strerror(CURLMcode code) {
  TOYRACE_CURL(curl_multi_strerror);
  return real ? real(code) : kMissing;
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text) {
  TOYRACE_CURL(curl_slist_append);
  return real ? real(list, text) : nullptr;
}

void curl_slist_free_all(struct curl_slist* list) {
  TOYRACE_CURL(curl_slist_free_all);
  if (real && list) real(list);
}

}  // extern "C"
