// The car catalogue: its order by type, how each car is offered, that the bars are the driving
// values and the race car drives with them, that prices and stars follow strength, and that the
// level chests and the opponent pools name cars that are there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>

#include "content/Catalogue.h"
#include "content/LevelRewards.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "progression/RewardCollection.h"
#include "race/CarController.h"
#include "saves/CarsList.h"

using namespace platform;

namespace {

const game::CarsList& Catalogue() { return *content::MakeCarCatalogue(); }

float Strength(const game::CarDatas& d) {
  return static_cast<float>(std::accumulate(d.carStats.begin(), d.carStats.end(), 0)) / 5.0f;
}

TEST(Catalogue, HoldsTheTenTypesInOrderFromTheirFirstIndices) {
  const auto& cars = Catalogue().Cars;
  ASSERT_EQ(static_cast<int>(cars.size()), content::kCatalogueSize);
  for (int i = 0; i < content::kCatalogueSize; ++i) {
    SCOPED_TRACE(i);
    const auto& d = cars[static_cast<std::size_t>(i)];
    EXPECT_EQ(d.carIndex, i);
    // The type of a car is the last type whose first index it has passed.
    int type = 0;
    for (int t = 0; t < game::CarsTypeCount; ++t)
      if (i >= content::kTypeFirstIndex[static_cast<std::size_t>(t)]) type = t;
    EXPECT_EQ(static_cast<int>(d.carType), type);
    EXPECT_EQ(content::CatalogueLook(i).type, d.carType);
    EXPECT_EQ(content::CatalogueLook(i).variant, i - content::kTypeFirstIndex[static_cast<std::size_t>(type)]);
    ASSERT_TRUE(d.carTemplate);
  }
  std::set<std::string> names;
  for (const auto& d : cars) {
    EXPECT_FALSE(d.carName.empty());
    EXPECT_TRUE(names.insert(d.carName).second) << d.carName << " twice";
  }
}

TEST(Catalogue, TheFirstFiveAreFreeAndEveryOtherCarCanBeHad) {
  for (const auto& d : Catalogue().Cars) {
    SCOPED_TRACE(d.carName);
    EXPECT_EQ(d.isFreeCar, d.carIndex <= 4);
    if (d.isFreeCar) continue;
    EXPECT_TRUE(d.isGoldUnlockable || d.isDiamondUnlockable || d.isLevelUnlockable);
    EXPECT_EQ(d.goldCost > 0, d.isGoldUnlockable);
    EXPECT_EQ(d.diamondCost > 0, d.isDiamondUnlockable);
    EXPECT_EQ(d.levelUnlock > 0, d.isLevelUnlockable);
    EXPECT_GE(d.reputationStars, 1);
    EXPECT_LE(d.reputationStars, 5);
  }
}

TEST(Catalogue, ALevelCarIsInThatLevelsChestAndEveryChestCarIsALevelCar) {
  const auto rewards = content::LevelRewards();
  const auto& cars = Catalogue().Cars;
  std::set<int> inChests;
  for (const auto& r : rewards->AllRewards)
    for (int car : r.cars) {
      SCOPED_TRACE("level " + std::to_string(r.levelIndex) + " car " + std::to_string(car));
      ASSERT_GE(car, 0);
      ASSERT_LT(car, static_cast<int>(cars.size()));
      const auto& d = cars[static_cast<std::size_t>(car)];
      EXPECT_TRUE(d.isLevelUnlockable);
      EXPECT_EQ(d.levelUnlock, r.levelIndex);  // the garage's hint names the level that gives it
      inChests.insert(car);
    }
  for (const auto& d : cars)
    if (d.isLevelUnlockable) {
      EXPECT_TRUE(inChests.count(d.carIndex)) << d.carName << " is in no level's chest";
    }
}

TEST(Catalogue, TheBarsAreTheDrivingValuesAndTheRaceCarDrivesWithThem) {
  // Every pair of cars: a larger driving value never shows as a shorter bar.
  const auto value = [](const content::CarDriving& d, int bar) {
    const float v[] = {d.topSpeed, d.force, d.turn, d.nitro, d.toughness};
    return v[bar];
  };
  const auto& cars = Catalogue().Cars;
  for (int bar = 0; bar < 5; ++bar)
    for (const auto& a : cars)
      for (const auto& b : cars)
        if (value(content::CatalogueDriving(a.carIndex), bar) > value(content::CatalogueDriving(b.carIndex), bar)) {
          EXPECT_GE(a.carStats[static_cast<std::size_t>(bar)], b.carStats[static_cast<std::size_t>(bar)])
              << a.carName << " and " << b.carName << ", bar " << bar;
        }

  // The race car built from the template is the row's car.
  Engine engine;
  engine.log().SetQuiet(true);
  engine.RegisterScene("Empty", [](Scene&) {});
  engine.LoadScene("Empty");
  for (int i : {0, 19, 53, 66, 89, 115}) {
    SCOPED_TRACE(i);
    const content::CarDriving d = content::CatalogueDriving(i);
    GameObject* car = engine.activeScene()->Instantiate(*cars[static_cast<std::size_t>(i)].carTemplate, Vector3(0.0f), math::Identity());
    ASSERT_TRUE(car);
    const auto* cc = car->GetComponent<game::CarController>();
    ASSERT_TRUE(cc);
    EXPECT_FLOAT_EQ(cc->OwnValue(game::CarValue::TopSpeed), d.topSpeed);
    EXPECT_FLOAT_EQ(cc->OwnValue(game::CarValue::DriveForce), d.force);
    EXPECT_FLOAT_EQ(cc->eulerAngleVelocity.get().y, d.turn);
    EXPECT_FLOAT_EQ(cc->nitroBoost, d.nitro);
    EXPECT_FLOAT_EQ(cc->toughness, d.toughness);
  }
}

TEST(Catalogue, EveryCarTurnsHardEnoughForTheTightestCornerAtItsCap) {
  // The tightest corner of the house is 1.4 m across its middle line; at the cap v a car turns
  // v / 1.4 radians a second there. A tenth to spare for the slide.
  for (const auto& d : Catalogue().Cars) {
    const content::CarDriving drive = content::CatalogueDriving(d.carIndex);
    EXPECT_GE(drive.turn, 1.1f * drive.topSpeed / 1.4f * 180.0f / 3.14159265f) << d.carName;
  }
}

TEST(Catalogue, PricesAndStarsRiseWithStrength) {
  const auto& cars = Catalogue().Cars;
  for (const auto& a : cars)
    for (const auto& b : cars) {
      if (!(Strength(a) > Strength(b))) continue;
      EXPECT_GE(a.reputationStars, b.reputationStars) << a.carName << " and " << b.carName;
      if (a.isGoldUnlockable && b.isGoldUnlockable) {
        EXPECT_GE(a.goldCost, b.goldCost) << a.carName << " and " << b.carName;
      }
      if (a.isDiamondUnlockable && b.isDiamondUnlockable) {
        EXPECT_GE(a.diamondCost, b.diamondCost) << a.carName << " and " << b.carName;
      }
    }
  for (const auto& d : cars) {
    if (d.isGoldUnlockable) {
      EXPECT_GE(d.goldCost, 1500) << d.carName;
      EXPECT_LE(d.goldCost, 25000) << d.carName;
    }
    if (d.isDiamondUnlockable) {
      EXPECT_GE(d.diamondCost, 50) << d.carName;
      EXPECT_LE(d.diamondCost, 600) << d.carName;
    }
  }
}

TEST(Catalogue, EveryLevelRacesThreeDifferentCarsOfTheCatalogue) {
  for (int level = 1; level <= 24; ++level) {
    SCOPED_TRACE(level);
    const auto& pool = content::OpponentPool(level);
    const std::set<int> distinct(pool.begin(), pool.end());
    EXPECT_GE(distinct.size(), 3u);
    for (int car : pool) {
      EXPECT_GE(car, 0);
      EXPECT_LT(car, content::kCatalogueSize);
    }
  }
  EXPECT_TRUE(content::OpponentPool(0).empty());
  EXPECT_TRUE(content::OpponentPool(25).empty());
}

}  // namespace
