#pragma once
// SphereCollider: a ball of `radius` around `center`; the largest axis of the world scale applies.
#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  Shape Describe() const override {
    Shape s;
    s.kind = Shape::Kind::Sphere;
    s.radius = radius;
    return s;
  }
};

}  // namespace platform
