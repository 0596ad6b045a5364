// The driving model of every car, once per physics tick.
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"
#include "race/CarController.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"

using namespace platform;
using math::MoveTowards;

namespace game {

namespace {
// Throttle and steering ramps, per second.
constexpr float kThrottleUpRate = 8.0f;
constexpr float kThrottleDownRate = 4.0f;
constexpr float kSteerRate = 6.0f;
constexpr float kSteerReleaseRate = 5.0f;
constexpr float kThrustBuildUpRate = 2.0f;
// Steering lock angle (degrees) and how fast it is reached: turning left builds up slower.
constexpr float kLockAngle = 20.0f;
constexpr float kLockRateRight = 100.0f;
constexpr float kLockRateLeft = 70.0f;
// Axis readings that count as pressed.
constexpr float kSteerAxis = 0.4f;
constexpr float kPedalAxis = 0.5f;
// A ground normal this close to vertical is flat ground. Ray normals on box colliders carry noise
// of about 1e-4 (the ray test against convex shapes is iterative), which would otherwise read as a
// 90 degree slope now and then.
constexpr float kFlatNormal = 1e-3f;
// Seconds a stopped car may stay stuck before it is respawned.
constexpr float kStuckSeconds = 3.0f;
}  // namespace

void CarController::CacheRayFrames() {
  // The ray points, the wheel pivots and the force point are fixed parts of the car: their place
  // and axes in the car's own frame are read once, so each tick needs only the body's pose.
  const Transform& root = transform();
  const Quaternion inverse = glm::inverse(root.rotation());
  for (std::size_t i = 0; i < rayOrigin_.size() && i < RayCastWheels.size(); ++i)
    if (const GameObject* w = RayCastWheels[i].get()) {
      rayOrigin_[i] = root.InverseTransformPoint(w->transform().position());
      rayUp_[i] = inverse * w->transform().up();
    }
  for (std::size_t i = 0; i < Wheel_X_Rotate.size(); ++i)
    if (const GameObject* w = Wheel_X_Rotate[i].get())
      if (const Transform* pivot = w->transform().parent()) {
        pivotOrigin_[i] = root.InverseTransformPoint(pivot->position());
        pivotRotation_[i] = inverse * pivot->rotation();
      }
  if (const GameObject* at = t_ApplyForce.get()) forcePoint_ = root.InverseTransformPoint(at->transform().position());
  rayFrameKnown_ = true;
}

CarController::Commands CarController::ReadCommands() const {
  Commands c;
  const bool human = !b_AutoAcceleration;
  const Input& in = input();
  auto axis = [&in](const std::string& name) { return name.empty() ? 0.0f : in.GetAxisRaw(name); };
  auto key = [&in](KeyCode k) { return k != KeyCode::None && in.GetKey(k); };

  if (human)
    c.respawn = key(key_Respawn) || b_RespawnMobile || (playerNumber <= 2 && !Respawn.empty() && in.GetButton(Respawn));

  const bool twoPedals = Input_Accelerator != Input_Break;
  const float accAxis = human ? axis(Input_Accelerator) : 0.0f;
  const float brakeAxis = human && twoPedals ? axis(Input_Break) : 0.0f;
  const bool brakeHeld = b_btn_Break || (human && (twoPedals ? brakeAxis > 0.0f || key(key_Down)
                                                              : accAxis > kPedalAxis || key(key_Down)));
  // Auto-accelerate: the accelerator counts as held whenever the brake is not.
  const bool autoAccelerate = human && autoAccelerateChosen && !brakeHeld;
  if (twoPedals) {
    c.accelerate = b_btn_Acce || autoAccelerate || (human && (accAxis == 1.0f || key(key_Up)));
  } else {
    c.accelerate = b_btn_Acce || autoAccelerate || (human && (accAxis < -kPedalAxis || key(key_Up)));
  }
  c.brake = !c.accelerate && brakeHeld;
  c.drive = b_btn_Acce || b_btn_Break ||
            (human && (std::fabs(accAxis) > kPedalAxis || std::fabs(brakeAxis) > kPedalAxis ||
                       ((key(key_Up) || autoAccelerate) && !b_AccelerationImpact) || key(key_Down)));

  if (!human) {
    c.steer = b_btn_Left ? Steer::Left : b_btn_Right ? Steer::Right : Steer::Release;
    return c;
  }
  const bool twoSticks = Input_Left != Input_Right;
  const float leftAxis = axis(Input_Left);
  const float rightAxis = twoSticks ? axis(Input_Right) : leftAxis;
  const bool leftKey = key(key_Left);
  const bool rightKey = key(key_Right);
  const bool left = b_btn_Left || leftKey || (twoSticks ? leftAxis >= kSteerAxis : leftAxis <= -kSteerAxis);
  const bool right = b_btn_Right || rightKey || rightAxis >= kSteerAxis;
  // A turn in progress keeps priority while both directions are pressed.
  if (left && turnDirection != 1) {
    c.steer = Steer::Left;
  } else if (right && turnDirection != -1) {
    c.steer = Steer::Right;
  } else {
    const bool axisMoved = twoSticks ? (leftAxis != 0.0f || rightAxis != 0.0f) : leftAxis != 0.0f;
    const bool hold = (b_btn_Left || b_btn_Right) && axisMoved && (leftKey || rightKey);
    c.steer = hold ? Steer::Hold : Steer::Release;
  }
  return c;
}

void CarController::Zev_carV1() {
  RigidBody* body = rb.get();
  if (!body) return;
  const float step = time().fixedDeltaTime();
  PhysicsWorld& physics = scene().physics();
  const Commands cmd = ReadCommands();
  Vector3 velocity = body->velocity();

  if (!b_Pause) {
    // 1. Respawn command.
    if (cmd.respawn && !raceIsFinished && !b_CountdownActivate && !b_CarIsRespawning && !b_AutoAcceleration) {
      b_RespawnMobile = false;
      if (PrefsStore::Of(engine()).GetString(keys::Which_GameMode) != keys::GameModeOnline) RespawnTheCar("command");
    }

    // 2. Throttle.
    const bool twoPedals = Input_Accelerator != Input_Break;
    if (cmd.accelerate) {
      Input_Acceleration = MoveTowards(Input_Acceleration, 1.0f, kThrottleUpRate * step);
      if (twoPedals) b_CarMoveForward = true;
    } else if (cmd.brake) {
      Input_Acceleration = MoveTowards(Input_Acceleration, -1.0f, kThrottleDownRate * step);
      if (twoPedals) b_CarMoveForward = false;
    } else {
      Input_Acceleration = MoveTowards(Input_Acceleration, 0.0f, kThrottleDownRate * step);
    }
    b_CarAccelerate = cmd.accelerate || cmd.brake;

    // 3. Steering build-up.
    auto steerToward = [&](float side) {
      ReachMaxRotation = MoveTowards(ReachMaxRotation, 1.0f, (CarRotationSpeed + offsetRotationForMobile) * step);
      btn_Rotation = MoveTowards(btn_Rotation, side, kSteerRate * curveRotation.Evaluate(ReachMaxRotation) * step);
      turnDirection = static_cast<int>(side);
    };
    switch (cmd.steer) {
      case Steer::Left: steerToward(-1.0f); break;
      case Steer::Right: steerToward(1.0f); break;
      case Steer::Release:
        btn_Rotation = MoveTowards(btn_Rotation, 0.0f, kSteerReleaseRate * step);
        ReachMaxRotation = MoveTowards(ReachMaxRotation, 0.0f, kSteerReleaseRate * step);
        turnDirection = 0;
        break;
      case Steer::Hold: break;
    }

    // 4. Body lean.
    const float speed = math::Magnitude(velocity);
    BodyTilt(speed);

    // 5. Suspension.
    NumberOfWheelThatTouchGround = 0;
    Vector3 bodyPosition;
    Quaternion rotation;
    body->GetPose(bodyPosition, rotation);
    const Quaternion inverse = glm::inverse(rotation);
    const Vector3 localVelocity = inverse * velocity;
    const float vy = localVelocity.y;
    const float vz = localVelocity.z;
    StopAcceleration = false;
    const Vector3 bodyDown = -(rotation * math::Up);
    // The slope under the body is the same for every wheel of the tick: cast once, on demand.
    bool slopeKnown = false;
    float slope = 0.0f;
    auto groundSlope = [&]() {
      if (slopeKnown) return slope;
      slopeKnown = true;
      RaycastHit hit;
      if (physics.Raycast(bodyPosition, bodyDown, hit, 10.0f, myLayerMask)) {
        const Vector3 n = hit.normal;
        Vector3 p = math::Up - n * glm::dot(n, math::Up);
        const float len = math::Magnitude(p);
        slope = len > kFlatNormal ? math::Angle(p / len, -math::Up) : 0.0f;
      }
      return slope;
    };
    if (!rayFrameKnown_) CacheRayFrames();
    tickPosition_ = bodyPosition;
    tickRotation_ = rotation;
    const Vector3 centreOfMass = body->worldCenterOfMass();
    Vector3 suspensionForce(0.0f), suspensionTorque(0.0f);
    const std::size_t wheels = std::min<std::size_t>(RayCastWheels.size(), 4);
    wheelOnGround_.fill(false);
    for (std::size_t i = 0; i < wheels; ++i) {
      GameObject* wheel = RayCastWheels[i].get();
      if (!wheel || !wheel->activeInHierarchy()) continue;
      const Vector3 origin = bodyPosition + rotation * rayOrigin_[i];
      const Vector3 wheelUp = rotation * rayUp_[i];
      RaycastHit hit;
      if (!physics.Raycast(origin, -wheelUp, hit, dis, myLayerMask)) {
        WheelInAir(i);
        continue;
      }
      previous_Length2[i] = current_Length2[i];
      current_Length2[i] = restLength - hit.distance;
      springVelocity2[i] = (current_Length2[i] - previous_Length2[i]) / step;
      springforce2[i] = springConstant * current_Length2[i];
      damperForce2[i] = damperConstant * springVelocity2[i];

      // Slide weights: a slow car without throttle lets its suspension push straight up (it
      // stops creeping down slopes); otherwise the springs push along the car's own up.
      if (speed < 2.0f && Input_Acceleration == 0.0f && speed < 0.5f) {
        Slide_03 = MoveTowards(Slide_03, 1.0f, step);
        const float rate = 0.1f * curve_01.Evaluate(Slide_03) * step;
        Slide_01 = MoveTowards(Slide_01, 0.0f, rate);
        Slide_02 = MoveTowards(Slide_02, 1.0f, rate);
      } else if (speed < 2.0f && Input_Acceleration == 0.0f) {
        const float s = (groundSlope() - 90.0f) / 90.0f;
        Slide_01 = MoveTowards(Slide_01, 1.0f - s, 0.1f * step);
        Slide_02 = MoveTowards(Slide_02, s, 0.1f * step);
        Slide_03 = 0.0f;
      } else {
        Slide_03 = MoveTowards(Slide_03, 1.0f, step);
        const float rate = 0.5f * curve_01.Evaluate(Slide_03) * step;
        Slide_01 = MoveTowards(Slide_01, 1.0f, rate);
        Slide_02 = MoveTowards(Slide_02, 0.0f, rate);
      }
      // The spring's push at the wheel: summed over the wheels as one force and one turn.
      const Vector3 push = (wheelUp * Slide_01 + math::Up * Slide_02) * (springforce2[i] + damperForce2[i]);
      suspensionForce += push;
      suspensionTorque += glm::cross(origin - centreOfMass, push);

      // A wheel on a wall: no drive this tick, and the other wheels are not read.
      if (hit.gameObject && hit.gameObject->tag() == "Wall") {
        StopAcceleration = true;
        break;
      }
      WheelOnGround(i, hit);
      wheelOnGround_[i] = true;
      ++NumberOfWheelThatTouchGround;
    }

    if (suspensionForce != Vector3(0.0f)) {
      body->AddForce(suspensionForce);
      body->AddTorque(suspensionTorque);
    }

    // 6. Landing: a car coming down on its wheels may roll new random values.
    if (vy < -0.2f && NumberOfWheelThatTouchGround > 2 && b_allowRandomCarValue) {
      RaycastHit hit;
      if (physics.Raycast(bodyPosition, -math::Up, hit, 0.3f, myLayerMask))
        StartSequence("I_AllowRandomCarValue", I_AllowRandomCarValue());
    }

    // 7. Grip, thrust and steering lock, with at least two wheels down.
    const float f = std::fabs(vz);
    if (NumberOfWheelThatTouchGround >= 2) {
      const Vector3 back = -localVelocity;
      const float sideGrip = knocked_ ? kKnockedSideGrip : CoeffZ;  // a knocked car slides
      body->AddForce(rotation * Vector3(back.x * sideGrip * BrakeForce, back.y * BrakeForce, back.z * Coeff * BrakeForce));

      const float k = std::min(1.0f, 4.0f * step);
      if (Input_Acceleration < 0.0f) tmpmulti = math::Lerp(tmpmulti, 0.25f, k);
      else if (Input_Acceleration > 0.0f) tmpmulti = math::Lerp(tmpmulti, 1.0f, k);

      if (!cmd.drive) {
        ReachMaxRotationAcc = 0.0f;
      } else if (!StopAcceleration) {
        ReachMaxRotationAcc = MoveTowards(ReachMaxRotationAcc, 1.0f, kThrustBuildUpRate * step);
        if (!raceIsFinished && !b_CountdownActivate) {
          if (b_AutoAcceleration && b_MaxAccelerationAfterCountdown && cmd.accelerate) {
            // An opponent leaves the grid at full throttle: forward, the first time it drives
            // forward (a car that backs away first must not be thrown ahead by it).
            b_MaxAccelerationAfterCountdown = false;
            Input_Acceleration = 1.0f;
            tmpmulti = 1.0f;
            CoeffZ = refCoeffZ_Max;
            ReachMaxRotationAcc = 1.0f;
          }
          if (b_IsMine) {
            const Vector3 at = bodyPosition + rotation * forcePoint_;
            body->AddForceAtPosition(rotation * math::Forward * (tmpmulti * Force * curveAcceleration.Evaluate(ReachMaxRotationAcc) * Input_Acceleration), at);
          }
        }
      }

      if (b_IsMine) body->AddTorque(body->angularVelocity() * (BrakeForce * -0.01f));

      // Full lock lowers the sideways grip: the car drifts.
      bool fullLock = false;
      if (btn_Rotation == 1.0f) {
        tmpAngle[0] = MoveTowards(tmpAngle[0], kLockAngle, kLockRateRight * step);
        fullLock = tmpAngle[0] == kLockAngle;
      } else if (btn_Rotation == -1.0f) {
        tmpAngle[0] = MoveTowards(tmpAngle[0], -kLockAngle, kLockRateLeft * step);
        fullLock = tmpAngle[0] == -kLockAngle;
      } else {
        tmpAngle[0] = MoveTowards(tmpAngle[0], 0.0f, kLockRateRight * step);
        CoeffZ = MoveTowards(CoeffZ, refCoeffZ_Max, 10.0f * step);
        SkidRecovering(f);
      }
      if (fullLock) {
        CoeffZ = MoveTowards(CoeffZ, refCoeffZ_Min, 40.0f * step);
        SkidAtLock(f);
      }
      FrontWheelSteer();
      Speed = math::Magnitude(velocity);
      MotorPitch();
    } else {
      MotorPitchRelax();
      SkidOff();
    }

    // 8. Direction of travel: turning reverses with it, and bites harder in reverse.
    const Vector3 forward = rotation * math::Forward;
    const float lengths = math::Magnitude(velocity) * math::Magnitude(forward);
    const float a = lengths < 1e-15f ? 0.0f : math::Angle(velocity, forward);
    float g = 1.0f;
    if (Input_Acceleration > 0.0f) {
      DirBackward_ = MoveTowards(DirBackward_, 1.0f, 7.0f * step);
    } else if (Input_Acceleration < 0.0f || a >= 90.0f) {
      DirBackward_ = MoveTowards(DirBackward_, -1.0f, 3.0f * step);
      g = 1.0f + 6.0f * std::min(1.0f, 4.0f * step);
    } else {
      DirBackward_ = MoveTowards(DirBackward_, 1.0f, 7.0f * step);
    }

    // 9. Centre of mass, and whether the car is moving enough to turn.
    if (f < 0.4f) {
      body->SetCenterOfMass(Vector3(com.x, com.y, 0.0f));
      tmprotate = MoveTowards(tmprotate, 0.0f, 4.0f * step);
    } else {
      body->SetCenterOfMass(com);
      tmprotate = MoveTowards(tmprotate, 1.0f, 4.0f * step);
      SpinWheels(vz);
    }

    // 10. Turning: the body is rotated about its own axes.
    if (b_IsMine) {
      const float air = (b_AutoAcceleration && NumberOfWheelThatTouchGround == 0) ? 0.7f : 1.0f;
      Quaternion turned = rotation;
      bool turn = false;
      if (f > 0.1f && !b_CountdownActivate) {
        const Vector3 angles = eulerAngleVelocity.get() * (g * tmprotate * step * btn_Rotation * DirBackward_ * air);
        if (angles != Vector3(0.0f)) {
          turned = turned * math::Euler(angles);
          turn = true;
        }
      }
      if (offsetRotationWall != 0.0f) {
        turned = turned * math::Euler(eulerAngleVelocity.get() * offsetRotationWall);
        turn = true;
      }
      if (turn) body->MoveRotation(turned);
    }

    // 11. Speed cap.
    const float cap = SpeedCap();
    const float v = math::Magnitude(velocity);
    if (v > cap) {
      velocity *= cap / v;
      body->SetVelocity(velocity);
    }
  }

  // 12. Idle grip: a slow car left alone is pinned sideways.
  if (!b_CarAccelerate && math::Magnitude(velocity) < 0.5f)
    CoeffZ = MoveTowards(CoeffZ, CoeffZWhenCarIsSlow, 40.0f * step);

  // 13. Stuck: a stopped car on its side or roof (or any stopped opponent) is respawned.
  if (b_Pause || raceIsFinished || b_CountdownActivate) return;
  if (math::Magnitude(velocity) < 0.1f && timerBeforeRespawn < kStuckSeconds &&
      (b_AutoAcceleration || NumberOfWheelThatTouchGround == 0)) {
    timerBeforeRespawn = MoveTowards(timerBeforeRespawn, kStuckSeconds, step);
    if (timerBeforeRespawn >= kStuckSeconds) RespawnTheCar("stuck");
  } else {
    timerBeforeRespawn = 0.0f;
  }
}

}  // namespace game
