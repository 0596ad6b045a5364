#pragma once
// CheckOtherCarCollision: lets another car's computer driver move this car's steering target
// sideways (the car pressing on a yielding car's right steps aside while it passes).
// A car made from a template cannot hold a reference to a scene object, so an empty CarTarget is
// found at start by its name, "P<n>_Target_Part2" for the car's player number n.
#include "platform/core/Component.h"

namespace game {

class CarAI;

class CheckOtherCarCollision : public platform::Component {
 public:
  platform::Ref<CarAI> car;
  platform::Ref<platform::GameObject> CarTarget;

  // Puts the steering target at local position (NewPosX, 0, 0); nothing without a target.
  void ChangeCarTargetPosition(float NewPosX);

 protected:
  void Start() override;
};

}  // namespace game
