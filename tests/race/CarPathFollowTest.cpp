#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/route/RouteCircuit.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"

using namespace platform;
using namespace game;

namespace {

constexpr float kRadius = 5.0f;

// A circular route of radius 5 (48 waypoints), one car with its marker.
struct FollowFixture : ::testing::Test {
  Engine engine;
  game::CarController* car = nullptr;
  game::CarPathFollow* follow = nullptr;
  RouteCircuit* route = nullptr;
  GameObject* marker = nullptr;
  std::vector<Vector3> waypoints;

  void Build(std::vector<Vector3> points) {
    waypoints = std::move(points);
    engine.log().SetQuiet(true);
    engine.RegisterScene("t", [this](Scene& s) {
      GameObject* path = s.CreateObject("Track_Path");
      route = path->AddComponent<RouteCircuit>();
      route->SetWaypoints(waypoints);
      marker = s.CreateObject("P1_Target");
      GameObject* c = s.CreateObject("Car");
      c->SetTag("Car");
      car = c->AddComponent<game::CarController>();
      car->SetPlayerNumber(1);
      follow = c->AddComponent<game::CarPathFollow>();
      c->transform().SetPosition(waypoints.empty() ? Vector3(0.0f) : waypoints[0]);
    });
    engine.LoadScene("t");
  }
  static std::vector<Vector3> Circle(int n) {
    std::vector<Vector3> p;
    for (int i = 0; i < n; ++i) {
      const float a = 2.0f * math::Pi * static_cast<float>(i) / static_cast<float>(n);
      p.emplace_back(kRadius * std::sin(a), 0.0f, kRadius * std::cos(a));
    }
    return p;
  }
  // Moves the car `d` metres along the route from its start, one frame.
  void DriveTo(float d) {
    car->transform().SetPosition(route->GetRoutePosition(d));
    engine.RunFrame(1.0 / 60.0);
  }
};

}  // namespace

TEST_F(FollowFixture, LapRisesOncePerLapAsTheCarPassesTheZeroPoint) {
  Build(Circle(48));
  const float L = route->Length();
  ASSERT_NEAR(L, 2.0f * math::Pi * kRadius, 0.01f * L);
  std::vector<int> lapAt;
  // Drive two and a half laps in steps of 5 cm (3 m/s at 60 frames a second).
  for (float d = 0.0f; d < 2.5f * L; d += 0.05f) {
    const int before = follow->iLapCounter;
    DriveTo(d);
    if (follow->iLapCounter != before) lapAt.push_back(static_cast<int>(std::round(d * 100.0f)));
    // The follower trails the car by about a frame and never runs ahead of it.
    ASSERT_LE(follow->totalDistanceCovered, d + 1e-3f);
    ASSERT_GT(follow->totalDistanceCovered, d - 0.2f);
  }
  ASSERT_EQ(lapAt.size(), 2u);
  EXPECT_EQ(follow->iLapCounter, 3);
  // Each lap is counted just after the car passes the route's zero point.
  EXPECT_NEAR(lapAt[0] / 100.0f, L, 0.15f);
  EXPECT_NEAR(lapAt[1] / 100.0f, 2.0f * L, 0.15f);
  EXPECT_LT(follow->progressDistance, L);
  EXPECT_NEAR(follow->totalDistanceCovered, follow->progressDistance + L * 2.0f, 1e-3f);
  // The marker rides 1.45 ahead of the progress (placed before this frame's progress step, so
  // within one frame's travel of it).
  const RoutePoint ahead = route->GetRoutePoint(follow->progressDistance + game::CarPathFollow::kMarkerLead);
  EXPECT_LT(math::Distance(marker->transform().position(), ahead.position), 0.06f);
  EXPECT_EQ(car->respawnCount(), 0);
}

TEST_F(FollowFixture, StandingStillCountsNothing) {
  Build(Circle(16));
  engine.RunFrames(120);
  EXPECT_EQ(follow->iLapCounter, 1);
  EXPECT_EQ(follow->progressDistance, 0.0f);
}

TEST_F(FollowFixture, RouteWithoutLengthIsIgnoredSafely) {
  for (auto points : {std::vector<Vector3>{}, std::vector<Vector3>{{1, 0, 1}}, std::vector<Vector3>{{1, 0, 1}, {1, 0, 1}}}) {
    Build(points);
    car->transform().SetPosition({3.0f, 0.0f, 3.0f});
    engine.RunFrames(30);
    EXPECT_EQ(follow->iLapCounter, 1);
    EXPECT_TRUE(std::isfinite(follow->progressDistance));
    EXPECT_TRUE(std::isfinite(follow->totalDistanceCovered));
    EXPECT_EQ(follow->progressDistance, 0.0f);
  }
}

TEST_F(FollowFixture, CarFarFromItsMarkerAsksForARespawn) {
  Build(Circle(24));
  engine.RunFrames(2);
  EXPECT_EQ(car->respawnCount(), 0);
  car->transform().SetPosition({0.0f, 0.0f, 30.0f});  // thrown 25 m off the route
  engine.RunFrames(3);
  EXPECT_EQ(car->respawnCount(), 1);  // asked every frame while it stays that far, respawned once
}
