/*
 * Drives one Bullet body for a component and keeps its pose in step with the object's transform.
 * Bullet places a body by its centre of mass and the transform by the object's origin, so poses
 * cross over through RootToCom and RootPose. Forces and pose reads first call Ready, which lets
 * the world apply pending part changes, and those that depend on the pose then call Pull, which
 * takes over a transform moved by game code. The shared change stamp tells such a move from the
 * body's own writes, so code that writes both sides must record the stamp afterwards.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsInternal.h"

namespace platform {

using namespace physics_detail;

namespace physics_detail {

// Starts with mass 1, unit inertia and an empty shape. The world gravity flag stops Bullet from
// writing its own gravity into the body. The user pointer is a void pointer, so the cast to Party
// fixes the type that a reader must cast back to.
BodyImpl::BodyImpl(RigidBody& r) : owner(&r) {
  isBody = true;
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &empty, btVector3(1, 1, 1));
  rb = std::make_unique<btRigidBody>(info);
  rb->setUserPointer(static_cast<Party*>(this));
  rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb->setActivationState(DISABLE_DEACTIVATION);
}

BodyImpl::~BodyImpl() {
  // The compound holds pointers to the parts' shapes, which their colliders own.
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
}

// Both poses share the rotation; only the origin shifts by the turned comRel. With the root at
// (10, 0, 0), comRel (0, 0, 1) and a quarter turn about y, the centre lands at (11, 0, 0).
btTransform BodyImpl::RootToCom(const Vector3& p, const Quaternion& q) const {
  return btTransform(ToBt(q), ToBt(p + q * comRel));
}

// Inverse of RootToCom: centre (11, 0, 0) less the turned offset (1, 0, 0) gives the root (10, 0,
// 0) again.
void BodyImpl::RootPose(Vector3& p, Quaternion& q) const {
  const btTransform& t = rb->getCenterOfMassTransform();
  q = glm::normalize(FromBt(t.getRotation()));
  p = FromBt(t.getOrigin()) - q * comRel;
}

// Linear velocity plus spin cross arm: a spin of (0, 2, 0) at arm (1, 0, 0) adds (0, 0, -2). With
// pre set, the saved velocities and centre are used instead of the current ones.
Vector3 BodyImpl::PointVelocity(const btVector3& p, bool pre) const {
  if (pre) return FromBt(preLin + preAng.cross(p - preCom));
  return FromBt(rb->getLinearVelocity() + rb->getAngularVelocity().cross(p - rb->getCenterOfMassPosition()));
}

// An equal stamp means nobody moved the transform since the last exchange. The velocity is left
// alone, and the broadphase box is refreshed so that queries find the body at its new place before
// the next step.
void BodyImpl::Pull() {
  if (!placed) return;
  Transform& t = owner->transform();
  if (t.changeStamp() == stamp) return;
  rb->setCenterOfMassTransform(RootToCom(t.position(), t.rotation()));
  stamp = t.changeStamp();
  if (inWorld && world) world->world.updateSingleAabb(rb.get());
}

void BodyImpl::Ready() {
  if (registered && world && (rebuild || !placed)) world->Flush();
}

// Bullet stores the inverse, so 0.5 reads back as 2 kg. An unplaced body or one with zero inverse
// mass falls back to the field, with a floor that keeps divisions by the result finite.
float BodyImpl::Mass() const {
  if (placed && rb->getInvMass() > 0) return 1.0f / rb->getInvMass();
  return std::max(owner->mass, 1e-4f);
}

}  // namespace physics_detail

RigidBody::RigidBody() : impl_(std::make_unique<BodyImpl>(*this)) {}

RigidBody::~RigidBody() {
  if (impl_->registered && impl_->world) impl_->world->RemoveBody(*impl_);
}

void RigidBody::OnEnable() { scene().physics().impl_->AddBody(*impl_); }

void RigidBody::OnDisable() {
  if (impl_->registered && impl_->world) impl_->world->RemoveBody(*impl_);
}

bool RigidBody::isKinematic() const { return impl_->kinematic; }

// A registered body must switch through the world; otherwise the flag alone is stored.
void RigidBody::SetKinematic(bool kinematic) {
  if (impl_->registered && impl_->world)
    impl_->world->SetKinematic(*impl_, kinematic);
  else
    impl_->kinematic = kinematic;
}

Vector3 RigidBody::velocity() const { return FromBt(impl_->rb->getLinearVelocity()); }
void RigidBody::SetVelocity(const Vector3& v) { impl_->rb->setLinearVelocity(ToBt(v)); }
Vector3 RigidBody::angularVelocity() const { return FromBt(impl_->rb->getAngularVelocity()); }
void RigidBody::SetAngularVelocity(const Vector3& w) { impl_->rb->setAngularVelocity(ToBt(w)); }

Vector3 RigidBody::centerOfMass() const { return impl_->comLocal; }

void RigidBody::SetCenterOfMass(const Vector3& local) {
  BodyImpl& b = *impl_;
  // Setting the point that the automatic centre already has must still go through, because it
  // makes the centre explicit.
  if (b.comExplicit && b.comLocal == local) return;
  b.comExplicit = true;
  b.comLocal = local;
  if (b.placed && b.world) b.world->ApplyCenterOfMass(b);
}

// Only marks the body for a rebuild. centerOfMass() does not flush, so it returns the old point
// until the rebuild has run.
void RigidBody::ResetCenterOfMass() {
  BodyImpl& b = *impl_;
  if (!b.comExplicit) return;
  b.comExplicit = false;
  b.rebuild = true;
  if (b.world && b.registered) b.world->dirty = true;
}

Vector3 RigidBody::worldCenterOfMass() const {
  // Ready comes before Pull because it may place the body, and Pull does nothing on an unplaced
  // one.
  impl_->Ready();
  impl_->Pull();
  if (!impl_->placed) return transform().TransformPoint(impl_->comLocal);
  return FromBt(impl_->rb->getCenterOfMassPosition());
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
  BodyImpl& b = *impl_;
  b.Ready();
  if (b.kinematic) return;
  btRigidBody& r = *b.rb;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: r.applyCentralForce(f); break;
    // Scaled up here because Bullet divides by the mass: 3 m/s² on 2 kg becomes 6 N.
    case ForceMode::Acceleration: r.applyCentralForce(f * b.Mass()); break;
    case ForceMode::Impulse: r.setLinearVelocity(r.getLinearVelocity() + f / b.Mass()); break;
    case ForceMode::VelocityChange: r.setLinearVelocity(r.getLinearVelocity() + f); break;
  }
}

void RigidBody::AddRelativeForce(const Vector3& localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  BodyImpl& b = *impl_;
  b.Ready();
  if (b.kinematic) return;
  b.Pull();
  btRigidBody& r = *b.rb;
  const btVector3 f = ToBt(force);
  // The arm runs from the centre of mass, hence the Pull above. An unplaced body has no valid
  // Bullet pose, so its centre comes from the transform.
  const btVector3 rel = ToBt(worldPoint) - (b.placed ? r.getCenterOfMassPosition() : ToBt(worldCenterOfMass()));
  const float m = b.Mass();
  switch (mode) {
    case ForceMode::Force: r.applyForce(f, rel); break;
    case ForceMode::Acceleration: r.applyForce(f * m, rel); break;
    case ForceMode::Impulse: r.applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: r.applyImpulse(f * m, rel); break;
  }
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
  BodyImpl& b = *impl_;
  b.Ready();
  if (b.kinematic) return;
  btRigidBody& r = *b.rb;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: r.applyTorque(t); break;
    case ForceMode::Acceleration: {
      // Torque that gives this angular acceleration: the world inertia tensor times it.
      const btMatrix3x3& inv = r.getInvInertiaTensorWorld();
      // A zero determinant means some axis cannot be turned by torque and the tensor has no
      // inverse, so nothing is applied.
      if (inv.determinant() != 0) r.applyTorque(inv.inverse() * t);
      break;
    }
    case ForceMode::Impulse: r.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: r.setAngularVelocity(r.getAngularVelocity() + t); break;
  }
}

void RigidBody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) { AddTorque(rotation() * localTorque, mode); }

Vector3 RigidBody::GetPointVelocity(const Vector3& worldPoint) const {
  impl_->Ready();
  impl_->Pull();
  const btRigidBody& r = *impl_->rb;
  const btVector3 com = impl_->placed ? r.getCenterOfMassPosition() : ToBt(worldCenterOfMass());
  return FromBt(r.getLinearVelocity() + r.getAngularVelocity().cross(ToBt(worldPoint) - com));
}

Vector3 RigidBody::position() const {
  impl_->Ready();
  impl_->Pull();
  if (!impl_->placed) return transform().position();
  Vector3 p;
  Quaternion q;
  impl_->RootPose(p, q);
  return p;
}

Quaternion RigidBody::rotation() const {
  impl_->Ready();
  impl_->Pull();
  if (!impl_->placed) return transform().rotation();
  Vector3 p;
  Quaternion q;
  impl_->RootPose(p, q);
  return q;
}

void RigidBody::GetPose(Vector3& p, Quaternion& q) const {
  impl_->Ready();
  impl_->Pull();
  if (!impl_->placed) {
    p = transform().position();
    q = transform().rotation();
    return;
  }
  impl_->RootPose(p, q);
}

// An unplaced body has no earlier pose; its current one stands in, so interpolation between the
// two shows no movement.
Vector3 RigidBody::previousPosition() const { return impl_->placed ? impl_->prevPos : position(); }
Quaternion RigidBody::previousRotation() const { return impl_->placed ? impl_->prevRot : rotation(); }

void RigidBody::SetPosition(const Vector3& p) {
  BodyImpl& b = *impl_;
  // Takes in a rotation that game code has just written. Without it the old rotation would be kept
  // in Bullet, and the new stamp below would hide the change for good.
  b.Pull();
  if (b.placed) {
    Vector3 cp;
    Quaternion cq;
    b.RootPose(cp, cq);
    b.rb->setCenterOfMassTransform(b.RootToCom(p, cq));
    if (b.inWorld) b.world->world.updateSingleAabb(b.rb.get());
  }
  transform().SetPosition(p);
  if (b.placed) b.stamp = transform().changeStamp();
}

namespace {
// Turns about the object's origin, so the centre of mass swings round it: with comRel (0, 0, 1), a
// half turn about y takes the centre from one unit ahead of the origin to one unit behind.
void Turn(BodyImpl& b, const Quaternion& q, bool stopSpin) {
  b.Pull();
  const Quaternion n = glm::normalize(q);
  if (b.placed) {
    Vector3 cp;
    Quaternion cq;
    b.RootPose(cp, cq);
    const btVector3 spin = b.rb->getAngularVelocity();
    b.rb->setCenterOfMassTransform(b.RootToCom(cp, n));
    const btVector3 w = stopSpin ? btVector3(0, 0, 0) : spin;
    b.rb->setAngularVelocity(w);
    // setCenterOfMassTransform has just copied the old spin into the interpolation velocity, so it
    // must be overwritten too.
    b.rb->setInterpolationAngularVelocity(w);
    if (b.inWorld) b.world->world.updateSingleAabb(b.rb.get());
  }
  // Turning the root moves its colliders with it, which is no move of theirs relative to the
  // body: those that were in step before keep being so, and the next tick need not rebuild them.
  auto inStep = [](const ColliderImpl* c) { return c->stamp == c->owner->transform().changeStamp(); };
  // With two parts and one trigger, where the second part was moved, bits 0 and 2 are set and keep
  // is 5. Colliders past the first 64 get no bit, keep their old stamp and so count as moved.
  std::uint64_t keep = 0;  // one bit per part or trigger (the first 64) that was in step
  std::size_t i = 0;
  for (const auto* list : {&b.parts, &b.triggers})
    for (const ColliderImpl* c : *list) {
      if (i < 64 && inStep(c)) keep |= std::uint64_t{1} << i;
      ++i;
    }
  // Nor is it a move for the world to look for: the colliders in step are kept so below, and one
  // out of step was moved by a write the world has already been told of.
  std::uint64_t* moves = b.world ? b.world->colliderMoves.get() : nullptr;
  // Only the SetRotation call lies between saving and restoring the counter, so no other move is
  // lost.
  const std::uint64_t movesBefore = moves ? *moves : 0;
  b.owner->transform().SetRotation(n);
  if (moves) *moves = movesBefore;
  if (b.placed) b.stamp = b.owner->transform().changeStamp();
  // Both loops must walk the lists in the same order, or the bits would refresh the wrong
  // colliders and hide a real move.
  i = 0;
  for (const auto* list : {&b.parts, &b.triggers})
    for (ColliderImpl* c : *list) {
      if (i < 64 && (keep >> i & 1u)) c->stamp = c->owner->transform().changeStamp();
      ++i;
    }
}
}  // namespace

void RigidBody::SetRotation(const Quaternion& q) { Turn(*impl_, q, true); }

void RigidBody::MovePosition(const Vector3& p) {
  BodyImpl& b = *impl_;
  if (!b.kinematic) {
    SetPosition(p);
    return;
  }
  // Only the target is stored, so the transform stays put until the step and a later call replaces
  // an earlier one. Position and rotation have separate flags, so either can be driven alone.
  b.targetPos = p;
  b.hasTargetPos = true;
}

void RigidBody::MoveRotation(const Quaternion& q) {
  BodyImpl& b = *impl_;
  if (!b.kinematic) {
    Turn(b, q, false);
    return;
  }
  b.targetRot = glm::normalize(q);
  b.hasTargetRot = true;
}

}  // namespace platform
