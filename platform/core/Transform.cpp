/*
 * Turns local poses into world ones by folding in each parent on the way up to the root, and turns
 * world values back into local ones for the setters. Nothing is cached, so a read reflects the
 * latest write to an ancestor. SetParent joins both directions: it reads the world pose under the
 * old parent and solves for local values under the new one.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace platform {

namespace {
// One counter serves all transforms, so a later stamp is larger than the ones before it;
// changeStamp can therefore take the highest along the parent chain.
std::atomic<std::uint64_t> lastStamp{0};
}

void Transform::Touch() {
  changeStamp_ = lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
  if (watch_) ++*watch_;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  Touch();
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  return parent_->rotation() * localRotation_;
}

Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  return parent_->lossyScale() * localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  // Scale, then rotate, then move: with scale 2, no rotation and position (5, 0, 0), the local
  // point (1, 0, 0) becomes (7, 0, 0).
  const Vector3 p = localRotation_ * (local * localScale_) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  // Undoes the ancestors first, from the root down, then this transform's move, rotation and
  // scale, the reverse of TransformPoint.
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vector3 d = glm::inverse(localRotation_) * (inParent - localPosition_);
  // An axis scaled to zero has lost its coordinate, so it reads as 0 rather than infinity or NaN.
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}

Matrix4 Transform::localToWorldMatrix() const {
  Matrix4 m = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
              glm::scale(Matrix4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * m : m;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

void Transform::SetRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Touch();
}

void Transform::Rotate(const Vector3& eulerDegrees) { SetLocalRotation(localRotation_ * math::Euler(eulerDegrees)); }

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
  const Vector3 d = worldTarget - position();
  if (glm::length(d) < 1e-6f) return;
  SetRotation(math::LookRotation(d, worldUp));
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
  owner_->RefreshActiveInHierarchy();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  const bool wasActive = owner_->activeInHierarchy();
  // The world pose has to be read before detaching, since it depends on the old parent.
  const Vector3 wp = position();
  const Quaternion wr = rotation();
  const Vector3 ws = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  owner_->RefreshActiveInHierarchy();
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * wr : wr);
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
    // A zero parent scale leaves the world scale as the local one; otherwise a world scale of 6
    // under a parent scale of 2 gives 3.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
  }
  // Needed even when the local values stay, because the new ancestors can move the world pose.
  Touch();
  owner_->OnHierarchyActiveMaybeChanged(wasActive);
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* c : children_)
    if (c->owner_->name() == name) return c;
  return nullptr;
}

Transform* Transform::FindDeep(std::string_view name) const {
  // A child's whole subtree is searched before its next sibling, so a deep match under the first
  // child beats a direct second child.
  for (Transform* c : children_) {
    if (c->owner_->name() == name) return c;
    if (Transform* d = c->FindDeep(name)) return d;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace platform
