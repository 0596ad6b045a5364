/*
 * Checks the number against the race's grid, makes sure both markers exist, then builds the car
 * between BeginBuild and EndBuild. A refused number returns before anything is created, so the
 * scene stays unchanged.
 */
#include "opponents/RandomAICarSpwaner.h"

#include <string>

#include "opponents/CarAI.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "race/CarController.h"
#include "race/Game_Manager.h"

using namespace platform;

namespace game {

GameObject* RandomAICarSpwaner::SpawnAmbientCar(Scene& scene, const ObjectTemplate& carTemplate, int playerNumber,
                                                const Vector3& position, const Quaternion& rotation) {
  int firstFree = kFirstAmbientNumber;
  // With 6 cars in the race the first free number becomes 7; with 3 it would be 4, so the floor of
  // 5 stays.
  if (GameObject* gmObj = scene.Find("Game_Manager"))
    if (const Game_Manager* gm = gmObj->GetComponent<Game_Manager>())
      if (gm->howManyCarsInRace + 1 > firstFree) firstFree = gm->howManyCarsInRace + 1;
  if (playerNumber < firstFree) {
    scene.engine().log().Warn("Ambient car: number " + std::to_string(playerNumber) + " belongs to the race's grid; use " +
                              std::to_string(firstFree) + " or above");
    return nullptr;
  }
  const std::string marker = "P" + std::to_string(playerNumber) + "_Target";
  GameObject* m = scene.Find(marker);
  if (!m) {
    // A marker already in the scene keeps its place; one made here starts at the car's spawn
    // position.
    m = scene.CreateObject(marker);
    m->transform().SetPosition(position);
  }
  if (!scene.Find(marker + "_Part2")) scene.CreateObject(marker + "_Part2", &m->transform());

  // Numbered and made ambient before it wakes, so that its parts find their markers and skip
  // the race's tables.
  scene.BeginBuild();
  GameObject* car = scene.Instantiate(carTemplate, position, rotation);
  if (car) {
    if (CarController* cc = car->GetComponent<CarController>()) cc->SetPlayerNumber(playerNumber);
    if (CarAI* ai = car->GetComponent<CarAI>()) {
      ai->isNonPlayingCars = true;
      ai->SetEnabled(true);
    }
  }
  // Runs even when no car was made, to match BeginBuild.
  scene.EndBuild();
  return car;
}

}  // namespace game
