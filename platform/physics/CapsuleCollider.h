#pragma once
// CapsuleCollider: a capsule of `radius` whose end-to-end length is `height`, along the axis
// `direction` (0 x, 1 y, 2 z). A height below twice the radius gives a ball.
#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  Shape Describe() const override {
    Shape s;
    s.kind = Shape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
  }
};

}  // namespace platform
