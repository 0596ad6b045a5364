/*
 * Moves a car's steering target sideways on request. Start finds the target through the car's
 * player number, so that number must be set before Start runs.
 */
#include "opponents/CheckOtherCarCollision.h"

#include <string>

#include "opponents/CarAI.h"
#include "platform/core/Scene.h"
#include "race/CarController.h"

using namespace platform;

namespace game {

void CheckOtherCarCollision::Start() {
  if (!car) car = GetComponent<CarAI>();
  // A target assigned beforehand wins over the search by name.
  if (CarTarget) return;
  if (const CarController* cc = GetComponent<CarController>())
    if (GameObject* t = scene().Find("P" + std::to_string(cc->playerNumber) + "_Target_Part2")) CarTarget = t;
}

void CheckOtherCarCollision::ChangeCarTargetPosition(float NewPosX) {
  if (GameObject* t = CarTarget.get()) t->transform().SetLocalPosition({NewPosX, 0.0f, 0.0f});
}

}  // namespace game
