#pragma once
// Collider: the base of the shapes that make an object solid, or a trigger volume.
//
// A collider on an object with a RigidBody, or on a child of one, is a part of that body (the
// nearest body up the hierarchy); a collider with no body above it is static. The shape is
// placed at `center` in its object's space and scaled by the object's world scale. A collider
// that is disabled, or whose object is inactive in the hierarchy, takes no part in anything.
// Field changes after the collider woke take effect at Refresh(); moves of its object are picked
// up by the world before each step.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {

class RigidBody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderImpl;
struct WorldImpl;
}  // namespace physics_detail

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;
  Vector3 center{0.0f};     // local offset of the shape in the object's space
  float friction = 0.6f;    // combined with the other side's by averaging
  float bounciness = 0.0f;  // combined with the other side's by averaging

  // The nearest RigidBody on this object or a parent, or null for a static collider.
  RigidBody* attachedRigidbody() const;
  // Rebuilds the shape from the fields (size, radius, isTrigger, materials ...).
  void Refresh();

  // The shape a collider stands for, in its object's space before scaling.
  struct Shape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 size{1.0f};   // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule, end to end
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    const std::vector<Vector3>* vertices = nullptr;  // mesh
    const std::vector<int>* indices = nullptr;       // mesh
  };
  virtual Shape Describe() const = 0;

 protected:
  Collider();
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;
  std::unique_ptr<physics_detail::ColliderImpl> impl_;
};

}  // namespace platform
