/*
 * Brakes a car that is driving forward for as long as a short ray ahead of it hits something.
 */
#include "powers/SlowDownCar.h"

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "race/CarController.h"

using namespace platform;

namespace game {

void SlowDownCar::Start() {
  if (!carController) carController = transform().root()->gameObject().GetComponent<CarController>();
}

void SlowDownCar::FixedUpdate() {
  CarController* car = carController.get();
  GameObject* from = refObj.get();
  if (!car || !from || !car->b_CarMoveForward) return;
  RigidBody* body = car->rb.get();
  if (!body) body = car->GetComponent<RigidBody>();
  if (!body) return;
  RaycastHit hit;
  // The cut compounds tick by tick: a speed of 10 becomes 9, then 8.1, while the ray keeps
  // hitting.
  if (scene().physics().Raycast(from->transform().position(), from->transform().forward(), hit, rayDistance, myLayer))
    body->SetVelocity(body->velocity() * kBrake);
}

}  // namespace game
