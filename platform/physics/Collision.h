#pragma once
#include "platform/math/Math.h"
namespace platform {
class GameObject;
struct Collision {
  GameObject* gameObject = nullptr;
  Vector3 relativeVelocity{0.0f};
};
}  // namespace platform
