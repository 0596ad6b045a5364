#pragma once
// PartSpinner: turns a drawn part of a car (a propeller, a rotor) about an axis of its own.
//
// Presentation only: it turns its object's local rotation each frame by `degreesPerSecond`
// times the frame time, and does nothing at all when nobody watches
// (`engine().config().presentation` false), so a headless race never meets it. Nothing physical
// hangs under a spinning part.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace content {

class PartSpinner : public platform::Component {
 public:
  platform::Vector3 axis{0.0f, 1.0f, 0.0f};  // in the part's own frame
  float degreesPerSecond = 720.0f;           // a propeller's quick blur

 protected:
  void Update() override;
};

}  // namespace content
