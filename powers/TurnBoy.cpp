/*
 * Plays a short walk in a fixed order: WalkAlong stores a way and a length, TurnAround faces it
 * and starts, and Update moves the figure until the length is used up. OnEnable resets a stored
 * walk, so WalkAlong has to come after it.
 */
#include "powers/TurnBoy.h"

#include <algorithm>

#include "platform/time/Time.h"

using namespace platform;

namespace game {

void TurnBoy::Awake() {
  homePosition_ = transform().position();
  homeRotation_ = transform().rotation();
}

void TurnBoy::OnEnable() {
  isStartMoving = false;
  walkDirection_ = Vector3(0.0f);
  walkDistance_ = kDefaultWalk;
  walked_ = 0.0f;
  transform().SetPositionAndRotation(homePosition_, homeRotation_);
}

void TurnBoy::WalkAlong(const Vector3& direction, float distance) {
  Vector3 flat(direction.x, 0.0f, direction.z);
  // Below this length there is no usable direction; zero makes TurnAround take kTurnYaw.
  walkDirection_ = math::Magnitude(flat) > 1e-4f ? math::Normalized(flat) : Vector3(0.0f);
  walkDistance_ = std::max(distance, 0.0f);
}

void TurnBoy::TurnAround() {
  if (math::Magnitude(walkDirection_) > 0.0f) {
    transform().SetRotation(math::LookRotation(walkDirection_));
  } else {
    Vector3 e = transform().eulerAngles();
    e.y = kTurnYaw;
    transform().SetEulerAngles(e);
  }
  walked_ = 0.0f;
  isStartMoving = true;
}

void TurnBoy::Update() {
  if (!isStartMoving) return;
  // The way left caps the step: with 0.01 m to go, a step of 0.02 m becomes 0.01 m.
  const float step = std::min(kWalkSpeed * time().deltaTime(), walkDistance_ - walked_);
  if (step > 0.0f) {
    transform().Translate(transform().forward() * step);
    walked_ += step;
  }
  if (walked_ >= walkDistance_) isStartMoving = false;
}

}  // namespace game
