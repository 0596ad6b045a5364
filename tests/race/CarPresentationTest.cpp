// What the player sees and hears of the driving model: the body's lean, the visual wheels'
// height, steer and spin, the motor pitch, the skid sound at full lock and the wrong-way sign.
#include <gtest/gtest.h>

#include <cmath>

#include "opponents/CarAI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"
#include "tests/support/CarFixture.h"

using namespace platform;
using game::CarController;
using testing_support::CarSpot;
using testing_support::DrivingGround;

namespace {

float ForwardSpeed(CarController& c) { return glm::dot(c.GetComponent<RigidBody>()->velocity(), c.transform().forward()); }
float Wrap(float degrees) { return std::remainder(degrees, 360.0f); }

// Ticks until `pred` holds, or -1 after `limit`.
int TicksUntil(DrivingGround& g, const std::function<bool()>& pred, int limit = 200) {
  for (int i = 1; i <= limit; ++i) {
    g.Run(0.02);
    if (pred()) return i;
  }
  return -1;
}

// The turn of a wheel mesh between two of its local rotations, about its own x axis (degrees).
float SpinAboutX(const Quaternion& before, const Quaternion& after) {
  const Quaternion d = glm::inverse(before) * after;
  return Wrap(2.0f * std::atan2(d.x, d.w) * math::Rad2Deg);
}

}  // namespace

TEST(CarPresentation, BodyLeansIntoATurnFastForThePlayerSlowlyForAnOpponent) {
  struct Case {
    const char* name;
    bool computer;
    bool right;
    float aiAngle;  // the computer driver's steering angle
    float lean;     // where the lean settles (BodyRotationValue 5)
    int ticks;      // ticks to get there
  };
  const Case cases[] = {
      {"player, right", false, true, 0.0f, -5.0f, 3},     // rate 100: within about 0.05 s
      {"player, left", false, false, 0.0f, 5.0f, 3},
      {"opponent, right", true, true, 15.0f, -7.0f, 35},  // rate 10 toward 5 + 2: about 0.7 s
      {"opponent, left", true, false, -15.0f, 7.0f, 35},
      {"opponent steering gently", true, true, 8.0f, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrivingGround g;
    g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, c.computer}});
    CarController& car = g.car(0);
    // The test presses the buttons itself: a computer driver stays idle.
    if (c.computer) car.GetComponent<game::CarAI>()->b_Impact = true;
    g.Run(0.6);
    car.Btn_AccelerationActivate();
    g.Run(1.0);
    ASSERT_GT(ForwardSpeed(car), 1.0f);
    ASSERT_EQ(car.tmpFakeBodyRotation, 0.0f);
    car.GetComponent<game::CarAI>()->angle = c.aiAngle;
    c.right ? car.Btn_RightActivate() : car.Btn_LeftActivate();
    if (c.ticks == 0) {
      g.Run(1.0);
      EXPECT_EQ(car.tmpFakeBodyRotation, 0.0f);
      continue;
    }
    const int ticks = TicksUntil(g, [&] { return car.tmpFakeBodyRotation == c.lean; });
    EXPECT_NEAR(ticks, c.ticks, 1);
    g.Run(0.2);
    EXPECT_EQ(car.tmpFakeBodyRotation, c.lean);
    // The body group rolls by the lean and keeps its other angles.
    const Vector3 e = car.Grp_BodyPlusBlobShadow->transform().localEulerAngles();
    EXPECT_NEAR(Wrap(e.z - c.lean), 0.0f, 1e-3f);
    EXPECT_NEAR(Wrap(e.x), 0.0f, 1e-3f);
    EXPECT_NEAR(Wrap(e.y), 0.0f, 1e-3f);
    // Straightening up brings it back.
    c.right ? car.Btn_RightDeactivate() : car.Btn_LeftDeactivate();
    g.Run(1.0);
    EXPECT_EQ(car.tmpFakeBodyRotation, 0.0f);
  }
}

TEST(CarPresentation, WheelsRestOnTheFloorAndHangBackToTheirRestHeightInTheAir) {
  DrivingGround g;
  g.Build({CarSpot{}});
  CarController& car = g.car(0);
  g.Run(1.0);
  // On the floor each wheel's centre is one wheel radius (3.5 cm) above it.
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(car.Wheel_X_Rotate[i]->transform().position().y, 0.035f, 0.003f) << "wheel " << i;

  // Lifted a metre, every ray misses: from its pivot each holder comes back down to its rest
  // height at 1 m/s (2 cm a tick) and stops there.
  RigidBody& body = *car.GetComponent<RigidBody>();
  body.SetKinematic(true);
  body.MovePosition(car.transform().position() + Vector3(0.0f, 1.0f, 0.0f));
  g.Run(0.02);  // the rays of this tick still start from the floor
  for (auto& w : car.Wheel_X_Rotate) w->transform().SetLocalPosition(Vector3(0.0f));
  const float rest = car.Wheel_X_RefLocalPosition[0];
  ASSERT_LT(rest, -0.05f);
  g.Run(0.02);
  EXPECT_NEAR(car.Wheel_X_Rotate[0]->transform().localPosition().y, -0.02f, 1e-5f);
  g.Run(0.04);
  EXPECT_NEAR(car.Wheel_X_Rotate[0]->transform().localPosition().y, -0.06f, 1e-5f);
  g.Run(0.1);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(car.Wheel_X_Rotate[i]->transform().localPosition(), Vector3(0.0f, car.Wheel_X_RefLocalPosition[i], 0.0f));
}

TEST(CarPresentation, FrontWheelsSteerTwentyDegreesTheWayTheCarTurns) {
  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side > 0.0f ? "right" : "left");
    DrivingGround g;
    g.Build({CarSpot{}});
    CarController& car = g.car(0);
    g.Run(0.6);
    side > 0.0f ? car.Btn_RightActivate() : car.Btn_LeftActivate();
    // 20 degrees at 100 per second: ten ticks once the steering moves.
    EXPECT_EQ(TicksUntil(g, [&] { return car.tmpAngle[1] == 20.0f * side; }), 10);
    for (std::size_t i = 0; i < 4; ++i) {
      const Vector3 e = car.Wheel_X_Rotate[i]->transform().localEulerAngles();
      EXPECT_NEAR(Wrap(e.y), i < 2 ? 20.0f * side : 0.0f, 1e-3f) << "wheel " << i;
    }
    side > 0.0f ? car.Btn_RightDeactivate() : car.Btn_LeftDeactivate();
    g.Run(0.5);
    EXPECT_EQ(car.tmpAngle[1], 0.0f);
    EXPECT_NEAR(Wrap(car.Wheel_X_Rotate[0]->transform().localEulerAngles().y), 0.0f, 1e-3f);
  }
}

TEST(CarPresentation, WheelsSpinWithTheForwardSpeedMirroredSidesTheOtherWay) {
  struct Case {
    float speed;  // along the car's forward
    bool spins;
  };
  for (const Case& c : {Case{2.0f, true}, Case{-1.0f, true}, Case{0.3f, false}}) {
    SCOPED_TRACE(c.speed);
    DrivingGround g;
    g.Build({CarSpot{}});
    CarController& car = g.car(0);
    g.Run(0.6);
    car.GetComponent<RigidBody>()->SetVelocity(car.transform().forward() * c.speed);
    Quaternion before[4];
    for (std::size_t i = 0; i < 4; ++i) before[i] = car.Wheel_Z_Rotate[i]->transform().localRotation();
    g.Run(0.02);
    // 0.02 s x 1000 x the forward speed, + for meshes 0 and 2, - for 1 and 3.
    for (std::size_t i = 0; i < 4; ++i) {
      const float expected = c.spins ? (i % 2 == 0 ? 1.0f : -1.0f) * 20.0f * c.speed : 0.0f;
      EXPECT_NEAR(SpinAboutX(before[i], car.Wheel_Z_Rotate[i]->transform().localRotation()), expected, 0.05f) << "mesh " << i;
    }
  }
}

TEST(CarPresentation, MotorPitchFollowsSpeedOverTheCapAndRevsOnTheGrid) {
  struct Case {
    const char* name;
    bool held;        // on the grid before the start
    bool accelerate;  // else brake
    float maxSpeed, offsets;
    float pitch;      // where the pitch settles; < 0: see below
  };
  constexpr float kFromSpeed = -1.0f, kBounded = -2.0f;
  const Case cases[] = {
      {"revving on the grid", true, true, 3.0f, 0.0f, 0.9f * 3.0f / 3.0f + 0.5f},
      {"revving, cap lowered by its offsets", true, true, 3.0f, -0.5f, 0.9f * 3.0f / 2.5f + 0.5f},
      {"braking on the grid idles", true, false, 3.0f, 0.0f, 0.5f},
      // The speed is read before the cap trims it: a little over the cap while the drive pushes.
      {"full speed", false, true, 3.0f, 0.0f, kFromSpeed},
      // Offsets that push the cap to nothing: a finite pitch, at most twice the top note.
      {"revving, cap below zero", true, true, 1.0f, -1.5f, 0.9f * 2.0f + 0.5f},
      {"frozen while driving", false, true, 0.0001f, -0.3f, kBounded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrivingGround g;
    g.Build({CarSpot{}});
    CarController& car = g.car(0);
    car.SetCountdownActive(c.held);
    g.Run(0.6);
    if (!c.held && c.maxSpeed < 1.0f) {
      g.Key(KeyCode::UpArrow, true);
      g.Run(1.0);  // at speed first, then frozen
    }
    car.SetOwnValue(game::CarValue::TopSpeed, c.maxSpeed);
    car.SetRandomSpeedOffset(c.offsets);
    g.Key(c.accelerate ? KeyCode::UpArrow : KeyCode::DownArrow, true);
    g.Run(3.0);
    const float pitch = car.audio_->pitch;
    ASSERT_TRUE(std::isfinite(pitch));
    if (c.pitch == kBounded) {
      EXPECT_GE(pitch, 0.5f);
      EXPECT_LE(pitch, 0.5f + 2.0f * car.MaxAudioPitch + 1e-4f);
    } else if (c.pitch == kFromSpeed) {
      EXPECT_GT(car.Speed, 2.9f);
      EXPECT_NEAR(pitch, 0.9f * car.Speed / car.SpeedCap() + 0.5f, 0.02f);
    } else {
      EXPECT_NEAR(pitch, c.pitch, 2e-3f);
    }
  }
}

TEST(CarPresentation, SkidSoundStopsWhenTheCarSlowsOrLeavesTheGroundAtFullLock) {
  for (bool lifted : {false, true}) {
    SCOPED_TRACE(lifted ? "lifted off the ground" : "slowing at full lock");
    DrivingGround g;
    g.Build({CarSpot{}});
    CarController& car = g.car(0);
    AudioSource& skid = *car.objSkid_Sound;
    g.Run(0.6);
    g.Key(KeyCode::UpArrow, true);
    g.Run(1.5);
    g.Key(KeyCode::RightArrow, true);
    ASSERT_GT(TicksUntil(g, [&] { return !skid.mute; }), 0);
    EXPECT_TRUE(car.Once);
    if (lifted) {
      RigidBody& body = *car.GetComponent<RigidBody>();
      body.SetKinematic(true);
      body.MovePosition(car.transform().position() + Vector3(0.0f, 1.0f, 0.0f));
      g.Run(0.02);
      EXPECT_TRUE(skid.mute);
      EXPECT_FALSE(car.Once);
      continue;
    }
    // Let go of the throttle and keep the lock: the skid goes on while the car is faster than 0.4
    // and stops once it is not.
    g.Key(KeyCode::UpArrow, false);
    float last = 0.0f;
    ASSERT_GT(TicksUntil(g, [&] {
                if (skid.mute) return true;
                last = std::fabs(ForwardSpeed(car));
                return false;
              }, 400), 0);
    EXPECT_EQ(car.btn_Rotation, 1.0f);
    EXPECT_GT(last, 0.35f);
    EXPECT_LE(std::fabs(ForwardSpeed(car)), 0.42f);
    EXPECT_FALSE(car.Once);
    g.Run(1.0);
    EXPECT_TRUE(skid.mute);
  }
}

TEST(CarPresentation, WrongWaySignAfterFacingAwayForOneAndAHalfSeconds) {
  GameObject* sign = nullptr;
  DrivingGround g;
  g.Build({CarSpot{}}, [&](Scene& s) {
    GameObject* holder = s.CreateObject("WrongWay");
    holder->SetTag("Wrong");
    sign = s.CreateObject("Sign", &holder->transform());
    sign->SetActive(false);
  });
  CarController& car = g.car(0);
  ASSERT_EQ(car.playerNumber, 1);
  GameObject* marker = g.scene().CreateObject("P1_Target");
  car.carPathFollow->target = marker;
  // The route runs along +z; the car faces +z. The marker ahead: the right way.
  auto markerAt = [&](float dz) { marker->transform().SetPosition(car.transform().position() + Vector3(0.0f, 0.0f, dz)); };
  markerAt(1.5f);
  g.Run(2.0);
  EXPECT_FALSE(sign->activeSelf());
  EXPECT_EQ(car.wrongDirTimer, 0.0f);

  // Behind the car (it faces away from the route): the sign after a little over 1.5 s.
  markerAt(-1.5f);
  const double shown = g.SecondsUntil([&] { return sign->activeSelf(); }, 3.0);
  EXPECT_GT(shown, 1.5);
  EXPECT_LT(shown, 1.57);
  g.Run(2.0);
  EXPECT_TRUE(sign->activeSelf());  // and it stays up

  // Turned back: hidden at once.
  markerAt(1.5f);
  g.Run(0.02);
  EXPECT_FALSE(sign->activeSelf());
  EXPECT_EQ(car.wrongDirTimer, 0.0f);

  // Respawning hides it and keeps the timer at zero, whichever way the car faces.
  markerAt(-1.5f);
  ASSERT_GT(g.SecondsUntil([&] { return sign->activeSelf(); }, 3.0), 0.0);
  car.RespawnTheCar("request");
  ASSERT_TRUE(car.b_CarIsRespawning);
  g.Run(0.02);
  EXPECT_FALSE(sign->activeSelf());
  g.Run(0.3);
  EXPECT_FALSE(sign->activeSelf());
  EXPECT_EQ(car.wrongDirTimer, 0.0f);
}

TEST(CarPresentation, SoundsArePlacedByWhoDrivesAndTheMotorIsUnmutedOnlyOnATrack) {
  struct Case {
    const char* name;
    bool computer;
    bool showroom;  // a menu scene: an object tagged "CameraMainMenu"
    float motorAndImpact, skid;
    bool motorMuted;
  };
  const Case cases[] = {
      {"player on a track", false, false, 0.25f, 0.0f, false},
      {"opponent on a track", true, false, 1.0f, 1.0f, false},
      {"car in the showroom", false, true, 0.25f, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrivingGround g;
    g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, c.computer}}, [&c](Scene& s) {
      if (c.showroom) s.CreateObject("MenuCamera")->SetTag("CameraMainMenu");
    });
    CarController& car = g.car(0);
    car.audio_->mute = true;  // as a showroom's template would have it
    g.Run(0.02);
    EXPECT_EQ(car.audio_->spatialBlend, c.motorAndImpact);
    EXPECT_EQ(car.obj_CarImpact_Sound->spatialBlend, c.motorAndImpact);
    EXPECT_EQ(car.objSkid_Sound->spatialBlend, c.skid);
    EXPECT_EQ(car.audio_->mute, c.motorMuted);
  }
}

TEST(CarPresentation, MotorFadesInOverFrameTimeAndHoldsWhileTheCarIsPaused) {
  DrivingGround g;
  g.Build({CarSpot{}});
  CarController& car = g.car(0);
  AudioSource& motor = *car.audio_;
  const float full = motor.volume;  // the template's level
  ASSERT_GT(full, 0.4f);
  g.Run(0.02);
  EXPECT_TRUE(motor.isPlaying());
  // 0.2 per second of frame time, here in frames of 1/30 s.
  g.Run(1.0, 1.0 / 30.0);
  EXPECT_NEAR(motor.volume, 0.2f, 0.01f);
  car.Pause();
  g.Run(1.0, 1.0 / 30.0);
  EXPECT_NEAR(motor.volume, 0.2f, 0.01f);
  car.Pause();
  g.Run(5.0, 1.0 / 30.0);
  EXPECT_EQ(motor.volume, full);  // arrives exactly and stays
}
