#pragma once
// LevelRewardData: what winning one level gives, a plain record the level designer fills in
// (content/LevelRewards.cpp). The claim on the result screen uses entry 0 of goldCoins and xp; the
// chest's contents are paid when the chest is opened.
#include <array>
#include <string>
#include <vector>

namespace game {

struct LevelRewardData {
  std::string levelName;             // the level's label, for the data author
  int levelIndex = 0;                // the level number, for the data author
  std::array<int, 3> goldCoins{};    // gold for winning; the claim uses entry 0
  std::array<int, 3> xp{};           // skill points for winning; the claim uses entry 0
  int nextLevel = 0;                 // the level announced as unlocked
  int chest = 0;                     // above 0: the win gives a chest
  int chestGold = 0;                 // gold inside the chest
  int chestDiamond = 0;              // diamonds inside the chest
  int power = 0;                     // power index 1-10 inside the chest, 0 for none
  std::vector<int> cars;             // catalogue indices of the cars inside the chest
};

}  // namespace game
