// A real race played by the autopilot to its result board: what the board announces and what the
// profile keeps of it.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "saves/SaveStore.h"
#include "tests/app/GameRun.h"

// Plays one headless race in a child run of the game, then checks it from two sides. The printed
// JSON events are read first, for car 1's finish and the board's announcement. Only after that run
// has ended does the test open the same profile through an engine of its own, so the later checks
// see what was saved, not what was printed.
TEST(ResultsRun, TheAutopilotsWinIsAnnouncedOnceAndSaved) {
  const std::string dir = testing_app::GameFolder("results");
  const std::string profile = dir + "/profile";
  const testing_app::GameResult r =
      testing_app::RunGame("--headless --scene RaceTrack1_1 --autopilot --json --seconds 60 --profile " + profile, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  // Stays 0 if car 1 never finishes, which fails the check for first place below.
  int finishPosition = 0;
  std::vector<nlohmann::json> boards;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    const nlohmann::json j = nlohmann::json::parse(line);
    if (j["event"] == "finish" && j["car"] == 1) finishPosition = j["position"].get<int>();
    if (j["event"] == "results" && j.contains("position")) boards.push_back(j);
  }
  ASSERT_EQ(finishPosition, 1) << "the autopilot wins this seed's race";
  // Has to be an ASSERT: with no board collected, the boards[0] reads below would be out of range.
  ASSERT_EQ(boards.size(), 1u) << r.out;
  EXPECT_EQ(boards[0]["position"], 1);
  EXPECT_EQ(boards[0]["stars"], 3);
  EXPECT_EQ(boards[0]["won"], true);
  EXPECT_EQ(boards[0]["rank"], 0);
  EXPECT_EQ(boards[0]["skill_level"], 1);
  EXPECT_EQ(boards[0]["skill_value"], 0);

  platform::Engine engine(platform::EngineConfig{1, true});
  ASSERT_EQ(game::OpenProfile(engine, profile, platform::Synchronous::Normal), game::ProfileOpen::Opened);
  const game::PrefsStore& prefs = game::PrefsStore::Of(engine);
  EXPECT_EQ(prefs.GetInt(game::keys::LevelWon(1)), 1);
  EXPECT_EQ(prefs.GetInt(game::keys::Stars(1)), 3);
  // The fallback of 1 differs from the expected 2, so a key that was never saved fails here.
  EXPECT_EQ(prefs.GetInt(game::keys::CurrentLevel, 1), 2);
  EXPECT_EQ(prefs.GetInt(game::keys::SkillLevel), 1);
  // Nobody pressed Claim: the level's gold is not paid.
  EXPECT_EQ(game::SaveStore::Of(engine).Load(game::keys::GoldCoins, -1), -1);
}
