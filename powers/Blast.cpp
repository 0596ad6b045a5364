#include "powers/Blast.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "opponents/CarAI.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "race/CarController.h"

using namespace platform;

namespace game {

void Blast::Start() {
  Invoke("Arm", coolDown, [this] { isReadyToExplode = true; });
}

void Blast::OnTriggerEnter(GameObject&) {
  if (isReadyToExplode) Explode();
}

void Blast::Explode() {
  if (exploded_) return;
  exploded_ = true;
  const Vector3 here = transform().position();
  scene().InstantiateFor(explodeTemplate, here, math::Identity(), kEffectSeconds);
  // Colliders in reach, each resolved to the car it belongs to; a car with several colliders in
  // reach is hit once.
  std::vector<CarController*> hit;
  for (Collider* c : scene().physics().OverlapSphere(here, kReach)) {
    RigidBody* body = c->attachedRigidbody();
    GameObject& root = body ? body->gameObject() : c->gameObject();
    if (!root.CompareTag("Car") && !c->gameObject().CompareTag("Car")) continue;
    CarController* car = root.GetComponent<CarController>();
    if (!car) continue;
    const CarAI* driver = root.GetComponent<CarAI>();
    if (!driver || !driver->enabled()) continue;  // computer cars only
    if (std::find(hit.begin(), hit.end(), car) != hit.end()) continue;
    hit.push_back(car);
  }
  for (CarController* car : hit) {
    if (isFire) car->CallFireCar(kStateSeconds);
    else car->CallFreezeCar(kStateSeconds);
    events().Emit("hit", {{"car", std::int64_t{car->playerNumber}}, {"by", std::string("blast")}});
    if (GameObject* fx = scene().InstantiateFor(blastEffect, &car->transform(), kEffectSeconds)) {
      fx->transform().SetLocalPosition(Vector3(0.0f));
      fx->transform().SetLocalScale(Vector3(kEffectScale));
    }
  }
  scene().Destroy(&gameObject());
}

}  // namespace game
