// Auto-accelerate, the one-handed way to drive: the player's car drives forward unless the brake
// is held, read from the preferences store when the race starts, for the player's car only.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/KeyCode.h"
#include "platform/physics/RigidBody.h"
#include "race/CarController.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "tests/support/CarFixture.h"

using namespace platform;
using game::CarController;
using testing_support::CarSpot;
using testing_support::DrivingGround;

namespace {

float ForwardSpeed(DrivingGround& g, std::size_t i) { return glm::dot(g.body(i).velocity(), g.car(i).transform().forward()); }

// A driving ground whose preferences carry the choice before the cars start.
void BuildWithChoice(DrivingGround& g, int autoAccelerate, std::size_t cars = 1) {
  game::PrefsStore::Of(g.engine).SetInt(game::keys::AutoAccelerate, autoAccelerate);
  std::vector<CarSpot> spots;
  for (std::size_t i = 0; i < cars; ++i) spots.push_back(CarSpot{{3.0f * static_cast<float>(i), 0.2f, 0.0f}});
  g.Build(spots);
  g.Run(0.6);  // settled on its wheels
}

}  // namespace

TEST(AutoAccelerate, WithNoKeyThePlayersCarDrivesForwardOnlyWhenChosen) {
  for (int chosen : {0, 1}) {
    SCOPED_TRACE("AutoAccelerate " + std::to_string(chosen));
    DrivingGround g;
    BuildWithChoice(g, chosen, 2);
    const float z0 = g.car(0).transform().position().z;
    g.Run(2.0);
    const float travelled = g.car(0).transform().position().z - z0;
    if (chosen) {
      EXPECT_GT(travelled, 2.0f) << "about a second of full throttle";
      EXPECT_GT(ForwardSpeed(g, 0), 1.0f);
    } else {
      EXPECT_LT(std::abs(travelled), 0.05f);
    }
    // Player 2 drives with their own keys, whatever the choice.
    EXPECT_LT(std::abs(ForwardSpeed(g, 1)), 0.05f);
  }
}

TEST(AutoAccelerate, HoldingTheBrakeStopsTheCarAndLettingGoDrivesOn) {
  DrivingGround g;
  BuildWithChoice(g, 1);
  g.Run(2.0);
  ASSERT_GT(ForwardSpeed(g, 0), 1.0f);
  g.Key(KeyCode::DownArrow, true);
  const double toStop = g.SecondsUntil([&] { return ForwardSpeed(g, 0) <= 0.05f; }, 3.0);
  EXPECT_GE(toStop, 0.0) << "the brake stops the car";
  g.Key(KeyCode::DownArrow, false);
  g.Run(1.5);
  EXPECT_GT(ForwardSpeed(g, 0), 1.0f) << "released, it drives forward again";
}

TEST(AutoAccelerate, ARaceAlreadyStartedKeepsTheChoiceItStartedWith) {
  DrivingGround g;
  BuildWithChoice(g, 1);
  game::PrefsStore::Of(g.engine).SetInt(game::keys::AutoAccelerate, 0);
  g.Run(2.0);
  EXPECT_GT(ForwardSpeed(g, 0), 1.0f);
}
