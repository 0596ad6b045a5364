#pragma once
// Component: a behaviour attached to a GameObject, called by the engine at fixed moments.
//
// Hooks, in the order a component meets them:
//   Awake, OnEnable   when the object is created active, or at its first activation
//   Start             once, before its first FixedUpdate or Update
//   FixedUpdate       every physics tick (the step is Time::fixedDeltaTime)
//   Update            every frame;  LateUpdate  after every Update of the frame
//   OnTriggerEnter/OnTriggerExit/OnCollisionEnter/OnCollisionExit   after each physics step
//   OnDisable         when disabled or its object deactivated;  OnDestroy  when destroyed
// A component ticks only while it is enabled and its object is active in the hierarchy. The scene
// calls a tick hook only on components whose type overrides it (it learns this the first time).
//
// Timed sequences (StartSequence) and delayed calls (Invoke) belong to the component that
// starts them: sequences stop when the object is deactivated or destroyed; delayed calls run
// on while it is inactive and stop when it is destroyed or cancelled.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEntity.h"
#include "platform/sequence/Sequence.h"

namespace platform {

class Engine;
class Scene;
class Time;
class Input;
class Random;
class Log;
class EventStream;
class Services;
struct Collision;

class Component : public SceneEntity {
 public:
  Component() = default;
  ~Component() override = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return gameObject_->transform(); }
  const std::string& name() const { return gameObject_->name(); }
  bool CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const { return enabled_ && awake_ && gameObject_->activeInHierarchy(); }

  template <class T>
  T* GetComponent() const { return gameObject_->GetComponent<T>(); }

  // Engine services, reached through the scene.
  Scene& scene() const;
  Engine& engine() const;
  Time& time() const;
  Input& input() const;
  Random& random() const;
  Log& log() const;
  EventStream& events() const;
  Services& services() const;

  // Timed sequences. The sequence runs at once up to its first wait.
  void StartSequence(std::string name, Sequence seq);
  void StopSequence(std::string_view name);
  void StopAllSequences();
  bool IsSequenceRunning(std::string_view name) const;

  // Delayed calls in game time, by name; `repeatRate` > 0 repeats.
  void Invoke(std::string name, float delay, std::function<void()> fn, float repeatRate = 0.0f);
  void CancelInvoke(std::string_view name);
  void CancelAllInvokes();
  bool IsInvoking(std::string_view name) const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base tick hooks only note that the component's type does not use them, so the scene stops
  // calling them; an override never calls the base version.
  virtual void FixedUpdate() { unusedHooks_ |= kNoFixedUpdate; }
  virtual void Update() { unusedHooks_ |= kNoUpdate; }
  virtual void LateUpdate() { unusedHooks_ |= kNoLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 public:
  // Physics callbacks. `other` is the other party resolved to its rigid body's object when it has
  // one (so a car's root object, where its behaviours live), else the collider's own object.
  virtual void OnTriggerEnter(GameObject& /*other*/) {}
  virtual void OnTriggerExit(GameObject& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;     // Awake has run
  bool onEnabled_ = false; // OnEnable ran more recently than OnDisable
  bool started_ = false;
  bool destroyed_ = false;
  static constexpr unsigned kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;
  unsigned unusedHooks_ = 0;
};

// A listener for a signal of another part of the game that `owner` hears only while it is there
// and active in the hierarchy (a part destroyed or set aside after it began listening hears
// nothing): `laps.onLapStarted.AddListener(WhileActive(*this, [this](CarController& c, int) {...}))`.
template <class Fn>
auto WhileActive(Component& owner, Fn fn) {
  return [self = Ref<Component>(&owner), fn = std::move(fn)](auto&&... args) {
    const Component* c = self.get();
    if (c && c->gameObject().activeInHierarchy()) fn(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace platform
