#pragma once
// RandomAICarSpwaner: the marker component of a scene that carries ambient computer cars (cars
// that drive about but take no part in the race). The component itself has no fields and does
// nothing each tick; SpawnAmbientCar puts one such car into a scene.
//
// An ambient car is numbered outside the race's grid, so it indexes no grid slot, no difficulty
// row and no lap table; it gets route markers of its own ("P<n>_Target" with its steering target
// "P<n>_Target_Part2"), draws its own random line and speed, and is never held by the countdown.
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/math/Math.h"

namespace game {

class RandomAICarSpwaner : public platform::Component {
 public:
  // The lowest number an ambient car may carry in a scene without a race manager (a four-car grid).
  static constexpr int kFirstAmbientNumber = 5;

  // Instantiates `carTemplate` at the pose as an ambient computer car numbered `playerNumber`,
  // making its route markers when the scene lacks them. Refuses (null, one log line) a number
  // inside the race's grid.
  static platform::GameObject* SpawnAmbientCar(platform::Scene& scene, const platform::ObjectTemplate& carTemplate, int playerNumber,
                                               const platform::Vector3& position, const platform::Quaternion& rotation);
};

}  // namespace game
