/*
 * Builds the composed save keys as plain text; numbers are not range-checked, so -1 would give
 * "CarLocked-1".
 */
#include "saves/Keys.h"

namespace game::keys {

namespace {
// The argument order picks the overload and so the side the number lands on: ("Stars", 5) gives
// "Stars5", (3, "infoChest") gives "3infoChest".
std::string Join(std::string_view a, int n) { return std::string(a) + std::to_string(n); }
std::string Join(int n, std::string_view b) { return std::to_string(n) + std::string(b); }
}  // namespace

std::string LevelWon(int n) { return std::to_string(n); }
std::string Stars(int n) { return Join("Stars", n); }
std::string LevelFirstTimeWin(int n) { return Join("LevelFirstTimeWin", n); }
// The number sits in the middle: level 5 gives "Level5Attempts".
std::string LevelAttempts(int n) { return Join("Level", n) + "Attempts"; }
std::string CarLocked(int i) { return Join("CarLocked", i); }
std::string NewCar(int i) { return Join("NewCar", i); }
std::string InfoChest(int k) { return Join(k, "infoChest"); }
std::string RewardInfoCleared(int d) { return Join("RewardInfoCleared", d); }
std::string IapDaily(int k) { return Join("IAPDAILY", k); }
std::string CarLastSelection(int player) { return Join("Player_", player) + "_CarLastSelection"; }

// Player 1, "Pad", "Left" gives "PP_1_Pad_Left". Device and action are inserted as given, without
// a check against the lists in the header.
std::string Binding(int player, std::string_view device, std::string_view action) {
  std::string key = Join("PP_", player);
  key += '_';
  key += device;
  key += '_';
  key += action;
  return key;
}

std::string SceneLead(std::string_view scene) { return std::string(scene) + "_Lead"; }
std::string SceneLock(std::string_view scene) { return std::string(scene) + "_Lock"; }

}  // namespace game::keys
