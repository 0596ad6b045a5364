// The hub's power screen: the tiles' upgrades and purchases and what they show, the saved values
// they read, the free-power offer and its rest, a pay-out cut short, the information panel with
// its demonstration, the keys alone, and every text fitting its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/PowerDemo.h"
#include "content/PowerUpgradeTable.h"
#include "platform/clock/LocalClock.h"
#include "platform/random/Random.h"
#include "platform/storage/Record.h"
#include "platform/text/FontSet.h"
#include "platform/text/ShapeText.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "powers/PowerPickUp.h"
#include "progression/BonusCard.h"
#include "progression/PowerUpMenu.h"
#include "progression/PowerUpPopup.h"
#include "progression/PowerUpVideoPlayer.h"
#include "progression/RewardLedger.h"
#include "progression/SoundManager.h"
#include "saves/Keys.h"
#include "saves/PowerKeys.h"
#include "tests/progression/HubFixture.h"

using namespace platform;
using namespace game;

namespace {

// Tiles count from 0, while the power index that pay-outs name counts from 1, so this same power
// is 3 in a Payout.
constexpr int kNitros = 2;  // the nitro's tile

// The hub with its power screen at hand.
struct PowerHub : hub_test::Hub {
  using Hub::Hub;
  // The raw pointers handed out here and below stay owned by the hub, so they must not outlive the
  // PowerHub they came from.
  PowerUpMenu* menu() { return handler()->powerUpMenu.get(); }
  // at() throws on a tile number outside the list, so a wrong k stops the test instead of reading
  // past the end.
  PowerUpInfo* tile(int k) { return menu()->powerInfos.at(static_cast<std::size_t>(k)).get(); }
  PowerUpPopup* panel() { return menu()->infoPanel.get(); }
  void OpenPowers() {
    // Skipped when the screen is already up, so a test may call this at any point. The frame that
    // follows lets the screen fill its texts before they are read.
    if (!handler()->isPowerCanvasActive) handler()->ShowPowerCanvas();
    engine.RunFrames(1);
  }
  void Press(const std::string& name) {
    GameObject* o = Object(name);
    // A missing object ends Press alone, not the calling test: the failure is recorded, no frame
    // runs and the test goes on with its next line.
    ASSERT_TRUE(o) << name;
    o->GetComponent<Button>()->Press();
    engine.RunFrames(1);
  }
  // Counts from the present moment of the level, so successive calls add up: Run(2.6) then
  // Run(0.3) ends 2.9 s after the start.
  void Run(double seconds) { engine.RunUntil(engine.time().timeSinceLevelLoad() + seconds); }
  std::string TextOf(const std::string& name) {
    GameObject* o = Object(name);
    const Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  // Gold lives in the save store while units, times and steps live in the preferences. The
  // cut-short pay-out test depends on that split.
  int Gold() { return save().Load(keys::GoldCoins, keys::GoldCoinsDefault); }
  GameObject* Selected() {
    // Null means either no event system or nothing selected. The tests compare this pointer with
    // the object they expect to hold the focus.
    EventSystem* es = EventSystem::Current(scene());
    return es ? es->currentSelectedGameObject().get() : nullptr;
  }
};

// The five-step table: 3 to 7 s for 500, 1000, 2000 and 4000 gold, on the nitro's tile.
void FiveSteps(PowerUpInfo* t, int startProgress) {
  // The tests call this between Open and OpenPowers, so the screen reads its saved values and
  // draws its prices against these tables.
  t->maxUpdateCount = 5;
  t->upgradeTime = {3, 4, 5, 6, 7};
  // Entry i is the price of reaching step i, so entry 0 is never charged. The other four add up to
  // 7500.
  t->upgradeCost = {0, 500, 1000, 2000, 4000};
  t->defaultTime = 3;
  // Each step adds 100 / 5 = 20 to this progress: a start of 10 ends at 90 after four upgrades, a
  // start of 20 ends at 100.
  t->upgradeCount = startProgress;
  t->buyCost = 500;
}

std::string Profile(const std::string& name) {
  // An unset variable and an empty one both fall back to /tmp.
  const char* base = std::getenv("TOYRACE_TEST_TMP");
  const auto dir = std::filesystem::path(base && *base ? base : "/tmp") / ("powers-" + name + "-" + std::to_string(::getpid()));
  // Emptied on every call, so a test takes the path once per case and reuses the string for later
  // visits. A second call with the same name would wipe the saves those visits are to read. The
  // process number keeps parallel runs apart.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Takes the free power: its button, Take, and the bonus card's countdown run out.
void TakeFreePower(PowerHub& h) {
  // Needs the power screen open and the offer available. Each Press runs a frame, so the pop-up is
  // up before Take is pressed.
  h.Press("Powers_FreePower");
  h.Press("FreePower_Take");
  // The countdown lasts three seconds and the grant comes at its end. The extra 0.2 s makes sure
  // it has been paid, and tests that time the announcement have to allow for it.
  h.Run(3.2);
}

// The units of the seven powers of the screen (power indexes 1 to 7).
int UnitsOfAllTiles(PowerHub& h) {
  int n = 0;
  // Read from the preferences and not from the tiles, so it shows what was really stored. With
  // nothing saved each power counts as 5, which makes 35 in all.
  for (int index = 1; index <= 7; ++index) n += h.prefs().GetInt(keys::PowerCountKeyByIndex(index), keys::PowerCountDefault);
  return n;
}

}  // namespace

// ---- The tables -----------------------------------------------------------------------------

TEST(PowerTable, StepZeroIsTheTimeTheRaceUsesWhenNothingIsSavedAndTheLastStepReadsMax) {
  const auto& table = content::PowerUpgradeTable();
  // An ASSERT, because the loop below indexes the seven names of order by table row.
  ASSERT_EQ(table.size(), 7u);
  const char* const order[] = {"Fireball", "Freeze", "Nitros", "Slow Down", "Bull Power", "Horse Power", "Tank Power"};
  for (std::size_t k = 0; k < table.size(); ++k) {
    const content::PowerUpgradeRow& row = table[k];
    SCOPED_TRACE(std::string(row.powerName));
    // The grant's tile k is the power index k + 1 that chests and the wheel name.
    EXPECT_EQ(row.powerName, order[k]);
    // Looks the row up by its display name, so renaming a power in one table and not in the other
    // fails here.
    const PowerKeys* saved = keys::FindPower(row.powerName);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->countKey, keys::PowerCountKeyByIndex(static_cast<int>(k) + 1));
    ASSERT_FALSE(row.upgradeTime.empty());
    // Step 0 costs nothing and saves nothing, so its time has to equal the default read for an
    // unsaved power. Otherwise the screen would promise a time the race does not give.
    EXPECT_EQ(row.upgradeTime.front(), saved->raceTimeDefault);
    // What the race itself reads when nothing is saved.
    for (const PowerKind& kind : kPowerKindTable)
      if (kind.countKey == saved->countKey) {
        EXPECT_EQ(row.upgradeTime.front(), kind.timeDefault);
      }
    // Times and costs are parallel lists indexed by the same step; the loop below relies on equal
    // lengths.
    EXPECT_EQ(row.upgradeCost.size(), row.upgradeTime.size());
    const int steps = static_cast<int>(row.upgradeTime.size());
    // The division is in whole numbers, so the starting progress must absorb the remainder. Five
    // steps need 20 + 4 * 20 = 100; three steps would need 34, since 34 + 2 * 33 = 100.
    EXPECT_EQ(row.upgradeCount + (steps - 1) * (100 / steps), 100);
    // Every step must last longer and cost more than the one before, and stay within the limit
    // that saved times are cut to. The first paid step is compared with 0, so it can't be free.
    for (std::size_t i = 1; i < row.upgradeTime.size(); ++i) {
      EXPECT_GT(row.upgradeTime[i], row.upgradeTime[i - 1]);
      EXPECT_LE(row.upgradeTime[i], kMaxPowerSeconds);
      EXPECT_GT(row.upgradeCost[i], i > 1 ? row.upgradeCost[i - 1] : 0);
    }
  }
}

// ---- The tiles ------------------------------------------------------------------------------

TEST(PowerTile, FourUpgradesOfTheFiveStepTableReachSevenSecondsForSevenThousandFiveHundredGold) {
  PowerHub h;
  h.Open();
  PowerUpInfo* t = h.tile(kNitros);
  FiveSteps(t, 10);
  // UpdateGoldCoins takes a change and not a total, so the difference brings the balance to
  // exactly 10000 whatever the hub started with.
  h.handler()->UpdateGoldCoins(10000 - h.handler()->totalGoldCoins);
  h.OpenPowers();
  EXPECT_EQ(h.TextOf("Power_2_Upgrade_Price"), "500");
  struct Step {
    int time, progress;
    const char* next;
    int gold;
  };
  // Each row is the state after one press, and next is the price of the following step. The first
  // press pays 500 of 10000, moves progress from 10 to 30 and then shows 1000. After the fourth no
  // step is left, so the price reads Max.
  const Step steps[] = {{4, 30, "1000", 9500}, {5, 50, "2000", 8500}, {6, 70, "4000", 6500}, {7, 90, "Max", 2500}};
  SoundManager* sm = SoundManager::Instance.get();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.time);
    // Read afresh before each press, so the check below asks for exactly one sound per upgrade.
    const int sounds = sm->upgradeSnd->playCount();
    h.Press("Power_2_Upgrade");
    EXPECT_EQ(h.prefs().GetInt("NitrosTime"), s.time);
    EXPECT_EQ(h.prefs().GetInt("NitrosUpgradeCount"), s.progress);
    EXPECT_EQ(h.TextOf("Power_2_Time"), std::to_string(s.time) + "s");
    EXPECT_EQ(h.TextOf("Power_2_Progress_Of"), std::to_string(s.progress) + "/100");
    EXPECT_EQ(h.TextOf("Power_2_Upgrade_Price"), s.next);
    EXPECT_EQ(h.Gold(), s.gold);
    EXPECT_EQ(sm->upgradeSnd->playCount(), sounds + 1);
    EXPECT_TRUE(h.Shown("Power_2_UpgradeEffect"));
  }
  // The saved step is an index into the tables: 4 is the last of five entries.
  EXPECT_EQ(h.prefs().GetInt("NitrosCurrentUpateCount"), 4);
  // The button is off at the last step, so the call below goes straight to UpgradePower and shows
  // that the method itself refuses too.
  EXPECT_FALSE(t->upgradeButton->interactable);
  EXPECT_FALSE(h.Shown("Power_2_Upgrade_Coin"));
  // A fifth press does nothing.
  t->UpgradePower();
  EXPECT_EQ(h.Gold(), 2500);
  const auto upgrades = h.EventsNamed("upgrade");
  // Counted after the extra call, so that call must not have logged an upgrade either.
  ASSERT_EQ(upgrades.size(), 4u);
  EXPECT_EQ(upgrades[3]->Text("power"), "Nitros");
  EXPECT_EQ(upgrades[3]->Int("step"), 4);
  EXPECT_EQ(upgrades[3]->Int("time"), 7);
  EXPECT_EQ(upgrades[3]->Int("cost"), 4000);
  EXPECT_EQ(upgrades[3]->Int("gold"), 2500);
  EXPECT_EQ(h.EventsNamed("credit").size(), 4u) << "one pay-out a step";
  // The effect stays up for about a second after the last upgrade, so it is still showing in each
  // round of the loop and gone here.
  h.Run(1.1);
  EXPECT_FALSE(h.Shown("Power_2_UpgradeEffect"));
}

// The value stops at 99 for both 99 and 100, so the "of" text and the bars' colours are what tell
// a full tile from a nearly full one.
TEST(PowerTile, FullProgressShowsNinetyNineAndMaxWithTheFullBarsLooks) {
  struct Case {
    int saved;
    const char* value;
    const char* of;
    bool fullLook;
  };
  const Case cases[] = {
      {0, "0", "0/100", false},
      {99, "99", "99/100", false},
      {100, "99", "Max!", true},
      {130, "99", "Max!", true},  // a damaged save: read as 100
      {-50, "0", "0/100", false},  // and as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    PowerHub h;
    h.engine.log().SetQuiet(true);
    // Written before Open, so the hub starts with this value as it would with an existing save.
    h.prefs().SetInt("NitrosUpgradeCount", c.saved);
    h.Open();
    h.OpenPowers();
    PowerUpInfo* t = h.tile(kNitros);
    EXPECT_EQ(h.TextOf("Power_2_Progress_Value"), c.value);
    EXPECT_EQ(h.TextOf("Power_2_Progress_Of"), c.of);
    // The colour stands for the whole look. Comparing the equality with fullLook also checks that
    // a tile short of full does not wear the full colour.
    EXPECT_EQ(t->sliderImage->color == t->sliderMaxSprite.color, c.fullLook);
    EXPECT_EQ(t->valueImage->color == t->valueMaxSprite.color, c.fullLook);
    EXPECT_LE(t->valueSlider->value(), 100.0f);
  }
}

// Both prices are 500, so 499 and 500 sit on either side of the limit: a balance equal to the
// price pays and leaves 0, one coin less changes nothing but the refusal line.
TEST(PowerTile, BuyingAndUpgradingTakeNothingFromAShortBalance) {
  struct Case {
    const char* button;
    int gold;
    bool pays;
  };
  const Case cases[] = {
      {"Power_2_Buy", 499, false}, {"Power_2_Buy", 500, true}, {"Power_2_Upgrade", 499, false}, {"Power_2_Upgrade", 500, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.gold));
    PowerHub h;
    h.save().Save(keys::GoldCoins, c.gold);
    h.Open();
    // Sets both the unit price and the first upgrade to 500, so one pair of balances serves both
    // buttons.
    FiveSteps(h.tile(kNitros), 20);
    h.OpenPowers();
    SoundManager* sm = SoundManager::Instance.get();
    const int purchases = sm->purchaseSnd->playCount();
    h.Press(c.button);
    const bool buy = std::string(c.button) == "Power_2_Buy";
    EXPECT_EQ(h.Gold(), c.pays ? 0 : c.gold);
    // The 5 is the default for a count never saved, so a refused purchase and an upgrade both read
    // as 5 here.
    EXPECT_EQ(h.prefs().GetInt("NitroCount", 5), buy && c.pays ? 6 : 5);
    EXPECT_EQ(h.prefs().GetInt("NitrosCurrentUpateCount"), !buy && c.pays ? 1 : 0);
    EXPECT_EQ(h.EventsNamed("credit").size(), c.pays ? 1u : 0u);
    EXPECT_EQ(h.Shown("Power_2_Refusal"), !c.pays) << "the refusal line";
    if (buy) {
      EXPECT_EQ(sm->purchaseSnd->playCount(), purchases + (c.pays ? 1 : 0));
      EXPECT_EQ(h.TextOf("Power_2_Units"), c.pays ? "x6" : "x5");
      const auto bought = h.EventsNamed("purchase");
      ASSERT_EQ(bought.size(), c.pays ? 1u : 0u);
      if (c.pays) {
        EXPECT_EQ(bought[0]->Text("power"), "Nitros");
        // The event carries the count and the gold after the purchase, not before it.
        EXPECT_EQ(bought[0]->Int("count"), 6);
        EXPECT_EQ(bought[0]->Int("cost"), 500);
        EXPECT_EQ(bought[0]->Int("gold"), 0);
      }
    }
  }
}

// Steps, times and units recover differently. A step outside the table falls back to 0, not to the
// nearest step, while a time is cut to between 0 and kMaxPowerSeconds and a negative count becomes
// 0. The time is saved on its own, so a saved step of 2 without a saved time still reads 3 s.
TEST(PowerTile, SavedValuesOutsideTheirRangesReadAsSafeOnesWithOneLogLine) {
  struct Case {
    const char* key;
    int saved;
    int step, time, units;
    const char* next;
    bool logged;
  };
  const Case cases[] = {
      {"NitrosCurrentUpateCount", 2, 2, 3, 5, "2000", false},
      {"NitrosCurrentUpateCount", 4, 4, 3, 5, "Max", false},
      {"NitrosCurrentUpateCount", 5, 0, 3, 5, "500", true},  // past the tables
      {"NitrosCurrentUpateCount", -1, 0, 3, 5, "500", true},
      {"NitrosCurrentUpateCount", 2000000000, 0, 3, 5, "500", true},
      {"NitrosTime", 999, 0, kMaxPowerSeconds, 5, "500", true},
      {"NitrosTime", -4, 0, 0, 5, "500", true},
      {"NitroCount", -3, 0, 3, 0, "500", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.saved));
    PowerHub h;
    h.engine.log().SetQuiet(true);
    h.prefs().SetInt(c.key, c.saved);
    h.Open();
    // The five-entry table has to be in place before the screen opens, since it makes 4 the last
    // valid step and 5 the first invalid one.
    FiveSteps(h.tile(kNitros), 20);
    h.OpenPowers();
    PowerUpInfo* t = h.tile(kNitros);
    EXPECT_EQ(t->currentUpdateCount, c.step);
    EXPECT_EQ(t->currentTime, c.time);
    EXPECT_EQ(t->totalNumber, c.units);
    EXPECT_EQ(h.TextOf("Power_2_Upgrade_Price"), c.next);
    const auto& lines = h.engine.log().lines();
    // Counts the lines naming this key, so unrelated log lines don't matter. A bad value must be
    // reported once, and a good one not at all.
    const auto n = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(c.key) != std::string::npos; });
    EXPECT_EQ(n, c.logged ? 1 : 0);
  }
}

// Units can reach the store without passing through the tile, so adding to the tile's remembered
// number would lose them.
TEST(PowerTile, AUnitAddedCountsFromWhatIsSavedNowNotFromWhatTheTileLastShowed) {
  struct Case {
    const char* what;
    std::function<void(PowerHub&)> act;
    const char* key;
    int count;
  };
  const Case cases[] = {
      {"a free unit for a tile whose tab was never opened",
       [](PowerHub& h) {
         // Saved after the screen opened, behind the tile's back. Tile 4 is on the second tab, so
         // nothing has refreshed it: the grant must give 12 + 1 = 13, not 5 + 1 = 6.
         h.prefs().SetInt("BullSummonCount", 12);
         h.tile(4)->AdReward();
       },
       "BullSummonCount", 13},
      {"a unit bought after a chest gave one",
       [](PowerHub& h) {
         Payout chest;
         chest.power = 3;  // the nitro
         // The ledger takes the stored count from 5 to 6 while the tile may still hold 5. The
         // purchase must then store 7; counting from the tile would store 6 and lose the chest's
         // unit.
         ledger::Credit(h.engine, chest);
         h.Press("Power_2_Buy");
       },
       "NitroCount", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PowerHub h;
    h.Open();
    h.OpenPowers();
    c.act(h);
    EXPECT_EQ(h.prefs().GetInt(c.key, 5), c.count);
  }
}

// ---- A pay-out cut short --------------------------------------------------------------------

TEST(PowerPayout, APayOutCutShortBetweenTheStoresIsFinishedOnceAtTheNextStart) {
  struct Case {
    const char* what;
    std::function<void(PowerHub&)> act;
    int gold;    // after
    int units;   // of all seven powers, after
    int step;    // the nitro's, after
    int grants;  // "RewardPowerRandomCount" after
  };
  // The hub starts with 2500 gold and 35 units. Here the nitro keeps its real prices, 400 for the
  // first upgrade and 250 for a unit.
  const Case cases[] = {
      {"an upgrade", [](PowerHub& h) { h.Press("Power_2_Upgrade"); }, 2500 - 400, 35, 1, 0},
      {"a unit bought", [](PowerHub& h) { h.Press("Power_2_Buy"); }, 2500 - 250, 36, 0, 0},
      {"a free grant", [](PowerHub& h) { TakeFreePower(h); }, 2500, 36, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string profile = Profile("cut");
    {
      // The inner scope ends the first game before another one opens the same profile.
      PowerHub h({}, profile);
      h.engine.log().SetQuiet(true);
      h.Open();
      h.OpenPowers();
      // What the preferences store holds before; the game ends after the save store's half.
      std::map<std::string, int> before;
      // The defaults passed here are stored as plain values on the way back, so a key that was
      // never saved returns as its default and reads the same.
      for (std::size_t i = 0; i < 7; ++i) {  // the screen's seven powers lead the table of keys
        const PowerKeys& p = keys::Powers[i];
        before[std::string(p.countKey)] = h.prefs().GetInt(p.countKey, keys::PowerCountDefault);
        before[std::string(p.timeKey)] = h.prefs().GetInt(p.timeKey, p.raceTimeDefault);
        before[keys::PowerUpgradeCount(p.name)] = h.prefs().GetInt(keys::PowerUpgradeCount(p.name), 20);
        before[keys::PowerCurrentUpateCount(p.name)] = h.prefs().GetInt(keys::PowerCurrentUpateCount(p.name), 0);
      }
      const int applied = h.prefs().GetInt(ledger::PayoutApplied);
      c.act(h);
      // The store keeps one pending note, so the rollback below is valid for a single pay-out.
      ASSERT_EQ(h.EventsNamed("credit").size(), 1u) << "one pay-out";
      // Puts back the preferences alone. The gold and the grant counter stay changed in the save
      // store, which is the state left by a game that ended between the two writes.
      for (const auto& [key, value] : before) h.prefs().SetInt(key, value);
      // This marker tells which pay-out the preferences already hold. Left at its new value, it
      // would make the next start take the units as paid.
      h.prefs().SetInt(ledger::PayoutApplied, applied);
      Record note = h.save().kv().GetRecord(ledger::PendingPayout);
      // Reopens the note, so the next start finds a pay-out still to finish.
      h.save().kv().SetRecord(ledger::PendingPayout, note.SetBool("done", false));
    }
    // The first visit must finish the pay-out and the second must leave it alone: a bought unit
    // gives 36 both times, never 37.
    for (int visit = 0; visit < 2; ++visit) {
      SCOPED_TRACE(visit);
      PowerHub again({}, profile);
      again.engine.log().SetQuiet(true);
      again.Open();
      again.OpenPowers();
      EXPECT_EQ(again.Gold(), c.gold);
      EXPECT_EQ(UnitsOfAllTiles(again), c.units);
      EXPECT_EQ(again.tile(kNitros)->currentUpdateCount, c.step);
      EXPECT_EQ(again.TextOf("Power_2_Time"), c.step == 1 ? "4s" : "3s");
      EXPECT_EQ(again.save().Load(keys::RewardPowerRandomCount, 0), c.grants);
    }
  }
}

// ---- The free power -------------------------------------------------------------------------

TEST(FreePower, ThreeGrantsThenItRestsUntilMoreThanTwentyThreeHoursAfterTheLast) {
  struct Case {
    const char* when;
    DateTime at;
    bool open;
  };
  // The rest counts from the last grant, at 10:00. At 08:00 the next day 24 hours have passed
  // since the first grant but 22 since the last, so the offer must still be closed.
  const Case cases[] = {
      {"the next day at 08:00, 22 hours on", DateTime(2024, 3, 2, 8), false},
      {"the next day at 09:30, 23.5 hours on", DateTime(2024, 3, 2, 9, 30), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    const std::string profile = Profile("rest");
    // Shared by both hubs and moved by hand, so running frames does not change the date.
    auto clock = std::make_shared<FixedLocalClock>(DateTime(2024, 3, 1, 8));
    {
      PowerHub h({}, profile);
      // Registered before Open, so the hub never decides about the offer by the machine's own
      // date.
      LocalClock::Register(h.engine, clock);
      h.Open();
      h.OpenPowers();
      EXPECT_EQ(h.TextOf("Powers_FreePower_Left"), "3 left");
      const int units = UnitsOfAllTiles(h);
      SoundManager* sm = SoundManager::Instance.get();
      for (int grant = 1; grant <= 3; ++grant) {
        // The grants fall at 08:00, 09:00 and 10:00.
        clock->Set(DateTime(2024, 3, 1, 7 + grant));
        const int rewards = sm->rewardSound->playCount();
        TakeFreePower(h);
        EXPECT_EQ(h.save().Load(keys::RewardPowerRandomCount, 0), grant);
        EXPECT_EQ(UnitsOfAllTiles(h), units + grant);
        EXPECT_EQ(sm->rewardSound->playCount(), rewards + 1);
      }
      // An exact match works because the clock stands still while the countdown runs.
      EXPECT_EQ(h.save().Load(keys::FreePowerReward, DateTime()), DateTime(2024, 3, 1, 10));
      EXPECT_FALSE(h.menu()->isAdRewardAvaliable);
      EXPECT_FALSE(h.Object("Powers_FreePower")->GetComponent<Button>()->interactable);
      EXPECT_EQ(h.TextOf("Powers_FreePower_Left"), "Back later");
      // The button is off, so the offer is asked for directly to show that the menu refuses by
      // itself.
      h.menu()->ShowADPopUp();
      EXPECT_FALSE(h.Shown("Canvas_FreePower")) << "a fourth offer";
      const auto rewards = h.EventsNamed("reward");
      ASSERT_EQ(rewards.size(), 3u);
      // The count in the event is the new total. It can be compared with the store for the last
      // grant; an earlier one could have been overtaken by a later grant of the same power.
      EXPECT_EQ(rewards[2]->Int("count"), h.prefs().GetInt(keys::FindPower(rewards[2]->Text("power"))->countKey, 5));
    }
    clock->Set(c.at);
    PowerHub again({}, profile);
    LocalClock::Register(again.engine, clock);
    again.Open();
    again.OpenPowers();
    EXPECT_EQ(again.menu()->isAdRewardAvaliable, c.open);
    EXPECT_EQ(again.menu()->adCounter, c.open ? 0 : 3);
    // The default of -1 tells a counter that was reset and saved as 0 from one that is simply
    // absent.
    EXPECT_EQ(again.save().Load(keys::RewardPowerRandomCount, -1), c.open ? 0 : 3);
    EXPECT_EQ(again.Object("Powers_FreePower")->GetComponent<Button>()->interactable, c.open);
    again.menu()->ShowADPopUp();
    EXPECT_EQ(again.Shown("Canvas_FreePower"), c.open);
  }
}

TEST(FreePower, ClosingTheCardOrDecliningTheOfferGrantsNothing) {
  const std::vector<std::string> ways = {"FreePower_No", "PowerBonus_Close", "escape on the card", "escape on the offer"};
  for (const std::string& way : ways) {
    SCOPED_TRACE(way);
    PowerHub h({}, {}, true);
    h.Open();
    h.OpenPowers();
    const int units = UnitsOfAllTiles(h);
    h.Press("Powers_FreePower");
    ASSERT_TRUE(h.Shown("Canvas_FreePower"));
    // Take has the focus as the offer opens, so Enter alone would accept it.
    EXPECT_EQ(h.Selected(), h.Object("FreePower_Take"));
    if (way == "escape on the offer") h.Tap(KeyCode::Escape);
    if (way == "FreePower_No") h.Press(way);
    // These two ways accept the offer first and then leave the card while its countdown runs.
    if (way == "PowerBonus_Close" || way == "escape on the card") {
      h.Press("FreePower_Take");
      ASSERT_TRUE(h.menu()->bonusCard->showing());
      if (way == "PowerBonus_Close") h.Press(way);
      else
        h.Tap(KeyCode::Escape);
    }
    // Longer than the countdown, so one left running after the card closed would show up below as
    // a grant.
    h.Run(3.5);
    EXPECT_FALSE(h.Shown("Canvas_FreePower"));
    EXPECT_FALSE(h.menu()->bonusCard->showing());
    EXPECT_TRUE(h.handler()->isPowerCanvasActive) << "Escape closed the pop-up, not the screen";
    EXPECT_EQ(UnitsOfAllTiles(h), units);
    EXPECT_EQ(h.save().Load(keys::RewardPowerRandomCount, 0), 0);
    EXPECT_TRUE(h.EventsNamed("credit").empty());
    EXPECT_EQ(h.Selected(), h.Object("Powers_FreePower")) << "the focus comes back";
  }
}

TEST(FreePower, TheDrawGivesTheBallsTheNitroAndTheStormFiveTimesInTwentyThreeAndTheSummonsOnce) {
  // A fixed seed makes the counts the same on each run, so the bounds can't fail by chance from
  // one run to the next.
  Random random(20240301);
  std::array<int, 7> counts{};
  // The weights add up to 4 * 5 + 3 * 1 = 23, so 23000 draws give round expected counts.
  constexpr int kDraws = 23000;
  for (int i = 0; i < kDraws; ++i) {
    const int k = PowerUpMenu::DrawRewardIndex(random);
    // These are ASSERTs because k is used as an index into counts just below.
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 7);
    ++counts[static_cast<std::size_t>(k)];
  }
  // Expected 5000 and 1000; the bounds are over four standard deviations wide.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(counts[static_cast<std::size_t>(k)], 5000, 280) << k;
  for (int k = 4; k < 7; ++k) EXPECT_NEAR(counts[static_cast<std::size_t>(k)], 1000, 130) << k;
}

TEST(FreePower, TheAnnouncementShowsTheGrantedPowerForThreeSeconds) {
  PowerHub h;
  h.Open();
  h.OpenPowers();
  TakeFreePower(h);
  ASSERT_EQ(h.EventsNamed("reward").size(), 1u);
  // The draw is random, so the granted power is taken from the event and the frame is checked
  // against it.
  const std::string power = h.EventsNamed("reward")[0]->Text("power");
  EXPECT_TRUE(h.Shown("PowerReward_Frame"));
  EXPECT_EQ(h.TextOf("PowerReward_Name"), power);
  const auto& names = h.menu()->rewardPowerName;
  // A name that is not in the list gives k equal to the size, which the next line catches before k
  // is used as an index.
  const std::size_t k = static_cast<std::size_t>(std::find(names.begin(), names.end(), power) - names.begin());
  ASSERT_LT(k, names.size());
  EXPECT_EQ(h.menu()->rewardCanvasImage->sprite, h.menu()->rewardSprites[k].sprite);
  // 0.2 + 2.6 = 2.8 s is still inside the three seconds; the 0.3 s below makes 3.1 s and ends
  // them.
  h.Run(2.6);  // the card's countdown ran 0.2 s past the grant
  EXPECT_TRUE(h.Shown("PowerReward_Frame"));
  h.Run(0.3);
  EXPECT_FALSE(h.Shown("PowerReward_Frame"));
  // It goes with the screen.
  TakeFreePower(h);
  ASSERT_TRUE(h.Shown("PowerReward_Frame"));
  h.Tap(KeyCode::Escape);
  EXPECT_FALSE(h.handler()->isPowerCanvasActive);
  EXPECT_FALSE(h.Shown("PowerReward_Frame"));
}

// ---- The information panel ------------------------------------------------------------------

TEST(PowerInfoPanel, ShowsTheTilesPowerAndPlaysItsClipUntilItCloses) {
  PowerHub h;
  h.Open();
  h.OpenPowers();
  SoundManager* sm = SoundManager::Instance.get();
  const int clicks = sm->simpleClick->playCount();
  // Kept to check at the end that closing the panel gives the focus back to this object.
  GameObject* focused = h.Selected();
  // Pressed without the helper, so the click is counted before another frame runs.
  h.Object("Power_0_Info")->GetComponent<Button>()->Press();
  EXPECT_EQ(sm->simpleClick->playCount(), clicks + 1);
  h.engine.RunFrames(1);
  ASSERT_TRUE(h.Shown("Canvas_PowerInfo"));
  EXPECT_EQ(h.TextOf("PowerInfo_Name"), "Fireball");
  EXPECT_EQ(h.TextOf("PowerInfo_Type"), "Attack Power");
  EXPECT_EQ(h.TextOf("PowerInfo_Units"), "x5");
  EXPECT_EQ(h.TextOf("PowerInfo_Time"), "3s");
  EXPECT_EQ(h.TextOf("PowerInfo_Progress_Of"), "20/100");
  EXPECT_EQ(h.TextOf("PowerInfo_Upgrade_Price"), "500");
  EXPECT_EQ(h.TextOf("PowerInfo_Buy_Price"), "300");
  EXPECT_EQ(h.TextOf("PowerInfo_Use"), "Use : Throws a fire ball that stops the car ahead");
  EXPECT_EQ(h.TextOf("PowerInfo_Recommend"), "Recommeded : When a rival is just ahead");
  EXPECT_EQ(h.Selected(), h.Object("PowerInfo_Buy")) << "the panel takes the focus";

  // The clip plays: the fire ball flies, then the red car burns.
  PowerUpVideoPlayer* player = h.panel()->videoPlayer.get();
  ASSERT_TRUE(player->isPlaying());
  EXPECT_EQ(player->clip.name, "Fireball");
  // Looks the ball up at each call, so every reading is its position at that moment.
  auto shotAt = [&] { return h.Object("PowerDemo_Shot")->GetComponent<RectTransform>()->anchoredPosition; };
  // The waits add up to 0.5, 0.7, 1.5 and 3.5 s into the clip: in flight, further on, burning, and
  // in flight again in the next round.
  h.Run(0.5);
  ASSERT_TRUE(h.Shown("PowerDemo_Shot"));
  const Vector2 early = shotAt();
  h.Run(0.2);
  EXPECT_GT(shotAt().x, early.x) << "the ball flies toward the red car";
  h.Run(0.8);
  EXPECT_FALSE(h.Shown("PowerDemo_Shot"));
  EXPECT_TRUE(h.Shown("PowerDemo_Fx0")) << "the flames";
  h.Run(2.0);  // past the loop's end: it starts again
  EXPECT_TRUE(h.Shown("PowerDemo_Shot"));

  // An upgrade from the panel shows its new values at once.
  h.Press("PowerInfo_Upgrade");
  EXPECT_EQ(h.TextOf("PowerInfo_Upgrade_Price"), "1000");
  EXPECT_EQ(h.TextOf("PowerInfo_Progress_Of"), "40/100");
  EXPECT_EQ(h.TextOf("PowerInfo_Time"), "4s");
  // The tile behind the panel must follow as well, since both show the same power.
  EXPECT_EQ(h.TextOf("Power_0_Time"), "4s");

  // Escape closes the panel, the clip stops and the focus goes back where it was.
  h.Tap(KeyCode::Escape);
  EXPECT_FALSE(h.Shown("Canvas_PowerInfo"));
  EXPECT_TRUE(h.handler()->isPowerCanvasActive);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(h.Selected(), focused);
}

// Watches positions and not pictures: a clip passes when its visible parts move or come and go
// often enough in one loop.
TEST(PowerInfoPanel, EveryPowerHasAClipThatMovesTheStage) {
  PowerHub h;
  h.Open();
  h.OpenPowers();
  h.menu()->SwitchPanel(1);
  h.engine.RunFrames(1);
  for (int k = 0; k < 7; ++k) {
    PowerUpInfo* t = h.tile(k);
    SCOPED_TRACE(t->powerName);
    // Tiles 0 to 3 are on the first tab and 4 to 6 on the second, so the tile's own tab is brought
    // up first.
    h.menu()->SwitchPanel(k < 4 ? 0 : 1);
    t->OpenInfoPanel();
    h.engine.RunFrames(1);
    PowerUpVideoPlayer* player = h.panel()->videoPlayer.get();
    // An ASSERT, because a clip of no length would make every wait below zero and the poses
    // meaningless.
    ASSERT_GT(player->clip.length, 0.0f);
    // The stage at each tenth of the loop: the parts move, and the loop ends where it began.
    std::vector<std::vector<float>> poses;
    for (int step = 0; step < 10; ++step) {
      std::vector<float> pose;
      // Takes the visible parts of the stage except the lanes, so moving lanes can't pass for a
      // moving clip. A part that appears or vanishes changes the length of the pose and so counts
      // as a change too.
      for (const auto& o : h.scene().objects())
        if (o->name().rfind("PowerDemo_", 0) == 0 && o->name().rfind("PowerDemo_Lane", 0) != 0 && o->activeInHierarchy())
          if (auto* rt = o->GetComponent<RectTransform>()) pose.insert(pose.end(), {rt->anchoredPosition.x, rt->anchoredPosition.y});
      poses.push_back(pose);
      h.Run(player->clip.length / 10.0f);
    }
    int changes = 0;
    // Ten poses give nine comparisons, and at least five must differ. That leaves room for moments
    // when a clip holds still.
    for (std::size_t i = 1; i < poses.size(); ++i) changes += poses[i] != poses[i - 1] ? 1 : 0;
    EXPECT_GE(changes, 5) << "the stage stands still";
    // Closed before the next tile opens it, so each clip starts from a fresh panel.
    h.panel()->ClosePanel();
    h.engine.RunFrames(1);
  }
}

// ---- Keys ------------------------------------------------------------------------------------

TEST(PowerScreen, TheKeysAloneOpenItSwitchTabsBuyReadTheInformationAndLeave) {
  PowerHub h({}, {}, true);
  h.Open();
  // From Play, left to the extras column, up to its top, and down to Powers.
  h.Tap(KeyCode::LeftArrow);
  for (int i = 0; i < 6; ++i) h.Tap(KeyCode::UpArrow);
  // Stops as soon as Powers has the focus. The limit of six keeps a broken order of focus from
  // looping forever, and the check below then reports it.
  for (int i = 0; i < 6 && h.Selected() != h.Object("Powers_Button"); ++i) h.Tap(KeyCode::DownArrow);
  ASSERT_EQ(h.Selected(), h.Object("Powers_Button"));
  h.Tap(KeyCode::Return);
  ASSERT_TRUE(h.handler()->isPowerCanvasActive);
  EXPECT_EQ(h.Selected(), h.Object("Powers_Tab0"));
  // The summons' tab, and back.
  h.Tap(KeyCode::RightArrow);
  h.Tap(KeyCode::Return);
  EXPECT_EQ(h.menu()->activePanelIndex, 1);
  EXPECT_TRUE(h.Shown("Power_4") && !h.Shown("Power_0"));
  EXPECT_TRUE(h.Shown("Powers_TabMark1") && !h.Shown("Powers_TabMark0"));
  h.Tap(KeyCode::LeftArrow);
  h.Tap(KeyCode::Return);
  EXPECT_EQ(h.menu()->activePanelIndex, 0);
  // Down to a tile: its Info, its Buy.
  h.Tap(KeyCode::DownArrow);
  GameObject* info = h.Selected();
  ASSERT_TRUE(info);
  ASSERT_EQ(info->name().substr(info->name().size() - 5), "_Info");
  // The test does not fix which tile the arrow reaches: it cuts the five characters of "_Info" off
  // the name and uses the rest to find that tile's Buy.
  const std::string tile = info->name().substr(0, info->name().size() - 5);
  h.Tap(KeyCode::DownArrow);
  EXPECT_EQ(h.Selected(), h.Object(tile + "_Buy"));
  h.Tap(KeyCode::Return);
  // The default balance has to cover a unit of whichever tile was reached.
  ASSERT_EQ(h.EventsNamed("purchase").size(), 1u);
  // Up to Info, Enter: the panel; Escape closes it, then the screen.
  h.Tap(KeyCode::UpArrow);
  h.Tap(KeyCode::Return);
  EXPECT_TRUE(h.Shown("Canvas_PowerInfo"));
  // The panel opens with the focus on its Buy, and one step down is its Upgrade.
  h.Tap(KeyCode::DownArrow);
  EXPECT_EQ(h.Selected(), h.Object("PowerInfo_Upgrade"));
  h.Tap(KeyCode::Escape);
  EXPECT_FALSE(h.Shown("Canvas_PowerInfo"));
  // Returning to this same Info button shows that the panel gave the focus back, so the next
  // Escape reaches the screen.
  EXPECT_EQ(h.Selected(), info);
  h.Tap(KeyCode::Escape);
  EXPECT_FALSE(h.handler()->isPowerCanvasActive);
  EXPECT_TRUE(h.handler()->mainCanvas->activeSelf());
}

// ---- Text ------------------------------------------------------------------------------------

TEST(PowerScreen, EveryTextFitsItsBoxAt1280x720) {
  PowerHub h;
  h.Open();
  // Saved before the power screen opens so that it draws them: a tank with full progress at its
  // last step, and a fire ball count far longer than usual to strain the units text. The keys are
  // the power's name, space included, with the suffix joined on.
  h.prefs().SetInt("Tank PowerUpgradeCount", 100);
  h.prefs().SetInt("Tank PowerCurrentUpateCount", 4);
  h.prefs().SetInt("FireBallCount", 123456);
  FontSet fonts;
  ASSERT_TRUE(fonts.ok());
  auto check = [&](const std::string& state) {
    SCOPED_TRACE(state);
    // Lets changed texts and newly shown objects settle before they are measured.
    h.engine.RunFrames(1);
    UiLayout layout;
    layout.Compute(h.scene(), Vector2(1280.0f, 720.0f));
    int texts = 0;
    for (const UiElement& e : layout.elements()) {
      const Text* t = e.object->GetComponent<Text>();
      const std::string& name = e.object->name();
      // Picks out this screen's objects by the start of their names, so a new text named otherwise
      // would go unchecked.
      if (!t || t->text.empty() || !(name.rfind("Power", 0) == 0 || name.rfind("FreePower", 0) == 0)) continue;
      ++texts;
      // The font size is in canvas units and the box in screen pixels, so the size is scaled
      // before the two are compared. The half pixel allowed below absorbs rounding.
      const float px = t->fontSize * layout.ScaleOf(*e.object);
      EXPECT_LE(ShapeText(fonts, t->text, px).advance, e.rect.size.x + 0.5f) << name << ": " << t->text;
      EXPECT_LE(px, e.rect.size.y + 0.5f) << name;
    }
    // Without this a state with no matching text would pass with nothing measured.
    EXPECT_GT(texts, 0);
  };
  check("the main screen");
  h.OpenPowers();
  // The refusal lines normally appear after a refused purchase; they are switched on by hand so
  // that their width is measured too.
  for (int k = 0; k < 7; ++k) h.Object("Power_" + std::to_string(k) + "_Refusal")->SetActive(true);
  h.Object("PowerInfo_Refusal")->SetActive(true);
  check("the attack tab");
  h.menu()->SwitchPanel(1);
  check("the summons' tab with a tank at Max");
  for (int k = 0; k < 7; ++k) {
    h.menu()->SwitchPanel(k < 4 ? 0 : 1);
    h.tile(k)->OpenInfoPanel();
    check("the information of " + h.tile(k)->powerName);
    h.panel()->ClosePanel();
  }
  h.menu()->ShowADPopUp();
  check("the offer");
  // Closed before the announcements, so each state measured after it is free of the offer.
  h.menu()->CloseADPopUp();
  // Filled in by hand, because a real grant draws one power at random and all seven names have to
  // fit.
  for (int k = 0; k < 7; ++k) {
    h.menu()->rewardInfoText->text = h.menu()->rewardPowerName[static_cast<std::size_t>(k)];
    h.menu()->rewardCanvas->SetActive(true);
    check("the announcement of " + h.menu()->rewardPowerName[static_cast<std::size_t>(k)]);
  }
}
