#pragma once
// Catalogue: the player's car catalogue and the opponent pools of the levels.
//
// Every car is one row of the garage's table (Catalogue.cpp): its name, type, colours, its five
// driving values and how it is offered. What the garage shows follows from the row: the five stat
// bars are the driving values put on a 0 to 100 scale (CarStatsFor), so a longer bar drives better;
// the rating stars and the prices rise with the car's strength (the mean of its bars).
#include <array>
#include <memory>
#include <vector>

#include "content/CarLook.h"
#include "race/InventoryCar.h"
#include "saves/CarsType.h"

namespace game {
struct CarsList;
}

namespace content {

// What a car drives like, the numbers its template is built with.
struct CarDriving {
  float topSpeed = 3.0f;    // units/s: its speed cap
  float force = 120.0f;     // N: its drive force (acceleration)
  float turn = 150.0f;      // degrees/s about the vertical at full lock (handling)
  float nitro = 1.5f;       // units/s its nitro adds to the cap
  float toughness = 0.5f;   // 0 to 1: how little a knock throws it (CarController::KnockFactor)
};

// The ranges the stat bars span: a value at the low end is bar 0, at the high end bar 100.
struct StatRange {
  float low, high;
};
inline constexpr std::array<StatRange, 5> kStatRanges{{
    {2.6f, 3.8f},      // speed, units/s
    {80.0f, 200.0f},   // acceleration, N
    {120.0f, 200.0f},  // handling, degrees/s
    {0.8f, 2.4f},      // nitro, units/s
    {0.0f, 1.0f},      // toughness
}};

// The five bars of a car: speed, acceleration, handling, nitro, toughness, each 0 to 100.
std::array<int, 5> CarStatsFor(const CarDriving& d);

// The first catalogue index of each type, by type value (the garage's type browser).
inline constexpr std::array<int, game::CarsTypeCount> kTypeFirstIndex = game::CarsTypeFirstIndex;
inline constexpr int kCatalogueSize = game::CatalogueCarCount;

// The car catalogue, in the garage's order (index = car number). Built once; every caller shares it.
std::shared_ptr<const game::CarsList> MakeCarCatalogue();
// The driving values of catalogue entry `index` (the default car's outside the catalogue).
CarDriving CatalogueDriving(int index);
// The look of catalogue entry `index` (the default look outside the catalogue): what the garage's
// display model of the car is built from.
CarLook CatalogueLook(int index);
// The catalogue numbers of level `level`'s opponents (empty outside levels 1 to 24).
const std::vector<int>& OpponentPool(int level);
// The opponent pools, one per level (entry L - 1 for level L).
std::shared_ptr<const game::InventoryCar> MakeOpponentPools(const game::CarsList& catalogue);

}  // namespace content
