// The driving model on a flat floor: throttle and steering ramps, the steering priority rule,
// the speed cap, grip, settling, drifting, and the stuck check.
#include <gtest/gtest.h>

#include <cmath>

#include "opponents/CarAI.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"
#include "race/CarController.h"
#include "tests/support/CarFixture.h"

using namespace platform;
using game::CarController;
using testing_support::CarSpot;
using testing_support::DrivingGround;

namespace {

RigidBody& Body(CarController& c) { return *c.GetComponent<RigidBody>(); }
float SpeedOf(CarController& c) { return math::Magnitude(Body(c).velocity()); }
float Roll(CarController& c) { return math::Angle(c.transform().up(), math::Up); }

}  // namespace

TEST(CarDriving, SettlesOnItsSuspensionWithoutBouncing) {
  DrivingGround g;
  g.Build({CarSpot{{0.0f, 0.3f, 0.0f}}});
  CarController& car = g.car(0);
  g.Run(1.0);
  // Dropped from 0.3 m, after a second the body stays within a millimetre of its rest height.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 100; ++i) {
    g.Run(0.02);
    lo = std::min(lo, car.transform().position().y);
    hi = std::max(hi, car.transform().position().y);
  }
  EXPECT_LT(hi - lo, 0.001f);
  EXPECT_EQ(car.NumberOfWheelThatTouchGround, 4);
  EXPECT_NEAR(lo, 0.11f, 0.02f);  // 10 cm or so above the floor, capsules clear of it
  EXPECT_LT(SpeedOf(car), 0.01f);
}

namespace {

// Reads the car's velocity as the driving model leaves it, after the car's own tick and before
// the physics step.
class AfterModel : public Component {
 public:
  float maxSpeed = 0.0f;
  Vector3 velocity{0.0f};

 protected:
  void FixedUpdate() override {
    velocity = GetComponent<RigidBody>()->velocity();
    maxSpeed = std::max(maxSpeed, math::Magnitude(velocity));
  }
};

// Ticks until `pred` holds; returns the number of ticks, or -1 after `limit`.
int TicksUntil(DrivingGround& g, const std::function<bool()>& pred, int limit = 500) {
  for (int i = 1; i <= limit; ++i) {
    g.Run(0.02);
    if (pred()) return i;
  }
  return -1;
}

}  // namespace

TEST(CarDriving, ThrottleAndThrustRampsFromRestAndTheCapHolds) {
  DrivingGround g;
  g.Build({CarSpot{}});
  CarController& car = g.car(0);
  auto* probe = car.gameObject().AddComponent<AfterModel>();
  g.Run(1.0);
  g.Key(KeyCode::UpArrow, true);
  g.Run(0.02);  // the key is seen from the next frame on
  // Throttle at rate 8: full after 0.125 s, i.e. in the 7th tick; thrust build-up at rate 2: 0.5 s.
  EXPECT_EQ(TicksUntil(g, [&] { return car.Input_Acceleration == 1.0f; }), 7);
  EXPECT_NEAR(car.ReachMaxRotationAcc, 7 * 0.04f, 1e-4f);
  EXPECT_EQ(TicksUntil(g, [&] { return car.ReachMaxRotationAcc == 1.0f; }), 25 - 7);
  g.Run(3.0);
  EXPECT_LE(probe->maxSpeed, car.SpeedCap() + 1e-4f);
  EXPECT_NEAR(probe->maxSpeed, 3.0f, 1e-3f);  // and it gets there
  EXPECT_TRUE(car.b_CarAccelerate);
  EXPECT_TRUE(car.b_CarMoveForward);
}

TEST(CarDriving, SpeedCapAddsItsOffsetsAndNeverTurnsTheCarAround) {
  struct Case {
    float maxSpeed, random, difficulty, mobile, expected;
  };
  const Case cases[] = {
      {3.0f, 0.0f, 0.0f, 0.0f, 3.0f},
      {3.0f, -0.2f, 0.3f, 0.1f, 3.2f},
      {0.0001f, 0.0f, 0.0f, 0.0f, 0.0001f},                       // frozen
      {0.0001f, -0.15f, -0.4f, 0.0f, CarController::kMinSpeedCap}, // would be negative
      {1.0f, -0.5f, -0.6f, 0.0f, CarController::kMinSpeedCap},
  };
  for (const Case& c : cases) {
    DrivingGround g;
    g.Build({CarSpot{}});
    CarController& car = g.car(0);
    auto* probe = car.gameObject().AddComponent<AfterModel>();
    g.Run(0.6);
    car.SetOwnValue(game::CarValue::TopSpeed, c.maxSpeed);
    car.SetRandomSpeedOffset(c.random);
    car.SetDifficultySpeedOffset(c.difficulty);
    car.SetMobileOffsets(c.mobile, car.offsetRotationForMobile);
    EXPECT_NEAR(car.SpeedCap(), c.expected, 1e-6f);
    Body(car).SetVelocity(car.transform().forward() * 4.0f);
    g.Run(0.02);
    // The velocity keeps its direction and gets the cap's length.
    EXPECT_NEAR(math::Magnitude(probe->velocity), std::min(4.0f, c.expected), 1e-3f);
    EXPECT_GT(glm::dot(probe->velocity, car.transform().forward()), 0.0f);
  }
}

TEST(CarDriving, SteeringPriorityKeepsTheTurnInProgress) {
  DrivingGround g;
  g.Build({CarSpot{}});
  CarController& car = g.car(0);
  g.Run(0.6);
  // Each row: keys held from this tick on, then the steering the car must be doing after it.
  struct Row {
    bool left, right;
    int turnDirection;
  };
  const Row rows[] = {
      {false, true, 1},   // right
      {true, true, 1},    // left pressed while right is held: right keeps priority
      {true, true, 1},
      {true, false, 0},   // right let go: one releasing tick ...
      {true, false, -1},  // ... then left
      {true, true, -1},   // and now left keeps priority
      {false, false, 0},
  };
  for (const Row& r : rows) {
    g.Key(KeyCode::LeftArrow, r.left);
    g.Key(KeyCode::RightArrow, r.right);
    g.engine.RunFrame(0.0);  // keys are read at the start of a frame
    g.Run(0.02);
    EXPECT_EQ(car.turnDirection, r.turnDirection) << "left " << r.left << " right " << r.right;
  }
}

TEST(CarDriving, FullLockToTheLeftIsReachedLaterThanToTheRight) {
  int ticks[2] = {0, 0};
  for (int side = 0; side < 2; ++side) {
    DrivingGround g;
    g.Build({CarSpot{}});
    CarController& car = g.car(0);
    g.Run(0.6);
    // The computer driver's buttons: no priority rule, same build-up.
    car.Drive({false, false, side == 0, side == 1, {}});
    const float lock = side == 0 ? -20.0f : 20.0f;
    ticks[side] = TicksUntil(g, [&] { return car.tmpAngle[0] == lock; });
    EXPECT_EQ(car.btn_Rotation, side == 0 ? -1.0f : 1.0f);
  }
  ASSERT_GT(ticks[0], 0);
  ASSERT_GT(ticks[1], 0);
  // After btn_Rotation gets to full, 20 degrees at 70/s take 15 ticks, at 100/s 10 ticks.
  EXPECT_EQ(ticks[0] - ticks[1], 5);
}

TEST(CarDriving, FullLockDriftsWithoutRollingOver) {
  DrivingGround g;
  g.Build({CarSpot{}});
  CarController& car = g.car(0);
  g.Run(0.6);
  g.Key(KeyCode::UpArrow, true);
  g.Run(2.0);
  g.Key(KeyCode::RightArrow, true);
  float maxRoll = 0.0f, slip = 0.0f;
  for (int i = 0; i < 150; ++i) {
    g.Run(0.02);
    maxRoll = std::max(maxRoll, Roll(car));
    slip = (glm::inverse(Body(car).rotation()) * Body(car).velocity()).x;
  }
  EXPECT_EQ(car.CoeffZ, car.refCoeffZ_Min);   // grip down at full lock
  EXPECT_LT(slip, -0.5f);                     // the tail slides out, to the left of a right turn
  EXPECT_LT(maxRoll, 5.0f);                   // and the car stays on its wheels
  EXPECT_EQ(car.NumberOfWheelThatTouchGround, 4);
  // Letting go of the steering brings the grip back and the slide dies away.
  g.Key(KeyCode::RightArrow, false);
  g.Run(1.0);
  EXPECT_EQ(car.CoeffZ, car.refCoeffZ_Max);
  EXPECT_LT(std::fabs((glm::inverse(Body(car).rotation()) * Body(car).velocity()).x), 0.05f);
}

TEST(CarDriving, TurningNeedsMotionAndReversesWhenBackingUp) {
  DrivingGround g;
  g.Build({CarSpot{}});
  CarController& car = g.car(0);
  g.Run(0.6);
  const float yaw0 = car.transform().eulerAngles().y;
  g.Key(KeyCode::RightArrow, true);
  g.Run(1.0);
  EXPECT_NEAR(car.transform().eulerAngles().y, yaw0, 0.01f);  // standing still: no turn
  // Backing up with right held turns the nose left (yaw decreases).
  g.Key(KeyCode::DownArrow, true);
  g.Run(1.0);
  EXPECT_EQ(car.Input_Acceleration, -1.0f);
  EXPECT_EQ(car.DirBackward_, -1.0f);
  EXPECT_LT(car._localVelovity(), -0.3f);
  const float yaw = car.transform().eulerAngles().y;
  EXPECT_LT(std::remainder(yaw - yaw0, 360.0f), -5.0f);
}

TEST(CarDriving, HeldBeforeTheStartTheCarRevsButStays) {
  DrivingGround g;
  g.Build({CarSpot{}});
  CarController& car = g.car(0);
  car.SetCountdownActive(true);
  g.Run(0.6);
  const Vector3 start = car.transform().position();
  g.Key(KeyCode::UpArrow, true);
  g.Key(KeyCode::RightArrow, true);
  g.Run(2.0);
  EXPECT_EQ(car.Input_Acceleration, 1.0f);
  EXPECT_LT(math::Distance(car.transform().position(), start), 0.01f);
  // The motor revs toward 0.9 x 3 / 3 + 0.5.
  EXPECT_GT(car.audio_->pitch, 1.3f);
  EXPECT_EQ(car.timerBeforeRespawn, 0.0f);
}

TEST(CarDriving, AnOpponentLeavesTheGridAtFullThrottle) {
  DrivingGround g;
  g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, true}});
  CarController& car = g.car(0);
  car.GetComponent<game::CarAI>()->b_Impact = true;  // the test presses the driver's buttons itself
  car.SetCountdownActive(true);
  g.Run(0.6);
  ASSERT_TRUE(car.b_AutoAcceleration);
  car.Btn_AccelerationActivate();
  car.SetCountdownActive(false);
  g.Run(0.02);
  EXPECT_EQ(car.Input_Acceleration, 1.0f);
  EXPECT_EQ(car.tmpmulti, 1.0f);
  EXPECT_EQ(car.ReachMaxRotationAcc, 1.0f);
  EXPECT_FALSE(car.b_MaxAccelerationAfterCountdown);
  // Keyboard commands mean nothing to a computer-driven car.
  car.Btn_AccelerationDeactivate();
  g.Key(KeyCode::UpArrow, true);
  g.Run(0.5);
  EXPECT_EQ(car.Input_Acceleration, 0.0f);
}

TEST(CarDriving, WheelOnAWallCutsTheDrive) {
  DrivingGround g;
  // A low kerb tagged "Wall" under the front wheels.
  g.Build({CarSpot{{0.0f, 0.2f, 0.0f}}}, [](Scene& s) { DrivingGround::Wall(s, {0.0f, 0.01f, 0.2f}, {1.0f, 0.02f, 0.15f}); });
  CarController& car = g.car(0);
  g.Run(0.6);
  g.Key(KeyCode::UpArrow, true);
  g.Run(0.3);
  EXPECT_TRUE(car.StopAcceleration);
  EXPECT_EQ(car.ReachMaxRotationAcc, 0.0f);
}

TEST(CarDriving, SpeedometerReading) {
  struct Case {
    float speed, kmh;
  };
  for (const Case& c : {Case{0.0f, 0.0f}, Case{5.0f, 220.0f}, Case{1.0f, 44.0f}, Case{2.5f, 110.0f}}) {
    DrivingGround g;
    g.Build({CarSpot{}});
    CarController& car = g.car(0);
    g.Run(0.02);
    Body(car).SetVelocity({0.0f, 0.0f, c.speed});
    EXPECT_EQ(car.Zev_KMH(), c.kmh) << c.speed;
  }
}

TEST(CarDriving, CoastingOnFlatGroundMovesTheSlideWeightsOncePerWheel) {
  DrivingGround g;
  g.Build({CarSpot{}});
  CarController& car = g.car(0);
  g.Run(1.0);
  car.Slide_01 = 1.0f;
  car.Slide_02 = 0.0f;
  Body(car).SetVelocity(car.transform().forward() * 1.5f);
  g.Run(0.2);  // ten ticks, four wheels each, at 0.1 per second
  // Flat ground reads as slope 0: the weights head for 2 and -1.
  EXPECT_NEAR(car.Slide_01, 1.0f + 10 * 4 * 0.1f * 0.02f, 1e-4f);
  EXPECT_NEAR(car.Slide_02, -10 * 4 * 0.1f * 0.02f, 1e-4f);
  EXPECT_EQ(car.Slide_03, 0.0f);
}
