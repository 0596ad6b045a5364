// The reward screen of a race: steps passed over, the chest's choices, and what survives a game
// that ends in the middle of it.
#include <gtest/gtest.h>

#include "platform/events/EventStream.h"
#include "platform/storage/Record.h"
#include "progression/RewardLedger.h"
#include "saves/Keys.h"
#include "saves/PowerKeys.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/progression/ResultBoardFixture.h"

using namespace platform;
using namespace game;
using testing_results::Board;

namespace {

int Gold(Board& b) { return b.save().Load(keys::GoldCoins, keys::GoldCoinsDefault); }
int Diamonds(Board& b) { return b.save().Load(keys::DiamondCoins, keys::DiamondCoinsDefault); }
std::vector<ChestInfo> Chests(Board& b) { return b.save().Load(keys::ListOfChest, std::vector<ChestInfo>{}); }

std::vector<std::int64_t> StepsShown(const Board& b) {
  std::vector<std::int64_t> steps;
  for (const Event& e : b.Named("reward")) steps.push_back(e.Int("step"));
  return steps;
}

ChestInfo StoredChest(int index) {
  ChestInfo c;
  c.chestIndex = index;
  c.goldCoins = 1000;
  c.diamondCoins = 10;
  c.powerValue = 2;
  c.carValue = {3};
  return c;
}

void StoreChests(Engine& e, int count) {
  std::vector<ChestInfo> list;
  for (int i = 1; i <= count; ++i) list.push_back(StoredChest(i));
  SaveStore::Of(e).Save(keys::ListOfChest, list);
}

// A won race on level 1 claimed, up to the reward screen's chest step (level 1's chest: 100 gold,
// 2 diamonds, power 1 = fire ball, car 1).
void ClaimToTheChest(Board& b) {
  b.Finish(1);
  b.Click("Result_VictoryButtons_0");
  b.TapUntilStep(3);
}

// Shows `data` on the reward screen as a claim would, without a result board.
void Show(Board& b, const RewardData& data) {
  TreasureHandler* t = b.treasure();
  t->gameObject().SetActive(true);
  t->rewardData = data;
  t->rewardCount = 0;
  t->PayLevelRewards();
  t->GiveRewards();
  b.engine.RunFrame(1.0 / 60.0);
}

}  // namespace

TEST(RewardScreen, AStepWorthNothingIsPassedOver) {
  Board b(1);
  RewardData r;
  r.xp = 10;
  r.chest = 1;
  r.chestDiamonds = 5;  // no gold, no level, no chest gold, no power, no cars
  Show(b, r);
  EXPECT_EQ(StepsShown(b), (std::vector<std::int64_t>{0}));
  b.TapUntilStep(3);
  EXPECT_EQ(StepsShown(b), (std::vector<std::int64_t>{0, 3})) << "gold and level were worth nothing";
  EXPECT_TRUE(b.Shown("Reward_Options"));
  EXPECT_FALSE(b.Shown("Reward_Continue"));
  b.Click("Reward_DiamondOpen");
  b.Run(0.3);
  EXPECT_EQ(StepsShown(b), (std::vector<std::int64_t>{0, 3, 5}));
  EXPECT_EQ(Diamonds(b), 100 - 20 + 5);
  // Power and cars are worth nothing: the next tap passes them and the one after ends the screen.
  b.Click("Reward_Continue");
  b.Run(0.3);
  EXPECT_EQ(b.treasure()->rewardCount, 7);
  EXPECT_EQ(StepsShown(b).size(), 3u);
  EXPECT_TRUE(b.Shown("Reward_Continue"));
  b.Click("Reward_Continue");
  b.Run(3.0);
  EXPECT_EQ(b.scene().name(), "MainMenu");

  // Without a chest the chest's steps are passed over too, and nothing of them is paid.
  Board c(1);
  RewardData n;
  n.xp = 10;
  n.goldCoins = 20;
  n.newLevel = 2;
  n.chestCoins = 500;  // inside a chest that the pay-out does not have
  Show(c, n);
  c.TapUntilStep(7);
  EXPECT_EQ(StepsShown(c), (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_EQ(Gold(c), 2520);
  EXPECT_TRUE(Chests(c).empty());
  c.Click("Reward_Continue");
  c.Run(3.0);
  EXPECT_EQ(c.scene().name(), "MainMenu");
}

TEST(RewardScreen, OpeningForDiamondsNeedsTwentyOfThem) {
  for (const int diamonds : {19, 20}) {
    SCOPED_TRACE(diamonds);
    Board b(1, {}, [diamonds](Engine& e) { SaveStore::Of(e).Save(keys::DiamondCoins, diamonds); });
    ClaimToTheChest(b);
    ASSERT_EQ(b.treasure()->rewardCount, 3);
    b.Click("Reward_DiamondOpen");
    b.Run(0.3);
    if (diamonds == 19) {
      EXPECT_EQ(b.treasure()->rewardCount, 3);
      EXPECT_EQ(Diamonds(b), 19);
      EXPECT_EQ(Chests(b).size(), 1u) << "the chest waits for the hub";
      EXPECT_TRUE(b.Shown("Reward_Options"));
    } else {
      // The 20 are paid and the chest's own 2 come in with its other contents, in one go.
      EXPECT_EQ(b.treasure()->rewardCount, 4);
      EXPECT_EQ(Diamonds(b), 0 + 2);
      EXPECT_TRUE(Chests(b).empty());
      EXPECT_EQ(Gold(b), 2500 + 300 + 100);
      EXPECT_EQ(b.prefs().GetInt(keys::PowerCountKeyByIndex(1), 5), 6);
      EXPECT_EQ(b.prefs().GetInt(keys::CarLocked(6)), 1);  // the first level's own car
      EXPECT_EQ(b.save().Load(keys::CarAlarm, 0), 1);
      EXPECT_EQ(b.save().Load(keys::PowerAlarm, 0), 1);
      EXPECT_FALSE(b.Shown("Reward_Options"));
      EXPECT_FALSE(b.Shown("Reward_Keep"));
    }
  }
}

TEST(RewardScreen, KeepingTheChestWithThreeOrFourStored) {
  // Three stored: the race's chest becomes the fourth and the player goes back to the hub.
  {
    Board b(1, {}, [](Engine& e) { StoreChests(e, 3); });
    ClaimToTheChest(b);
    EXPECT_FALSE(b.Shown("Reward_Keep"));
    b.Run(2.1);
    ASSERT_TRUE(b.Shown("Reward_Keep")) << "the keep choice comes 2 s after the chest";
    b.Key(KeyCode::Escape);
    b.Run(3.0);
    EXPECT_EQ(b.scene().name(), "MainMenu");
    const std::vector<ChestInfo> chests = Chests(b);
    ASSERT_EQ(chests.size(), 4u);
    EXPECT_EQ(chests[3].chestIndex, 4);
    EXPECT_EQ(chests[3].goldCoins, 100);
    EXPECT_EQ(Gold(b), 2800);
    EXPECT_TRUE(b.save().Load(keys::ReturnedFromLevel, false));
  }
  // Four stored: there is no room, so the chest opens with the claim; the chest step offers only
  // the direct Open, free, and leaving there loses nothing.
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open ? "opened" : "left at the chest");
    Board b(1, {}, [](Engine& e) { StoreChests(e, 4); });
    ClaimToTheChest(b);
    EXPECT_EQ(Gold(b), 2500 + 300 + 100);
    EXPECT_EQ(Diamonds(b), 102);
    EXPECT_EQ(b.prefs().GetInt(keys::PowerCountKeyByIndex(1), 5), 6);
    EXPECT_EQ(b.prefs().GetInt(keys::CarLocked(6)), 1);  // the first level's own car
    EXPECT_EQ(Chests(b), (std::vector<ChestInfo>{StoredChest(1), StoredChest(2), StoredChest(3), StoredChest(4)}));
    EXPECT_TRUE(b.Shown("Reward_DirectOpen"));
    EXPECT_FALSE(b.Shown("Reward_Options"));
    EXPECT_EQ(b.selected()->name(), "Reward_DirectOpen");
    b.Run(2.5);
    EXPECT_FALSE(b.Shown("Reward_Keep")) << "a chest that cannot be kept is not offered for later";
    if (open) {
      b.Key(KeyCode::Return);
      b.TapUntilStep(7);
      EXPECT_EQ(StepsShown(b), (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7}));
      b.Click("Reward_Continue");
    } else {
      b.treasure()->SkipChest();
    }
    b.Run(3.0);
    EXPECT_EQ(b.scene().name(), "MainMenu");
    EXPECT_EQ(Gold(b), 2900) << "paid once";
    EXPECT_EQ(Diamonds(b), 102);
    EXPECT_EQ(Chests(b).size(), 4u);
  }
}

TEST(RewardScreen, TheBonusOpeningWaitsAnHourBetweenUses) {
  Board b(1, {}, [](Engine& e) {
    SaveStore::Of(e).Save(keys::AdChestTimer, LocalClock::Of(e).Now() + TimeSpan::FromMinutes(7) + TimeSpan::FromSeconds(5));
  });
  ClaimToTheChest(b);
  Button* bonus = b.ButtonNamed("Reward_BonusOpen");
  Text* timer = b.Find("Reward_BonusTimer")->GetComponent<Text>();
  EXPECT_FALSE(bonus->interactable);
  EXPECT_EQ(timer->text, "Wait 07:05");
  EXPECT_FLOAT_EQ(b.treasure()->adButtonText->color.a, 0.35f);
  EXPECT_EQ(b.selected()->name(), "Reward_DiamondOpen") << "the first choice that can be taken";
  b.treasure()->CheckIsWatchAdAvaliable();
  EXPECT_FALSE(b.Shown("Canvas_BonusCard"));

  b.clock->Advance(TimeSpan::FromMinutes(7) + TimeSpan::FromSeconds(5));
  b.Run(0.1);
  EXPECT_TRUE(bonus->interactable);
  EXPECT_EQ(timer->text, "");
  b.Click("Reward_BonusOpen");
  EXPECT_TRUE(b.Shown("Canvas_BonusCard"));
  EXPECT_FALSE(b.Shown("Reward_Options")) << "the choices wait behind the card";
  b.Run(3.2);
  EXPECT_EQ(b.treasure()->rewardCount, 4);
  EXPECT_TRUE(Chests(b).empty());
  EXPECT_EQ(Diamonds(b), 102) << "the bonus opening costs nothing";
  const DateTime next = b.clock->Now() + TimeSpan::FromHours(1);
  EXPECT_EQ(b.save().Load(keys::AdChestTimer, DateTime()), next);
  b.clock->Advance(TimeSpan::FromSeconds(1));
  b.Run(0.1);
  EXPECT_EQ(timer->text, "Wait 59:59");
  EXPECT_FALSE(bonus->interactable);
}

// The game ends (quit, crash) at some point of the reward screen; the stores are opened again.
TEST(RewardScreen, AGameEndingMidScreenLosesNothingAndPaysNothingTwice) {
  struct Case {
    const char* when;
    std::function<void(Board&)> play;
    int gold, diamonds, chests, fireBalls, skillValue;
  };
  const Case cases[] = {
      {"before the claim", [](Board& b) { b.Finish(1); }, 2500, 100, 0, 5, 0},
      {"at the gold step", [](Board& b) {
         b.Finish(1);
         b.Click("Result_VictoryButtons_0");
         b.TapUntilStep(1);
       }, 2800, 100, 1, 5, 40},
      {"at the chest", [](Board& b) { ClaimToTheChest(b); }, 2800, 100, 1, 5, 40},
      {"after opening, at the diamonds", [](Board& b) {
         ClaimToTheChest(b);
         b.Click("Reward_DiamondOpen");
         b.Run(0.3);
         b.TapUntilStep(5);
       }, 2900, 82, 0, 6, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    testing_storage::TempDir dir;
    const std::string profile = dir.File("profile");
    {
      Board b(1, profile);
      c.play(b);
    }  // the game ends here: the scene and the engine are gone
    for (int visit = 0; visit < 2; ++visit) {
      // The next run's reward screen settles anything left half-saved, and nothing else.
      Board again(2, profile);
      again.treasure()->gameObject().SetActive(true);
      again.Run(0.1);
      EXPECT_EQ(Gold(again), c.gold);
      EXPECT_EQ(Diamonds(again), c.diamonds);
      EXPECT_EQ(Chests(again).size(), static_cast<std::size_t>(c.chests));
      EXPECT_EQ(again.prefs().GetInt(keys::PowerCountKeyByIndex(1), 5), c.fireBalls);
      EXPECT_EQ(again.prefs().GetInt(keys::SkillLevel), 1) << "the win's 100 points";
      EXPECT_EQ(again.prefs().GetInt(keys::SkillValue), c.skillValue);
    }
  }
}

TEST(RewardLedger, APayOutCutShortBetweenTheTwoStoresIsFinishedOnceLater) {
  Engine engine(EngineConfig{1, true});
  engine.log().SetQuiet(true);
  PrefsStore& prefs = PrefsStore::Of(engine);
  SaveStore& save = SaveStore::Of(engine);
  Payout p;
  p.xp = 30;
  p.gold = 200;
  p.power = 3;
  p.cars = {2, 4};
  ledger::Credit(engine, p);
  EXPECT_EQ(save.Load(keys::GoldCoins, 0), 2700);
  EXPECT_EQ(prefs.GetInt(keys::SkillValue), 30);
  EXPECT_EQ(prefs.GetInt(keys::PowerCountKeyByIndex(3), 5), 6);
  EXPECT_FALSE(ledger::SettlePending(engine)) << "a finished pay-out leaves nothing to settle";

  // The same pay-out again, but the game ends after the save store's half: the preferences store
  // is as it was, and the note of the pay-out says it is not done.
  const int serialBefore = prefs.GetInt(ledger::PayoutApplied);
  ledger::Credit(engine, p);
  prefs.SetInt(keys::SkillValue, 30);
  prefs.SetInt(keys::PowerCountKeyByIndex(3), 6);
  prefs.SetInt(keys::CarLocked(2), 0);
  prefs.SetInt(ledger::PayoutApplied, serialBefore);
  Record note = save.kv().GetRecord(ledger::PendingPayout);
  save.kv().SetRecord(ledger::PendingPayout, note.SetBool("done", false));
  EXPECT_EQ(save.Load(keys::GoldCoins, 0), 2900);
  EXPECT_EQ(save.Load(keys::CarAlarm, 0), 4);

  EXPECT_TRUE(ledger::SettlePending(engine));
  EXPECT_FALSE(ledger::SettlePending(engine));
  // Even with the note's done mark lost, the number in the preferences store says it is done.
  save.kv().SetRecord(ledger::PendingPayout, note.SetBool("done", false));
  EXPECT_FALSE(ledger::SettlePending(engine));
  EXPECT_EQ(prefs.GetInt(keys::SkillValue), 60);
  EXPECT_EQ(prefs.GetInt(keys::PowerCountKeyByIndex(3), 5), 7);
  EXPECT_EQ(prefs.GetInt(keys::CarLocked(2)), 1);
  EXPECT_EQ(save.Load(keys::GoldCoins, 0), 2900);
}

TEST(RewardLedger, APurchaseCutShortIsFinishedOnceAndEachPayOutReportsWhatTheSavesHold) {
  Engine engine(EngineConfig{1, true});
  engine.log().SetQuiet(true);
  PrefsStore& prefs = PrefsStore::Of(engine);
  SaveStore& save = SaveStore::Of(engine);
  std::vector<Event> credits;
  engine.events().AddListener([&](const Event& e) {
    if (e.name == "credit") credits.push_back(e);
  });
  // A power upgrade: 500 gold for its next step, its time and progress set as they stand.
  Payout p;
  p.gold = -500;
  p.prefsInts = {{keys::PowerTime("Nitros"), 4}, {keys::PowerUpgradeCount("Nitros"), 20}};
  ledger::Credit(engine, p);
  EXPECT_EQ(save.Load(keys::GoldCoins, 0), 2000);
  EXPECT_EQ(prefs.GetInt(keys::PowerTime("Nitros")), 4);
  EXPECT_EQ(prefs.GetInt(keys::PowerUpgradeCount("Nitros")), 20);
  ASSERT_EQ(credits.size(), 1u);
  EXPECT_EQ(credits[0].Int("gold"), 2000);
  EXPECT_EQ(credits[0].Int("diamonds"), 100);
  EXPECT_EQ(credits[0].Int("chests"), 0);
  EXPECT_EQ(credits[0].Int("cars"), 0);
  EXPECT_EQ(credits[0].Int("powers"), 50) << "ten powers, five units each";

  // The next step, with the game ending after the gold was paid: the step is set once, later.
  const int appliedBefore = prefs.GetInt(ledger::PayoutApplied);
  p.prefsInts = {{keys::PowerTime("Nitros"), 5}, {keys::PowerUpgradeCount("Nitros"), 40}};
  ledger::Credit(engine, p);
  prefs.SetInt(keys::PowerTime("Nitros"), 4);
  prefs.SetInt(keys::PowerUpgradeCount("Nitros"), 20);
  prefs.SetInt(ledger::PayoutApplied, appliedBefore);
  Record note = save.kv().GetRecord(ledger::PendingPayout);
  save.kv().SetRecord(ledger::PendingPayout, note.SetBool("done", false));
  EXPECT_TRUE(ledger::SettlePending(engine));
  EXPECT_FALSE(ledger::SettlePending(engine));
  EXPECT_EQ(prefs.GetInt(keys::PowerTime("Nitros")), 5);
  EXPECT_EQ(prefs.GetInt(keys::PowerUpgradeCount("Nitros")), 40);
  EXPECT_EQ(save.Load(keys::GoldCoins, 0), 1500) << "the gold is paid once";
  EXPECT_GT(credits.back().Int("serial"), credits[0].Int("serial"));
}
