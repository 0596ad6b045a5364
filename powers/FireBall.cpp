/*
 * Chooses a car once, in Start, and drifts toward it in Update.
 */
#include "powers/FireBall.h"

#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"
#include "race/CarController.h"

using namespace platform;

namespace game {

void FireBall::Start() {
  const Vector3 here = transform().position();
  for (CarController* car : scene().FindObjectsOfType<CarController>()) {
    if (owner == car) continue;
    if (math::Distance(car->transform().position(), here) <= radius) {
      target = &car->gameObject();
      // The first match in scene order wins, not the closest: with radius 5, a car 4 units away
      // listed before one 2 units away is taken.
      break;
    }
  }
  if (!target)
    if (RigidBody* body = GetComponent<RigidBody>()) body->AddForce(Vector3(10.0f, 2.5f, 0.0f), ForceMode::VelocityChange);
}

void FireBall::Update() {
  GameObject* aim = target.get();
  if (!aim) return;
  if (aim->isDestroying() || !aim->activeInHierarchy()) {
    // Start alone picks targets, so from here on the ball neither drifts nor looks for another
    // car.
    target.reset();
    return;
  }
  transform().SetPosition(math::MoveTowards(transform().position(), aim->transform().position(), kDriftSpeed * time().deltaTime()));
}

}  // namespace game
