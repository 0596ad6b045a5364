#pragma once
// GameObject: a named scene object with a tag, a layer, an active flag, a Transform and components.
//
// Objects are created by their Scene (Scene::CreateObject, templates, scene builders) and owned by
// it. Activation follows the hierarchy: an object is active in the hierarchy when it and all its
// parents are active. Components of an object that is inactive when it is created wake (Awake,
// OnEnable) at its first activation. Deactivating an object disables its components (OnDisable)
// and stops their timed sequences; delayed calls keep running.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/Transform.h"

namespace platform {

class Component;
class Scene;

class GameObject final : public SceneEntity {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Scene& scene() const { return *scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    transform_.TellWatcher();  // the physics world re-reads its colliders' layers only when told
  }

  bool activeSelf() const { return activeSelf_; }
  // Kept up to date by SetActive and SetParent: asked of every component every frame.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Scheduled for destruction at the end of this frame (still usable until then).
  bool isDestroying() const { return destroying_; }

  // Adds a component; it wakes at once when the object is active and the scene is not in the middle
  // of building a scene or a template (then it wakes when the build ends).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object, then its descendants depth first; inactive ones only when includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_.children())
      if (T* t = ch->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object or the nearest parent that carries a T.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().template GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* ch : transform_.children())
      ch->gameObject().template CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::shared_ptr<Component> c);
  // Called after anything that may change activeInHierarchy of this subtree.
  void OnHierarchyActiveMaybeChanged(bool wasActive);
  void PropagateActivation(bool nowActive);
  // Works activeInHierarchy_ out again from the parent's and passes a change down the subtree.
  void RefreshActiveInHierarchy();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // activeSelf_ of this object and of every one above it
  bool destroying_ = false;
  Transform transform_;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace platform
