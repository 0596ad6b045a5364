#pragma once
// ThrowCar: a car flung through the air, spinning, in slow motion.
//
// While it is enabled the game runs at half speed (time scale 0.5); when it is disabled or gone
// the time scale goes back to 1, unless something else (the pause, the power wheel) has changed
// it meanwhile. When it starts its body gets a force of 35 x (`point` - its position); every frame
// it turns 2 degrees further about its own z axis.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class RigidBody;
}

namespace game {

class ThrowCar : public platform::Component {
 public:
  platform::Ref<platform::RigidBody> rb;
  platform::Ref<platform::GameObject> point;

  static constexpr float kSlowMotion = 0.5f;
  static constexpr float kThrowStrength = 35.0f;
  static constexpr float kSpinPerFrame = 2.0f;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
};

}  // namespace game
