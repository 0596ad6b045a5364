#pragma once
// RotationHandler: keeps an object turning about its own axes, the garage's turntable. Each frame
// it turns by `dir` x `speed` degrees a second of game time (Transform::Rotate, in local space),
// so the default turns the disc slowly about its vertical axis. The garage switches it off while
// the player turns the table by hand and points `dir` the way the hand last turned it, so the
// table carries on that way when let go. Presentation only: nothing reads the angle.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace game {

class RotationHandler : public platform::Component {
 public:
  float speed = 10.0f;                          // degrees a second: a full turn in 36 s, calm
  platform::Vector3 dir{0.0f, 1.0f, 0.0f};      // the axes to turn about, in the object's own frame

 protected:
  void Update() override;
};

}  // namespace game
