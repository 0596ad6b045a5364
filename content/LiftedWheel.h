#pragma once
// LiftedWheel: keeps a wheel drawn larger (or smaller) than the car's axle height standing on the
// floor while the driving model spins it.
//
// The driving model turns each wheel holder (`Wheel_Z_Rotate`) about its own centre, which sits
// one standard wheel radius over the floor. A bigger wheel is drawn with its centre higher, so
// turned with the holder it would swing round that centre like a cam. After each frame's
// spinning this component puts the wheel back where it belongs - `offset` from the holder's
// centre, measured without the holder's turn - keeping the turn, so the wheel rolls on its own
// axle.
//
// Presentation only: nothing happens when nobody watches (`engine().config().presentation`
// false), and then the holder never turns either.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace content {

class LiftedWheel : public platform::Component {
 public:
  platform::Vector3 offset{0.0f};  // m: up by the extra radius, out to the tyre's place

 protected:
  void LateUpdate() override;
};

}  // namespace content
