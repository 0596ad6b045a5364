// One HTTPS GET against a loopback server: what is taken, what is refused and why, and how long
// a request may last.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/HttpsGet.h"
#include "tests/platform/net/NetFixture.h"

using platform::HttpsGet;
using platform::HttpsRequest;
using platform::HttpsResult;
using testing_support::LoopbackHttps;
using testing_support::Chunked;
using testing_support::Redirect;
using testing_support::Reply;
using testing_support::Stalled;

namespace {

// The 200 replies on /api/ip carry this text, and a later check compares it byte for byte with the
// body handed back, so the client must pass the reply through unparsed.
const std::string kGood = R"({"datetime":"2024-05-01T17:03:22.123+05:30"})";

// The steady clock does not jump when the machine's time is corrected, so the time bounds below
// measure real waiting.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The server's own self-signed certificate serves as the CA bundle, which is what lets the client
// accept it. The other fields keep their defaults, and tests change them on the returned copy.
HttpsRequest Trusting(const std::string& url) {
  HttpsRequest r;
  r.url = url;
  r.caBundle = net_test::Certs().trusted.certFile;
  return r;
}

// SetUp starts a new server for each test, so the request counts below begin at zero.
class HttpsRequests : public net_test::WithServer {};

}  // namespace

// No server is needed, since the check reads just the text. The scheme matches in either case, the
// host must not be empty, and a space or line break refuses the address wherever it stands. A line
// break let through could end the request line early and add a header, as the last row tries.
TEST(HttpsAddress, OnlyHttpsWithAHostAndNoSpacesIsAnAddress) {
  const struct {
    const char* url;
    bool https;
  } cases[] = {
      {"https://127.0.0.1:8443/api/ip", true},
      {"HTTPS://time.example.net", true},
      {"https://", false},
      {"https:///api/ip", false},
      {"http://127.0.0.1/api/ip", false},
      {"ftp://127.0.0.1/", false},
      {"file:///etc/passwd", false},
      {"127.0.0.1:8443", false},
      {" https://127.0.0.1", false},
      {"https://127.0.0.1/a b", false},
      {"https://127.0.0.1/\r\nHost: other", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::IsHttpsAddress(c.url), c.https) << c.url;
}

// Each row asks one path of the same server and compares the outcome. The bodies of accepted
// replies are compared after the loop, for two of the paths.
TEST_F(HttpsRequests, RepliesAreTakenOrRefusedWithTheirReason) {
  LoopbackHttps& server = *this->server;
  const std::string base = server.Address();
  // One body of exactly the cap and one a single byte longer pin the limit from both sides: the
  // first must pass, announced or chunked, and the second must fail.
  const std::string atCap(HttpsRequest::kDefaultMaxBody, 'x');
  const std::string overCap(HttpsRequest::kDefaultMaxBody + 1, 'x');
  server.Route("/api/ip", Reply(200, kGood));
  server.Route("/at-cap", Reply(200, atCap, "text/plain"));
  server.Route("/at-cap-chunked", Chunked(atCap));
  server.Route("/over-cap", Reply(200, overCap, "text/plain"));
  // 1 << 20 is 1,048,576 bytes, sixteen times the 64 KiB cap. With no length announced, the client
  // can find the excess only by counting what arrives.
  server.Route("/huge-chunked", Chunked(std::string(1 << 20, 'x')));
  server.Route("/broken", Reply(500, "{}"));
  server.Route("/no-content", Reply(204, ""));
  server.Route("/moved", Redirect(base + "/api/ip"));
  server.Route("/moved-plain", Redirect("http://127.0.0.1:" + std::to_string(server.port()) + "/api/ip"));

  const struct {
    const char* name;
    std::string path;
    bool ok;
    long status;
    std::string error;  // a part of the error text
  } cases[] = {
      {"a good reply", "/api/ip", true, 200, ""},
      {"a reply of just the cap", "/at-cap", true, 200, ""},
      {"a chunked reply of just the cap", "/at-cap-chunked", true, 200, ""},
      {"a reply past the cap, announced", "/over-cap", false, 0, "larger than 64 KiB"},
      {"a huge reply in chunks, no length", "/huge-chunked", false, 200, "larger than 64 KiB"},
      {"a server error", "/broken", false, 500, "status 500"},
      {"a path the server does not know", "/nothing-here", false, 404, "status 404"},
      {"a 2xx without a body", "/no-content", true, 204, ""},
      {"a redirect is not followed", "/moved", false, 302, "status 302"},
      {"a redirect to plain http is not followed", "/moved-plain", false, 302, "status 302"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpsResult r = HttpsGet(Trusting(base + c.path));
    EXPECT_EQ(r.ok, c.ok) << r.error;
    // A status of 0 in the table means the row leaves the status open, as for the reply refused on
    // its announced length.
    if (c.status != 0) {
      EXPECT_EQ(r.status, c.status);
    }
    if (c.ok) {
      EXPECT_TRUE(r.error.empty()) << r.error;
    } else {
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
      EXPECT_TRUE(r.body.empty()) << "a refused reply hands back no body";
    }
  }
  // Asked again to compare the whole body, so that a reply of just the cap is shown to arrive
  // uncut.
  EXPECT_EQ(HttpsGet(Trusting(base + "/at-cap")).body, atCap);
  EXPECT_EQ(HttpsGet(Trusting(base + "/api/ip")).body, kGood);
  // The redirects above were answers, not hops: only the two asks of /api/ip reached it.
  EXPECT_EQ(server.Requests("/api/ip"), 2);
}

// The failing rows differ in server, address or bundle, and the error text must name the right
// cause, so a failure for another reason does not pass.
TEST_F(HttpsRequests, OnlyAServerWhoseCertificateAndNameAreTrustedIsAsked) {
  LoopbackHttps& trusted = *server;
  // Both extra servers run beside the fixture's own: one shows a certificate outside the bundle,
  // the other has none and speaks plain HTTP.
  LoopbackHttps stranger(&certs.stranger);
  LoopbackHttps plain(nullptr);
  ASSERT_TRUE(stranger.running() && plain.running());
  // The same good reply on all three means that a request slipping through would succeed and be
  // counted, instead of failing for lack of a route.
  for (LoopbackHttps* s : {&trusted, &stranger, &plain}) s->Route("/api/ip", Reply(200, kGood));
  const std::string port = std::to_string(trusted.port());

  const struct {
    const char* name;
    std::string url;
    std::string caBundle;
    std::string error;
  } cases[] = {
      {"a certificate the bundle does not hold", stranger.Address() + "/api/ip", certs.trusted.certFile, "not trusted"},
      {"a self-signed certificate against the system's store", trusted.Address() + "/api/ip", "", "not trusted"},
      {"the right certificate under another name", "https://localhost:" + port + "/api/ip", certs.trusted.certFile, "not trusted"},
      {"a CA bundle that is not there", trusted.Address() + "/api/ip", certs.trusted.certFile + ".missing", "CA bundle"},
      {"a server that answers in plain HTTP", "https://127.0.0.1:" + std::to_string(plain.port()) + "/api/ip",
       certs.trusted.certFile, "secure connection"},
      {"a plain http address", plain.Address() + "/api/ip", certs.trusted.certFile, "only https://"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled by hand rather than with Trusting, because the bundle changes from row to row. An
    // empty bundle stands for the system's store.
    HttpsRequest r;
    r.url = c.url;
    r.caBundle = c.caBundle;
    const HttpsResult result = HttpsGet(r);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
  }
  // The plain server could not read the TLS greeting as a request, and the http:// address was
  // refused before any connection: none of its paths was asked.
  EXPECT_EQ(plain.Requests("/api/ip"), 0);
  EXPECT_EQ(stranger.Requests("/api/ip"), 0);
  // Three rows reach for this server and fail on the certificate, its name or the bundle, before a
  // request is sent.
  EXPECT_EQ(trusted.Requests("/api/ip"), 0);
  // The counter-check: with the right bundle and name the same server answers. It must come after
  // the counts, since it adds a request.
  EXPECT_TRUE(HttpsGet(Trusting(trusted.Address() + "/api/ip")).ok);
}

TEST_F(HttpsRequests, AServerThatIsDownIsAFailureAtOnce) {
  // Read before the reset, because the server object is gone afterwards. The address then names a
  // port that has just lost its listener.
  const std::string address = server->Address();
  server.reset();
  const HttpsResult r = HttpsGet(Trusting(address + "/api/ip"));
  EXPECT_FALSE(r.ok);
  // Zero means no HTTP reply came at all, unlike a refused reply such as the 500, which keeps its
  // status.
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("cannot connect"), std::string::npos) << r.error;
}

// The server holds its reply for 30 s, so the client's own limit has to end the wait. The second
// row asks for 60 s and must still end at kMaxTimeoutMs.
TEST_F(HttpsRequests, AStalledServerIsLeftWhenTheTimeOutIsUp) {
  LoopbackHttps& server = *this->server;
  server.Route("/api/ip", Stalled(30.0));
  const struct {
    const char* name;
    long asked;   // ms
    long holds;   // ms: the time-out that applies
  } cases[] = {
      {"the time-out asked", 800, 800},
      {"a longer time-out than the most is cut to the most", 60000, HttpsRequest::kMaxTimeoutMs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpsRequest r = Trusting(server.Address() + "/api/ip");
    r.timeoutMs = c.asked;
    const auto start = std::chrono::steady_clock::now();
    const HttpsResult result = HttpsGet(r);
    const double took = SecondsSince(start);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("timed out"), std::string::npos) << result.error;
    // The 800 ms row must end between 0.7 s and 3.3 s. The lower bound catches a request that
    // gives up early, the upper one a limit that is not applied.
    EXPECT_LT(took, c.holds / 1000.0 + 2.5) << "the server stalls for 30 s";
    EXPECT_GE(took, c.holds / 1000.0 - 0.1);
  }
}

TEST_F(HttpsRequests, TheAbortFlagEndsARequestAtOnce) {
  LoopbackHttps& server = *this->server;
  server.Route("/api/ip", Stalled(30.0));
  std::atomic<bool> abort{false};
  HttpsRequest r = Trusting(server.Address() + "/api/ip");
  r.abort = &abort;
  HttpsResult result;
  double took = 0.0;
  // HttpsGet blocks its caller, so it runs on a worker while this thread sets the flag. The worker
  // writes result and took without a lock, so they may be read only after the join.
  std::thread worker([&] {
    const auto start = std::chrono::steady_clock::now();
    result = HttpsGet(r);
    took = SecondsSince(start);
  });
  // Gives the request time to get under way, so that the flag interrupts a wait and not a start.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  abort.store(true);
  worker.join();
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("stopped"), std::string::npos) << result.error;
  // Stopped 0.3 s in: it ends long before the five seconds of its time-out.
  EXPECT_LT(took, 2.0);
  // A flag already set asks nothing.
  const int asked = server.Requests("/api/ip");
  // The request still points at the flag, which is now set, so the call must stop before the
  // server counts another request.
  EXPECT_NE(HttpsGet(r).error.find("stopped"), std::string::npos);
  EXPECT_EQ(server.Requests("/api/ip"), asked);
}

TEST_F(HttpsRequests, APostSendsItsBodyWithTheSameGuardsAsAGet) {
  server->Route("/collect", Reply(202, R"({"ok":true})"));
  server->Route("/moved", Redirect(server->Address() + "/collect"));
  const std::string lines = "{\"event\":\"a\"}\n{\"event\":\"b\"}\n";
  const HttpsResult sent = platform::HttpsPost(Trusting(server->Address() + "/collect"), lines, "application/x-ndjson");
  EXPECT_TRUE(sent.ok) << sent.error;
  EXPECT_EQ(sent.status, 202);
  // One whole body is expected, with both lines and the final newline intact.
  EXPECT_EQ(server->Bodies("/collect"), std::vector<std::string>{lines});

  // A redirect is an answer, not followed: nothing more reaches the address it names.
  const HttpsResult moved = platform::HttpsPost(Trusting(server->Address() + "/moved"), lines, "application/x-ndjson");
  EXPECT_FALSE(moved.ok);
  EXPECT_NE(moved.error.find("status 302"), std::string::npos) << moved.error;
  EXPECT_EQ(server->Bodies("/collect").size(), 1u);

  // The roles are swapped here: the server shows the trusted certificate while the client's bundle
  // holds just the stranger's.
  HttpsRequest stranger = Trusting(server->Address() + "/collect");
  stranger.caBundle = net_test::Certs().stranger.certFile;
  EXPECT_NE(platform::HttpsPost(stranger, lines, "application/x-ndjson").error.find("not trusted"), std::string::npos);

  // One byte past the limit is enough to be refused, with the limit named in the error.
  const std::string tooMuch(HttpsRequest::kMaxPostBytes + 1, 'x');
  EXPECT_NE(platform::HttpsPost(Trusting(server->Address() + "/collect"), tooMuch, "text/plain").error.find("larger than 256 KiB"),
            std::string::npos);
  EXPECT_FALSE(platform::HttpsPost(Trusting("http://127.0.0.1:9/collect"), lines, "text/plain").ok);
  EXPECT_EQ(server->Bodies("/collect").size(), 1u) << "neither a refused certificate nor a refused body is sent";
}
