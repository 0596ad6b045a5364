/*
 * Runs a small web server on its own thread and answers from a table that the test fills. The
 * constructor sends every GET and POST to Impl::Answer, binds a port and starts the thread. Answer
 * records the request, looks its path up and sends the routed reply, while Route, Requests and
 * Bodies reach the same tables from the test's thread under one mutex. The destructor has to wake
 * stalled replies before it stops the server and joins the thread.
 */
#include "tests/support/LoopbackHttps.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace testing_support {

namespace {

// The shell takes everything between single quotes literally except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::optional<TestCertificate> MakeTestCertificate(const std::string& folder, const std::string& name, std::string& error) {
  std::filesystem::create_directories(folder);
  TestCertificate c{folder + "/" + name + ".crt", folder + "/" + name + ".key"};
  const std::string log = folder + "/" + name + ".openssl.txt";
  // The address goes into subjectAltName because clients check an IP address there, not just in
  // the common name. The -nodes option leaves the key without a passphrase, so the server can load
  // it with nobody to type one.
  const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                              "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                              ShellQuote(c.keyFile) + " -out " + ShellQuote(c.certFile) + " >" + ShellQuote(log) + " 2>&1";
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(c.certFile)) {
    error = "openssl could not make a certificate (see " + log + ")";
    return std::nullopt;
  }
  return c;
}

struct LoopbackHttps::Impl {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = -1;
  bool tls = false;
  // Guards stopping, routes, requests and bodies, which the server's threads and the test both
  // use. The port and tls fields need no lock because they are set before the thread starts.
  mutable std::mutex mutex;
  std::condition_variable released;
  bool stopping = false;
  std::map<std::string, LoopbackReply> routes;
  std::map<std::string, int> requests;
  std::map<std::string, std::vector<std::string>> bodies;  // of the POSTs, in order

  void Answer(const httplib::Request& req, httplib::Response& res) {
    LoopbackReply reply;
    {
      std::unique_lock lock(mutex);
      // Counted before the lookup and before any stall, so unrouted paths and replies still held
      // back show up in Requests too.
      ++requests[req.path];
      if (req.method == "POST") bodies[req.path].push_back(req.body);
      const auto it = routes.find(req.path);
      if (it == routes.end()) {
        res.status = 404;
        res.set_content("{}", "application/json");
        return;
      }
      // Copied so that the reply can be sent after the lock is dropped, and a later Route for this
      // path doesn't change one already under way.
      reply = it->second;
      // The wait gives up the mutex while it sleeps, so other requests and the test's own calls go
      // on during a stall. The predicate ignores spurious wake-ups and ends the wait at once when
      // stopping is already set.
      if (reply.stallSeconds > 0.0)
        released.wait_for(lock, std::chrono::duration<double>(reply.stallSeconds), [this] { return stopping; });
      if (stopping) return;
    }
    res.status = reply.status;
    if (!reply.location.empty()) res.set_header("Location", reply.location);
    if (!reply.chunked) {
      res.set_content(reply.body, reply.contentType);
      return;
    }
    // The provider is called after Answer has returned, so the body lives in a shared pointer that
    // the lambda keeps alive.
    auto body = std::make_shared<std::string>(std::move(reply.body));
    res.set_chunked_content_provider(reply.contentType, [body](std::size_t offset, httplib::DataSink& sink) {
      constexpr std::size_t kChunk = 4096;
      // A body of 10000 bytes goes out as 4096, 4096 and 1808, and the next call finds the offset
      // at the end and finishes. An empty body finishes on the first call.
      if (offset >= body->size()) {
        sink.done();
        return true;
      }
      const std::size_t n = std::min(kChunk, body->size() - offset);
      return sink.write(body->data() + offset, n);
    });
  }
};

LoopbackHttps::LoopbackHttps(const TestCertificate* certificate) : impl_(std::make_unique<Impl>()) {
  if (certificate) {
    impl_->server = std::make_unique<httplib::SSLServer>(certificate->certFile.c_str(), certificate->keyFile.c_str());
    impl_->tls = true;
  } else {
    impl_->server = std::make_unique<httplib::Server>();
  }
  // An unusable certificate ends the setup here: the port stays -1, no thread starts and running()
  // is false.
  if (!impl_->server->is_valid()) return;
  // The handlers and the thread hold the plain pointer; it stays good because the destructor joins
  // the thread before impl_ is released.
  Impl* impl = impl_.get();
  impl_->server->Get(".*", [impl](const httplib::Request& req, httplib::Response& res) { impl->Answer(req, res); });
  impl_->server->Post(".*", [impl](const httplib::Request& req, httplib::Response& res) { impl->Answer(req, res); });
  // Binding happens here rather than on the thread, so the chosen port is known before the
  // constructor returns.
  impl_->port = impl_->server->bind_to_any_port("127.0.0.1");
  if (impl_->port <= 0) return;
  impl_->thread = std::thread([impl] { impl->server->listen_after_bind(); });
  // 0.11 has no wait_until_ready: poll, for at most five seconds.
  for (int i = 0; i < 500 && !impl_->server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

LoopbackHttps::~LoopbackHttps() {
  {
    // The flag is set under the mutex so that a handler about to wait can't miss it. The lock ends
    // with this block because a woken handler needs the mutex to go on; holding it through the
    // join would block both.
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->released.notify_all();
  if (impl_->server) impl_->server->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

bool LoopbackHttps::running() const { return impl_->server && impl_->server->is_running(); }
int LoopbackHttps::port() const { return impl_->port; }

std::string LoopbackHttps::Address() const {
  return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}

void LoopbackHttps::Route(const std::string& path, LoopbackReply reply) {
  std::lock_guard lock(impl_->mutex);
  // Replaces any earlier reply for the path, so a test can change the answer between two requests.
  impl_->routes[path] = std::move(reply);
}

int LoopbackHttps::Requests(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  const auto it = impl_->requests.find(path);
  return it == impl_->requests.end() ? 0 : it->second;
}

std::vector<std::string> LoopbackHttps::Bodies(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  // Returns a copy made under the lock, since the server may add another body at any moment.
  const auto it = impl_->bodies.find(path);
  return it == impl_->bodies.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace testing_support
