#pragma once
// Transform: where a scene object is, relative to its parent.
//
// Each GameObject owns exactly one Transform. It stores the local position, rotation and scale
// and an ordered list of children; world values are computed by walking up the parents, which is
// cheap for the shallow hierarchies of cars and props. Every setter bumps a change stamp that the
// physics world compares to know when game code has moved a body by hand.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Local values.
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(math::Euler(e)); }

  // World values.
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 eulerAngles() const { return math::ToEuler(rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
  Matrix4 localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;

  Vector3 forward() const { return rotation() * math::Forward; }
  Vector3 right() const { return rotation() * math::Right; }
  Vector3 up() const { return rotation() * math::Up; }

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }
  void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vector3& eulerDegrees);  // in local space, like an editor's rotate tool
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = math::Up);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Re-parents; keeps the world pose when worldPositionStays, else keeps the local values.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name (any active state), or nullptr.
  Transform* Find(std::string_view name) const;
  // Descendant at any depth by name, depth first, or nullptr.
  Transform* FindDeep(std::string_view name) const;
  Transform* root();
  bool IsChildOf(const Transform& ancestor) const;

  // Changes whenever this transform or one of its ancestors is written (a new value each time,
  // never seen before), so a saved stamp tells whether the world pose may have moved. Writes only
  // mark the transform written; reading walks up to the root, which keeps a write to a car's
  // root from visiting every object of the car.
  std::uint64_t changeStamp() const {
    std::uint64_t s = changeStamp_;
    for (const Transform* p = parent_; p; p = p->parent_) s = p->changeStamp_ > s ? p->changeStamp_ : s;
    return s;
  }

  // A counter that every write of this transform bumps, for an observer that would otherwise poll
  // stamps: the physics world hands one to the transforms its colliders hang from (each of them
  // and every one above it), and looks at their stamps only after the counter has moved. One
  // counter at a time; the transform shares its ownership, so it may outlive the observer.
  void Watch(std::shared_ptr<std::uint64_t> counter) { watch_ = std::move(counter); }
  // Bumps the watcher's counter without moving anything: the object's layer changed, which the
  // physics world must hear of as well.
  void TellWatcher() {
    if (watch_) ++*watch_;
  }
  bool WatchedBy(const std::uint64_t* counter) const { return watch_.get() == counter; }

 private:
  friend class GameObject;
  friend class Scene;
  void Touch();
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale_{1.0f};
  std::uint64_t changeStamp_ = 0;
  std::shared_ptr<std::uint64_t> watch_;
};

}  // namespace platform
