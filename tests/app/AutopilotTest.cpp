// The built-in driver on the first track, the recording of its key presses, and the replay of a
// recording through --input.
#include <gtest/gtest.h>

#include "tests/app/GameRun.h"

#include "platform/core/Engine.h"
#include "platform/files/Quote.h"
#include "saves/PrefsStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using testing_app::GameResult;
using testing_app::ReadFile;
using testing_app::RunGame;

std::string Folder(const std::string& name) { return testing_app::GameFolder("autopilot-" + name); }

// What the race said about the player's car.
struct PlayerRace {
  std::vector<int> laps;
  int finishes = 0;
  bool finishAfterLastLap = false;
  int respawns = 0;
};

PlayerRace ReadPlayerRace(const std::string& text) {
  PlayerRace r;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    const nlohmann::json j = nlohmann::json::parse(line);
    if (!j.contains("car") || j["car"] != 1) continue;
    if (j["event"] == "lap") r.laps.push_back(j["lap"].get<int>());
    if (j["event"] == "finish") {
      ++r.finishes;
      r.finishAfterLastLap = r.laps.size() == 3;
    }
    if (j["event"] == "respawn") ++r.respawns;
  }
  return r;
}

void ExpectThreeLapsAndAFinish(const PlayerRace& r) {
  EXPECT_EQ(r.laps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(r.finishes, 1);
  EXPECT_TRUE(r.finishAfterLastLap);
  EXPECT_EQ(r.respawns, 0);
}

}  // namespace

TEST(Autopilot, DrivesThreeLapsAndItsRecordingReplaysTheSameRace) {
  const std::string dir = Folder("record");
  const std::string keys = dir + "/keys.txt";
  GameResult recorded = RunGame("--headless --scene RaceTrack1_1 --autopilot --record-input " + keys +
                                " --json --seconds 50 --profile " + dir + "/profile",
                            dir);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  SCOPED_TRACE("autopilot");
  ExpectThreeLapsAndAFinish(ReadPlayerRace(recorded.out));

  // The recording is a scripted-input file of key presses.
  const std::string script = ReadFile(keys);
  ASSERT_FALSE(script.empty());
  std::istringstream lines(script);
  std::string line;
  int presses = 0;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("seed ", 0) == 0 || line.rfind("saved ", 0) == 0) continue;
    std::istringstream fields(line);
    double at = -1.0;
    std::string what, key;
    fields >> at >> what >> key;
    EXPECT_GE(at, 0.0) << line;
    EXPECT_TRUE(what == "down" || what == "up") << line;
    EXPECT_FALSE(key.empty()) << line;
    ++presses;
  }
  EXPECT_GT(presses, 10);

  const std::string replayDir = Folder("replay");
  GameResult replayed = RunGame("--headless --scene RaceTrack1_1 --input " + keys + " --json --seconds 50 --profile " +
                                replayDir + "/profile",
                            replayDir);
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  SCOPED_TRACE("replay");
  ExpectThreeLapsAndAFinish(ReadPlayerRace(replayed.out));
  EXPECT_EQ(replayed.out, recorded.out);
}

// The recording carries the seed and the saved values the race read: replayed on a profile whose
// police cycle has moved on to its last race (the squad must come) and whose accelerate key is
// another, it is still the same race, and the profile keeps its own values.
TEST(Autopilot, ARecordingReplaysTheSameRaceOnAProfileThatHasMovedOn) {
  const std::string dir = Folder("moved");
  const std::string keys = dir + "/keys.txt", profile = dir + "/profile";
  GameResult recorded = RunGame("--headless --scene RaceTrack1_1 --autopilot --record-input " + keys + " --json --seconds 70 --seed 3 --profile " + profile, dir);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  const std::string script = ReadFile(keys);
  EXPECT_NE(script.find("\nseed 3\n"), std::string::npos);
  EXPECT_NE(script.find("\nsaved \"PoliceCount\" 0\n"), std::string::npos);
  EXPECT_NE(script.find("\nsaved \"Slow%20DownTime\" 5\n"), std::string::npos);
  EXPECT_NE(script.find("\nsaved \"PP_1_Desktop_Acceleration\" none\n"), std::string::npos) << "a fresh profile";

  auto setProfile = [&](int policeCount, const char* accelerate) {
    platform::Engine engine(platform::EngineConfig{1, true});
    ASSERT_EQ(game::OpenProfile(engine, profile, platform::Synchronous::Normal), game::ProfileOpen::Opened);
    game::PrefsStore& prefs = game::PrefsStore::Of(engine);
    prefs.SetInt("PoliceCount", policeCount);
    prefs.SetInt("PoliceCalled", 0);
    prefs.SetString("PP_1_Desktop_Acceleration", accelerate);
  };
  auto readProfile = [&] {
    platform::Engine engine(platform::EngineConfig{1, true});
    EXPECT_EQ(game::OpenProfile(engine, profile, platform::Synchronous::Normal), game::ProfileOpen::Opened);
    const game::PrefsStore& prefs = game::PrefsStore::Of(engine);
    return std::to_string(prefs.GetInt("PoliceCount", -1)) + " " + std::to_string(prefs.GetInt("PoliceCalled", -1)) +
           " " + prefs.GetString("PP_1_Desktop_Acceleration");
  };
  setProfile(5, "W");
  // No --seed: the recording's own.
  GameResult replayed = RunGame("--headless --scene RaceTrack1_1 --input " + keys + " --json --seconds 70 --profile " + profile, dir);
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.out, recorded.out);
  EXPECT_EQ(readProfile(), "5 0 W") << "the replayed values are not the profile's";

  // The same profile played, not replayed, is another race: the squad comes in this last race
  // of the cycle and the up arrow no longer accelerates.
  GameResult played = RunGame("--headless --scene RaceTrack1_1 --autopilot --json --seconds 70 --seed 3 --profile " + profile, dir);
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_NE(played.out, recorded.out);
  EXPECT_EQ(readProfile(), "0 0 W");
}

TEST(Autopilot, RecordingToAnUnwritablePathIsRefused) {
  const std::string dir = Folder("unwritable");
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);  // no reader: opening it must not wait for one
  for (const std::string& path : {dir + "/no/such/folder/keys.txt", dir, dir + "/fifo", std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    GameResult r = RunGame("--headless --scene RaceTrack1_1 --autopilot --record-input " + path + " --seconds 5 --profile " + dir + "/profile", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write " + platform::QuoteValue(path) + ":"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
}
