/*
 * Owns a scene's objects and takes their components from waking through ticking to destruction.
 * Wake runs Awake and OnEnable, then queues Start; the tick passes skip a component until
 * RunPendingStarts has started it. Destroy only queues: the hooks run and the objects are released
 * in EndFrame, so the raw pointers in the tick lists stay usable during a frame. The engine calls
 * FixedTick zero or more times, then Update, LateUpdate and EndFrame.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

Scene::Scene(Engine& engine, std::string name, std::uint64_t seed)
    : engine_(&engine), name_(std::move(name)), scheduler_(engine.time()), random_(seed) {
  physics_ = std::make_unique<PhysicsWorld>(*this);
}

Scene::~Scene() {
  // Set before any hook runs, because Instantiate returns null once it is set: an OnDisable or
  // OnDestroy cannot add a template copy to the scene being torn down.
  unloading_ = true;
  // Every component hears OnDisable and OnDestroy, in creation order, while all objects still exist.
  for (std::size_t i = 0; i < objects_.size(); ++i)
    for (auto& c : objects_[i]->components_)
      if (c->onEnabled_) {
        c->onEnabled_ = false;
        c->OnDisable();
      }
  for (std::size_t i = 0; i < objects_.size(); ++i)
    for (auto& c : objects_[i]->components_)
      if (c->awake_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
      }
  scheduler_.Clear();
  // Components release their physics objects while the world still exists.
  for (auto& o : objects_) o->components_.clear();
  objects_.clear();
  physics_.reset();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto obj = std::make_shared<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  objects_.push_back(std::move(obj));
  if (parent) raw->transform().SetParent(parent, false);
  return raw;
}

void Scene::EndBuild() {
  if (buildDepth_ == 0) return;
  // Only the outermost scope wakes anything: from depth 2 the inner call leaves 1 and returns.
  if (--buildDepth_ > 0) return;
  // Wake in the order the components were added; those whose object is inactive wait for it.
  std::vector<Component*> wake;
  // Swapped out because an Awake may instantiate a template, whose own EndBuild fills and drains
  // pendingWake_ during this loop.
  wake.swap(pendingWake_);
  for (Component* c : wake)
    if (!c->awake_ && !c->destroyed_ && c->gameObject_->activeInHierarchy()) Wake(*c);
}

void Scene::Wake(Component& c) {
  if (c.awake_ || c.destroyed_) return;
  c.awake_ = true;
  // Listed for all three ticks, since whether a hook is overridden shows only when it is first
  // called; the passes skip the component until started_ is set.
  fixedTickers_.push_back(&c);
  updaters_.push_back(&c);
  lateUpdaters_.push_back(&c);
  c.Awake();
  // Read again after Awake, which may have deactivated the object, or toggled it so that
  // PropagateActivation already ran OnEnable.
  if (c.enabled_ && c.gameObject_->activeInHierarchy() && !c.onEnabled_ && !c.destroyed_) {
    c.onEnabled_ = true;
    c.OnEnable();
    QueueStart(c);
  }
}

void Scene::QueueStart(Component& c) {
  if (!c.started_) pendingStart_.emplace_back(&c);
}

void Scene::RunPendingStarts() {
  while (!pendingStart_.empty()) {
    // Start may queue further components; the outer loop takes them in a new batch, so they start
    // within the same call.
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    for (auto& r : batch) {
      Component* c = r.get();
      if (!c || c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

GameObject* Scene::Instantiate(const ObjectTemplate& t, const Vector3& position, const Quaternion& rotation) {
  if (unloading_ || !t.build) return nullptr;
  BeginBuild();
  GameObject* root = t.build(*this);
  if (root) {
    root->SetName(t.name + "(Clone)");
    root->transform().SetPositionAndRotation(position, rotation);
  }
  // Reached even when the builder returns null, so the build depth stays balanced; inside an outer
  // build the copy stays asleep until that one ends.
  EndBuild();
  return root;
}

GameObject* Scene::Instantiate(const ObjectTemplate& t, Transform* parent) {
  if (unloading_ || !t.build) return nullptr;
  BeginBuild();
  GameObject* root = t.build(*this);
  if (root) {
    root->SetName(t.name + "(Clone)");
    if (parent) root->transform().SetParent(parent, false);
  }
  EndBuild();
  return root;
}

GameObject* Scene::InstantiateFor(const TemplateRef& t, const Vector3& position, const Quaternion& rotation, float seconds) {
  GameObject* o = t ? Instantiate(*t, position, rotation) : nullptr;
  Destroy(o, seconds);
  return o;
}

GameObject* Scene::InstantiateFor(const TemplateRef& t, Transform* parent, float seconds) {
  GameObject* o = t ? Instantiate(*t, parent) : nullptr;
  Destroy(o, seconds);
  return o;
}

void Scene::Destroy(GameObject* obj, float delay) {
  if (!obj || obj->destroying_) return;
  if (delay > 0.0f) {
    // destroying_ stays false here, so an immediate Destroy can still come first, and of several
    // delays the earliest due wins.
    timedDestroy_.push_back({Ref<GameObject>(obj), engine_->time().time() + delay});
    return;
  }
  obj->destroying_ = true;
  pendingDestroy_.emplace_back(obj);
}

void Scene::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  pendingComponentDestroy_.emplace_back(c);
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->name() == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->tag() == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

template <class Fn>
void Scene::ForEachTicking(std::vector<Component*>& list, unsigned unusedBit, Fn&& fn) {
  // Components woken during the pass join the list but tick from the next pass.
  const std::size_t n = list.size();
  bool drop = false;
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c) {
      drop = true;
      continue;
    }
    if (!c->started_ || c->destroyed_ || !c->enabled_ || !c->onEnabled_ || !c->gameObject_->activeInHierarchy()) continue;
    fn(*c);
    // Checked after the call, because the base hook sets its bit when it runs; the component then
    // leaves this list for good. Positions hold during the loop, as the list is compacted only
    // after it.
    if (list[i] && (list[i]->unusedHooks_ & unusedBit)) {
      list[i] = nullptr;
      drop = true;
    }
  }
  if (drop) list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

void Scene::ForgetTicker(const Component& c) {
  for (auto* list : {&fixedTickers_, &updaters_, &lateUpdaters_})
    for (auto& p : *list)
      if (p == &c) p = nullptr;
}

void Scene::FixedTick() {
  Time& t = engine_->time();
  t.BeginFixedStep();
  RunPendingStarts();
  ForEachTicking(fixedTickers_, Component::kNoFixedUpdate, [](Component& c) { c.FixedUpdate(); });
  scheduler_.ResumeFixedUpdate();
  physics_->Tick(t.fixedDeltaTime());
  t.EndFixedStep();
}

void Scene::Update() {
  RunPendingStarts();
  ForEachTicking(updaters_, Component::kNoUpdate, [](Component& c) { c.Update(); });
  scheduler_.ResumeFrame();
}

void Scene::LateUpdate() {
  // No starts run here: a component woken during Update first ticks after the next
  // RunPendingStarts, in a later frame.
  ForEachTicking(lateUpdaters_, Component::kNoLateUpdate, [](Component& c) { c.LateUpdate(); });
  scheduler_.ResumeEndOfFrame();
}

void Scene::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  if (c.onEnabled_) {
    c.onEnabled_ = false;
    c.OnDisable();
  }
  c.destroyed_ = true;
  if (c.awake_) c.OnDestroy();
  ForgetTicker(c);
  // Done after both hooks, so a sequence or delayed call begun in OnDestroy is cancelled too.
  scheduler_.StopAll(c);
  scheduler_.CancelAllInvokes(c);
}

void Scene::DestroyNow(GameObject& obj) {
  // The subtree goes together: OnDisable and OnDestroy for each component, children first out.
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{&obj};
  // A parent is listed before its children, and later siblings before earlier ones: a root with
  // children A and B gives root, B, A.
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    for (Transform* ch : o->transform().children()) stack.push_back(&ch->gameObject());
  }
  for (GameObject* o : subtree) {
    o->destroying_ = true;
    for (auto& c : o->components_) DestroyComponentNow(*c);
  }
  obj.transform().DetachFromParent();
  for (GameObject* o : subtree) {
    o->components_.clear();
    // Detach the children list so that no Transform points into freed memory.
    o->transform().children_.clear();
    o->transform().parent_ = nullptr;
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [&](const std::shared_ptr<GameObject>& p) {
                                  return std::find(subtree.begin(), subtree.end(), p.get()) != subtree.end();
                                }),
                 objects_.end());
}

void Scene::EndFrame() {
  const double now = engine_->time().time();
  // Due times are in game time: a delay of 2 asked for at 10 is due at 12. The small tolerance
  // absorbs rounding, and an entry whose object is already gone reads empty and is erased below.
  for (auto& td : timedDestroy_)
    if (GameObject* o = td.obj.get(); o && now + 1e-9 >= td.due) {
      Destroy(o);
      td.obj.reset();
    }
  timedDestroy_.erase(std::remove_if(timedDestroy_.begin(), timedDestroy_.end(), [](const TimedDestroy& td) { return !td.obj; }),
                      timedDestroy_.end());

  // Hooks may ask for more destroys, so this repeats until both queues are empty. The queues hold
  // Refs because a child queued along with its parent may already be gone when its turn comes.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(pendingComponentDestroy_);
    for (auto& r : comps)
      if (Component* c = r.get()) {
        GameObject& o = c->gameObject();
        DestroyComponentNow(*c);
        auto& v = o.components_;
        v.erase(std::remove_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; }), v.end());
      }
    std::vector<Ref<GameObject>> objs;
    objs.swap(pendingDestroy_);
    for (auto& r : objs)
      if (GameObject* o = r.get()) DestroyNow(*o);
  }
}

}  // namespace platform
