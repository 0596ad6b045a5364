#include "content/DriverCars.h"

#include <array>
#include <cstddef>

namespace content {

namespace {

// Per level: the novice's, the average player's and the expert's car (catalogue entries).
// What each owns on reaching the level (the level rewards' gold and chests, LevelRewards.cpp):
// - a novice buys nothing and has won a third of the levels before: the free cars and the chest
//   cars of those wins, so on level 10 he still drives the living room's Picnic Van;
// - an average player has won two thirds and spent a third of the gold of all the levels before;
// - an expert has won every level before and spends all its gold (wins and chests) on the best
//   car it buys, or keeps a better chest car.
// "Best" is the highest mean of the five stat bars; the table is that rule worked out.
constexpr std::array<std::array<int, 3>, 24> kCars{{
    {0, 0, 0},     // 1  Red Roadster for all: nothing bought yet
    {0, 0, 6},     // 2  expert: Brass Tourer (level 1's chest)
    {0, 6, 36},    // 3  expert: Picnic Van (level 2's chest)
    {6, 36, 36},   // 4
    {6, 36, 36},   // 5
    {6, 36, 45},   // 6  expert: Honk Cab (level 5's chest)
    {36, 36, 16},  // 7  expert: Chrome Bumper, 4000 gold
    {36, 36, 20},  // 8  expert: Pillow Fort (level 7's chest)
    {36, 45, 24},  // 9  expert: Turret Tot (level 8's chest)
    {36, 45, 24},  // 10
    {36, 45, 91},  // 11 expert: Velocity, 10000 gold
    {36, 20, 60},  // 12 expert: Redline (level 11's chest)
    {36, 24, 62},  // 13 expert: Chequered Flash (level 12's chest)
    {36, 24, 100},  // 14 expert: Ray Glider, 15500 gold
    {36, 24, 86},  // 15 expert: Sea Skimmer, 17500 gold
    {45, 70, 105},  // 16 expert: Starfall, 19250 gold
    {45, 70, 65},  // 17 expert: Pole Sitter, 21500 gold
    {45, 60, 65},  // 18
    {45, 62, 65},  // 19
    {45, 62, 65},  // 20
    {45, 62, 65},  // 21
    {20, 62, 65},  // 22
    {20, 62, 65},  // 23
    {20, 62, 65},  // 24
}};

}  // namespace

int DriverCar(game::DriverSkill skill, int level) {
  if (level < 1 || level > static_cast<int>(kCars.size())) level = 1;
  return kCars[static_cast<std::size_t>(level - 1)][static_cast<std::size_t>(skill)];
}

}  // namespace content
