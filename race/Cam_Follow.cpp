#include "race/Cam_Follow.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/time/Time.h"
#include "race/CarController.h"
#include "saves/Accessibility.h"

using namespace platform;

namespace game {

namespace {
// Shortest signed turn from `from` to `to`, in degrees (-180..180].
float DeltaAngle(float from, float to) { return std::remainder(to - from, 360.0f); }
Vector3 Heading(float yawDegrees) {
  const float r = yawDegrees * math::Deg2Rad;
  return Vector3(std::sin(r), 0.0f, std::cos(r));
}
}  // namespace

float Cam_Follow::YawOf(const Transform& t, float fallback) {
  const Vector3 f = t.forward();
  if (f.x * f.x + f.z * f.z < 1e-8f) return fallback;
  return std::atan2(f.x, f.z) * math::Rad2Deg;
}

void Cam_Follow::InitCamera(CarController* car, int splitscreen) {
  splitScreen = splitscreen;
  if (!car) return;
  car_ = car;
  target = car->camTarget;
  Snap();
}

void Cam_Follow::Start() {
  if (ReadAccessibility(engine()).reducedMotion) rotationDamping *= reducedMotionSwing;
  if (!b_Find_Target_Automatically) return;
  // Every car in turn: the camera ends on the last one found.
  bool found = false;
  for (GameObject* car : scene().FindGameObjectsWithTag("Car"))
    if (const CarController* cc = car->GetComponent<CarController>()) {
      target = cc->camTarget;
      found = true;
    }
  if (found) Snap();
}

void Cam_Follow::AdoptPose() {
  yaw_ = YawOf(transform(), 0.0f);
  height_ = transform().position().y;
  distance_ = WantedDistance();
  stateKnown_ = true;
}

void Cam_Follow::Snap() {
  const GameObject* t = target.get();
  if (!t) return;
  yaw_ = YawOf(t->transform(), 0.0f);
  height_ = t->transform().position().y + height;
  distance_ = WantedDistance();
  stateKnown_ = true;
  Place(t->transform().position());
}

float Cam_Follow::WantedDistance() const {
  const CarController* car = car_.get();
  return car && car->b_CountdownActivate && car->camTarget.get() == target.get() ? std::min(gridDistance, distance) : distance;
}

void Cam_Follow::FixedUpdate() {
  const GameObject* t = target.get();
  if (b_Pause || !t) return;
  if (!stateKnown_) AdoptPose();
  const float step = time().fixedDeltaTime();
  const Vector3 at = t->transform().position();
  const float wantedYaw = YawOf(t->transform(), yaw_);
  const float wantedHeight = at.y + height;
  yaw_ += DeltaAngle(yaw_, wantedYaw) * math::Clamp01(rotationDamping * step);
  yaw_ = std::remainder(yaw_, 360.0f);
  height_ += (wantedHeight - height_) * math::Clamp01(heightDamping * step);
  // Held on the grid it is close in at once; let go, it eases back out.
  const float wanted = WantedDistance();
  distance_ = wanted < distance_ ? wanted : math::MoveTowards(distance_, wanted, easeOutSpeed * step);
  Place(at);
}

void Cam_Follow::Place(const Vector3& targetPosition) {
  // Where the camera stands matters only to someone looking through it: a run nobody watches
  // keeps the follow's state (yaw, height, distance) and leaves the camera where it is (nothing
  // in the race reads where the camera is).
  if (!engine().config().presentation) return;
  Vector3 position = targetPosition - Heading(yaw_) * distance_;
  position.y = height_;
  pulledIn_ = false;
  const Vector3 out = position - targetPosition;
  const float length = math::Magnitude(out);
  if (!obstacleMask.empty() && length > 1e-4f) {
    // Cast a margin past the camera, so a wall just behind it also keeps it clear.
    const Vector3 dir = out / length;
    RaycastHit hit;
    if (scene().physics().Raycast(targetPosition, dir, hit, length + obstacleMargin, obstacleMask)) {
      const float along = std::max(hit.distance - obstacleMargin, std::min(minDistance, length));
      if (along < length) {
        position = targetPosition + dir * along;
        pulledIn_ = true;
      }
    }
  }
  transform().SetPosition(position);
  if (math::Distance(position, targetPosition) > 1e-5f) transform().LookAt(targetPosition);
}

}  // namespace game
