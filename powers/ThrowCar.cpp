/*
 * Throws and spins an object while the game runs in slow motion.
 */
#include "powers/ThrowCar.h"

#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"

using namespace platform;

namespace game {

void ThrowCar::OnEnable() { time().SetTimeScale(kSlowMotion); }

void ThrowCar::OnDisable() {
  if (time().timeScale() == kSlowMotion) time().SetTimeScale(1.0f);
}

void ThrowCar::Start() {
  if (!rb) rb = GetComponent<RigidBody>();
  RigidBody* body = rb.get();
  GameObject* to = point.get();
  // The force grows with the gap: a point 2 units away gives 70, one 4 units away gives 140.
  if (body && to) body->AddForce(kThrowStrength * (to->transform().position() - transform().position()));
}

void ThrowCar::Update() { transform().Rotate(Vector3(0.0f, 0.0f, kSpinPerFrame)); }

}  // namespace game
