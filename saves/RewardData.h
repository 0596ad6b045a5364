#pragma once
// RewardData: one pay-out on the reward screen, built from a level's rewards or from a chest.
#include <vector>

namespace game {

struct RewardData {
  int xp = 0;
  int goldCoins = 0;
  int newLevel = 0;
  int chest = 0;
  int chestCoins = 0;
  int chestDiamonds = 0;
  int chestPower = 0;       // power index 1-10, 0 for none
  int chestCars = 0;        // the number of cars
  std::vector<int> carTypes;  // the cars' catalogue indices

  bool operator==(const RewardData&) const = default;
};

}  // namespace game
