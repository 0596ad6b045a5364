// The result sequence: what a race's finish saves and shows, by level and position.
#include <gtest/gtest.h>

#include <optional>

#include "platform/ui/Slider.h"
#include "saves/Keys.h"
#include "tests/progression/ResultBoardFixture.h"

using namespace platform;
using namespace game;
using testing_results::Board;

namespace {

struct Saved {
  int rank = 0, currentLevel = 1, skillLevel = 0, skillValue = 0, losingStreak = 0;
};

struct Case {
  const char* what;
  int level;
  int position;
  Saved before;
  // What the race leaves.
  int stars;  // lit on the board
  Saved after;
  bool won;
};

void Write(Engine& e, const Saved& s) {
  PrefsStore& p = PrefsStore::Of(e);
  p.SetInt(keys::RANK, s.rank);
  p.SetInt(keys::CurrentLevel, s.currentLevel);
  p.SetInt(keys::SkillLevel, s.skillLevel);
  p.SetInt(keys::SkillValue, s.skillValue);
  SaveStore::Of(e).Save(keys::LosingStreak, s.losingStreak);
}

}  // namespace

TEST(ResultSequence, WhatAFinishSavesAndShows) {
  const Case cases[] = {
      // Second on level 4: two stars, 50 points, no reward, one more race not won, and the rank
      // rule of level 4 whatever the position.
      {"second on 4", 4, 2, {0, 4, 0, 0, 0}, 2, {1, 4, 0, 50, 1}, false},
      {"win 15", 15, 1, {0, 15, 0, 0, 3}, 3, {0, 16, 1, 0, 0}, true},
      // Level 16 is a final level (200 points: level 1 with 0 reaches level 2 with 50) and raises
      // the rank to 4; winning it leaves the level offered next alone.
      {"win 16", 16, 1, {3, 16, 1, 0, 0}, 3, {4, 16, 2, 50, 0}, true},
      {"win 3 after 10", 3, 1, {0, 11, 0, 0, 0}, 3, {0, 4, 1, 0, 0}, true},
      {"win 20 with rank 3", 20, 1, {3, 16, 0, 0, 0}, 3, {3, 16, 1, 0, 0}, true},
      {"win 20 with rank 4", 20, 1, {4, 16, 0, 0, 0}, 3, {5, 16, 1, 0, 0}, true},
      {"win 24 final with rank 5", 24, 1, {5, 16, 1, 0, 0}, 3, {6, 16, 2, 50, 0}, true},
      {"third on 7", 7, 3, {0, 7, 0, 90, 2}, 1, {0, 7, 1, 15, 3}, false},
      {"fifth", 5, 5, {2, 5, 0, 10, 0}, 0, {2, 5, 0, 10, 1}, false},
      // A finish whose position was never recorded counts as no place at all.
      {"no position", 6, 0, {0, 6, 0, 0, 0}, 0, {0, 6, 0, 0, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board b(c.level, {}, [&](Engine& e) { Write(e, c.before); });
    b.Finish(c.position);
    WinningRewardHandler* h = b.results();

    int lit = 0;
    for (int i = 0; i < 3; ++i) {
      const bool on = h->stars[static_cast<std::size_t>(i)]->activeSelf();
      lit += on;
      EXPECT_NE(on, h->failedStars[static_cast<std::size_t>(i)]->activeSelf()) << "star place " << i;
    }
    EXPECT_EQ(lit, c.stars);
    EXPECT_EQ(b.prefs().GetInt(keys::RANK), c.after.rank);
    EXPECT_EQ(b.prefs().GetInt(keys::CurrentLevel, 1), c.after.currentLevel);
    EXPECT_EQ(b.prefs().GetInt(keys::SkillLevel), c.after.skillLevel);
    EXPECT_EQ(b.prefs().GetInt(keys::SkillValue), c.after.skillValue);
    EXPECT_EQ(b.save().Load(keys::LosingStreak, -1), c.after.losingStreak);
    EXPECT_EQ(b.prefs().GetInt(keys::LevelWon(c.level)), c.won ? 1 : 0);
    EXPECT_EQ(b.prefs().GetInt(keys::Stars(c.level)), c.won ? 3 : 0);

    // The board: the title, the skill display, the items or the no-reward line, the button row.
    EXPECT_EQ(h->canvasTitleText->text, c.won ? "Stage Cleared" : "Stage Failed");
    EXPECT_TRUE(b.Shown("Result_Skill"));
    const int t = 100 + 50 * c.after.skillLevel;
    EXPECT_EQ(h->skillLevelText->text, std::to_string(c.after.skillLevel));
    EXPECT_EQ(h->skillValueText->text, std::to_string(c.after.skillValue) + "/" + std::to_string(t));
    EXPECT_FLOAT_EQ(h->skillSlider->maxValue(), static_cast<float>(t));
    EXPECT_FLOAT_EQ(h->skillSlider->value(), static_cast<float>(c.after.skillValue));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b.Shown("RewardItem_" + std::to_string(i)), c.won) << "item " << i;
    EXPECT_EQ(b.Shown("Result_NoReward"), !c.won);
    EXPECT_EQ(b.Shown("Result_VictoryButtons"), c.won);
    EXPECT_EQ(b.Shown("Result_FailedButtons"), !c.won);
    EXPECT_EQ((c.won ? h->winCanvasSnd : h->loseCanvasSnd)->playCount(), 1);
    EXPECT_EQ((c.won ? h->loseCanvasSnd : h->winCanvasSnd)->playCount(), 0);

    // Once per race, with the figures it saved.
    const auto results = b.Named("results");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Int("position"), c.position);
    EXPECT_EQ(results[0].Int("stars"), c.stars);
    EXPECT_EQ(std::get<bool>(*results[0].Find("won")), c.won);
    EXPECT_EQ(results[0].Int("rank"), c.after.rank);
    EXPECT_EQ(results[0].Int("skill_level"), c.after.skillLevel);
    EXPECT_EQ(results[0].Int("skill_value"), c.after.skillValue);
    // Shown again (a second finish call, the canvas shown twice), nothing is counted twice.
    h->ShowFinalCanvas();
    b.controller()->ShowResultCanvas();
    b.Run(5.0);
    EXPECT_EQ(b.Named("results").size(), 1u);
    EXPECT_EQ(b.prefs().GetInt(keys::SkillValue), c.after.skillValue);
    EXPECT_EQ(b.save().Load(keys::LosingStreak, -1), c.after.losingStreak);
  }
}

TEST(ResultSequence, TheStepsComeAtTheirTimes) {
  // Stars 0.3 s apart after 0.3 s, the skill display 1 s after the last, a win's items 0.5 s
  // apart and its buttons 0.5 s after the fifth. Fifth place goes straight on: 0.3 s and 1 s.
  struct Timing {
    int position;
    double skill, buttons;
  };
  for (const Timing& t : {Timing{1, 0.3 + 0.9 + 1.0, 0.3 + 0.9 + 1.0 + 2.5}, Timing{2, 0.3 + 0.6 + 1.0, 0.3 + 0.6 + 1.0},
                          Timing{5, 1.3, 1.3}}) {
    SCOPED_TRACE(t.position);
    Board b(2);
    WinningRewardHandler::playerRank = t.position;
    b.results()->gameObject().SetActive(true);
    b.results()->ShowFinalCanvas();
    const double start = b.now();
    b.Run(30.0, [&] { return b.Shown("Result_Skill"); });
    EXPECT_NEAR(b.now() - start, t.skill, 1.5 / 60.0);
    b.Run(30.0, [&] { return b.Shown("Result_VictoryButtons") || b.Shown("Result_FailedButtons"); });
    EXPECT_NEAR(b.now() - start, t.buttons, 1.5 / 60.0);
  }
}

TEST(ResultSequence, FirstWinOfARatedLevelAsksForARatingOnce) {
  Board b(8);
  b.Finish(1);
  EXPECT_TRUE(b.save().Load(keys::LevelFirstTimeWin(8), false));
  EXPECT_TRUE(b.save().Load(keys::RateUsActive, false));
  EXPECT_EQ(b.prefs().GetInt(keys::RANK), 2);
  // The next win of the same level: the prompt, answered meanwhile, is not asked for again.
  b.save().Save(keys::RateUsActive, false);
  Board again(8, {}, [&](Engine& e) {
    SaveStore::Of(e).Save(keys::LevelFirstTimeWin(8), true);
    SaveStore::Of(e).Save(keys::RateUsActive, false);
  });
  again.Finish(1);
  EXPECT_FALSE(again.save().Load(keys::RateUsActive, true));
  // A level without the prompt never writes it.
  Board other(7);
  other.Finish(1);
  EXPECT_FALSE(other.save().KeyExists(keys::RateUsActive));
  EXPECT_FALSE(other.save().KeyExists(keys::LevelFirstTimeWin(7)));
}

TEST(ResultSequence, ASavedRankOutsideTheTableReadsAsItsNearerEnd) {
  for (const auto& [saved, shown] : {std::pair{9, 6}, std::pair{-3, 1}}) {
    SCOPED_TRACE(saved);
    Board b(4, {}, [saved = saved](Engine& e) { PrefsStore::Of(e).SetInt(keys::RANK, saved); });
    b.Finish(2);
    ASSERT_EQ(b.Named("results").size(), 1u);
    // 9 reads as 6, which level 4 leaves alone; -3 reads as 0, which level 4 raises to 1.
    EXPECT_EQ(b.Named("results")[0].Int("rank"), shown);
    EXPECT_EQ(b.prefs().GetInt(keys::RANK), saved == 9 ? 9 : 1);
    int warnings = 0;
    for (const std::string& line : b.engine.log().lines()) warnings += line.find("\"RANK\"") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "one line for the damaged value";
  }
}

TEST(ResultSequence, EachButtonRowTakesTheKeysAndSelectsItsFirstButton) {
  Board b(1);
  StandaloneInputModule* module = b.scene().FindObjectOfType<StandaloneInputModule>();
  ASSERT_NE(module, nullptr);
  EXPECT_FALSE(module->enabled()) << "the race keeps the keys for the car until the board's buttons show";
  b.Finish(1);
  EXPECT_TRUE(module->enabled());
  ASSERT_NE(b.selected(), nullptr);
  EXPECT_EQ(b.selected()->name(), "Result_VictoryButtons_0");
  // The arrow moves along the row; Enter presses what is selected: the doubled claim's card.
  b.Key(KeyCode::RightArrow);
  EXPECT_EQ(b.selected()->name(), "Result_VictoryButtons_1");
  b.Key(KeyCode::Return);
  EXPECT_TRUE(b.Shown("Canvas_BonusCard"));
  EXPECT_EQ(b.selected()->name(), "BonusCard_Close");
  // Escape closes the card and the row comes back with its first button selected.
  b.Key(KeyCode::Escape);
  EXPECT_FALSE(b.Shown("Canvas_BonusCard"));
  EXPECT_TRUE(b.Shown("Result_VictoryButtons"));
  EXPECT_EQ(b.selected()->name(), "Result_VictoryButtons_0");

  Board lost(1);
  lost.Finish(3);
  EXPECT_EQ(lost.selected()->name(), "Result_FailedButtons_0");
  // Escape on a lost race goes back to the hub, which opens its level map.
  lost.Key(KeyCode::Escape);
  lost.Run(3.0);
  EXPECT_EQ(lost.scene().name(), "MainMenu");
  EXPECT_TRUE(lost.save().Load(keys::ReturnedFromLevel, false));
}

TEST(ResultSequence, RestartFadesIntoTheSameRace) {
  Board b(3);
  b.Finish(4);
  b.Click("Result_FailedButtons_0");
  b.Run(1.5);
  EXPECT_EQ(b.scene().name(), "Board");
  EXPECT_FALSE(b.Shown("Canvas_Result")) << "the race scene was loaded again";
  EXPECT_FALSE(b.save().Load(keys::ReturnedFromLevel, false));
}
