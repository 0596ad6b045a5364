// What the player sees and hears of the driving model: the body leans into turns, the visual
// wheels follow the suspension, steer and spin, the motor pitch rises with speed, a skid sound
// plays at full lock, and the player's car shows a wrong-way sign. Nothing here feeds back into
// the forces.
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"
#include "race/CarController.h"
#include "race/CarDriver.h"
#include "race/CarPathFollow.h"

using namespace platform;
using math::MoveTowards;

namespace game {

namespace {
constexpr float kFrontSteerAngle = 20.0f;
constexpr float kWrongWayAngle = 75.0f;     // marker behind the car: facing away from the route
constexpr float kWrongWaySeconds = 1.5f;
constexpr float kMotorFadeInRate = 0.2f;    // volume per second
// A car held far below its own cap (frozen, slowed by a power, or a cap that its offsets push to
// nothing) would divide its speed by almost zero: the motor revs at most twice its top note.
constexpr float kMaxPitchRatio = 2.0f;

void SetLocalHeight(Transform& t, float y) { t.SetLocalPosition(Vector3(0.0f, y, 0.0f)); }
}  // namespace

// Whether anyone sees the car: a run nobody watches keeps every value the driving reads (the
// lean, the steering angle) and leaves the wheels and the body where they are drawn.
bool CarController::Watched() const { return engine().config().presentation; }

void CarController::BodyTilt(float speed) {
  const bool human = !b_AutoAcceleration;
  const float aiAngle = carAI ? carAI->SteeringAngle() : 0.0f;
  const float step = time().fixedDeltaTime();
  const float rate = (human ? 100.0f : 10.0f) * step;
  const float lean = human ? BodyRotationValue : BodyRotationValue + 2.0f;
  const float before = tmpFakeBodyRotation;
  if (!onlineNoFakeRotation) {
    const bool turning = human || std::fabs(aiAngle) > 10.0f;
    if (speed > 0.2f && turnDirection == 1 && turning) tmpFakeBodyRotation = MoveTowards(tmpFakeBodyRotation, -lean, rate);
    else if (speed > 0.2f && turnDirection == -1 && turning) tmpFakeBodyRotation = MoveTowards(tmpFakeBodyRotation, lean, rate);
    else tmpFakeBodyRotation = MoveTowards(tmpFakeBodyRotation, 0.0f, rate);
  }
  // The body group's roll follows the lean; it is written only when the lean changed (nothing
  // else turns the group).
  if (tmpFakeBodyRotation == before && leanWritten_) return;
  if (!Watched()) return;
  leanWritten_ = true;
  if (GameObject* grp = Grp_BodyPlusBlobShadow.get()) {
    const Vector3 e = grp->transform().localEulerAngles();
    grp->transform().SetLocalRotation(math::Euler(e.x, e.y, tmpFakeBodyRotation));
  }
}

void CarController::WheelOnGround(std::size_t i, const RaycastHit& hit) {
  GameObject* holder = i < Wheel_X_Rotate.size() ? Wheel_X_Rotate[i].get() : nullptr;
  if (!holder || !Watched()) return;
  Transform& t = holder->transform();
  if (hit.distance <= 0.1f) {
    if (t.localPosition() != Vector3(0.0f)) t.SetLocalPosition(Vector3(0.0f));
    return;
  }
  // The holder goes to the ground point's height plus the wheel's offset, straight below or above
  // where it hangs, then back onto its pivot's vertical (local x and z zero); never above the
  // pivot, and from below its rest height it comes back up at 1 per second.
  const float offset = i < 2 ? offsetWheelFront : offsetWheelRear;
  // In the pivot's frame: the holder's offset from the pivot, with its world height changed to the
  // ground point's, read back along the pivot's up.
  const Vector3 pivot = tickPosition_ + tickRotation_ * pivotOrigin_[i];
  const Quaternion pivotRotation = tickRotation_ * pivotRotation_[i];
  Vector3 d = pivotRotation * t.localPosition();
  d.y = hit.point.y - 0.03f + offset - pivot.y;
  float y = glm::dot(pivotRotation * math::Up, d);
  if (y > 0.0f) y = 0.0f;
  const float rest = i < Wheel_X_RefLocalPosition.size() ? Wheel_X_RefLocalPosition[i] : 0.0f;
  if (y <= rest) y = MoveTowards(y, rest, time().fixedDeltaTime());
  if (t.localPosition() != Vector3(0.0f, y, 0.0f)) SetLocalHeight(t, y);
}

void CarController::WheelInAir(std::size_t i) {
  GameObject* holder = i < Wheel_X_Rotate.size() ? Wheel_X_Rotate[i].get() : nullptr;
  if (!holder || !Watched()) return;
  Transform& t = holder->transform();
  const float rest = i < Wheel_X_RefLocalPosition.size() ? Wheel_X_RefLocalPosition[i] : 0.0f;
  const float y = MoveTowards(t.localPosition().y, rest, time().fixedDeltaTime());
  if (t.localPosition() != Vector3(0.0f, y, 0.0f)) SetLocalHeight(t, y);
}

void CarController::SkidAtLock(float forwardSpeed) {
  AudioSource* skid = objSkid_Sound.get();
  if (!skid) return;
  if (!Once && forwardSpeed > 0.4f) {
    skid->mute = false;
    Once = true;
  } else if (Once && forwardSpeed <= 0.4f) {
    skid->mute = true;
    Once = false;
  }
}

void CarController::SkidRecovering(float forwardSpeed) {
  if (Once && forwardSpeed > 0.4f) SkidOff();
}

void CarController::SkidOff() {
  if (!Once) return;
  if (AudioSource* skid = objSkid_Sound.get()) skid->mute = true;
  Once = false;
}

void CarController::FrontWheelSteer() {
  const float step = time().fixedDeltaTime();
  const float target = btn_Rotation > 0.0f ? kFrontSteerAngle : btn_Rotation < 0.0f ? -kFrontSteerAngle : 0.0f;
  const float before = tmpAngle[1];
  tmpAngle[1] = MoveTowards(tmpAngle[1], target, 100.0f * step);
  if (tmpAngle[1] == before && steerWritten_) return;
  if (!Watched()) return;
  steerWritten_ = true;
  for (std::size_t i = 0; i < 2; ++i)
    if (GameObject* w = Wheel_X_Rotate[i].get()) w->transform().SetLocalRotation(math::Euler(0.0f, tmpAngle[1], 0.0f));
}

void CarController::SpinWheels(float forwardSpeed) {
  if (!Watched()) return;
  const float degrees = time().fixedDeltaTime() * 1000.0f * forwardSpeed;
  const Quaternion spin = math::AngleAxis(degrees, math::Right);
  const Quaternion back = glm::conjugate(spin);  // the mirrored side turns the other way
  for (std::size_t i = 0; i < Wheel_Z_Rotate.size(); ++i)
    if (GameObject* w = Wheel_Z_Rotate[i].get()) {
      Transform& t = w->transform();
      t.SetLocalRotation(t.localRotation() * (i % 2 == 0 ? spin : back));
    }
}

void CarController::MotorPitch() {
  AudioSource* motor = audio_.get();
  if (!motor) return;
  const float cap = SpeedCap();  // never below kMinSpeedCap
  auto share = [cap](float v) { return std::min(v / cap, kMaxPitchRatio); };
  float target = 0.0f;
  if (b_CountdownActivate)
    target = Input_Acceleration >= 0.0f ? Input_Acceleration * MaxAudioPitch * share(MaxSpeed) + 0.5f : 0.5f;
  else
    target = MaxAudioPitch * share(Speed) + 0.5f;
  motor->pitch = MoveTowards(motor->pitch, target, time().fixedDeltaTime());
}

void CarController::MotorPitchRelax() {
  if (AudioSource* motor = audio_.get()) motor->pitch = MoveTowards(motor->pitch, 0.5f, time().fixedDeltaTime());
}

void CarController::SetUpSounds() {
  if (!scene().FindWithTag("CameraMainMenu"))
    if (AudioSource* motor = audio_.get()) motor->mute = false;
  const float positional = b_AutoAcceleration ? 1.0f : 0.25f;
  if (AudioSource* s = audio_.get()) s->spatialBlend = positional;
  if (AudioSource* s = obj_CarImpact_Sound.get()) s->spatialBlend = positional;
  if (AudioSource* s = objSkid_Sound.get()) s->spatialBlend = b_AutoAcceleration ? 1.0f : 0.0f;
}

Sequence CarController::MotorFadeIn() {
  AudioSource* motor = audio_.get();
  if (!motor) co_return;
  const float volume = motor->volume;
  motor->volume = 0.0f;
  motor->Play();
  while (true) {
    AudioSource* m = audio_.get();
    if (!m || m->volume == volume) break;
    if (!b_Pause) m->volume = MoveTowards(m->volume, volume, kMotorFadeInRate * time().deltaTime());
    co_await NextFrame();
  }
}

void CarController::WrongWayCheck() {
  GameObject* sign = wrongDirectionIndicator.get();
  if (b_CarIsRespawning) {
    if (sign) sign->SetActive(false);
    wrongDirTimer = 0.0f;
    return;
  }
  const CarPathFollow* follow = carPathFollow.get();
  if (follow && follow->target) {
    _directionW = transform().position() - follow->target->transform().position();
    const Vector3 forward = transform().forward();
    _angleW = math::Magnitude(_directionW) * math::Magnitude(forward) < 1e-15f ? 0.0f : math::Angle(_directionW, forward);
  }
  if (_angleW < kWrongWayAngle) {
    if (wrongDirTimer > kWrongWaySeconds) {
      if (sign) sign->SetActive(true);
      wrongDirTimer = 0.0f;
    } else {
      wrongDirTimer += time().deltaTime();
    }
  } else {
    if (sign) sign->SetActive(false);
    wrongDirTimer = 0.0f;
  }
}

}  // namespace game
