#pragma once
// BoxCollider: a box of `size` (full edge lengths) centred on `center`.
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
 public:
  Vector3 size{1.0f};

  Shape Describe() const override {
    Shape s;
    s.kind = Shape::Kind::Box;
    s.size = size;
    return s;
  }
};

}  // namespace platform
