#pragma once
// RigidBody: makes its object move under forces, gravity and contacts.
//
// The body lives on the root object of what it moves; the enabled colliders on that object and on
// its children (down to the next RigidBody) are its parts, placed as their objects sit relative
// to it. The world steps the body and writes its pose into the transform after each step; a
// transform moved by game code is a teleport (the velocity is kept). Kinematic bodies are not
// moved by forces or contacts: they follow their transform (a teleport) or MovePosition /
// MoveRotation (a sweep that pushes what it meets). Bodies never sleep.
//
// Forces added between two steps accumulate and act during the next step, then clear.
// Impulses and velocity changes act at once on the velocity. Angular values are in radians.
// The centre of mass is automatic (the volume-weighted centre of the parts) until
// SetCenterOfMass sets it; it is given in the object's local space, like a point for
// Transform::TransformPoint.
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {

class PhysicsWorld;
namespace physics_detail {
struct BodyImpl;
struct WorldImpl;
}  // namespace physics_detail

enum class ForceMode {
  Force,           // newtons, over the next step, scaled by the step
  Acceleration,    // metres per second squared over the next step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  // Tuning, read before each step.
  float mass = 1.0f;          // kg
  float drag = 0.0f;          // linear drag: velocity loses drag * dt of itself per step
  float angularDrag = 0.05f;  // the same for the angular velocity
  bool useGravity = true;

  bool isKinematic() const;
  void SetKinematic(bool kinematic);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // world axes, radians per second
  void SetAngularVelocity(const Vector3& w);

  Vector3 centerOfMass() const;  // local space
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();  // back to automatic
  Vector3 worldCenterOfMass() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
  // Velocity of the body's material at a world point.
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  // The pose of the body's object, as the physics world has it.
  Vector3 position() const;
  Quaternion rotation() const;
  // Both at once (one read of the body's transform).
  void GetPose(Vector3& position, Quaternion& rotation) const;
  // The pose before the last step (for interpolating the display between steps).
  Vector3 previousPosition() const;
  Quaternion previousRotation() const;

  // Teleports (the transform follows at once). SetRotation turns the body about its object's
  // origin and stops its spin, so a rotation set every tick sticks exactly.
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  // Kinematic bodies: move there during the next step, pushing what is in the way.
  // Dynamic bodies: MovePosition teleports; MoveRotation turns like SetRotation but keeps the spin.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;
  std::unique_ptr<physics_detail::BodyImpl> impl_;
};

}  // namespace platform
