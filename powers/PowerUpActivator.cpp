#include "powers/PowerUpActivator.h"

#include "platform/core/Scene.h"
#include "powers/PowerPickUp.h"
#include "race/CarController.h"
#include "race/LapCounter.h"

using namespace platform;

namespace game {

void PowerUpActivator::Start() {
  for (LapCounter* laps : LapCounter::AllIn(scene()))
    laps->onLapStarted.AddListener(WhileActive(*this, [this](CarController& car, int) {
      if (!car.ComputerDriver()) ActivatePower();
    }));
}

void PowerUpActivator::ActivatePower() {
  if (counter < 0 || counter >= static_cast<int>(powerPoints.size())) return;
  // The previous wave's items leave the road first (found before the new group wakes, so its
  // items and the ones its spawners make stay).
  for (PowerPickUp* item : scene().FindObjectsOfType<PowerPickUp>()) scene().Destroy(&item->gameObject());
  if (GameObject* group = powerPoints[static_cast<std::size_t>(counter)].get()) group->SetActive(true);
  ++counter;
}

}  // namespace game
