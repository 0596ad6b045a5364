#pragma once
// A web server on 127.0.0.1 for the tests of the game's HTTPS requests: HTTPS with a certificate
// made for the test by the openssl command (never a key kept in the repository), or plain HTTP;
// on a port the system picks, read back. Each path answers as a test routes it: a status, a body
// (sent whole or in chunks with no length announced), a Location header, or a stall that holds
// the reply back until its time is up or the server stops. Paths not routed answer 404. The
// server counts the requests of each path, so a test can tell that nothing was asked, and keeps
// the bodies POSTed to it.
//
// The server lives on a thread of its own and stops, releasing any stalled reply first, when the
// object goes.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A self-signed certificate for the address 127.0.0.1 and its key, as PEM files.
struct TestCertificate {
  std::string certFile;
  std::string keyFile;
};

// Makes `name`.crt and `name`.key in `folder` (made when missing) with openssl; nullopt with
// `error` when that fails.
std::optional<TestCertificate> MakeTestCertificate(const std::string& folder, const std::string& name, std::string& error);

struct LoopbackReply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  bool chunked = false;       // sent in chunks, with no Content-Length
  std::string location;       // a Location header (a redirect)
  double stallSeconds = 0.0;  // held back this long, or until the server stops
};

// A reply of `status` with `body`, sent whole.
inline LoopbackReply Reply(int status, std::string body, std::string contentType = "application/json") {
  LoopbackReply r;
  r.status = status;
  r.body = std::move(body);
  r.contentType = std::move(contentType);
  return r;
}
// A 200 reply sent in chunks, with no length announced.
inline LoopbackReply Chunked(std::string body) {
  LoopbackReply r = Reply(200, std::move(body), "text/plain");
  r.chunked = true;
  return r;
}
// A 302 to `location`.
inline LoopbackReply Redirect(std::string location) {
  LoopbackReply r = Reply(302, "", "text/plain");
  r.location = std::move(location);
  return r;
}
// A good-looking reply held back for `seconds`.
inline LoopbackReply Stalled(double seconds) {
  LoopbackReply r = Reply(200, R"({"datetime":"2024-05-01T17:03:22"})");
  r.stallSeconds = seconds;
  return r;
}

class LoopbackHttps {
 public:
  // HTTPS with `certificate`; plain HTTP with none.
  explicit LoopbackHttps(const TestCertificate* certificate);
  ~LoopbackHttps();
  LoopbackHttps(const LoopbackHttps&) = delete;
  LoopbackHttps& operator=(const LoopbackHttps&) = delete;

  // Whether it listens (false when the certificate could not be used or no port was free).
  bool running() const;
  int port() const;
  // "https://127.0.0.1:PORT" (or http://).
  std::string Address() const;

  void Route(const std::string& path, LoopbackReply reply);
  int Requests(const std::string& path) const;
  // The bodies POSTed to `path`, in the order they came (a POST is answered as its path is routed).
  std::vector<std::string> Bodies(const std::string& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
