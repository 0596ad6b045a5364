#include "powers/TurnBoy.h"

#include "platform/time/Time.h"

using namespace platform;

namespace game {

void TurnBoy::Awake() {
  homePosition_ = transform().position();
  homeRotation_ = transform().rotation();
}

void TurnBoy::OnEnable() {
  isStartMoving = false;
  transform().SetPositionAndRotation(homePosition_, homeRotation_);
}

void TurnBoy::TurnAround() {
  Vector3 e = transform().eulerAngles();
  e.y = kTurnYaw;
  transform().SetEulerAngles(e);
  isStartMoving = true;
}

void TurnBoy::Update() {
  if (!isStartMoving) return;
  transform().Translate(transform().forward() * (kWalkSpeed * time().deltaTime()));
}

}  // namespace game
