// The attack powers in a real race: the track's power controls carry the projectiles and the
// thunder, and a ball thrown in the race reaches a computer car.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "powers/CustomProjectile.h"
#include "powers/FreezeEffectHandler.h"
#include "powers/NitrosHandler.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"
#include "tests/support/RaceFixture.h"

using namespace platform;

namespace {

TEST(AttackContent, TheRaceTrackArmsThePowerControlsWithBallsThatMeetCars) {
  testing_support::RaceWorld race;
  race.Load();
  auto* powers = race.scene().FindObjectOfType<game::NitrosHandler>();
  ASSERT_NE(powers, nullptr);
  ASSERT_TRUE(powers->grenadeFire);
  ASSERT_TRUE(powers->grenadeFreeze);
  ASSERT_TRUE(powers->thorEffect);
  for (const bool freeze : {false, true}) {
    SCOPED_TRACE(freeze ? "freeze ball" : "fire ball");
    GameObject* ball = race.scene().Instantiate(freeze ? *powers->grenadeFreeze : *powers->grenadeFire,
                                                Vector3(0.0f, 5.0f, 0.0f), math::Identity());
    auto* flight = ball->GetComponent<game::CustomProjectile>();
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->isFreezePower, freeze);
    ASSERT_TRUE(flight->explodeEffect);
    ASSERT_TRUE(flight->carEffect);
    // No body: the ball moves itself, and its trigger meets the cars' bodies.
    EXPECT_EQ(ball->GetComponent<RigidBody>(), nullptr);
    auto* trigger = ball->GetComponent<SphereCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    // The frozen car's ice fades with the freeze.
    GameObject* ice = race.scene().Instantiate(*flight->carEffect, Vector3(0.0f), math::Identity());
    EXPECT_EQ(ice->GetComponent<game::FreezeEffectHandler>() != nullptr, freeze);
    race.scene().Destroy(ice);
    race.scene().Destroy(ball);
  }
}

TEST(AttackContent, AFireBallThrownInTheRaceReachesTheCarAhead) {
  testing_support::RaceWorld race;
  race.Load();
  race.RunUntil(8.0);  // the countdown is over and the powers are open
  auto* powers = race.scene().FindObjectOfType<game::NitrosHandler>();
  ASSERT_NE(powers, nullptr);
  ASSERT_TRUE(powers->carController);
  // The computer car that is furthest along, but less than 12 units ahead of the player.
  game::CarController* player = race.car(1);
  const float covered = player->GetComponent<game::CarPathFollow>()->totalDistanceCovered;
  bool someoneAhead = false;
  for (int n = 2; n <= 4; ++n) {
    const float ahead = race.car(n)->GetComponent<game::CarPathFollow>()->totalDistanceCovered - covered;
    someoneAhead = someoneAhead || (ahead > 0.0f && ahead < 12.0f);
  }
  ASSERT_TRUE(someoneAhead) << "the grid should leave the player behind a computer car";
  powers->fireballCount = 3;
  powers->ThrowFireBall();
  ASSERT_EQ(powers->fireballCount, 2);
  race.RunUntil(12.0, [&] { return !race.EventsNamed("hit").empty(); });
  const auto hits = race.EventsNamed("hit");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NE(hits[0].Int("car"), 1);
  EXPECT_EQ(hits[0].Text("by"), "fire");
}

}  // namespace
