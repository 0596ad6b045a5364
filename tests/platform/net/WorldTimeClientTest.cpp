// The world time asked over HTTPS: the hub's WorldTimeAPI with the game's client against a
// loopback server, reply by reply, and the client's address and threads.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock/LocalClock.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "progression/WorldTimeAPI.h"
#include "shell/WorldTimeClient.h"
#include "tests/platform/net/NetFixture.h"

using game::WorldTimeAPI;
using game::WorldTimeClient;
using testing_support::LoopbackHttps;
using testing_support::LoopbackReply;
using testing_support::Reply;
using testing_support::Stalled;

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Where the clients' own refusals go (the tests here read the hub's log instead).
platform::Log& QuietLog() {
  // Built once, on first use, and kept until the program ends, so the reference stays good after a
  // scene and its client are gone.
  static platform::Log log = [] {
    platform::Log l;
    l.SetQuiet(true);
    return l;
  }();
  return log;
}

// A scene of one WorldTimeAPI whose requests go to `client`, run until it tells what it took.
struct WorldTimeScene {
  platform::Engine engine;
  std::vector<platform::Event> events;

  // The clock and the service are registered before the scene is loaded, so they are in place when
  // the component starts. The clock stands at 2030 while the replies speak of 2024, which makes it
  // plain which of the two a time came from. The listener holds this, so the struct must stay
  // where it was built.
  explicit WorldTimeScene(std::shared_ptr<game::WorldTimeService> service) {
    platform::LocalClock::Register(engine, std::make_shared<platform::FixedLocalClock>(platform::DateTime(2030, 1, 1, 8)));
    game::WorldTimeService::Register(engine, std::move(service));
    engine.events().AddListener([this](const platform::Event& e) {
      if (e.name == "world_time") events.push_back(e);
    });
    // Registering creates nothing yet; the component comes into being when Run loads the scene.
    engine.RegisterScene("Hub", [](platform::Scene& s) { s.CreateObject("WorldTimeAPI")->AddComponent<WorldTimeAPI>(); });
  }
  // Instance is static and so shared by the whole program, which is why the tests keep one scene
  // alive at a time. It can be null, so callers check it first.
  WorldTimeAPI* api() { return WorldTimeAPI::Instance.get(); }
  // Loads the scene and runs frames until the reply is taken or refused (ten seconds at most).
  bool Run() {
    if (!engine.LoadScene("Hub")) return false;
    const auto start = std::chrono::steady_clock::now();
    // The reply comes over a real connection while frames go by, and the component needs frames to
    // notice it. The short sleep keeps the loop from spinning a core meanwhile.
    while (events.empty() && SecondsSince(start) < 10.0) {
      engine.RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Running out of time is reported as false and not as a test failure, so the caller can assert
    // with the row's name in the trace.
    return !events.empty();
  }
};

class WorldTimeOverHttps : public net_test::WithServer {};

}  // namespace

// Trailing slashes are dropped, however many, and a path such as /time is kept in front of
// /api/ip. A base with a query or fragment is refused, because a path appended to "/?zone=1" would
// become part of the query.
TEST(WorldTimeClient, TheEndpointIsTheBaseAddressWithItsPath) {
  const struct {
    const char* base;
    const char* endpoint;  // empty: refused
  } cases[] = {
      {"https://time.example.net", "https://time.example.net/api/ip"},
      {"https://time.example.net/", "https://time.example.net/api/ip"},
      {"https://127.0.0.1:8443//", "https://127.0.0.1:8443/api/ip"},
      {"https://example.net/time/", "https://example.net/time/api/ip"},
      {"http://time.example.net", ""},
      {"ftp://time.example.net", ""},
      {"time.example.net", ""},
      {"https://time.example.net/?zone=1", ""},
      {"https://time.example.net/#top", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(WorldTimeClient::EndpointOf(c.base, why), c.endpoint) << c.base;
    // The reason must be filled exactly when the endpoint is empty. The dereference looks at the
    // first character, which is the terminator for an empty string.
    EXPECT_EQ(why.empty(), *c.endpoint != '\0') << c.base << ": " << why;
  }
}

TEST(WorldTimeClient, AnAddressThatIsNotHttpsIsRefusedWithOneLogLine) {
  // A log of its own rather than QuietLog, because the lines are counted and other tests' refusals
  // would add to the shared one.
  platform::Log log;
  log.SetQuiet(true);
  EXPECT_EQ(WorldTimeClient::Create("http://127.0.0.1:8080", "", log), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("'http://127.0.0.1:8080' is not an https:// address"), std::string::npos) << log.lines()[0];
  // An accepted address yields a client and writes nothing, so the count stays at the single line
  // of the refusal.
  ASSERT_NE(WorldTimeClient::Create("https://127.0.0.1:8443", "bundle.pem", log), nullptr);
  EXPECT_EQ(log.lines().size(), 1u);
}

// Every row runs a fresh scene through the whole path: the client fetches, the component parses,
// and the event, the log and the component must agree on the result.
TEST_F(WorldTimeOverHttps, EachReplyIsTakenOrRefusedAsTheHubWouldSeeIt) {
  LoopbackHttps& server = *this->server;
  LoopbackHttps stranger(&certs.stranger);
  ASSERT_TRUE(stranger.running());
  std::string down;
  {
    // The inner block destroys this server at its closing brace, leaving an address that was real
    // a moment ago and now has no listener.
    LoopbackHttps gone(&certs.trusted);
    down = gone.Address();
  }
  // A perfectly good time, so a client that accepted this certificate would load it and fail the
  // row.
  stranger.Route("/api/ip", Reply(200, R"({"datetime":"2024-05-01T17:03:22"})"));

  // Two rows need care when edited. The garbage bytes pass their length, 11, because the text
  // starts with a zero byte and would otherwise count as empty. The huge body is 200 KiB of spaces
  // before valid JSON, so its size alone is what refuses it.
  const struct {
    const char* name;
    LoopbackReply reply;
    std::string base;  // empty: the good server, routed with `reply`
    bool loaded;
    std::string found;  // in the event's error, or its datetime when loaded
  } cases[] = {
      {"a good reply", Reply(200, R"({"abbreviation":"IST","datetime":"2024-05-01T17:03:22.123+05:30"})"), "", true,
       "2024-05-01T17:03:22.0000000"},
      {"a day that does not exist", Reply(200, R"({"datetime":"2024-02-30T10:00:00"})"), "", false, "not a real date"},
      {"a date with no time of day", Reply(200, R"({"datetime":"2024-05-01"})"), "", false, "not a real date"},
      {"not JSON", Reply(200, "<html>time</html>", "text/html"), "", false, "not a JSON object"},
      {"no datetime field", Reply(200, R"({"utc_datetime":"2024-05-01T11:33:22+00:00"})"), "", false, "not a JSON object"},
      {"a datetime that is a number", Reply(200, R"({"datetime":20240501})"), "", false, "not a JSON object"},
      {"garbage bytes", Reply(200, std::string("\x00\xff\x13garbage\x7f", 11), "application/octet-stream"), "", false,
       "not a JSON object"},
      {"a huge body", Reply(200, std::string(200 * 1024, ' ') + R"({"datetime":"2024-05-01T17:03:22"})"), "", false,
       "larger than 64 KiB"},
      {"a server error", Reply(503, "{}"), "", false, "status 503"},
      {"a server that is down", Reply(200, "{}"), down, false, "cannot connect"},
      {"a certificate the bundle does not trust", Reply(200, "{}"), stranger.Address(), false, "not trusted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the reply of the row before on the same server. Rows with a base of their own go
    // elsewhere and leave it unasked.
    server.Route("/api/ip", c.reply);
    WorldTimeScene scene(WorldTimeClient::Create(c.base.empty() ? server.Address() : c.base, certs.trusted.certFile,
                                                 QuietLog()));
    ASSERT_TRUE(scene.Run()) << "no world_time event within ten seconds";
    // Run stops after the first frame that brought an event, so a count of one shows that the
    // frame did not report the result twice.
    ASSERT_EQ(scene.events.size(), 1u);
    const platform::Event& e = scene.events[0];
    // Checked before it is dereferenced: an absent field comes back as a null pointer, which the
    // check for "error" below relies on too.
    const platform::EventValue* loaded = e.Find("loaded");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(std::get<bool>(*loaded), c.loaded);
    ASSERT_TRUE(scene.api());
    EXPECT_EQ(scene.api()->IsTimeLodaed, c.loaded);
    if (c.loaded) {
      // The good reply reads 17:03:22.123+05:30 and is told as 17:03:22.0000000: the fraction is
      // cut, and the offset is dropped without converting, which would have given 11:33:22.
      EXPECT_EQ(e.Text("datetime"), c.found);
      // The log belongs to this row's engine, so a line left by an earlier row cannot satisfy the
      // check.
      EXPECT_TRUE(scene.engine.log().Contains("Success."));
      EXPECT_EQ(e.Find("error"), nullptr);
    } else {
      EXPECT_NE(e.Text("error").find(c.found), std::string::npos) << e.Text("error");
      EXPECT_TRUE(scene.engine.log().Contains("Error: ")) << "the reason is logged";
      EXPECT_FALSE(scene.engine.log().Contains("Success."));
      // Refused: the hub reads the device's clock, and says it has no world time.
      EXPECT_EQ(scene.api()->GetCurrentDateTime(), platform::DateTime(2030, 1, 1, 8));
    }
  }
  EXPECT_EQ(stranger.Requests("/api/ip"), 0) << "nothing is asked of an untrusted server";
}

TEST_F(WorldTimeOverHttps, ABaseWithOrWithoutATrailingSlashAsksTheSamePath) {
  LoopbackHttps& server = *this->server;
  server.Route("/api/ip", Reply(200, R"({"datetime":"2024-05-01T17:03:22"})"));
  for (const std::string& base : {server.Address(), server.Address() + "/", server.Address() + "///"}) {
    SCOPED_TRACE(base);
    WorldTimeScene scene(WorldTimeClient::Create(base, certs.trusted.certFile, QuietLog()));
    ASSERT_TRUE(scene.Run());
    EXPECT_TRUE(scene.api() && scene.api()->IsTimeLodaed);
  }
  // Three bases, one request each, all counted on the one path.
  EXPECT_EQ(server.Requests("/api/ip"), 3);
}

TEST_F(WorldTimeOverHttps, GoingAwayStopsAStalledRequestInsteadOfWaitingForItsTimeOut) {
  LoopbackHttps& server = *this->server;
  server.Route("/api/ip", Stalled(30.0));
  // Built directly and not through Create, so it is given the finished endpoint, path included.
  auto client = std::make_unique<WorldTimeClient>(server.Address() + "/api/ip", certs.trusted.certFile);
  // The test shares ownership of both pending replies, which lets it read them after the client is
  // destroyed.
  const std::shared_ptr<game::PendingWorldTime> first = client->Request();
  const std::shared_ptr<game::PendingWorldTime> second = client->Request();
  // Both are under way at the server.
  const auto asked = std::chrono::steady_clock::now();
  while (server.Requests("/api/ip") < 2 && SecondsSince(asked) < 4.0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The wait above also ends after four seconds, so the count is asserted again before the test
  // relies on both requests being in flight.
  ASSERT_EQ(server.Requests("/api/ip"), 2);
  EXPECT_FALSE(first->ready.load());

  const auto start = std::chrono::steady_clock::now();
  client.reset();
  // Five seconds is the requests' time-out; they end as soon as the client goes.
  EXPECT_LT(SecondsSince(start), 2.0);
  // A stopped request must still be marked ready, with an error, or whoever polls the flag would
  // wait for ever.
  for (const auto& p : {first, second}) {
    ASSERT_TRUE(p->ready.load());
    EXPECT_FALSE(p->reply.ok);
    EXPECT_NE(p->reply.error.find("stopped"), std::string::npos) << p->reply.error;
  }
}

TEST_F(WorldTimeOverHttps, AHeadlessClientHandsBackTheReplyItWaitedFor) {
  LoopbackHttps& server = *this->server;
  server.Route("/api/ip", Reply(200, R"({"datetime":"2024-05-01T17:03:22"})"));
  // The last argument makes Request wait for the reply itself, so no frames or sleeps are needed
  // before ready is read.
  WorldTimeClient waiting(server.Address() + "/api/ip", certs.trusted.certFile, platform::HttpsRequest::kMaxTimeoutMs, true);
  const std::shared_ptr<game::PendingWorldTime> p = waiting.Request();
  ASSERT_TRUE(p->ready.load()) << "the reply is there when Request returns";
  EXPECT_TRUE(p->reply.ok) << p->reply.error;
  EXPECT_EQ(server.Requests("/api/ip"), 1);
}
