#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/CarTemplates.h"
#include "opponents/CarAI.h"
#include "opponents/CheckOtherCarCollision.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"
#include "race/CarController.h"
#include "race/DifficultyManager.h"
#include "tests/support/CarFixture.h"

using namespace platform;
using game::CarAI;
using game::CarController;
using testing_support::CarSpot;
using testing_support::DrivingGround;

namespace {

CarAI& AI(CarController& car) { return *car.GetComponent<CarAI>(); }

// One computer car facing +z on the driving ground, its driver idle (the test runs the stages),
// with a steering target of its own.
struct IdleDriver {
  DrivingGround g;
  GameObject* target = nullptr;
  explicit IdleDriver(const std::function<void(Scene&)>& extra = {}) {
    g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, true}}, [this, extra](Scene& s) {
      target = s.CreateObject("P1_Target_Part2");
      if (extra) extra(s);
    });
    ai().b_Impact = true;
    ai().Target = target;
    g.Run(0.6);  // settle on the springs
  }
  CarController& car() { return g.car(0); }
  CarAI& ai() { return AI(g.car(0)); }
};

}  // namespace

TEST(CarAIStages, AngleDirTellsRightFromLeft) {
  struct Case {
    Vector3 target;
    float side;
  };
  const Vector3 forward(0.0f, 0.0f, 1.0f);
  for (const Case& c : {Case{{1.0f, 0.0f, 1.0f}, 1.0f}, Case{{-1.0f, 0.0f, 1.0f}, -1.0f}, Case{{0.0f, 0.0f, 1.0f}, 0.0f},
                        Case{{0.0f, 0.0f, -1.0f}, 0.0f}, Case{{0.3f, 5.0f, -1.0f}, 1.0f}})
    EXPECT_EQ(CarAI::AngleDir(forward, c.target, math::Up), c.side) << c.target.x << " " << c.target.z;
}

TEST(CarAIStages, SteersTowardTheTargetOrAwayFromTheObstacle) {
  IdleDriver d;
  struct Case {
    const char* what;
    Vector3 target;  // relative to the car
    std::string obstacle;
    bool reversing;
    bool left, right;
  };
  const Case cases[] = {
      {"target to the right", {1.0f, 0.0f, 1.5f}, "Null", false, false, true},
      {"target to the left", {-1.0f, 0.0f, 1.5f}, "Null", false, true, false},
      {"target dead ahead", {0.01f, 0.0f, 2.0f}, "Null", false, false, false},
      {"obstacle on the left", {-1.0f, 0.0f, 1.5f}, "Left", false, false, true},
      {"obstacle on the right", {1.0f, 0.0f, 1.5f}, "Right", false, true, false},
      {"reversing from the right", {-1.0f, 0.0f, 1.5f}, "Right", true, false, true},
      {"reversing, nothing seen", {1.0f, 0.0f, 1.5f}, "Null", true, true, false},
  };
  for (const Case& c : cases) {
    d.ai().CheckObstacles();  // open floor: nothing seen, and the rays' origin of this tick
    ASSERT_EQ(d.ai().Obstacles, "Null");
    d.target->transform().SetPosition(d.car().transform().position() + c.target);
    d.ai().Obstacles = c.obstacle;
    d.ai().b_DisableRotation = c.reversing;
    game::DriveCommand command = d.car().HeldCommand();
    d.ai().TurnLeftAndRight(command);
    EXPECT_EQ(command.left, c.left) << c.what;
    EXPECT_EQ(command.right, c.right) << c.what;
  }
}

TEST(CarAIStages, TurnRateEasesInAfterAnObstacleAndFollowsTheCurveNearOne) {
  IdleDriver d;
  CarAI& ai = d.ai();
  ai.curveOvaidObstacle = Curve::Linear(0.0f, 1.0f);
  ai.raycastLength = 1.0f;
  ai.CarAIEulerRotation = 70;
  ai.offsetRandomEulerAngle = -10.0f;  // base rate 70 - 10 = 60
  ai.CheckObstacles();
  game::DriveCommand command;
  d.target->transform().SetPosition(d.car().transform().position() + Vector3(1.0f, 0.0f, 1.0f));

  // An obstacle 0.25 m ahead: curve(0.75) x base x 9, and the ease-in starts again from zero.
  ai.smoothAvoid = 0.7f;
  ai.Obstacles = "Right";
  ai.ObstacleDistance = 0.25f;
  ai.TurnLeftAndRight(command);
  EXPECT_EQ(ai.smoothAvoid, 0.0f);
  EXPECT_NEAR(command.turnRate.value_or(0.0f), 0.75f * 60.0f * 9.0f, 1e-3f);
  // A car on the sliding system turns a ninetieth as hard.
  d.car().b_UseSlidingSystem = true;
  ai.TurnLeftAndRight(command);
  EXPECT_NEAR(command.turnRate.value_or(0.0f), 0.75f * 60.0f * 0.1f, 1e-3f);
  d.car().b_UseSlidingSystem = false;

  // Clear road: the rate is smoothAvoid x (angle / 15) x base, smoothAvoid rising by half a step.
  ai.Obstacles = "Null";
  const float step = d.g.engine.time().deltaTime();
  ai.TurnLeftAndRight(command);
  EXPECT_NEAR(ai.smoothAvoid, 0.5f * step, 1e-6f);
  EXPECT_NEAR(command.turnRate.value_or(0.0f), ai.smoothAvoid * ai.angle / 15.0f * 60.0f, 1e-3f);
  EXPECT_GT(ai.angle, 30.0f);
  EXPECT_LT(ai.angle, 60.0f);
  for (int i = 0; i < 200; ++i) ai.TurnLeftAndRight(command);
  EXPECT_EQ(ai.smoothAvoid, 1.0f);
}

TEST(CarAIStages, AccelerationDrivesForwardOrReverses) {
  IdleDriver d;
  CarAI& ai = d.ai();
  game::DriveCommand car;
  ai.CarMoveForward = true;
  ai.b_DisableRotation = true;
  ai.Acceleration(car);
  EXPECT_TRUE(car.accelerate);
  EXPECT_FALSE(car.brake);
  EXPECT_FALSE(ai.b_DisableRotation);
  ai.CarMoveForward = false;
  ai.Acceleration(car);
  EXPECT_FALSE(car.accelerate);
  EXPECT_TRUE(car.brake);
  EXPECT_TRUE(ai.b_DisableRotation);
  // Paused or coasting: the pedals stay as they are.
  ai.CarMoveForward = true;
  for (bool paused : {true, false}) {
    ai.b_Pause = paused;
    ai.b_contactWithOtherCar = !paused;
    ai.Acceleration(car);
    EXPECT_TRUE(car.brake);
  }
}

TEST(CarAIStages, HeldCarsLetGoOfThePedalsAndDriveOnceReleased) {
  DrivingGround g;
  g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, true}});
  CarController& car = g.car(0);
  car.SetCountdownActive(true);
  car.Btn_AccelerationActivate();
  car.Btn_RightActivate();
  g.Run(1.0);
  EXPECT_FALSE(car.b_btn_Acce);
  EXPECT_TRUE(car.b_btn_Right);  // steering is left alone
  EXPECT_LT(car.GetComponent<RigidBody>()->position().z, 0.05f);
  car.SetCountdownActive(false);
  g.Run(1.0);
  EXPECT_TRUE(car.b_btn_Acce);
  EXPECT_GT(car._localVelovity(), 1.0f);
}

// Obstacles seen by the five forward rays, for walls placed around a car facing +z at the
// origin. The front collider sits 0.13 m ahead of the centre, the front wheels' ray points at
// x = -0.08 (ray points 0, left) and +0.08 (1, right).
TEST(CarAIObstacles, EachRayGivesItsSideAndTheLaterRayWins) {
  struct Case {
    const char* what;
    Vector3 centre, size;
    float yaw;
    const char* seen;
  };
  const Case cases[] = {
      {"open floor", {0.0f, 0.0f, 50.0f}, {0.1f, 0.1f, 0.1f}, 0.0f, "Null"},
      // Beyond the angled rays (0.7 m) but within the forward ray (1 m): only ray A.
      // (A hair off square: met exactly head-on, the wall is 180 degrees off either way round, and
      // the side would be the float noise's.)
      {"square wall far ahead", {0.0f, 0.15f, 1.05f}, {2.0f, 0.3f, 0.02f}, -0.5f, "Right"},
      {"wall far ahead, its face turned to the left", {0.0f, 0.15f, 1.05f}, {2.0f, 0.3f, 0.02f}, 30.0f, "Left"},
      {"wall far ahead, its face turned to the right", {0.0f, 0.15f, 1.05f}, {2.0f, 0.3f, 0.02f}, -30.0f, "Right"},
      // A thin post in front of one wheel, missed by the centre ray and both angled rays.
      {"post before the right wheel (ray B)", {0.1f, 0.15f, 0.3f}, {0.05f, 0.3f, 0.02f}, 0.0f, "Left"},
      {"post before the left wheel (ray C)", {-0.1f, 0.15f, 0.3f}, {0.05f, 0.3f, 0.02f}, 0.0f, "Right"},
      // Off to one side ahead: only the angled ray crossing toward that side.
      {"wall ahead on the right (ray D)", {0.21f, 0.15f, 0.7f}, {0.18f, 0.3f, 0.02f}, 0.0f, "Right"},
      {"wall ahead on the left (ray E)", {-0.21f, 0.15f, 0.7f}, {0.18f, 0.3f, 0.02f}, 0.0f, "Left"},
      // Just past the tips of the rays: near the box of their ends, yet met by none.
      {"wall just past the forward ray's tip", {0.0f, 0.15f, 1.16f}, {2.0f, 0.3f, 0.02f}, 0.0f, "Null"},
      {"post just past the right angled ray's tip", {0.31f, 0.15f, 0.82f}, {0.02f, 0.3f, 0.02f}, 0.0f, "Null"},
      // Close ahead: every ray hits; ray E, the last, decides.
      {"wall close ahead (E over D)", {0.0f, 0.15f, 0.45f}, {2.0f, 0.3f, 0.02f}, 0.0f, "Left"},
  };
  for (const Case& c : cases) {
    IdleDriver d([&c](Scene& s) {
      GameObject* w = DrivingGround::Wall(s, c.centre, c.size);
      w->transform().SetRotation(math::Euler(0.0f, c.yaw, 0.0f));
    });
    CarAI& ai = d.ai();
    ASSERT_EQ(ai.raycastLength, 1.0f);
    ai.ObstacleDistance = -1.0f;
    ai.CheckObstacles();
    EXPECT_EQ(ai.Obstacles, c.seen) << c.what;
    if (std::string(c.seen) != "Null") {
      EXPECT_GT(ai.ObstacleDistance, 0.0f) << c.what;
      EXPECT_LT(ai.ObstacleDistance, ai.raycastLength) << c.what;
    } else {
      EXPECT_EQ(ai.ObstacleDistance, -1.0f) << c.what;
    }
  }
}

TEST(CarAIObstacles, OtherCarsAreNoObstacleForTheRays) {
  // A car parked just ahead: the driver keeps its line (the yield and the contact rules deal
  // with cars).
  DrivingGround g;
  g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, true}, CarSpot{{0.0f, 0.2f, 0.7f}, 0.0f, false}});
  AI(g.car(0)).b_Impact = true;
  g.Run(0.6);
  AI(g.car(0)).CheckObstacles();
  EXPECT_EQ(AI(g.car(0)).Obstacles, "Null");
}

// Percent chances of the three rolls: a roll of 0 to 100 at or below the rate keeps the ideal
// value.
TEST(CarAIRolls, RatesOfTheIdealLineSpeedAndTurn) {
  IdleDriver d;
  CarAI& ai = d.ai();
  CarController& car = d.car();
  ai.TargetPosMin = 0.05f;
  ai.TargetPosMax = 0.15f;
  ai.offsetSpeedMin = -0.15f;
  ai.offsetSpeedMax = -0.05f;
  ai.offsetRandomEulerAngleMin = -10.0f;
  ai.offsetRandomEulerAngleMax = -1.0f;
  struct Roll {
    const char* what;
    int* rate;
    std::function<float()> value;
    float lo, hi;
  };
  const Roll rolls[] = {
      {"line", &ai.successRate_BestTargetPos, [&] { return d.target->transform().localPosition().x; }, 0.05f, 0.15f},
      {"speed", &ai.successRate_BestOffsetSpeed, [&] { return car.randomSpeedOffset; }, -0.15f, -0.05f},
      {"turn", &ai.successRate_BestOffsetRandomEulerAngle, [&] { return ai.offsetRandomEulerAngle; }, -10.0f, -1.0f},
  };
  constexpr int kRolls = 10100;
  struct Rate {
    int rate;
    int minIdeal, maxIdeal;
  };
  // 100: always; 0: only a roll of 0, one in 101 (about 100 of 10100); 50: 51 in 101.
  const Rate rates[] = {{100, kRolls, kRolls}, {0, 60, 140}, {50, 4900, 5300}};
  for (const Roll& r : rolls)
    for (const Rate& rate : rates) {
      ai.successRate_BestTargetPos = ai.successRate_BestOffsetSpeed = ai.successRate_BestOffsetRandomEulerAngle = 100;
      *r.rate = rate.rate;
      int ideal = 0;
      for (int i = 0; i < kRolls; ++i) {
        ai.F_RandomCarValues();
        const float v = r.value();
        if (v == 0.0f) {
          ++ideal;
        } else {
          ASSERT_GE(v, r.lo) << r.what;
          ASSERT_LE(v, r.hi) << r.what;
        }
      }
      EXPECT_GE(ideal, rate.minIdeal) << r.what << " at " << rate.rate;
      EXPECT_LE(ideal, rate.maxIdeal) << r.what << " at " << rate.rate;
    }
  // Random values switched off: nothing is rolled.
  ai.successRate_BestTargetPos = 0;
  ai.F_RandomCarValues();
  const float line = d.target->transform().localPosition().x;
  ASSERT_NE(line, 0.0f);
  ai.allowRandomValues = false;
  ai.successRate_BestTargetPos = 100;
  ai.F_RandomCarValues();
  EXPECT_EQ(d.target->transform().localPosition().x, line);
}

// Hits from other cars: only a hit by a car without an active driver (the player's) makes the
// computer car coast, for half a second up to relative speed 5 and a second above it.
TEST(CarAIContact, CoastsAfterAHitByThePlayerOnly) {
  struct Case {
    const char* what;
    float speed;
    int from;  // 1: the player's car, 2: another computer car, 3: a wall
    double coast;
  };
  const Case cases[] = {
      {"light hit by the player", 5.0f, 1, 0.5},  {"hard hit by the player", 5.01f, 1, 1.0},
      {"brush at 1.5", 1.5f, 1, 0.0},              {"hit by a computer car", 8.0f, 2, 0.0},
      {"scrape along a wall", 8.0f, 3, 0.0},
  };
  for (const Case& c : cases) {
    DrivingGround g;
    GameObject* wall = nullptr;
    g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, true}, CarSpot{{-2.0f, 0.2f, 0.0f}, 0.0f, false},
             CarSpot{{2.0f, 0.2f, 0.0f}, 0.0f, true}},
            [&wall](Scene& s) { wall = DrivingGround::Wall(s, {0.0f, 0.1f, -5.0f}, {1.0f, 0.2f, 0.1f}); });
    g.Run(1.0);
    CarAI& ai = AI(g.car(0));
    ASSERT_TRUE(g.car(0).b_btn_Acce);
    Collision hit;
    hit.gameObject = c.from == 1 ? &g.car(1).gameObject() : c.from == 2 ? &g.car(2).gameObject() : wall;
    hit.relativeVelocity = Vector3(0.0f, 0.0f, c.speed);
    ai.OnCollisionEnter(hit);
    if (c.coast == 0.0) {
      EXPECT_FALSE(ai.b_contactWithOtherCar) << c.what;
      continue;
    }
    EXPECT_TRUE(ai.b_contactWithOtherCar) << c.what;
    EXPECT_FALSE(g.car(0).b_btn_Acce) << c.what;
    // A second hit while coasting changes nothing.
    hit.relativeVelocity = Vector3(0.0f, 0.0f, 9.0f);
    ai.OnCollisionEnter(hit);
    // Coasting: neither steering nor pedals are touched by the driver.
    game::DriveCommand steer = g.car(0).HeldCommand();
    steer.left = true;
    steer.right = false;
    steer.turnRate = 33.0f;
    g.car(0).Drive(steer);
    g.Run(0.2);
    EXPECT_TRUE(g.car(0).b_btn_Left) << c.what;
    EXPECT_EQ(g.car(0).eulerAngleVelocity->y, 33.0f) << c.what;
    EXPECT_FALSE(g.car(0).b_btn_Acce) << c.what;
    const double coast = 0.2 + g.SecondsUntil([&] { return !ai.b_contactWithOtherCar; }, 3.0);
    EXPECT_NEAR(coast, c.coast, 0.05) << c.what;
    g.Run(0.1);
    EXPECT_TRUE(g.car(0).b_btn_Acce) << c.what;  // driving again
  }
}

TEST(CarAIContact, PausedCoastWaits) {
  DrivingGround g;
  g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, true}, CarSpot{{-2.0f, 0.2f, 0.0f}, 0.0f, false}});
  g.Run(0.5);
  CarAI& ai = AI(g.car(0));
  Collision hit;
  hit.gameObject = &g.car(1).gameObject();
  hit.relativeVelocity = Vector3(3.0f, 0.0f, 0.0f);
  ai.OnCollisionEnter(hit);
  ai.Pause();
  g.Run(2.0);
  EXPECT_TRUE(ai.b_contactWithOtherCar);
  ai.Pause();
  EXPECT_NEAR(g.SecondsUntil([&] { return !ai.b_contactWithOtherCar; }, 3.0), 0.5, 0.05);
}

// A car driving into a dead end (walls ahead, on both sides and a little behind) backs out three
// times, and is respawned on the fourth time it is stuck.
TEST(CarAIStuck, ReversesAtMostThreeTimesThenRespawns) {
  DrivingGround g;
  g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, true}}, [](Scene& s) {
    DrivingGround::Wall(s, {0.0f, 0.15f, 0.35f}, {1.0f, 0.3f, 0.1f});
    DrivingGround::Wall(s, {0.0f, 0.15f, -0.45f}, {1.0f, 0.3f, 0.1f});
    DrivingGround::Wall(s, {0.2f, 0.15f, 0.0f}, {0.1f, 0.3f, 1.0f});
    DrivingGround::Wall(s, {-0.2f, 0.15f, 0.0f}, {0.1f, 0.3f, 1.0f});
  });
  CarAI& ai = AI(g.car(0));
  int reversals = 0;
  bool forward = true;
  g.RunUntil(
      [&] {
        if (forward && !ai.CarMoveForward) ++reversals;
        forward = ai.CarMoveForward;
        return !g.EventsNamed("respawn").empty();
      },
      30.0);
  const auto respawns = g.EventsNamed("respawn");
  ASSERT_EQ(respawns.size(), 1u);
  EXPECT_EQ(respawns[0].Text("cause"), "cannot_move");
  EXPECT_EQ(reversals, 3);
  EXPECT_EQ(ai.HowManyTimeCarCantMove, 0);
  EXPECT_TRUE(ai.CarMoveForward);
  // Each stuck spell waits 2 s and each reversal lasts 1 s: the fourth ends after about 11 s.
  EXPECT_NEAR(respawns[0].t, 11.0, 1.0);
}

TEST(CarAIStuck, ACarThatGetsGoingAgainStartsCountingAfresh) {
  DrivingGround g;
  g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, true}});
  CarAI& ai = AI(g.car(0));
  ai.HowManyTimeCarCantMove = 2;
  // Stopped at the start: the stuck spell begins, and by its end the car is moving.
  g.Run(2.5);
  EXPECT_EQ(ai.HowManyTimeCarCantMove, 0);
  EXPECT_TRUE(ai.CarMoveForward);
  EXPECT_TRUE(g.EventsNamed("respawn").empty());
  // With CheckCarVelocity set the stuck check never starts.
  ai.CheckCarVelocity = true;
  g.car(0).GetComponent<RigidBody>()->SetKinematic(true);
  g.Run(1.0);
  EXPECT_FALSE(ai.b_endBackward);
}

// Two cars side by side, the second pressing on the first's right flank.
struct SideBySide : ::testing::Test {
  DrivingGround g;
  GameObject* targets[2]{};
  void SetUp() override {
    g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, true}, CarSpot{{0.25f, 0.2f, 0.0f}, 0.0f, true}}, [this](Scene& s) {
      for (int n = 1; n <= 2; ++n) targets[n - 1] = s.CreateObject("P" + std::to_string(n) + "_Target_Part2");
    });
    for (int i = 0; i < 2; ++i) {
      AI(g.car(static_cast<std::size_t>(i))).b_Impact = true;
      AI(g.car(static_cast<std::size_t>(i))).Target = targets[i];
    }
    g.Run(0.6);
  }
  CarAI& ai() { return AI(g.car(0)); }
  // The stage that looks along the flank, once per tick as the drive step would.
  void Watch(double seconds) {
    for (double t = 0.0; t < seconds; t += 0.02) {
      ai().CheckObstacles();
      g.Run(0.02);
    }
  }
};

TEST_F(SideBySide, TheCarPressedOnItsRightYieldsOnceAndBothStepAside) {
  const float force = g.car(0).Force;
  Watch(0.5);
  EXPECT_TRUE(ai().IsTouchingCar_OnHisRight);
  EXPECT_EQ(ai().SecondCarOnRight.get(), &g.car(1).gameObject());
  EXPECT_TRUE(ai().IsSequenceRunning(CarAI::kTakeDecision));
  // One yield at a time: the clock was not restarted by the later ticks that saw the car.
  EXPECT_NEAR(ai().WaitBeforeTakingDecision, 0.5, 0.03);
  Watch(0.6);
  EXPECT_FLOAT_EQ(targets[0]->transform().localPosition().x, -0.15f);
  EXPECT_FLOAT_EQ(targets[1]->transform().localPosition().x, 0.15f);
  // The yielding car eases off: 80 N less after a second, and the force comes back at the end.
  Watch(1.5);
  EXPECT_NEAR(g.car(0).Force, force - 80.0f, 1e-3f);
  Watch(1.6);
  EXPECT_FALSE(ai().IsSequenceRunning(CarAI::kTakeDecision));
  EXPECT_EQ(g.car(0).Force, force);
  EXPECT_EQ(targets[0]->transform().localPosition().x, 0.0f);
  EXPECT_EQ(targets[1]->transform().localPosition().x, 0.0f);
}

TEST_F(SideBySide, AYieldCutShortGivesTheForceAndTheLinesBack) {
  const float force = g.car(0).Force;
  Watch(2.0);
  ASSERT_LT(g.car(0).Force, force);
  ai().StopCo();
  g.Run(0.1);
  EXPECT_EQ(g.car(0).Force, force);
  EXPECT_EQ(ai().WaitBeforeTakingDecision, 0.0f);
  EXPECT_EQ(targets[0]->transform().localPosition().x, 0.0f);
  EXPECT_EQ(targets[1]->transform().localPosition().x, 0.0f);
  // And the car can yield again.
  Watch(0.1);
  EXPECT_TRUE(ai().IsSequenceRunning(CarAI::kTakeDecision));
}

TEST_F(SideBySide, NoYieldToACarOnTheLeft) {
  AI(g.car(1)).CheckObstacles();
  g.Run(0.1);
  EXPECT_FALSE(AI(g.car(1)).IsTouchingCar_OnHisRight);
  EXPECT_FALSE(AI(g.car(1)).IsSequenceRunning(CarAI::kTakeDecision));
}

// The difficulty set-up of a race car, from a small scene with a race manager's tables.
namespace {
struct SetUpCase {
  const char* what;
  int playerNumber;
  bool manager;
  int selected;
  bool ambient = false;
};

struct SetUpResult {
  CarAI* ai = nullptr;
  CarController* car = nullptr;
};

SetUpResult BuildWithTable(Engine& engine, const SetUpCase& c) {
  SetUpResult r;
  const TemplateRef tmpl = content::MakeCarTemplate(content::CarSpec{});
  engine.RegisterScene("t", [&](Scene& s) {
    if (c.manager) {
      auto* dm = s.CreateObject("Game_Manager")->AddComponent<game::DifficultyManager>();
      game::_difficulties d;
      d.addGlobalSpeedOffset = {-0.4f, -0.2f, -0.1f};
      d.waypointSuccesRate = {40, 60, 80};
      d.waypointMinTarget = {-0.3f, -0.2f};  // two rows only
      d.waypointMaxTarget = {0.3f, 0.2f, 0.1f};
      d.speedSuccesRate = {50, 65, 80};
      d.speedOffset = {-0.3f, -0.2f, -0.05f};
      d.rotationSuccesRate = {};  // no rows
      d.rotationOffset = {-15.0f, -10.0f, -5.0f};
      dm->difficulties.push_back(d);
      dm->selectedDifficulty = c.selected;
    }
    s.CreateObject("P" + std::to_string(c.playerNumber) + "_Target_Part2");
    s.BeginBuild();
    GameObject* o = s.Instantiate(*tmpl, Vector3(0.0f, 0.2f, 0.0f), math::Identity());
    r.car = o->GetComponent<CarController>();
    r.car->SetPlayerNumber(c.playerNumber);
    r.ai = o->GetComponent<CarAI>();
    r.ai->isNonPlayingCars = c.ambient;
    s.EndBuild();
  });
  engine.LoadScene("t");
  return r;
}
}  // namespace

TEST(CarAISetUp, DifficultyRowsAndRowsThatAreNotThere) {
  const CarAI defaults;
  const CarController controllerDefaults;
  struct Expect {
    SetUpCase c;
    float globalOffset, maxSpeed;
    int lineRate;
    float lineMin, lineMax;
    int speedRate;
    float speedMin;
    int turnRate;
    float turnMin;
  };
  const float d0 = defaults.offsetSpeedMin;
  const Expect cases[] = {
      {{"weakest opponent", 2, true, 0}, -0.4f, 2.7f, 40, -0.3f, 0.3f, 50, -0.3f, 100, -15.0f},
      // Row 2: the two-row and empty lists keep the car's own values.
      {{"third opponent, short lists", 4, true, 0}, -0.1f, 2.95f, 80, defaults.TargetPosMin, 0.1f, 80, -0.05f, 100, -5.0f},
      {{"car outside the grid", 6, true, 0}, 0.0f, 3.0f, 100, defaults.TargetPosMin, defaults.TargetPosMax, 100, d0, 100, -10.0f},
      {{"the player's number", 1, true, 0}, 0.0f, 3.0f, 100, defaults.TargetPosMin, defaults.TargetPosMax, 100, d0, 100, -10.0f},
      {{"no table selected", 2, true, 3}, 0.0f, 3.0f, 100, defaults.TargetPosMin, defaults.TargetPosMax, 100, d0, 100, -10.0f},
      {{"no race manager", 2, false, 0}, 0.0f, 3.0f, 100, defaults.TargetPosMin, defaults.TargetPosMax, 100, d0, 100, -10.0f},
  };
  for (const Expect& e : cases) {
    Engine engine;
    engine.log().SetQuiet(true);
    const SetUpResult r = BuildWithTable(engine, e.c);
    const char* what = e.c.what;
    ASSERT_NE(r.ai->Target.get(), nullptr) << what;
    EXPECT_FLOAT_EQ(r.car->offsetSpeedDifficultyManager, e.globalOffset) << what;
    EXPECT_FLOAT_EQ(r.car->MaxSpeed, e.maxSpeed) << what;
    EXPECT_EQ(r.ai->successRate_BestTargetPos, e.lineRate) << what;
    EXPECT_FLOAT_EQ(r.ai->TargetPosMin, e.lineMin) << what;
    EXPECT_FLOAT_EQ(r.ai->TargetPosMax, e.lineMax) << what;
    EXPECT_EQ(r.ai->successRate_BestOffsetSpeed, e.speedRate) << what;
    EXPECT_FLOAT_EQ(r.ai->offsetSpeedMin, e.speedMin) << what;
    EXPECT_EQ(r.ai->successRate_BestOffsetRandomEulerAngle, e.turnRate) << what;
    EXPECT_FLOAT_EQ(r.ai->offsetRandomEulerAngleMin, e.turnMin) << what;
    // The maxima keep their values, and nothing is rolled at set-up.
    EXPECT_EQ(r.ai->offsetSpeedMax, defaults.offsetSpeedMax) << what;
    EXPECT_EQ(r.ai->offsetRandomEulerAngleMax, defaults.offsetRandomEulerAngleMax) << what;
    EXPECT_EQ(r.car->randomSpeedOffset, controllerDefaults.randomSpeedOffset) << what;
    EXPECT_EQ(r.ai->Target->transform().localPosition().x, 0.0f) << what;
  }
}

TEST(CarAISetUp, AnAmbientCarDrawsItsOwnRangesAndRollsAtOnce) {
  bool someOffLine = false;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Engine engine(EngineConfig{seed, true});
    engine.log().SetQuiet(true);
    const SetUpResult r = BuildWithTable(engine, SetUpCase{"ambient", 5, true, 0, true});
    CarAI& ai = *r.ai;
    EXPECT_GE(r.car->offsetSpeedDifficultyManager, -0.5f);
    EXPECT_LE(r.car->offsetSpeedDifficultyManager, 0.0f);
    EXPECT_EQ(r.car->MaxSpeed, 3.0f);  // no table row
    EXPECT_EQ(ai.successRate_BestTargetPos, 0);
    EXPECT_GE(ai.TargetPosMin, -0.4f);
    EXPECT_LE(ai.TargetPosMin, 0.4f);
    EXPECT_GE(ai.TargetPosMax, -0.5f);
    EXPECT_LE(ai.TargetPosMax, 0.5f);
    EXPECT_GE(ai.successRate_BestOffsetSpeed, 50);
    EXPECT_LE(ai.successRate_BestOffsetSpeed, 99);
    EXPECT_GE(ai.offsetSpeedMin, -0.1f);
    EXPECT_LE(ai.offsetSpeedMin, 0.1f);
    EXPECT_GE(ai.successRate_BestOffsetRandomEulerAngle, 70);
    EXPECT_LE(ai.successRate_BestOffsetRandomEulerAngle, 99);
    EXPECT_EQ(ai.offsetRandomEulerAngleMin, -15.0f);
    if (ai.Target->transform().localPosition().x != 0.0f) someOffLine = true;
  }
  // The line roll succeeds only on a roll of 0: nearly every ambient car leaves the ideal line.
  EXPECT_TRUE(someOffLine);
}

TEST(CheckOtherCarCollision, FindsItsCarsSteeringTargetByName) {
  DrivingGround g;
  GameObject* target = nullptr;
  g.Build({CarSpot{}, CarSpot{{1.0f, 0.2f, 0.0f}}}, [&target](Scene& s) { target = s.CreateObject("P2_Target_Part2"); });
  g.Run(0.1);
  auto* other = g.car(1).GetComponent<game::CheckOtherCarCollision>();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->CarTarget.get(), target);
  other->ChangeCarTargetPosition(0.15f);
  EXPECT_FLOAT_EQ(target->transform().localPosition().x, 0.15f);
  // A car whose target is not in the scene: nothing happens.
  auto* first = g.car(0).GetComponent<game::CheckOtherCarCollision>();
  EXPECT_EQ(first->CarTarget.get(), nullptr);
  first->ChangeCarTargetPosition(0.15f);
}
