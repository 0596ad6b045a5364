// The skilled drivers of the player's car: their skills, their stuck handling and the cars they
// own on each level.
#include <gtest/gtest.h>

#include "content/Catalogue.h"
#include "content/DriverCars.h"
#include "platform/core/Scene.h"
#include "powers/DriverModel.h"
#include "race/CarController.h"
#include "tests/support/CarFixture.h"

using namespace platform;
using game::DriverModel;
using game::DriverSkill;
using testing_support::CarSpot;
using testing_support::DrivingGround;

namespace {

// A driver of `skill` with seed `seed` on open ground, its marker far ahead down the floor; it
// never backs out or respawns here (the ground has no route to make headway along).
struct OpenRoad {
  DrivingGround g;
  DriverModel* driver = nullptr;
  OpenRoad(DriverSkill skill, std::uint64_t seed) {
    g.Build({CarSpot{{0.0f, 0.2f, -28.0f}, 0.0f, false}}, [&](Scene& s) {
      s.CreateObject("P1_Target")->transform().SetPosition({0.0f, 0.0f, 28.0f});
      driver = s.CreateObject("Driver")->AddComponent<DriverModel>();
      driver->skill = skill;
      driver->seed = seed;
      driver->backOutAfter = driver->respawnAfter = 1000.0;
    });
  }
};

double MeanBar(int entry) {
  const auto bars = content::CarStatsFor(content::CatalogueDriving(entry));
  double sum = 0.0;
  for (int b : bars) sum += b;
  return sum / static_cast<double>(bars.size());
}

}  // namespace

TEST(DriverModel, SkillsAreNamedAndOrderedFromNoviceToExpert) {
  for (const char* name : {"novice", "average", "expert"}) {
    const auto skill = game::SkillNamed(name);
    ASSERT_TRUE(skill) << name;
    EXPECT_STREQ(game::SkillTable(*skill).name, name);
  }
  EXPECT_FALSE(game::SkillNamed("autopilot"));
  EXPECT_FALSE(game::SkillNamed("Expert"));
  const auto& novice = game::SkillTable(DriverSkill::Novice);
  const auto& average = game::SkillTable(DriverSkill::Average);
  const auto& expert = game::SkillTable(DriverSkill::Expert);
  EXPECT_GT(novice.reactionDelay, average.reactionDelay);
  EXPECT_GT(average.reactionDelay, expert.reactionDelay);
  EXPECT_GT(novice.steerError, average.steerError);
  EXPECT_GT(average.steerError, expert.steerError);
  EXPECT_GT(novice.wideChance, expert.wideChance);
}

TEST(DriverModel, TheNoviceSteersMoreOnAStraightAndTheSameSeedDrivesTheSame) {
  // The marker dead ahead: every steering press is the driver's own misjudgement.
  OpenRoad novice(DriverSkill::Novice, 11), again(DriverSkill::Novice, 11), expert(DriverSkill::Expert, 11);
  for (OpenRoad* r : {&novice, &again, &expert}) r->g.Run(12.0);
  EXPECT_GT(novice.driver->tally().steerPresses, 2);
  EXPECT_EQ(expert.driver->tally().steerPresses, 0) << "an expert holds a straight line";
  EXPECT_EQ(novice.driver->tally().steerPresses, again.driver->tally().steerPresses);
  const Vector3 a = novice.g.car(0).transform().position(), b = again.g.car(0).transform().position();
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.z, b.z);
  EXPECT_GT(a.z, -10.0f) << "the novice drove down the road";
}

TEST(DriverModel, ANoviceAgainstAWallBacksOutAndThenPressesTheRespawnKey) {
  DrivingGround g;
  DriverModel* driver = nullptr;
  g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, false}}, [&](Scene& s) {
    DrivingGround::Wall(s, {0.0f, 0.5f, 1.5f}, {6.0f, 1.0f, 0.3f});
    s.CreateObject("P1_Target")->transform().SetPosition({0.0f, 0.0f, 10.0f});
    driver = s.CreateObject("Driver")->AddComponent<DriverModel>();
    driver->skill = DriverSkill::Novice;
  });
  const double backing = g.SecondsUntil([&] { return g.engine.input().GetKey(g.car(0).key_Down); }, 4.0);
  ASSERT_GE(backing, 0.0) << "the driver never backed out";
  const double respawn = g.SecondsUntil([&] { return !g.EventsNamed("respawn").empty(); }, 6.0);
  ASSERT_GE(respawn, 0.0) << "the driver stays stuck";
  EXPECT_EQ(driver->tally().respawns, 1);
}

TEST(DriverCars, EachSkillDrivesACarOfItsProgress) {
  struct Case {
    int level;
    int novice, expert;
  };
  // Level 1: the first car for all; level 10: the novice still in a living-room car; level 16:
  // the expert in the best car its gold buys.
  for (const Case& c : {Case{1, 0, 0}, Case{10, 36, 24}, Case{16, 45, 105}, Case{0, 0, 0}, Case{25, 0, 0}}) {
    EXPECT_EQ(content::DriverCar(DriverSkill::Novice, c.level), c.novice) << "level " << c.level;
    EXPECT_EQ(content::DriverCar(DriverSkill::Expert, c.level), c.expert) << "level " << c.level;
  }
  // On every level the better player owns a car at least as good.
  for (int level = 1; level <= 24; ++level) {
    const double novice = MeanBar(content::DriverCar(DriverSkill::Novice, level));
    const double average = MeanBar(content::DriverCar(DriverSkill::Average, level));
    const double expert = MeanBar(content::DriverCar(DriverSkill::Expert, level));
    EXPECT_LE(novice, average) << "level " << level;
    EXPECT_LE(average, expert) << "level " << level;
  }
}
