#include "content/Catalogue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/CarTemplates.h"
#include "content/LookParts.h"
#include "saves/CarsList.h"

namespace content {

namespace {

using game::CarsType;
using look::Rgb;

// How a car is offered in the garage.
enum class Offer { Free, Gold, Diamond, GoldOrDiamond, Level, LevelOrGold };

struct CarRow {
  const char* name;     // shown as it is, and the key of its translations
  CarsType type;
  platform::Vector4 paint, accent;
  CarDriving drive;
  Offer offer;
  int level = 0;        // Level offers: the level whose chest brings the car
  const char* special = "";  // the garage's caption
};

const CarRow kCars[] = {
    {"Red Roadster", CarsType::Antique, Rgb(0.85f, 0.12f, 0.10f), Rgb(0.97f, 0.97f, 0.94f), {3.0f, 120.0f, 150.0f, 1.5f, 0.5f}, Offer::Free},
    {"Blue Coupe", CarsType::Antique, Rgb(0.15f, 0.35f, 0.85f), Rgb(0.97f, 0.97f, 0.94f), {2.88f, 120.0f, 150.0f, 1.5f, 0.5f}, Offer::Free},
    {"Green Racer", CarsType::Antique, Rgb(0.15f, 0.70f, 0.25f), Rgb(0.97f, 0.97f, 0.94f), {2.92f, 120.0f, 150.0f, 1.5f, 0.5f}, Offer::Free},
    {"Yellow Buggy", CarsType::Antique, Rgb(0.95f, 0.80f, 0.10f), Rgb(0.97f, 0.97f, 0.94f), {2.96f, 120.0f, 150.0f, 1.5f, 0.5f}, Offer::Free},
    {"Purple Cruiser", CarsType::Antique, Rgb(0.55f, 0.20f, 0.75f), Rgb(0.97f, 0.97f, 0.94f), {3.0f, 120.0f, 150.0f, 1.5f, 0.5f}, Offer::Free},
    {"Orange Hatch", CarsType::Antique, Rgb(0.95f, 0.50f, 0.10f), Rgb(0.97f, 0.97f, 0.94f), {3.04f, 120.0f, 150.0f, 1.5f, 0.5f}, Offer::Gold},
};

// The opponents' catalogue numbers by level: the slowest cars in the living room, faster ones
// room by room, the three fastest in the attic and the time trials. Every pool holds at least
// three cars, so the three opponents of a grid are three different cars.
struct PoolRange {
  int lastLevel;
  std::size_t first, last;  // catalogue numbers, both included
};
const PoolRange kPools[] = {
    {4, 1, 3},   // levels 1-4, the living room
    {8, 1, 4},   // levels 5-8, the kitchen
    {12, 2, 5},  // levels 9-12, the bedroom
    {24, 3, 5},  // levels 13-24, the attic and the time trials
};

int Bar(float value, StatRange r) {
  const float t = (value - r.low) / (r.high - r.low);
  return static_cast<int>(std::lround(100.0f * std::clamp(t, 0.0f, 1.0f)));
}

int TypeOf(int index) {
  int type = 0;
  for (int t = 0; t < game::CarsTypeCount; ++t)
    if (index >= kTypeFirstIndex[static_cast<std::size_t>(t)]) type = t;
  return type;
}

}  // namespace

CarLook CatalogueLook(int index);

namespace {

std::shared_ptr<const game::CarsList> Build() {
  auto list = std::make_shared<game::CarsList>();
  int index = 0;
  for (const CarRow& row : kCars) {
    game::CarDatas d;
    d.carIndex = index;
    d.carName = row.name;
    d.carType = row.type;
    d.specialQualityString = row.special;
    CarSpec spec;
    spec.name = row.name;
    spec.look = CatalogueLook(index);
    spec.maxSpeed = row.drive.topSpeed;
    spec.force = row.drive.force;
    spec.nitroBoost = row.drive.nitro;
    spec.toughness = row.drive.toughness;
    CarTuning tuning;
    tuning.eulerAngleVelocity.y = row.drive.turn;
    d.carTemplate = MakeCarTemplate(spec, tuning);
    const auto stats = CarStatsFor(row.drive);
    d.carStats.assign(stats.begin(), stats.end());
    d.reputationStars = 1;
    d.isFreeCar = row.offer == Offer::Free;
    d.isGoldUnlockable = row.offer == Offer::Gold || row.offer == Offer::GoldOrDiamond || row.offer == Offer::LevelOrGold;
    d.isDiamondUnlockable = row.offer == Offer::Diamond || row.offer == Offer::GoldOrDiamond;
    d.isLevelUnlockable = row.offer == Offer::Level || row.offer == Offer::LevelOrGold;
    d.levelUnlock = row.level;
    d.goldCost = d.isGoldUnlockable ? 1500 : 0;
    list->Cars.push_back(std::move(d));
    ++index;
  }
  return list;
}

}  // namespace

std::array<int, 5> CarStatsFor(const CarDriving& d) {
  return {Bar(d.topSpeed, kStatRanges[0]), Bar(d.force, kStatRanges[1]), Bar(d.turn, kStatRanges[2]),
          Bar(d.nitro, kStatRanges[3]), Bar(d.toughness, kStatRanges[4])};
}

CarDriving CatalogueDriving(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= std::size(kCars)) return {};
  return kCars[static_cast<std::size_t>(index)].drive;
}

CarLook CatalogueLook(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= std::size(kCars)) return {};
  const CarRow& row = kCars[static_cast<std::size_t>(index)];
  CarLook look;
  look.type = row.type;
  look.variant = index - kTypeFirstIndex[static_cast<std::size_t>(TypeOf(index))];
  look.paint = row.paint;
  look.accent = row.accent;
  return look;
}

std::shared_ptr<const game::CarsList> MakeCarCatalogue() {
  static const std::shared_ptr<const game::CarsList> list = Build();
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
