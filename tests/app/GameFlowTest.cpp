// The whole game from a fresh profile, headless and scripted with the keys a player presses:
// the start-up, the hub, a level raced by the autopilot, the result board and its claim, the
// reward screen and back to the hub; then what a second start finds.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "saves/ChestInfo.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "saves/Profile.h"
#include "saves/SaveStore.h"
#include "tests/app/GameRun.h"

namespace {

using nlohmann::json;

struct Flow {
  std::string dir, profile;
  std::vector<json> events;
  std::string err;
  int status = 0;

  std::vector<json> Named(const std::string& name) const {
    std::vector<json> out;
    for (const json& e : events)
      if (e["event"] == name) out.push_back(e);
    return out;
  }
  std::vector<std::string> Scenes() const {
    std::vector<std::string> out;
    for (const json& e : Named("scene")) out.push_back(e["name"]);
    return out;
  }
};

// Runs the game on `profile` (a fresh one in a new folder unless given) with `script` as its
// scripted input and the other `options`.
Flow Play(const std::string& name, const std::string& script, const std::string& options, std::string profile = "") {
  Flow f;
  f.dir = testing_app::GameFolder("flow-" + name);
  f.profile = profile.empty() ? f.dir + "/profile" : profile;
  std::ofstream(f.dir + "/keys.txt") << script;
  const testing_app::GameResult r =
      testing_app::RunGame("--input " + f.dir + "/keys.txt --json --profile " + f.profile + " " + options, f.dir);
  f.status = r.status;
  f.err = r.err;
  f.events = testing_app::JsonLines(r.out);
  return f;
}

// The keys from the hub into level 1: Play is the hub's first button, pressed before the daily
// calendar comes (2 s after the hub's start).
const char* const kIntoLevel1 = "scene MainMenu\n1.5 tap Return\n";
// The autopilot wins level 1 at 42.2 s after its load and the board's buttons are up 6 s later.
// Claim, then Continue through the experience, the gold and the level unlocked.
const char* const kClaimAndOn = "scene RaceTrack1_1\n52 tap Return\n53 tap Return\n54 tap Return\n55 tap Return\n";

struct Saved {
  int gold, levelWon, currentLevel, stars, chests, losingStreak;
};

Saved ReadProfile(const std::string& profile) {
  platform::Engine engine(platform::EngineConfig{1, true});
  EXPECT_EQ(game::OpenProfile(engine, profile, platform::Synchronous::Normal), game::ProfileOpen::Opened);
  const game::PrefsStore& prefs = game::PrefsStore::Of(engine);
  const game::SaveStore& save = game::SaveStore::Of(engine);
  return {save.Load(game::keys::GoldCoins, game::keys::GoldCoinsDefault),
          prefs.GetInt(game::keys::LevelWon(1)),
          prefs.GetInt(game::keys::CurrentLevel, game::keys::CurrentLevelDefault),
          prefs.GetInt(game::keys::Stars(1)),
          static_cast<int>(save.Load(game::keys::ListOfChest, std::vector<game::ChestInfo>{}).size()),
          save.Load(game::keys::LosingStreak, game::keys::LosingStreakDefault)};
}

}  // namespace

TEST(GameFlow, AWinOnLevelOneIsClaimedAndTheHubUnlocksLevelTwoAfterARestart) {
  // Escape on the chest keeps it for later and returns to the hub, which opens its level map.
  const Flow f = Play("win", std::string(kIntoLevel1) + kClaimAndOn + "58.5 tap Escape\n", "--autopilot --seconds 75");
  ASSERT_EQ(f.status, 0) << f.err;
  EXPECT_EQ(f.Scenes(), (std::vector<std::string>{"Startup", "MainMenu", "RaceTrack1_1", "MainMenu"}));
  ASSERT_EQ(f.Named("results").size(), 1u);
  EXPECT_EQ(f.Named("results")[0]["position"], 1);
  EXPECT_EQ(f.Named("results")[0]["stars"], 3);
  EXPECT_EQ(f.Named("results")[0]["reward_gold"], 300);
  EXPECT_EQ(f.Named("results")[0]["reward_xp"], 40);
  ASSERT_EQ(f.Named("claim").size(), 1u);
  EXPECT_EQ(f.Named("claim")[0]["multiplier"], 1);
  EXPECT_EQ(f.Named("claim")[0]["gold"], 300);
  const std::vector<json> screens = f.Named("screen");
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.back()["screen"], "levels") << "back from a race, the hub opens its level map";

  const Saved s = ReadProfile(f.profile);
  EXPECT_EQ(s.gold, 2500 + 300);
  EXPECT_EQ(s.levelWon, 1);
  EXPECT_EQ(s.stars, 3);
  EXPECT_EQ(s.currentLevel, 2);
  EXPECT_EQ(s.chests, 1) << "the chest kept for later";

  // A second start on the same profile: the hub, whose Play now offers level 2.
  const Flow again = Play("win-again", "scene MainMenu\n1.5 tap Return\n", "--seconds 6", f.profile);
  ASSERT_EQ(again.status, 0) << again.err;
  ASSERT_EQ(again.Named("level_start").size(), 1u);
  EXPECT_EQ(again.Named("level_start")[0]["level"], 2);
  EXPECT_EQ(again.Scenes().back(), "RaceTrack1_2");
}

TEST(GameFlow, TheDoubledClaimPaysTwiceTheGoldAfterTheBonusCard) {
  // Right to Claim x2, then the bonus card's three seconds; then Continue.
  const Flow f = Play("double", std::string(kIntoLevel1) +
                                     "scene RaceTrack1_1\n52 tap RightArrow\n52.5 tap Return\n57 tap Return\n58 tap Return\n",
                      "--autopilot --seconds 62");
  ASSERT_EQ(f.status, 0) << f.err;
  ASSERT_EQ(f.Named("claim").size(), 1u);
  EXPECT_EQ(f.Named("claim")[0]["multiplier"], 2);
  EXPECT_EQ(f.Named("claim")[0]["gold"], 600);
  EXPECT_EQ(f.Named("claim")[0]["xp"], 80);
  EXPECT_GE(f.Named("claim")[0]["t"].get<double>(), 52.5 + 3.0 - 0.05) << "granted when the card has run";
  EXPECT_EQ(ReadProfile(f.profile).gold, 2500 + 600);
}

TEST(GameFlow, ALossPaysNothingAndLeadsBackToTheHub) {
  // The autopilot takes the wheel 12 s late and finishes third; Escape on the board leads back
  // to the hub (its first button, Restart, would race again).
  const Flow f = Play("loss", std::string(kIntoLevel1) + "scene RaceTrack1_1\n75 tap Escape\n", "--autopilot-after 12 --seconds 90");
  ASSERT_EQ(f.status, 0) << f.err;
  ASSERT_EQ(f.Named("results").size(), 1u);
  EXPECT_EQ(f.Named("results")[0]["won"], false);
  EXPECT_EQ(f.Named("results")[0]["reward_gold"], 0);
  EXPECT_TRUE(f.Named("claim").empty());
  EXPECT_EQ(f.Scenes().back(), "MainMenu");
  const Saved s = ReadProfile(f.profile);
  EXPECT_EQ(s.gold, 2500);
  EXPECT_EQ(s.levelWon, 0);
  EXPECT_EQ(s.currentLevel, 1);
  EXPECT_EQ(s.losingStreak, 1);
}

TEST(GameFlow, ALockedLevelIsRefusedOnTheMap) {
  // Down to Levels, open the map, right twice to level 3 (locked on a fresh profile), open its
  // panel and press Return on it: the race does not load.
  const Flow f = Play("locked",
                      "scene MainMenu\n1 tap DownArrow\n1.5 tap Return\n3 tap RightArrow\n3.5 tap RightArrow\n"
                      "4 tap Return\n5 tap Return\n",
                      "--seconds 8");
  ASSERT_EQ(f.status, 0) << f.err;
  EXPECT_TRUE(f.Named("level_start").empty());
  EXPECT_EQ(f.Scenes(), (std::vector<std::string>{"Startup", "MainMenu"}));
  ASSERT_FALSE(f.Named("screen").empty());
  EXPECT_EQ(f.Named("screen")[0]["screen"], "levels");
}
