/*
 * Places random items at random points, one at start and one for each change it sees in the
 * player's lap count. Update compares that count with the last one it stored, and looks for the
 * player's car first while none is set.
 */
#include "powers/PowerupHandler.h"

#include "opponents/CarAI.h"
#include "platform/core/Scene.h"
#include "platform/random/Random.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"

using namespace platform;

namespace game {

void PowerupHandler::Start() {
  FindPlayerCar();
  SpawnPowerUp();
}

void PowerupHandler::Update() {
  if (!playerCar) FindPlayerCar();
  const CarPathFollow* car = playerCar.get();
  // The stored count begins at 1, so a car first seen at 1 adds nothing to the item from Start.
  if (!car || car->iLapCounter == lapCounter) return;
  SpawnPowerUp();
  lapCounter = car->iLapCounter;
}

void PowerupHandler::FindPlayerCar() {
  for (GameObject* obj : scene().FindGameObjectsWithTag("Car")) {
    if (!obj->GetComponent<CarController>()) continue;
    const CarAI* ai = obj->GetComponent<CarAI>();
    if (!ai || ai->enabled()) continue;
    if (CarPathFollow* follower = obj->GetComponent<CarPathFollow>()) {
      playerCar = follower;
      return;
    }
  }
}

void PowerupHandler::SpawnPowerUp() {
  if (powerUpPoints.empty() || currentPowerUps.empty()) return;
  const GameObject* point = powerUpPoints[static_cast<std::size_t>(random().Range(0, static_cast<int>(powerUpPoints.size())))].get();
  const TemplateRef& t = currentPowerUps[static_cast<std::size_t>(random().Range(0, static_cast<int>(currentPowerUps.size())))];
  // An unset pick places nothing, and Update still stores the lap, so it is not tried again.
  if (!point || !t) return;
  scene().Instantiate(*t, point->transform().position(), point->transform().rotation());
}

}  // namespace game
