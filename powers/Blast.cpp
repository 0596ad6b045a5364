/*
 * Waits out an arming delay, then bursts once at the first trigger entry or on a direct call to
 * Explode, which does not check the arming. The burst gathers the cars in reach, keeps the
 * computer-driven ones, applies the burning or frozen state to each, and removes its own object.
 */
#include "powers/Blast.h"

#include <cstdint>
#include <string>
#include <vector>

#include "opponents/CarAI.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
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
  // The armed flag stays set after the burst, so this guard keeps a further entry from hitting the
  // cars again.
  if (exploded_) return;
  exploded_ = true;
  const Vector3 here = transform().position();
  scene().InstantiateFor(explodeTemplate, here, math::Identity(), kEffectSeconds);
  // Colliders in reach, each resolved to the car it belongs to; a car with several colliders in
  // reach is hit once.
  std::vector<CarController*> hit = CarController::CarsWithin(scene(), here, kReach);
  std::erase_if(hit, [](const CarController* car) {
    const CarAI* driver = car->GetComponent<CarAI>();
    return !driver || !driver->enabled();  // computer cars only
  });
  for (CarController* car : hit) {
    if (isFire) car->CallFireCar(kStateSeconds);
    else car->CallFreezeCar(kStateSeconds);
    events().Emit("hit", {{"car", std::int64_t{car->playerNumber}}, {"by", std::string("blast")}});
    if (GameObject* fx = scene().InstantiateFor(blastEffect, &car->transform(), kEffectSeconds)) {
      // The effect hangs under the car, so a zero local position puts it at the car's origin.
      fx->transform().SetLocalPosition(Vector3(0.0f));
      fx->transform().SetLocalScale(Vector3(kEffectScale));
    }
  }
  scene().Destroy(&gameObject());
}

}  // namespace game
