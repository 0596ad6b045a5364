#pragma once
// Collision: what OnCollisionEnter / OnCollisionExit tell a body about the other side of a contact.
//
// Both sides of a contact hear about it, each with the other side in `gameObject`: the other rigid
// body's object (its root, where the body's behaviours live) or, for a static collider, the
// collider's own object. Normals point from the other side toward this one.
#include <vector>

#include "platform/math/Math.h"

namespace platform {

class GameObject;
class Collider;
class RigidBody;

struct ContactPoint {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};     // from the other side toward this one
  float separation = 0.0f;  // negative while the shapes overlap
};

struct Collision {
  GameObject* gameObject = nullptr;  // the other side's body object, or its static collider's object
  Collider* collider = nullptr;      // the other side's collider that touched first
  RigidBody* rigidbody = nullptr;    // the other side's body; null for a static collider
  // Velocity of this side minus the other's at the first contact point, taken before the step
  // resolved the contact (on exit: the bodies' velocities after the step).
  Vector3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;  // empty on exit
};

}  // namespace platform
