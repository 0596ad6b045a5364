// The claim of a won race: what it credits, once, and the doubled claim behind the bonus card.
#include <gtest/gtest.h>

#include "saves/Keys.h"
#include "saves/PowerKeys.h"
#include "tests/progression/ResultBoardFixture.h"

using namespace platform;
using namespace game;
using testing_results::Board;

namespace {

int Gold(Board& b) { return b.save().Load(keys::GoldCoins, keys::GoldCoinsDefault); }
std::vector<ChestInfo> Chests(Board& b) { return b.save().Load(keys::ListOfChest, std::vector<ChestInfo>{}); }

}  // namespace

TEST(Claim, TheDoubledClaimDoublesTheLevelsGoldAndPointsButNotTheChest) {
  // Level 1's entry: 40 points and 300 gold; its chest 100 gold, 2 diamonds, power 1, car 1.
  Board b(1);
  b.Finish(1);  // the win itself: 100 points, from level 0 to level 1 with 0
  b.Click("Result_VictoryButtons_1");
  ASSERT_TRUE(b.Shown("Canvas_BonusCard"));
  EXPECT_TRUE(b.Named("claim").empty()) << "nothing is granted while the card counts down";
  EXPECT_EQ(b.Find("BonusCard_Count")->GetComponent<Text>()->text, "3");
  b.Run(3.1);
  EXPECT_FALSE(b.Shown("Canvas_BonusCard"));
  ASSERT_EQ(b.Named("claim").size(), 1u);
  const Event claim = b.Named("claim")[0];
  EXPECT_EQ(claim.Int("multiplier"), 2);
  EXPECT_EQ(claim.Int("gold"), 600);
  EXPECT_EQ(claim.Int("xp"), 80);
  EXPECT_TRUE(b.results()->isRewardDouble);
  EXPECT_EQ(b.results()->rewardMultiplier, 2);
  // Credited at the claim, before the reward screen shows a step past the first.
  EXPECT_EQ(Gold(b), 2500 + 600);
  EXPECT_EQ(b.prefs().GetInt(keys::SkillLevel), 1);
  EXPECT_EQ(b.prefs().GetInt(keys::SkillValue), 80);
  const std::vector<ChestInfo> chests = Chests(b);
  ASSERT_EQ(chests.size(), 1u);
  EXPECT_EQ(chests[0].chestIndex, 1);
  EXPECT_EQ(chests[0].goldCoins, 100);
  EXPECT_EQ(chests[0].diamondCoins, 2);
  EXPECT_EQ(chests[0].powerValue, 1);
  EXPECT_EQ(chests[0].carValue, std::vector<int>{6});  // the first level's own car
  EXPECT_EQ(chests[0].achievedTime, b.clock->Now() + TimeSpan::FromDays(1));
  // The reward screen shows the doubled amounts.
  EXPECT_TRUE(b.Shown("Canvas_Reward"));
  EXPECT_EQ(b.treasure()->rewardNameText->text, "+XP 80");
  b.TapUntilStep(1);
  EXPECT_EQ(b.treasure()->rewardNameText->text, "+Gold 600");
}

TEST(Claim, OneClaimPerRace) {
  Board b(1);
  b.Finish(1);
  b.Click("Result_VictoryButtons_0");
  EXPECT_FALSE(b.Shown("Result_VictoryButtons"));
  // A second tap that got through, the doubled claim's grant arriving late, a key press.
  b.results()->ClaimReward();
  b.results()->Claim2XReward();
  b.results()->ShowDoubleRewardOffer();
  b.Run(4.0);
  EXPECT_EQ(b.Named("claim").size(), 1u);
  EXPECT_EQ(b.Named("claim")[0].Int("multiplier"), 1);
  EXPECT_EQ(Gold(b), 2800);
  EXPECT_EQ(b.prefs().GetInt(keys::SkillValue), 40);
  EXPECT_EQ(Chests(b).size(), 1u);
  EXPECT_EQ(b.results()->rewardMultiplier, 1);
}

TEST(Claim, ClosingTheBonusCardForfeitsOnlyTheBonus) {
  Board b(1);
  b.Finish(1);
  b.Click("Result_VictoryButtons_1");
  b.Run(1.5);
  b.Click("BonusCard_Close");
  b.Run(3.0);
  EXPECT_TRUE(b.Named("claim").empty());
  EXPECT_EQ(Gold(b), 2500);
  EXPECT_TRUE(b.Shown("Result_VictoryButtons"));
  b.Click("Result_VictoryButtons_0");
  ASSERT_EQ(b.Named("claim").size(), 1u);
  EXPECT_EQ(b.Named("claim")[0].Int("gold"), 300);
  EXPECT_EQ(Gold(b), 2800);
}

TEST(Claim, ALevelMissingFromTheTableClaimsNothingAndStillLeadsToTheHub) {
  Board b(30);
  b.Finish(1);
  b.Click("Result_VictoryButtons_0");
  ASSERT_EQ(b.Named("claim").size(), 1u);
  EXPECT_EQ(b.Named("claim")[0].Int("gold"), 0);
  EXPECT_EQ(Gold(b), 2500);
  EXPECT_TRUE(Chests(b).empty());
  // Every step is passed over; the one tap left ends the screen.
  EXPECT_TRUE(b.Named("reward").empty());
  EXPECT_TRUE(b.Shown("Reward_Continue"));
  b.Click("Reward_Continue");
  b.Run(3.0);
  EXPECT_EQ(b.scene().name(), "MainMenu");
}

TEST(Claim, ThePointerPressesTheBoardsButtons) {
  Board b(1);
  b.Finish(1);
  auto* driver = b.scene().FindObjectOfType<testing_support::UiDriver>();
  ASSERT_NE(driver, nullptr);
  auto clickOn = [&](const std::string& name) {
    const std::optional<Rect> r = driver->layout.RectOf(*b.Find(name));
    ASSERT_TRUE(r.has_value()) << name;
    b.engine.input().SetPointer(r->center(), true);
    b.engine.RunFrame(1.0 / 60.0);
    b.engine.input().SetPointer(r->center(), false);
    b.engine.RunFrame(1.0 / 60.0);
  };
  // A press on the panel beside the buttons does nothing; one on Claim claims.
  clickOn("Result_Title");
  EXPECT_TRUE(b.Named("claim").empty());
  clickOn("Result_VictoryButtons_0");
  ASSERT_EQ(b.Named("claim").size(), 1u);
  b.Run(0.2);
  clickOn("Reward_Continue");
  b.Run(0.2);
  EXPECT_EQ(b.treasure()->rewardCount, 1);
}
