#pragma once
// TurnBoy: the child walks away once he has grabbed a car.
//
// The grab's animation ends with TurnAround: the figure turns to -108 degrees about the vertical
// and from then on walks along its forward axis at 10 units a second. Each time the figure is
// shown again it stands where it was first put, facing as it did.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace game {

class TurnBoy : public platform::Component {
 public:
  bool isStartMoving = false;

  static constexpr float kTurnYaw = -108.0f;
  static constexpr float kWalkSpeed = 10.0f;

  void TurnAround();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  platform::Vector3 homePosition_{0.0f};
  platform::Quaternion homeRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
