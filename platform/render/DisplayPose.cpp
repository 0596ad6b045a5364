#include "platform/render/DisplayPose.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

namespace platform {

const RigidBody* DisplayPose::MovingBody(const Transform& t) {
  const RigidBody* body = t.gameObject().GetComponentInParent<RigidBody>();
  return body && body->isActiveAndEnabled() ? body : nullptr;
}

Matrix4 DisplayPose::BlendDelta(const RigidBody& body, float fraction) {
  const Transform& bt = body.transform();
  const Vector3 now = bt.position();
  const Quaternion nowRot = bt.rotation();
  const Vector3 before = body.previousPosition();
  const Quaternion beforeRot = body.previousRotation();
  if (glm::length(now - before) > kMaxInterpolatedStep) return Matrix4(1.0f);
  const float f = std::clamp(fraction, 0.0f, 1.0f);
  const Vector3 p = before + (now - before) * f;
  const Quaternion q = glm::normalize(glm::slerp(beforeRot, nowRot, f));  // slerp takes the shortest arc
  // drawn = T(p) R(q), newest = T(now) R(nowRot): delta = drawn * inverse(newest).
  const Matrix4 drawn = glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(q);
  const Matrix4 newestInverse = glm::mat4_cast(glm::conjugate(nowRot)) * glm::translate(Matrix4(1.0f), -now);
  return drawn * newestInverse;
}

Matrix4 DisplayPose::WorldMatrix(const Transform& t, float fraction) {
  const RigidBody* body = MovingBody(t);
  if (!body) return t.localToWorldMatrix();
  return BlendDelta(*body, fraction) * t.localToWorldMatrix();
}

void DisplayPose::WorldPose(const Transform& t, float fraction, Vector3& position, Quaternion& rotation) {
  position = t.position();
  rotation = t.rotation();
  const RigidBody* body = MovingBody(t);
  if (!body) return;
  const Matrix4 delta = BlendDelta(*body, fraction);
  position = Vector3(delta * Vector4(position, 1.0f));
  rotation = glm::normalize(glm::quat_cast(glm::mat3(delta)) * rotation);
}

}  // namespace platform
