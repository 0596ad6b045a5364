#include "platform/render/DisplayPose.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/TickInterpolated.h"

namespace platform {

namespace {

// The nearest object at or above `t` that is moved by the physics tick: by a body, or recorded
// by a TickInterpolated. At most one of the two comes back.
void NearestMover(const Transform& t, const RigidBody*& body, const TickInterpolated*& ticked) {
  body = nullptr;
  ticked = nullptr;
  for (const Transform* at = &t; at; at = at->parent()) {
    const GameObject& o = at->gameObject();
    if (const RigidBody* b = o.GetComponent<RigidBody>(); b && b->isActiveAndEnabled()) {
      body = b;
      return;
    }
    if (const TickInterpolated* ti = o.GetComponent<TickInterpolated>(); ti && ti->isActiveAndEnabled()) {
      ticked = ti;
      return;
    }
  }
}

}  // namespace

const RigidBody* DisplayPose::MovingBody(const Transform& t) {
  const RigidBody* body = nullptr;
  const TickInterpolated* ticked = nullptr;
  NearestMover(t, body, ticked);
  return body;
}

Matrix4 DisplayPose::Blend(const Vector3& before, const Quaternion& beforeRot, const Vector3& after,
                           const Quaternion& afterRot, const Vector3& now, const Quaternion& nowRot, float fraction) {
  if (glm::length(after - before) > kMaxInterpolatedStep) return Matrix4(1.0f);
  const float f = std::clamp(fraction, 0.0f, 1.0f);
  const Vector3 p = before + (after - before) * f;
  const Quaternion q = glm::normalize(glm::slerp(beforeRot, afterRot, f));  // slerp takes the shortest arc
  // drawn = T(p) R(q), where it is now = T(now) R(nowRot): delta = drawn * inverse(now).
  const Matrix4 drawn = glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(q);
  const Matrix4 nowInverse = glm::mat4_cast(glm::conjugate(nowRot)) * glm::translate(Matrix4(1.0f), -now);
  return drawn * nowInverse;
}

Matrix4 DisplayPose::BlendDelta(const Transform& t, float fraction) {
  const RigidBody* body = nullptr;
  const TickInterpolated* ticked = nullptr;
  NearestMover(t, body, ticked);
  if (body) {
    // A body's newest pose is where its object is.
    const Transform& bt = body->transform();
    const Vector3 now = bt.position();
    const Quaternion nowRot = bt.rotation();
    return Blend(body->previousPosition(), body->previousRotation(), now, nowRot, now, nowRot, fraction);
  }
  if (ticked && ticked->recorded() >= 2) {
    const Transform& tt = ticked->transform();
    return Blend(ticked->previousPosition(), ticked->previousRotation(), ticked->tickPosition(), ticked->tickRotation(),
                 tt.position(), tt.rotation(), fraction);
  }
  return Matrix4(1.0f);
}

Matrix4 DisplayPose::WorldMatrix(const Transform& t, float fraction) {
  return BlendDelta(t, fraction) * t.localToWorldMatrix();
}

void DisplayPose::WorldPose(const Transform& t, float fraction, Vector3& position, Quaternion& rotation) {
  const Matrix4 delta = BlendDelta(t, fraction);
  position = Vector3(delta * Vector4(t.position(), 1.0f));
  rotation = glm::normalize(glm::quat_cast(glm::mat3(delta)) * t.rotation());
}

}  // namespace platform
