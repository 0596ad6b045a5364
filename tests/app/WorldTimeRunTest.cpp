// The world time in whole runs of the game: an address and a CA bundle from the command line or
// the settings file, a loopback HTTPS server answering, the hub's "world_time" event; the game's
// own clock set with --clock, and that clock itself; and the options' bad values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RunningLocalClock.h"
#include "platform/clock/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "saves/ChestInfo.h"
#include "saves/Keys.h"
#include "saves/Profile.h"
#include "saves/SaveStore.h"
#include "tests/app/GameRun.h"
#include "tests/support/LoopbackHttps.h"

using nlohmann::json;
using testing_app::GameResult;
using testing_support::LoopbackHttps;
using testing_support::Reply;

namespace {

const char* const kWorldReply = R"({"datetime":"2024-05-01T17:03:22.123+05:30","timezone":"Asia/Kolkata"})";

std::vector<json> WorldTimeEvents(const GameResult& r) {
  std::vector<json> out;
  for (const json& e : testing_app::JsonLines(r.out))
    if (e["event"] == "world_time") out.push_back(e);
  return out;
}

// A folder of the test's own with a certificate, an empty settings folder (so the player's own
// settings are never read) and a profile; the game run in it headless in the hub.
class WorldTimeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_app::GameFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string error;
    auto made = testing_support::MakeTestCertificate(dir + "/certs", "loopback", error);
    ASSERT_TRUE(made) << error;
    cert = *made;
    std::filesystem::create_directories(dir + "/config");
    server = std::make_unique<LoopbackHttps>(&cert);
    ASSERT_TRUE(server->running());
    server->Route("/api/ip", Reply(200, kWorldReply));
  }
  GameResult Run(const std::string& args) {
    return testing_app::RunGameUnder("env XDG_CONFIG_HOME=" + dir + "/config",
                                     "--scene MainMenu --json --seconds 2 --profile " + dir + "/profile " + args, dir);
  }
  std::string WriteSettings(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
    return path;
  }

  std::string dir;
  testing_support::TestCertificate cert;
  std::unique_ptr<LoopbackHttps> server;
};

}  // namespace

TEST_F(WorldTimeRun, TheCommandLinesAddressAndBundleGiveTheWorldTime) {
  const GameResult r = Run("--world-time " + server->Address() + " --ca-bundle " + cert.certFile + " --clock 2026-12-24T09:30:00");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<json> events = WorldTimeEvents(r);
  ASSERT_EQ(events.size(), 1u) << r.out;
  EXPECT_EQ(events[0]["loaded"], true);
  // The world's time, not the --clock's: the reply's date and time of day, its offset dropped.
  EXPECT_EQ(events[0]["datetime"], "2024-05-01T17:03:22.0000000");
  EXPECT_FALSE(events[0].contains("error"));
  EXPECT_EQ(server->Requests("/api/ip"), 1);
}

TEST_F(WorldTimeRun, TheSettingsFileNamesTheAddressAndABundleBesideIt) {
  // The bundle is named relative to the settings file's folder; bad lines are skipped, each
  // logged with its number, and the good ones still count.
  std::filesystem::create_directories(dir + "/config/toyrace");
  std::filesystem::copy_file(cert.certFile, dir + "/config/toyrace/ca.pem");
  WriteSettings(dir + "/config/toyrace/settings.ini", "# the world time\nworld_time_url = " + server->Address() +
                                                         "/\nthis line is no setting\nca_bundle = ca.pem\nzoom = 2\n");
  const GameResult r = Run("");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<json> events = WorldTimeEvents(r);
  ASSERT_EQ(events.size(), 1u) << r.out;
  EXPECT_EQ(events[0]["loaded"], true) << r.err;
  EXPECT_EQ(server->Requests("/api/ip"), 1);
  EXPECT_NE(r.err.find("settings.ini' line 3: not a 'key = value' line"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("settings.ini' line 5: 'zoom' is not a setting of the game"), std::string::npos) << r.err;
}

TEST_F(WorldTimeRun, TheCommandLineOverridesTheSettingsFile) {
  LoopbackHttps other(&cert);
  ASSERT_TRUE(other.running());
  other.Route("/api/ip", Reply(200, R"({"datetime":"1999-12-31T23:59:59"})"));
  const std::string settings = WriteSettings(dir + "/elsewhere/game.ini", "world_time_url = " + other.Address() +
                                                                            "\nca_bundle = /nowhere/ca.pem\n");
  const GameResult r = Run("--settings " + settings + " --world-time " + server->Address() + " --ca-bundle " + cert.certFile);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<json> events = WorldTimeEvents(r);
  ASSERT_EQ(events.size(), 1u) << r.out;
  EXPECT_EQ(events[0]["loaded"], true) << r.err;
  EXPECT_EQ(server->Requests("/api/ip"), 1);
  EXPECT_EQ(other.Requests("/api/ip"), 0);

  // Without the options, --settings is the file read, not the default one.
  const GameResult fromFile = Run("--settings " + settings);
  const std::vector<json> refused = WorldTimeEvents(fromFile);
  ASSERT_EQ(refused.size(), 1u) << fromFile.out;
  EXPECT_EQ(refused[0]["loaded"], false);
  EXPECT_NE(refused[0]["error"].get<std::string>().find("CA bundle '/nowhere/ca.pem'"), std::string::npos) << refused[0];
  EXPECT_EQ(other.Requests("/api/ip"), 0) << "an unusable bundle trusts nobody";
}

TEST_F(WorldTimeRun, AnAddressThatIsNotHttpsInTheSettingsIsOneLineAndNoRequest) {
  LoopbackHttps plain(nullptr);
  ASSERT_TRUE(plain.running());
  plain.Route("/api/ip", Reply(200, kWorldReply));
  WriteSettings(dir + "/config/toyrace/settings.ini", "world_time_url = " + plain.Address() + "\n");
  const GameResult r = Run("");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<json> events = WorldTimeEvents(r);
  ASSERT_EQ(events.size(), 1u) << r.out;
  EXPECT_EQ(events[0]["loaded"], false);
  EXPECT_EQ(plain.Requests("/api/ip"), 0);
  const std::string line = "'" + plain.Address() + "' is not an https:// address; the game goes on without world time";
  const std::size_t at = r.err.find(line);
  EXPECT_NE(at, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(line, at + 1), std::string::npos) << "said once";
}

TEST_F(WorldTimeRun, TheClockOptionSetsTheDevicesTimeAndARunReadsTheSameEachTime) {
  // The developer key G puts a test chest away, due a day after the device's "now": with --clock
  // that is a day after the clock's start and the moment of the key, the same in every run.
  std::ofstream(dir + "/keys.txt") << "scene MainMenu\n0.5 tap G\n";
  const auto chestDue = [&](const std::string& profile) -> std::optional<platform::DateTime> {
    platform::Engine engine(platform::EngineConfig{1, true});
    if (game::OpenProfile(engine, profile, platform::Synchronous::Normal) != game::ProfileOpen::Opened) return std::nullopt;
    const auto chests = game::SaveStore::Of(engine).Load(game::keys::ListOfChest, std::vector<game::ChestInfo>{});
    if (chests.size() != 1) return std::nullopt;
    return chests[0].achievedTime;
  };
  std::vector<std::optional<platform::DateTime>> due;
  std::vector<std::string> outputs;
  for (const char* profile : {"/first", "/second"}) {
    const GameResult r = testing_app::RunGameUnder(
        "env XDG_CONFIG_HOME=" + dir + "/config",
        "--scene MainMenu --dev --input " + dir + "/keys.txt --json --seconds 2 --clock 2026-12-24T09:30:00 --profile " + dir + profile,
        dir);
    ASSERT_EQ(r.status, 0) << r.err;
    outputs.push_back(r.out);
    due.push_back(chestDue(dir + profile));
  }
  ASSERT_TRUE(due[0].has_value());
  const platform::DateTime start(2026, 12, 25, 9, 30, 0);
  EXPECT_GE(*due[0], start + platform::TimeSpan::FromSeconds(0.5)) << due[0]->ToIsoString();
  EXPECT_LT(*due[0], start + platform::TimeSpan::FromSeconds(1.0)) << due[0]->ToIsoString();
  EXPECT_EQ(due[0], due[1]);
  EXPECT_EQ(outputs[0], outputs[1]);

  // With world time too, headless: the reply is taken in the frame the hub asked, every run.
  const std::string args = "--clock 2026-12-24T09:30:00 --world-time " + server->Address() + " --ca-bundle " + cert.certFile;
  const GameResult a = Run(args), b = Run(args);
  ASSERT_EQ(WorldTimeEvents(a).size(), 1u) << a.out;
  EXPECT_EQ(WorldTimeEvents(a)[0]["loaded"], true);
  EXPECT_EQ(WorldTimeEvents(a)[0]["t"], 0.017) << "the hub's first frame";
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(server->Requests("/api/ip"), 2);
}

TEST_F(WorldTimeRun, BadValuesOfTheOptionsAreUsageErrors) {
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"--clock 2026-12-24", "--clock needs a date and time like 2026-12-24T09:30:00"},
      {"--clock 2026-02-30T09:30:00", "--clock needs a date and time"},
      {"--clock 2026-12-24T09:30:00+01:00", "--clock needs a date and time"},
      {"--clock tomorrow", "not 'tomorrow'"},
      {"--world-time http://127.0.0.1:8080", "--world-time needs an https:// address, not 'http://127.0.0.1:8080'"},
      {"--world-time 127.0.0.1", "--world-time needs an https:// address"},
      {"--ca-bundle " + dir + "/none.pem", "--ca-bundle needs a certificate file"},
      {"--ca-bundle " + dir, "--ca-bundle needs a certificate file"},
      {"--settings " + dir + "/none.ini", "': there is no such settings file"},
      {"--settings " + dir, "': is a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const GameResult r = Run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(server->Requests("/api/ip"), 0);
}

TEST(GameClock, RunsOnFromItsStartWithTheUnscaledTimeAPauseIncluded) {
  platform::Engine engine(platform::EngineConfig{1, true});
  engine.RegisterScene("Empty", [](platform::Scene&) {});
  ASSERT_TRUE(engine.LoadScene("Empty"));
  engine.RunFrames(30);  // half a second before the clock is set: it counts from its own start
  const platform::DateTime start(2026, 12, 24, 9, 30);
  const app::RunningLocalClock clock(engine.time(), start);
  EXPECT_EQ(clock.Now(), start);
  engine.time().SetTimeScale(0.0f);
  engine.RunFrames(60);
  EXPECT_EQ(clock.Now(), start + platform::TimeSpan::FromSeconds(1.0));
  engine.time().SetTimeScale(3.0f);
  engine.RunFrames(60);
  EXPECT_EQ(clock.Now(), start + platform::TimeSpan::FromSeconds(2.0));
}
