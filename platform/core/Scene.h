#pragma once
// Scene: the objects of one loaded level, their scheduler, physics world and random source.
//
// The scene owns every GameObject in creation order; ticks visit them in that order, which keeps
// runs deterministic. Lookups (Find, FindWithTag, FindObjectOfType ...) return objects that are
// active in the hierarchy only. Destroy is deferred to the end of the frame; Refs to destroyed
// objects then read as empty. Building a scene or a template happens inside a build scope:
// components added then wake together when the outermost scope ends.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/random/Random.h"
#include "platform/sequence/Scheduler.h"

namespace platform {

class Engine;
class PhysicsWorld;
class Component;

class Scene {
 public:
  // Tells the engine's Input the scene's name (Input::OnSceneNamed), which a scripted input of
  // scene sections plays by.
  Scene(Engine& engine, std::string name, std::uint64_t seed);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }
  Scheduler& scheduler() { return scheduler_; }
  PhysicsWorld& physics() { return *physics_; }
  Random& random() { return random_; }

  // Creation.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  GameObject* Instantiate(const ObjectTemplate& t, const Vector3& position, const Quaternion& rotation);
  GameObject* Instantiate(const ObjectTemplate& t, Transform* parent);  // keeps the template's local pose
  // A passing effect: the template's copy at the pose (or under `parent`, keeping its local pose),
  // destroyed after `seconds` of game time. Null, and nothing made, for an empty template.
  GameObject* InstantiateFor(const TemplateRef& t, const Vector3& position, const Quaternion& rotation, float seconds);
  GameObject* InstantiateFor(const TemplateRef& t, Transform* parent, float seconds);
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }

  // Destruction (at the end of the frame, or after `delay` seconds of game time).
  void Destroy(GameObject* obj, float delay = 0.0f);
  void Destroy(Component* c);

  // Lookups over objects active in the hierarchy.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& o : objects_)
      if (o->activeInHierarchy())
        if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& o : objects_)
      if (o->activeInHierarchy())
        for (T* c : o->GetComponents<T>()) out.push_back(c);
    return out;
  }
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

  // Frame loop, called by the engine.
  void FixedTick();
  void Update();
  void LateUpdate();
  void EndFrame();

 private:
  friend class GameObject;
  friend class Component;
  void QueueWake(Component* c) { pendingWake_.push_back(c); }
  void Wake(Component& c);
  void QueueStart(Component& c);
  void RunPendingStarts();
  void DestroyNow(GameObject& obj);
  void DestroyComponentNow(Component& c);
  // Calls `fn` on every started, enabled component of an active object in `list` (wake order) that
  // uses the hook `unusedBit` stands for; drops components that turn out not to use it.
  template <class Fn>
  void ForEachTicking(std::vector<Component*>& list, unsigned unusedBit, Fn&& fn);
  void ForgetTicker(const Component& c);

  Engine* engine_;
  std::string name_;
  Scheduler scheduler_;
  Random random_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<Component*> pendingWake_;
  // Woken components that may use FixedUpdate, Update, LateUpdate (null once destroyed).
  std::vector<Component*> fixedTickers_, updaters_, lateUpdaters_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  struct TimedDestroy {
    Ref<GameObject> obj;
    double due;
  };
  std::vector<TimedDestroy> timedDestroy_;
  int buildDepth_ = 0;
  bool unloading_ = false;
};

}  // namespace platform
