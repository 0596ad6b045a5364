#pragma once
// SlowDownCar: a short feeler ray in front of a car that brakes it when it runs into something.
//
// Every physics tick a ray `rayDistance` long goes from `refObj` along its forward axis on
// `myLayer`; when it hits while the car drives forward (b_CarMoveForward), the car's velocity is
// cut by a tenth. The car is the CarController on this object's root. `force` does nothing.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Layers.h"

namespace game {

class CarController;

class SlowDownCar : public platform::Component {
 public:
  platform::Ref<platform::GameObject> refObj;
  platform::Ref<CarController> carController;
  float rayDistance = 0.2f;
  float force = -0.02f;
  platform::LayerMask myLayer;

  static constexpr float kBrake = 0.9f;

 protected:
  void Start() override;
  void FixedUpdate() override;
};

}  // namespace game
