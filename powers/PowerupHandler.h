#pragma once
// PowerupHandler: a simpler way of laying out power items, for a track without wave groups. It
// places one random item when it starts and one more each time the player's car starts a lap;
// the items stay until collected.
//
// The player's car is the one whose computer driver is switched off (every car carries one),
// the same test the items use when a car touches them. It is looked for at the start and, until
// found, every frame (the race manager may place the cars after this component started).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"

namespace game {

class CarPathFollow;

class PowerupHandler : public platform::Component {
 public:
  std::vector<platform::TemplateRef> currentPowerUps;            // item templates to pick from
  std::vector<platform::Ref<platform::GameObject>> powerUpPoints;  // where items may appear
  platform::Ref<CarPathFollow> playerCar;
  int lapCounter = 1;  // the player's lap count last seen

  // Places one item: a point and a template, each picked uniformly at random.
  void SpawnPowerUp();

 protected:
  void Start() override;
  void Update() override;

 private:
  void FindPlayerCar();
};

}  // namespace game
