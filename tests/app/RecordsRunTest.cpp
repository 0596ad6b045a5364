// The remote settings, the analytics file and the game's log in whole runs of the game: the
// settings file names the sources, a loopback HTTPS server answers, and everything the run
// records stays in its own profile folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"
#include "tests/support/LoopbackHttps.h"

using nlohmann::json;
using testing_app::GameResult;
using testing_support::LoopbackHttps;
using testing_support::Reply;

namespace {

std::vector<json> Named(const GameResult& r, const std::string& name) {
  std::vector<json> out;
  for (const json& e : testing_app::JsonLines(r.out))
    if (e["event"] == name) out.push_back(e);
  return out;
}

bool EnteredHub(const GameResult& r) {
  for (const json& e : Named(r, "scene"))
    if (e["name"] == "MainMenu") return true;
  return false;
}

class RecordsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_app::GameFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string error;
    auto made = testing_support::MakeTestCertificate(dir + "/certs", "loopback", error);
    ASSERT_TRUE(made) << error;
    cert = *made;
    server = std::make_unique<LoopbackHttps>(&cert);
    ASSERT_TRUE(server->running());
  }
  // The game with a settings file of `settings` (the CA bundle is added), headless.
  GameResult Run(const std::string& settings, const std::string& args) {
    const std::string file = dir + "/settings.ini";
    std::ofstream(file) << "ca_bundle = " << cert.certFile << "\n" << settings;
    return testing_app::RunGame("--json --profile " + dir + "/profile --settings " + file + " " + args, dir);
  }

  std::string dir;
  testing_support::TestCertificate cert;
  std::unique_ptr<LoopbackHttps> server;
};

}  // namespace

TEST_F(RecordsRun, TheServersKillSwitchEndsThisStartAndTheNextUntilItIsLifted) {
  server->Route("/on", Reply(200, R"({"DisableGame": true})"));
  server->Route("/off", Reply(200, R"({"DisableGame": false})"));
  const GameResult on = Run("remote_config_url = " + server->Address() + "/on\n", "--seconds 3");
  ASSERT_EQ(on.status, 0) << on.err;
  const std::vector<json> answers = Named(on, "remote_config");
  ASSERT_EQ(answers.size(), 1u) << on.out;
  EXPECT_EQ(answers[0]["origin"], "remote");
  EXPECT_EQ(answers[0]["DisableGame"], true);
  EXPECT_NE(on.err.find("End Game"), std::string::npos) << on.err;
  EXPECT_FALSE(EnteredHub(on));

  // Nothing configured now: the saved word still holds.
  const GameResult again = Run("", "--seconds 3");
  EXPECT_TRUE(Named(again, "remote_config").empty());
  EXPECT_NE(again.err.find("End Game"), std::string::npos) << again.err;
  EXPECT_FALSE(EnteredHub(again));

  const GameResult off = Run("remote_config_url = " + server->Address() + "/off\n", "--seconds 3");
  EXPECT_TRUE(EnteredHub(off)) << off.out << off.err;
  EXPECT_EQ(server->Requests("/on"), 1);
  EXPECT_EQ(server->Requests("/off"), 1);
}

TEST_F(RecordsRun, AServerThatNeverAnswersCostsAboutTwoSecondsAndChangesNothing) {
  server->Route("/stall", Reply(200, "{}"));
  server->Route("/stall", testing_support::Stalled(30.0));
  const GameResult r = Run("remote_config_url = " + server->Address() + "/stall\n", "--seconds 3");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<json> answers = Named(r, "remote_config");
  ASSERT_EQ(answers.size(), 1u) << r.out;
  // Headless, the start scene waits for the fetch (at most its 2 s time-out) before its first
  // frame: the answer is there at the scene's time 0 and the run is the same each time.
  EXPECT_EQ(answers[0]["t"], 0);
  EXPECT_NE(answers[0]["error"].get<std::string>().find("timed out (2 s)"), std::string::npos);
  EXPECT_TRUE(EnteredHub(r));
}

TEST_F(RecordsRun, ARaceWritesItsEventsToTheAnalyticsFileAndTheLogToItsFile) {
  server->Route("/collect", Reply(200, "{}"));
  const GameResult r = Run("analytics_url = " + server->Address() + "/collect\n", "--scene RaceTrack1_1 --seconds 2");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> starts;
  for (const json& e : Named(r, "analytics"))
    if (e["name"] == "level_start") starts.push_back(e);
  ASSERT_EQ(starts.size(), 1u) << r.out;
  EXPECT_EQ(starts[0]["levelindexstart"], 1);
  const std::string analytics = testing_app::ReadFile(dir + "/profile/analytics.jsonl");
  const std::vector<json> lines = testing_app::JsonLines(analytics);
  ASSERT_EQ(lines.size(), 2u) << analytics;
  EXPECT_EQ(lines[0]["event"], "level_start");
  EXPECT_EQ(lines[1]["params"], json::parse(R"({"status":"Start","progression":"Level1"})"));
  // Headless, each send finishes before the game goes on: every line reached the server once.
  std::string posted;
  for (const std::string& body : server->Bodies("/collect")) posted += body;
  EXPECT_EQ(posted, analytics);
  const std::string log = testing_app::ReadFile(dir + "/profile/toyrace.log");
  EXPECT_NE(log.find("analytics line sent to '" + server->Address() + "/collect'"), std::string::npos) << log;
}

TEST_F(RecordsRun, ALocalFileCanCarryTheKillSwitch) {
  std::ofstream(dir + "/remote.json") << R"({"DisableGame": true})";
  const GameResult r = Run("remote_config_file = remote.json\n", "--seconds 3");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("End Game"), std::string::npos) << r.err;
  EXPECT_FALSE(EnteredHub(r));
}
