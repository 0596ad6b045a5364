#pragma once
// FireBall: a simple fire ball that picks the nearest-listed car around it when it appears.
//
// When it starts, its target is the first car in the scene (other than `owner`) within `radius`
// of it. With a target it drifts toward it at 1 unit a second (frame tick); with none it is
// flung once by a velocity change of (10, 2.5, 0) in world axes and physics carries it on (it
// needs a RigidBody for that). A target destroyed or taken off the road is let go of.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class CarController;

class FireBall : public platform::Component {
 public:
  platform::Ref<CarController> owner;
  platform::Ref<platform::GameObject> target;
  float radius = 0.0f;

  static constexpr float kDriftSpeed = 1.0f;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
