#pragma once
// PowerUpgradeTable: the tuning of the hub's power screen, one row per power tile: what a unit
// costs, the active time at each upgrade step and the gold price of reaching it, the progress a
// tile starts at, the keys of its captions and texts, and the tab it sits in.
//
// Step 0 is the state of a player who has bought nothing: its time is the one the race uses when
// nothing is saved (PowerKeys' raceTimeDefault), so the screen and the race agree before the
// first upgrade. Each step adds 100 / steps percent of progress, so a tile that starts at one
// step's share reads 100 percent ("Max") at the last step.
#include <string_view>
#include <vector>

namespace content {

struct PowerUpgradeRow {
  std::string_view powerName;   // P (saves/PowerKeys.h), the name's key in table "Power Menu"
  std::string_view typeName;    // the type caption's key in table "Power Menu"
  int tab;                      // 0 the attack powers, 1 the summoning powers
  int buyCost;                  // gold: one unit
  int upgradeCount;             // percent: progress at step 0
  std::vector<int> upgradeTime; // s: active time at each step; entry 0 is the race's default
  std::vector<int> upgradeCost; // gold: the price of reaching each step; entry 0 is never paid
  std::string_view powerUse;       // its use, table "Long Sentence"
  std::string_view powerRecommed;  // when to use it, table "Long Sentence"
};

// The seven tiles in the power screen's order: "Fireball", "Freeze", "Nitros", "Slow Down",
// "Bull Power", "Horse Power", "Tank Power".
const std::vector<PowerUpgradeRow>& PowerUpgradeTable();

// The tabs' captions (table "Power Menu"), by tab.
inline constexpr std::string_view kPowerTabNames[2] = {"Attack", "Summon"};

}  // namespace content
