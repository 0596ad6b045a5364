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
};

// The garage's first cars, in catalogue order. The rest of the garage is added type by type; the
// opponent pools draw from these until then.
const CatalogueEntry kCars[] = {
    {"Red Roadster", game::CarsType::Antique, {0.85f, 0.12f, 0.10f, 1.0f}, true, 0},
    {"Blue Coupe", game::CarsType::Antique, {0.15f, 0.35f, 0.85f, 1.0f}, true, 0},
    {"Green Racer", game::CarsType::Antique, {0.15f, 0.70f, 0.25f, 1.0f}, true, 0},
    {"Yellow Buggy", game::CarsType::Antique, {0.95f, 0.80f, 0.10f, 1.0f}, true, 0},
    {"Purple Cruiser", game::CarsType::Antique, {0.55f, 0.20f, 0.75f, 1.0f}, true, 0},
    {"Orange Hatch", game::CarsType::Antique, {0.95f, 0.50f, 0.10f, 1.0f}, false, 1500},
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
    d.carTemplate = MakeCarTemplate(spec);
    d.carStats = {3, 3, 3, 2, 2};  // speed, acceleration, handling, nitro, toughness (of 5)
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
  // 24 levels; every pool holds the catalogue's cars after the first, so each grid of four gets
  // three different opponents.
  for (int level = 1; level <= 24; ++level) {
    game::ItemCar pool;
    for (std::size_t i = 1; i < catalogue.Cars.size(); ++i) pool.Cars.push_back(catalogue.Cars[i].carTemplate);
    inv->inventoryItem.push_back(std::move(pool));
  }
  inv->b_Countdown = true;  // every race starts with the countdown
  return inv;
}

}  // namespace content
