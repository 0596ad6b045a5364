// The built-in driver of the player's car when it makes no headway: it backs out of a wall, and
// when that does not free it, it presses the respawn key.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "race/Autopilot.h"
#include "race/CarController.h"
#include "tests/support/CarFixture.h"

using namespace platform;
using game::Autopilot;
using game::CarController;
using testing_support::CarSpot;
using testing_support::DrivingGround;

TEST(Autopilot, BacksOutOfAWallAndPressesTheRespawnKeyWhenStillStuck) {
  // A wall across the road just ahead, the car's route marker beyond it: the car drives into the
  // wall and makes no headway along the route (this ground has none).
  DrivingGround g;
  g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, false}}, [](Scene& s) {
    DrivingGround::Wall(s, {0.0f, 0.5f, 1.5f}, {6.0f, 1.0f, 0.3f});
    s.CreateObject("P1_Target")->transform().SetPosition({0.0f, 0.0f, 10.0f});
    s.CreateObject("Pilot")->AddComponent<Autopilot>();
  });
  CarController& car = g.car(0);
  g.Run(1.8);
  EXPECT_TRUE(g.engine.input().GetKey(car.key_Up));
  EXPECT_LT(car.transform().position().z, 1.4f) << "the wall stops the car";
  EXPECT_TRUE(g.EventsNamed("respawn").empty());

  // Stuck for 2 s: it reverses for a second.
  float slowest = 0.0f;
  const double backing = g.SecondsUntil([&] {
    slowest = std::min(slowest, car._localVelovity());
    return g.engine.input().GetKey(car.key_Down);
  }, 1.0);
  ASSERT_GE(backing, 0.0) << "the autopilot never backed out";
  EXPECT_FALSE(g.engine.input().GetKey(car.key_Up));
  g.Run(0.8);
  EXPECT_LT(car._localVelovity(), -0.1f) << "the car is not reversing";
  g.Run(0.4);
  EXPECT_FALSE(g.engine.input().GetKey(car.key_Down)) << "it reverses for a second only";

  // Still no headway 5 s after it first stopped: the respawn key.
  const double respawn = g.SecondsUntil([&] { return !g.EventsNamed("respawn").empty(); }, 3.5);
  ASSERT_GE(respawn, 0.0) << "the autopilot never asked for a respawn";
  EXPECT_EQ(g.EventsNamed("respawn").size(), 1u);
}
