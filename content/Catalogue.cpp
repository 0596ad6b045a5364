#include "content/Catalogue.h"

#include <string>

#include "content/CarTemplates.h"
#include "saves/CarsList.h"

namespace content {

namespace {

struct CatalogueEntry {
  const char* name;
  game::CarsType type;
  platform::Vector4 colour;
  bool free;
  int goldCost;
  float maxSpeed;  // units/s: the car's speed cap
  int speedStat;   // the garage's speed bar, of 5
};

// The garage's first cars, in catalogue order. The rest of the garage is added type by type; the
// opponent pools draw from these until then. After the player's first car they go from the
// slowest to the fastest: a few hundredths of a unit a second apart, a second or two over a race,
// so that the pools, not only the difficulty rows, make the later levels harder.
const CatalogueEntry kCars[] = {
    {"Red Roadster", game::CarsType::Antique, {0.85f, 0.12f, 0.10f, 1.0f}, true, 0, 3.0f, 3},
    {"Blue Coupe", game::CarsType::Antique, {0.15f, 0.35f, 0.85f, 1.0f}, true, 0, 2.88f, 2},
    {"Green Racer", game::CarsType::Antique, {0.15f, 0.70f, 0.25f, 1.0f}, true, 0, 2.92f, 2},
    {"Yellow Buggy", game::CarsType::Antique, {0.95f, 0.80f, 0.10f, 1.0f}, true, 0, 2.96f, 3},
    {"Purple Cruiser", game::CarsType::Antique, {0.55f, 0.20f, 0.75f, 1.0f}, true, 0, 3.0f, 3},
    {"Orange Hatch", game::CarsType::Antique, {0.95f, 0.50f, 0.10f, 1.0f}, false, 1500, 3.04f, 4},
};

// The opponents' catalogue numbers by level: the slowest cars in the living room, faster ones
// room by room, the three fastest in the attic and the time trials. Every pool holds at least
// three cars, so the three opponents of a grid are three different cars.
struct PoolRange {
  int lastLevel;
  std::size_t first, last;  // catalogue numbers, both included
};
const PoolRange kPools[] = {
    {4, 1, 3},   // levels 1-4, the living room: Blue Coupe, Green Racer, Yellow Buggy
    {8, 1, 4},   // levels 5-8, the kitchen: and the Purple Cruiser
    {12, 2, 5},  // levels 9-12, the bedroom: Green Racer up to the Orange Hatch
    {24, 3, 5},  // levels 13-24, the attic and the time trials: the three fastest
};

}  // namespace

std::shared_ptr<const game::CarsList> MakeCarCatalogue() {
  auto list = std::make_shared<game::CarsList>();
  int index = 0;
  for (const CatalogueEntry& e : kCars) {
    game::CarDatas d;
    d.carIndex = index++;
    d.carName = e.name;
    d.carType = e.type;
    CarSpec spec;
    spec.name = e.name;
    spec.bodyColour = e.colour;
    spec.maxSpeed = e.maxSpeed;
    d.carTemplate = MakeCarTemplate(spec);
    d.carStats = {e.speedStat, 3, 3, 2, 2};  // speed, acceleration, handling, nitro, toughness (of 5)
    d.reputationStars = 1;
    d.isFreeCar = e.free;
    d.isGoldUnlockable = !e.free;
    d.goldCost = e.goldCost;
    list->Cars.push_back(std::move(d));
  }
  return list;
}

std::shared_ptr<const game::InventoryCar> MakeOpponentPools(const game::CarsList& catalogue) {
  auto inv = std::make_shared<game::InventoryCar>();
  for (int level = 1; level <= 24; ++level) {
    game::ItemCar pool;
    for (const PoolRange& r : kPools) {
      if (level > r.lastLevel) continue;
      for (std::size_t i = r.first; i <= r.last && i < catalogue.Cars.size(); ++i) pool.Cars.push_back(catalogue.Cars[i].carTemplate);
      break;
    }
    inv->inventoryItem.push_back(std::move(pool));
  }
  inv->b_Countdown = true;  // every race starts with the countdown
  return inv;
}

}  // namespace content
