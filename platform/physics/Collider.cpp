/*
 * Ties a collider's enabled state to its registration with the physics world and tests points
 * against its shape. Enabling registers it; disabling or destroying removes it if still
 * registered. Refresh only raises flags, leaving the rebuild to the world's next flush.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/RigidBody.h"

namespace platform {

using namespace physics_detail;

namespace physics_detail {

ColliderImpl::~ColliderImpl() = default;

btTransform ColliderImpl::WorldPose() const {
  // A part has no collision object of its own, so its pose is the body's centre-of-mass pose times
  // the shape's offset in that frame.
  if (place == Place::Part && body) return body->rb->getCenterOfMassTransform() * local;
  if (object) return object->getWorldTransform();
  return btTransform::getIdentity();
}

bool ColliderImpl::ContainsAt(const btTransform& pose, const btVector3& worldPoint) const {
  constexpr float kTol = 1e-5f;
  const btVector3 p = pose.invXform(worldPoint);
  switch (kind) {
    case Collider::Shape::Kind::Box:
      return std::fabs(p.x()) <= halfExtents.x + kTol && std::fabs(p.y()) <= halfExtents.y + kTol &&
             std::fabs(p.z()) <= halfExtents.z + kTol;
    case Collider::Shape::Kind::Sphere: return p.length() <= radius + kTol;
    case Collider::Shape::Kind::Capsule: {
      btVector3 q = p;
      const float along = q[axis];
      // Subtracts the nearest point of the core segment, leaving the offset from it: with
      // halfSegment 0.5, an along of 0.8 becomes 0.3 and 0.2 becomes 0.
      q[axis] = along - std::fmax(-halfSegment, std::fmin(halfSegment, along));
      return q.length() <= radius + kTol;
    }
    case Collider::Shape::Kind::Mesh: return false;
  }
  return false;
}

}  // namespace physics_detail

Collider::Collider() : impl_(std::make_unique<ColliderImpl>(*this)) {}

Collider::~Collider() {
  if (impl_->registered && impl_->world) impl_->world->RemoveCollider(*impl_);
}

void Collider::OnEnable() { scene().physics().impl_->AddCollider(*impl_); }

void Collider::OnDisable() {
  if (impl_->registered && impl_->world) impl_->world->RemoveCollider(*impl_);
}

RigidBody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<RigidBody>(); }

void Collider::Refresh() {
  impl_->shapeDirty = true;
  impl_->needsResolve = true;
  if (impl_->registered && impl_->world) impl_->world->dirty = true;
}

}  // namespace platform
