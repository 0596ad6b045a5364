/*
 * Carries activation through the object tree. SetActive first refreshes the cached flag of the
 * whole subtree, then runs the component hooks, so a hook that asks about another object below
 * already gets the new answer. While the scene is building no hooks run here; new components wait
 * in the scene's wake queue.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the subtree below depends on this value alone
  activeInHierarchy_ = now;
  for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::Attach(std::shared_ptr<Component> c) {
  c->gameObject_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (scene_->building())
    scene_->QueueWake(raw);
  else if (activeInHierarchy())
    scene_->Wake(*raw);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  OnHierarchyActiveMaybeChanged(was);
}

void GameObject::OnHierarchyActiveMaybeChanged(bool wasActive) {
  const bool now = activeInHierarchy();
  if (now == wasActive || scene_->building()) return;
  PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
  // Components first, then children that are themselves active.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // Indexing, with the reference taken to the component itself, survives a hook that adds a
    // component and makes the vector reallocate.
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    if (nowActive) {
      if (!c.awake_) {
        scene_->Wake(c);
      } else if (c.enabled_ && !c.onEnabled_) {
        c.onEnabled_ = true;
        c.OnEnable();
        scene_->QueueStart(c);
      }
    } else {
      if (c.onEnabled_) {
        // Cleared before the hook, so a nested deactivation from OnDisable does not call it again.
        c.onEnabled_ = false;
        c.OnDisable();
      }
      scene_->scheduler().StopAll(c);
    }
  }
  for (std::size_t i = 0; i < transform_.children().size(); ++i) {
    GameObject& child = transform_.children()[i]->gameObject();
    // A child switched off itself was inactive before and stays so, so its subtree has nothing to
    // hear.
    if (child.activeSelf_) child.PropagateActivation(nowActive);
  }
}

}  // namespace platform
