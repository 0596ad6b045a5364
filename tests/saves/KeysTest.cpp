/*
 * Pins the exact text of the keys under which values are saved, since a changed spelling would
 * leave values already stored under the old key out of reach. Composed keys are compared with
 * literals, and then the power table is walked to check that its stored keys, the lookup by name
 * and the 1-based lookup by index agree with one another.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "saves/Keys.h"
#include "saves/PowerKeys.h"

using namespace game;

TEST(Keys, ComposedKeysJoinTextAndDecimal) {
  // LevelWon is the bare decimal with no prefix, so 5 gives "5" and -3 gives "-3"; any other key
  // made only of digits would collide with it.
  const std::pair<std::string, const char*> cases[] = {
      {keys::CarLocked(12), "CarLocked12"},
      {keys::CarLocked(0), "CarLocked0"},
      {keys::LevelWon(5), "5"},
      {keys::LevelWon(24), "24"},
      {keys::LevelWon(-3), "-3"},
      {keys::Stars(5), "Stars5"},
      {keys::LevelAttempts(7), "Level7Attempts"},
      {keys::LevelFirstTimeWin(16), "LevelFirstTimeWin16"},
      {keys::NewCar(108), "NewCar108"},
      {keys::InfoChest(3), "3infoChest"},
      {keys::RewardInfoCleared(6), "RewardInfoCleared6"},
      {keys::IapDaily(2), "IAPDAILY2"},
      {keys::CarLastSelection(3), "Player_3_CarLastSelection"},
      {keys::Binding(1, "Desktop", "Left"), "PP_1_Desktop_Left"},
      {keys::Binding(2, "Pad", "Acceleration"), "PP_2_Pad_Acceleration"},
      {keys::SceneLead("RaceTrack1_1"), "RaceTrack1_1_Lead"},
      {keys::SceneLock("RaceTrack1_1"), "RaceTrack1_1_Lock"},
      {keys::PowerTime("Slow Down"), "Slow DownTime"},
      {keys::PowerUpgradeCount("Bull Power"), "Bull PowerUpgradeCount"},
      {keys::PowerCurrentUpateCount("Nitros"), "NitrosCurrentUpateCount"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(PowerKeys, TablesAgree) {
  std::set<std::string_view> countKeys;
  for (const PowerKeys& p : keys::Powers) {
    EXPECT_EQ(std::string(p.timeKey), keys::PowerTime(p.name)) << p.name;
    // Comparing addresses shows that the lookup returns the table's own entry, not a copy, and
    // that no two entries share a name.
    EXPECT_EQ(keys::FindPower(p.name), &p);
    countKeys.insert(p.countKey);
  }
  EXPECT_EQ(countKeys.size(), 10u);
  // The 1-based reward index names each power exactly once.
  std::set<std::string_view> byIndex;
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(countKeys.count(keys::PowerCountKeyByIndex(i)), 1u) << i;
    byIndex.insert(keys::PowerCountKeyByIndex(i));
  }
  EXPECT_EQ(byIndex, countKeys);
  EXPECT_EQ(keys::PowerCountKeyByIndex(1), "FireBallCount");
  EXPECT_EQ(keys::PowerCountKeyByIndex(3), "NitroCount");
  EXPECT_EQ(keys::PowerCountKeyByIndex(10), "CallJW");
  // Indexes outside 1..10 give an empty key, 0 among them because counting starts at 1.
  for (int bad : {0, -1, 11, 1000}) EXPECT_TRUE(keys::PowerCountKeyByIndex(bad).empty()) << bad;
  EXPECT_EQ(keys::FindPower("Call Johnwick")->raceTimeDefault, 10);
  EXPECT_EQ(keys::FindPower("Freeze")->raceTimeDefault, 3);
  // A name that matches no entry exactly, case included, gives nullptr.
  EXPECT_EQ(keys::FindPower("nitros"), nullptr);
}
