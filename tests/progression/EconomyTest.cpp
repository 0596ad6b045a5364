/*
 * Checks the numbers behind the player's balances and progress, first as plain functions and then
 * inside a running hub. The formatting, skill and rank tests feed tables of inputs to one function
 * each, with the ends of the integer ranges among them. The hub tests build a small scene holding
 * one handler and two labels, change balances through the handler, and compare three places: the
 * handler's totals, the save store and the label text. Totals and saves are expected to change at
 * once, while the labels are read only after frames have run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "progression/CurrencyText.h"
#include "progression/MainMenuHandler.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "saves/Rank.h"
#include "saves/SaveStore.h"
#include "saves/SkillPoints.h"
#include "tests/platform/storage/TempDir.h"

using namespace platform;
using namespace game;

TEST(Currency, LabelsUseThePatternZeroCommaZero) {
  // At least two digits are shown, so 5 becomes "05", and the sign stands outside that padding: -5
  // becomes "-05". LLONG_MIN is here because its magnitude does not fit in a long long, so
  // negating it before formatting would overflow.
  const std::pair<long long, const char*> cases[] = {
      {2500, "2,500"},
      {100, "100"},
      {5, "05"},
      {7, "07"},
      {0, "00"},
      {10, "10"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {2147483647, "2,147,483,647"},
      {-5, "-05"},
      {-100, "-100"},
      {-2500, "-2,500"},
      {LLONG_MAX, "9,223,372,036,854,775,807"},
      {LLONG_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatCurrency(value), text) << value;
}

// The threshold is 100 + 50 * level, so level 10 needs 100 + 500 = 600. A negative level counts as
// level 0, and a result too large for an int stays at the int maximum.
TEST(Skill, ThresholdGrowsByFiftyAPerLevel) {
  EXPECT_EQ(SkillThreshold(0), 100);
  EXPECT_EQ(SkillThreshold(1), 150);
  EXPECT_EQ(SkillThreshold(2), 200);
  EXPECT_EQ(SkillThreshold(10), 600);
  EXPECT_EQ(SkillThreshold(-4), 100);
  EXPECT_EQ(SkillThreshold(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
}

TEST(Skill, AddingPointsGainsAtMostOneLevel) {
  struct Case {
    int level, value, points;
    int wantLevel, wantValue;
  };
  // In the last row the sum is 4294967294; less the threshold of 100 it is still past the int
  // range, so the maximum is kept. Capping the sum before subtracting would give 100 less and
  // fail.
  const Case cases[] = {
      {0, 90, 100, 1, 90},    // 190 - 100; 90 < T(1) = 150
      {0, 0, 300, 1, 200},    // one level only, although 200 >= T(1)
      {0, 0, 99, 0, 99},
      {0, 0, 100, 1, 0},      // exactly the threshold
      {2, 150, 60, 3, 10},    // T(2) = 200
      {5, 10, 0, 5, 10},
      {1, 20, -50, 1, 20},    // negative points add nothing
      {0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 1, std::numeric_limits<int>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << "/" << c.value << " + " << c.points);
    Engine engine;
    PrefsStore& prefs = PrefsStore::Of(engine);
    // Rows starting at 0/0 write no keys, so they also prove that a profile without saved skill
    // counts as level 0 with 0 points.
    if (c.level || c.value) {
      prefs.SetInt(keys::SkillLevel, c.level);
      prefs.SetInt(keys::SkillValue, c.value);
    }
    const SkillProgress p = AddSkillPoints(prefs, c.points);
    EXPECT_EQ(p, (SkillProgress{c.wantLevel, c.wantValue}));
    EXPECT_EQ(prefs.GetInt(keys::SkillLevel), c.wantLevel);
    EXPECT_EQ(prefs.GetInt(keys::SkillValue), c.wantValue);
  }
}

TEST(Rank, NamesByIndexWithOutOfRangeClamped) {
  const std::pair<int, const char*> cases[] = {
      {0, "Noob"},       {1, "Pro"},          {2, "Hacker"},          {3, "Legend"},
      {4, "Ultra Legend"}, {5, "Unbeatable"}, {6, "Ultra Instinct"}, {7, "Ultra Instinct"},
      {-1, "Noob"},      {INT_MIN, "Noob"},  {INT_MAX, "Ultra Instinct"},
  };
  for (const auto& [index, name] : cases) EXPECT_EQ(RankName(index), name) << index;
}

namespace {

// A hub with its two balance labels.
struct Hub {
  Engine engine;
  MainMenuHandler* handler = nullptr;
  Text* gold = nullptr;
  Text* diamonds = nullptr;

  explicit Hub(const std::string& profile = {}) {
    if (!profile.empty()) OpenProfile(engine, profile, Synchronous::Normal);
    // The scene builder captures this and fills the raw pointers below, so a Hub must stay where
    // it was constructed. The scene owns the objects; the pointers are good only while it is
    // loaded.
    engine.RegisterScene("MainMenu", [this](Scene& s) {
      handler = s.CreateObject("MainMenuHandler")->AddComponent<MainMenuHandler>();
      for (bool diamond : {false, true}) {
        GameObject* label = s.CreateObject(diamond ? "DiamondText" : "GoldText");
        Text* text = label->AddComponent<Text>();
        label->AddComponent<CurrencyText>()->isDiamondText = diamond;
        (diamond ? diamonds : gold) = text;
      }
    });
    engine.LoadScene("MainMenu");
  }
  void Tick() { engine.RunFrames(2); }  // at least one physics tick
};

}  // namespace

TEST(Hub, FreshInstallShowsTheStartingBalances) {
  Hub hub;
  hub.Tick();
  EXPECT_EQ(MainMenuHandler::Instance.get(), hub.handler);
  EXPECT_EQ(hub.handler->totalGoldCoins, 2500);
  EXPECT_EQ(hub.handler->totalDiamondCoins, 100);
  EXPECT_EQ(hub.gold->text, "2,500");
  EXPECT_EQ(hub.diamonds->text, "100");
}

TEST(Hub, CurrencyOperationsWriteThroughAtOnce) {
  testing_storage::TempDir dir;
  const std::string profile = dir.File("profile");
  {
    Hub hub(profile);
    hub.Tick();
    SaveStore& save = SaveStore::Of(hub.engine);
    hub.handler->UpdateGoldCoins(-2500);
    // The fallback of -1 tells a saved zero from a key that was not written.
    EXPECT_EQ(save.Load(keys::GoldCoins, -1), 0);  // saved before the next tick
    hub.handler->UpdateDiamondCoins(25);
    EXPECT_EQ(save.Load(keys::DiamondCoins, -1), 125);
    hub.Tick();
    EXPECT_EQ(hub.gold->text, "00");
    EXPECT_EQ(hub.diamonds->text, "125");
    // No frame runs between this change and the end of the block, so the second hub finds the
    // amount only if the call itself saved it.
    hub.handler->UpdateGoldCoins(1234567);
  }
  Hub again(profile);
  again.Tick();
  EXPECT_EQ(again.handler->totalGoldCoins, 1234567);
  EXPECT_EQ(again.gold->text, "1,234,567");
  EXPECT_EQ(again.handler->totalDiamondCoins, 125);
}

TEST(Hub, BalancesStopAtTheIntRange) {
  Hub hub;
  hub.Tick();
  hub.handler->UpdateGoldCoins(std::numeric_limits<int>::max());
  hub.handler->UpdateGoldCoins(std::numeric_limits<int>::max());
  EXPECT_EQ(hub.handler->totalGoldCoins, std::numeric_limits<int>::max());
  hub.handler->UpdateDiamondCoins(std::numeric_limits<int>::min());
  // The first call leaves 100 + INT_MIN, still 100 above the floor; this one would go past it and
  // has to stop there. Zero is no lower limit for a balance.
  hub.handler->UpdateDiamondCoins(-1000);
  EXPECT_EQ(hub.handler->totalDiamondCoins, std::numeric_limits<int>::min());
  EXPECT_EQ(SaveStore::Of(hub.engine).Load(keys::DiamondCoins, 0), std::numeric_limits<int>::min());
}

TEST(Hub, PublishedInstanceBelongsToTheFirstHubAndClearsWithItsScene) {
  Hub hub;
  // Added once the scene is loaded, when the first handler has already published itself, so the
  // second must not replace it.
  GameObject* extra = hub.engine.activeScene()->CreateObject("SecondHub");
  extra->AddComponent<MainMenuHandler>();
  hub.Tick();
  EXPECT_EQ(MainMenuHandler::Instance.get(), hub.handler);
  hub.engine.RegisterScene("RaceTrack", [](Scene& s) { s.CreateObject("Track"); });
  // Leaving the scene destroys its handler, so hub.handler must not be used from here on.
  hub.engine.LoadScene("RaceTrack");
  EXPECT_FALSE(MainMenuHandler::Instance);
}

TEST(Hub, LabelWithoutAHubOrTextIsLeftAlone) {
  Engine engine;
  Text* text = nullptr;
  // This scene has no MainMenuHandler, so the label has no balance to show and must keep its own
  // text.
  engine.RegisterScene("RaceTrack", [&](Scene& s) {
    GameObject* label = s.CreateObject("GoldText");
    text = label->AddComponent<Text>();
    text->text = "as authored";
    label->AddComponent<CurrencyText>();
    s.CreateObject("Bare")->AddComponent<CurrencyText>();  // no text widget at all
  });
  engine.LoadScene("RaceTrack");
  engine.RunFrames(3);
  EXPECT_EQ(text->text, "as authored");
}
