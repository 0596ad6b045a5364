// Auto-accelerate on the first track, through the game's executable: the choice travels in a
// recording, and the recording's steering alone, with no accelerator pressed, drives the three
// laps.
#include <gtest/gtest.h>

#include "tests/app/GameRun.h"

#include "platform/core/Engine.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_app::GameResult;
using testing_app::ReadFile;
using testing_app::RunGame;

// The laps and the finish of the player's car, in the order the race told them.
std::vector<std::string> PlayerLapsAndFinish(const std::string& out) {
  std::vector<std::string> seen;
  for (const nlohmann::json& j : testing_app::JsonLines(out)) {
    if (!j.contains("car") || j["car"] != 1) continue;
    if (j["event"] == "lap") seen.push_back("lap " + std::to_string(j["lap"].get<int>()));
    if (j["event"] == "finish") seen.push_back("finish");
  }
  return seen;
}

// `script` without the lines that press or release `key`, and with `from` replaced by `to`.
std::string Edited(const std::string& script, const std::string& key, const std::string& from, const std::string& to) {
  std::istringstream lines(script);
  std::string line, out;
  while (std::getline(lines, line)) {
    if (line.find(" " + key) != std::string::npos && line.find("saved ") != 0) continue;
    out += (line == from ? to : line) + "\n";
  }
  return out;
}

}  // namespace

TEST(AutoAccelerateRun, TheChoiceTravelsInARecordingAndItsSteeringAloneDrivesTheLaps) {
  const std::string dir = testing_app::GameFolder("auto-accelerate");
  const std::string profile = dir + "/profile", keys = dir + "/keys.txt";
  {
    platform::Engine engine(platform::EngineConfig{1, true});
    ASSERT_EQ(game::OpenProfile(engine, profile, platform::Synchronous::Normal), game::ProfileOpen::Opened);
    game::PrefsStore::Of(engine).SetInt(game::keys::AutoAccelerate, 1);
  }
  const std::string race = "--headless --scene RaceTrack1_1 --json --seconds 50 ";
  const GameResult recorded = RunGame(race + "--autopilot --record-input " + keys + " --profile " + profile, dir);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  const std::vector<std::string> threeLaps = {"lap 1", "lap 2", "lap 3", "finish"};
  ASSERT_EQ(PlayerLapsAndFinish(recorded.out), threeLaps);
  const std::string script = ReadFile(keys);
  const std::string chosen = "saved \"AutoAccelerate\" 1";
  ASSERT_NE(script.find("\n" + chosen + "\n"), std::string::npos) << script;

  // The steering alone, replayed on a fresh profile (which has not chosen auto-accelerate): the
  // recorded choice drives the car round, the same race to the tick.
  const std::string steering = dir + "/steering.txt";
  testing_app::WriteFile(steering, Edited(script, "UpArrow", "", ""));
  ASSERT_EQ(ReadFile(steering).find(" UpArrow"), std::string::npos);
  const GameResult replayed = RunGame(race + "--input " + steering + " --profile " + dir + "/fresh", dir);
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(PlayerLapsAndFinish(replayed.out), threeLaps);
  EXPECT_EQ(replayed.out, recorded.out);

  // The same steering with the choice off: the car stays on the grid, short of the start line.
  const std::string still = dir + "/still.txt";
  testing_app::WriteFile(still, Edited(script, "UpArrow", chosen, "saved \"AutoAccelerate\" 0"));
  const GameResult unaided = RunGame(race + "--input " + still + " --profile " + dir + "/fresh2", dir);
  ASSERT_EQ(unaided.status, 0) << unaided.err;
  EXPECT_EQ(PlayerLapsAndFinish(unaided.out), std::vector<std::string>{});
}
