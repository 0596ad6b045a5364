/*
 * Builds a scene from a callback and advances it through the engine's own frame loop, so tests see
 * physics at the fixed tick. Load comes first, because scene(), and with it physics() and the
 * lookups by name, dereferences the engine's active scene. Inside the callback the helpers create
 * objects, attach colliders and bodies, and return the pointer for further settings. Event logs
 * given the same journal write into one list, which keeps the order of callbacks across objects.
 */
#pragma once
// Tiny scenes for the physics tests: an engine with one scene built by the test, and functions to
// make boxes, balls and bodies in it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {

using namespace platform;

constexpr float kStep = 0.02f;

struct World {
  Engine engine;
  void Load(const std::function<void(Scene&)>& build) {
    engine.RegisterScene("t", build);
    // On failure this returns from Load only; the calling test runs on.
    ASSERT_TRUE(engine.LoadScene("t"));
  }
  Scene& scene() { return *engine.activeScene(); }
  PhysicsWorld& physics() { return scene().physics(); }
  GameObject* Find(const std::string& name) { return scene().Find(name); }
  template <class T>
  T* Get(const std::string& name) {
    GameObject* o = Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // Physics ticks through the engine's frame loop (frames of 1/60 s, 0.02 s ticks).
  std::uint64_t ticks() { return engine.time().fixedTickCount(); }
  // Loops on the tick count, not on frames, since a frame is shorter than a tick and may run none.
  // It would not return if ticks stopped advancing.
  void RunTicks(std::uint64_t n) {
    const std::uint64_t until = ticks() + n;
    while (ticks() < until) engine.RunFrame(1.0 / 60.0);
  }
  // Rounds to the nearest tick: 0.5 s gives 25, and 0.009 s gives 0.
  void RunSeconds(double s) { RunTicks(static_cast<std::uint64_t>(std::llround(s / kStep))); }
};

// With a parent, pos is local: {0, 0, 0.25} under an unturned, unscaled parent at {0, 0.5, 0}
// lands at {0, 0.5, 0.25}. The layer is not taken from the parent, so pass it for children too.
inline GameObject* Make(Scene& s, const std::string& name, const Vector3& pos, Transform* parent = nullptr, int layer = 0) {
  GameObject* o = s.CreateObject(name, parent);
  if (parent)
    o->transform().SetLocalPosition(pos);
  else
    o->transform().SetPosition(pos);
  o->SetLayer(layer);
  return o;
}

inline BoxCollider* AddBox(GameObject* o, const Vector3& size, bool trigger = false) {
  auto* b = o->AddComponent<BoxCollider>();
  b->size = size;
  b->isTrigger = trigger;
  return b;
}

inline SphereCollider* AddSphere(GameObject* o, float radius, bool trigger = false) {
  auto* c = o->AddComponent<SphereCollider>();
  c->radius = radius;
  c->isTrigger = trigger;
  return c;
}

inline RigidBody* AddBody(GameObject* o, float mass = 1.0f, bool gravity = true) {
  auto* rb = o->AddComponent<RigidBody>();
  rb->mass = mass;
  rb->useGravity = gravity;
  // No drag on spin, so it does not fade by itself.
  rb->angularDrag = 0.0f;
  return rb;
}

// A toy car's body: a 0.2 x 0.1 x 0.4 m box resting on the floor at the origin.
inline GameObject* BoxCar(Scene& s, const std::string& name = "Car") {
  GameObject* car = Make(s, name, {0, 0.05f, 0});
  AddBox(car, {0.2f, 0.1f, 0.4f});
  AddBody(car);
  return car;
}

// A static floor: the top face at y = 0.
inline GameObject* Floor(Scene& s, const std::string& name = "Floor", int layer = 0) {
  // Half the 1 m thickness below zero puts the top at y = 0.
  GameObject* f = Make(s, name, {0.0f, -0.5f, 0.0f}, nullptr, layer);
  AddBox(f, {40.0f, 1.0f, 40.0f});
  return f;
}

// Writes every physics callback it hears as "<object> <hook> <other>".
struct EventLog : Component {
  // Not owned, so the vector must outlive its use here; when null, Note writes nothing.
  std::vector<std::string>* journal = nullptr;
  std::vector<Collision> enters;
  std::vector<Collision> exits;
  std::function<void(EventLog&, GameObject&)> onTriggerEnter;
  void Note(const std::string& what, const GameObject& other) {
    if (journal) journal->push_back(name() + " " + what + " " + other.name());
  }
  void OnTriggerEnter(GameObject& other) override {
    Note("TriggerEnter", other);
    // Runs after the note, so lines the hook adds follow it.
    if (onTriggerEnter) onTriggerEnter(*this, other);
  }
  void OnTriggerExit(GameObject& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override {
    Note("CollisionEnter", *c.gameObject);
    enters.push_back(c);
  }
  void OnCollisionExit(const Collision& c) override {
    Note("CollisionExit", *c.gameObject);
    exits.push_back(c);
  }
};

inline EventLog* AddLog(GameObject* o, std::vector<std::string>& journal) {
  auto* l = o->AddComponent<EventLog>();
  l->journal = &journal;
  return l;
}

inline float AngleBetween(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence the absolute value.
  const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  // Rounding can push d past 1, where acos gives NaN. A quarter turn has d = 0.7071, so 45 doubled
  // is 90 degrees.
  return 2.0f * std::acos(std::min(1.0f, d)) * math::Rad2Deg;
}

}  // namespace physics_test
