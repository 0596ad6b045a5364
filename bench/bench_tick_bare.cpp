// The game's physics tick against a bare Bullet world doing the same work, in one process: the
// four-car race on RaceTrack1_1 runs as `toyrace sim` runs it (frames of 0.02 s, one tick each),
// and beside it a plain btDiscreteDynamicsWorld holds the same collision shapes and bodies (the
// game's own shapes, shared), takes each tick the game bodies' poses, velocities, forces and
// mass as they are just before the game's step, casts the rays the game cast in that tick
// (origin, direction, length, mask, as recorded by the game's world) with plain
// btCollisionWorld::rayTest, and steps the same step.
//
//   cmake --build build --target bench_tick_bare && taskset -c 2 ./build/bench/bench_tick_bare [runs]
//
// Timed: the game's tick from the frame's start to the after-tick hook (every FixedUpdate, the
// wheel and driver rays among them, and the world's step with its events), as bench_tick times
// it, less the copy of the state into the bare world, which is made inside it; the bare tick from
// its first ray to the end of its step and the AABB update after it (the game updates them too,
// for the queries after the step).
// The bare world has no trigger volumes, no contact events and no game code: the ratio is what
// the game's tick costs over Bullet doing the physics alone. Printed for the whole race from GO
// to the finish and for the opening pack (the first 10 s), median over the runs, with min-max.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/SimRace.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/time/Time.h"
#include "race/Autopilot.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"

using namespace platform;
using namespace platform::physics_detail;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kStep = 0.02;
constexpr double kPackSeconds = 10.0;
constexpr double kLimit = 120.0;
constexpr double kTarget = 1.3;

// The bare world: Bullet's defaults, nothing of ours in its callbacks.
struct Bare {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::map<const BodyImpl*, std::unique_ptr<btRigidBody>> bodies;
  Bare() { world.setGravity(btVector3(0, 0, 0)); }
  ~Bare() {
    for (auto& [b, rb] : bodies) world.removeRigidBody(rb.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }
};

// A ray's mask against the layers of what it meets (kept in each object's user index).
struct MaskedClosest : btCollisionWorld::ClosestRayResultCallback {
  MaskedClosest(const btVector3& from, const btVector3& to, std::uint32_t mask) : ClosestRayResultCallback(from, to), mask(mask) {}
  std::uint32_t mask;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return (static_cast<std::uint32_t>(o->getUserIndex()) & mask) != 0;
  }
};

// The game's statics (placed once: the track's walls and floor do not move), and its bodies as
// they are now, copied into the bare world.
void Mirror(WorldImpl& game, Bare& bare) {
  if (bare.statics.empty())
    for (ColliderImpl* c : game.colliders) {
      if (c->place != Place::Static || !c->object) continue;
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(c->shape.get());
      o->setWorldTransform(c->object->getWorldTransform());
      o->setFriction(c->object->getFriction());
      o->setRestitution(c->object->getRestitution());
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      o->setUserIndex(static_cast<int>(1u << static_cast<unsigned>(c->layer)));
      bare.world.addCollisionObject(o.get());
      bare.statics.push_back(std::move(o));
    }
  for (BodyImpl* b : game.bodies) {
    if (!b->inWorld || b->parts.empty()) continue;
    const btRigidBody& g = *b->rb;
    std::unique_ptr<btRigidBody>& rb = bare.bodies[b];
    const bool kinematic = (g.getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) != 0;
    const bool fresh = !rb;
    if (fresh) {
      btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, const_cast<btCollisionShape*>(g.getCollisionShape()));
      rb = std::make_unique<btRigidBody>(info);
      rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    const bool wasKinematic = (rb->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) != 0;
    if (fresh || kinematic != wasKinematic || rb->getCollisionShape() != g.getCollisionShape()) {
      if (!fresh) bare.world.removeRigidBody(rb.get());
      rb->setCollisionShape(const_cast<btCollisionShape*>(g.getCollisionShape()));
      rb->setCollisionFlags(kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
      bare.world.addRigidBody(rb.get());
      rb->setActivationState(DISABLE_DEACTIVATION);
    }
    const btScalar invMass = g.getInvMass();
    const btVector3 inertia = g.getLocalInertia();
    rb->setMassProps(invMass > 0 ? 1.0f / invMass : 0.0f, inertia);
    rb->updateInertiaTensor();
    rb->setDamping(g.getLinearDamping(), g.getAngularDamping());
    rb->setGravity(g.getGravity());
    rb->setFriction(g.getFriction());
    rb->setRestitution(g.getRestitution());
    rb->setWorldTransform(g.getWorldTransform());
    rb->setInterpolationWorldTransform(g.getInterpolationWorldTransform());
    rb->setLinearVelocity(g.getLinearVelocity());
    rb->setAngularVelocity(g.getAngularVelocity());
    rb->clearForces();
    rb->applyCentralForce(g.getTotalForce());
    rb->applyTorque(g.getTotalTorque());
    std::uint32_t bits = 0;
    for (const ColliderImpl* c : b->parts) bits |= 1u << static_cast<unsigned>(c->layer);
    rb->setUserIndex(static_cast<int>(bits));
  }
  bare.world.updateAabbs();
}

struct Series {
  std::vector<double> game, bare;
};

struct RunResult {
  double gameRace, bareRace, gamePack, barePack;
  double bareStepRace;  // of the bare tick, the step and its AABB update alone
  std::size_t rays;
  std::size_t ticks;
};

double Mean(const std::vector<double>& v) {
  double s = 0.0;
  for (double x : v) s += x;
  return v.empty() ? 0.0 : s / static_cast<double>(v.size());
}

RunResult RunRace() {
  bench::SimRace sim("RaceTrack1_1", 4, 1);
  Engine& engine = *sim.engine;
  const double go = sim.RunToGo(kStep);

  Bare bare;
  WorldImpl* impl = nullptr;
  std::vector<WorldImpl::RayRecord> log, tickRays;
  Clock::time_point tickEnd;
  double mirrorUs = 0.0;  // the copy into the bare world, made inside the game's tick: taken out
  auto attach = [&] {
    WorldImpl& w = ImplOf(engine.activeScene()->physics());
    if (&w == impl) return;
    impl = &w;
    w.rayLog = &log;
    w.beforeStep = [&] {
      const Clock::time_point m0 = Clock::now();
      Mirror(*impl, bare);
      mirrorUs += std::chrono::duration<double, std::micro>(Clock::now() - m0).count();
    };
  };
  engine.tickHook = [&] {
    tickEnd = Clock::now();
    tickRays.swap(log);
    log.clear();
  };
  Series race, pack;
  std::size_t rays = 0;
  double bareStep = 0.0;
  while (engine.time().timeSinceLevelLoad() - go < kLimit && !sim.AllFinished()) {
    attach();
    const double since = engine.time().timeSinceLevelLoad() - go;
    log.clear();
    tickRays.clear();
    const Clock::time_point t0 = Clock::now();
    tickEnd = t0;
    mirrorUs = 0.0;
    engine.RunFrame(kStep);
    const double gameUs = std::chrono::duration<double, std::micro>(tickEnd - t0).count() - mirrorUs;
    // The bare tick: the same rays, then the same step.
    const Clock::time_point b0 = Clock::now();
    for (const WorldImpl::RayRecord& r : tickRays) {
      const float len = glm::length(r.direction);
      if (!(len > 1e-12f) || !(r.maxDistance > 0.0f) || r.mask == 0) continue;
      const Vector3 dir = r.direction / len;
      const btVector3 from = ToBt(r.origin), to = ToBt(r.origin + dir * std::min(r.maxDistance, 1e5f));
      MaskedClosest cb(from, to, r.mask);
      bare.world.rayTest(from, to, cb);
    }
    const Clock::time_point b1 = Clock::now();
    bare.world.stepSimulation(static_cast<btScalar>(kStep), 0, static_cast<btScalar>(kStep));
    bare.world.updateAabbs();
    const double bareUs = std::chrono::duration<double, std::micro>(Clock::now() - b0).count();
    rays += tickRays.size();
    bareStep += std::chrono::duration<double, std::micro>(Clock::now() - b1).count();
    race.game.push_back(gameUs);
    race.bare.push_back(bareUs);
    if (since < kPackSeconds) {
      pack.game.push_back(gameUs);
      pack.bare.push_back(bareUs);
    }
  }
  if (impl) {
    impl->rayLog = nullptr;
    impl->beforeStep = nullptr;
  }
  const double steps = race.game.empty() ? 1.0 : static_cast<double>(race.game.size());
  return {Mean(race.game), Mean(race.bare), Mean(pack.game), Mean(pack.bare), bareStep / steps, rays, race.game.size()};
}

void Print(const char* what, std::vector<double> v, bool ratio) {
  std::sort(v.begin(), v.end());
  const double m = v[v.size() / 2];
  if (ratio)
    std::printf("  %-30s %8.2f    (min %.2f, max %.2f)   target <= %.1f\n", what, m, v.front(), v.back(), kTarget);
  else
    std::printf("  %-30s %8.1f us (min %.1f, max %.1f)\n", what, m, v.front(), v.back());
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  std::printf("RaceTrack1_1, 4 cars: the game's tick against a bare Bullet world with the same bodies, rays and step, %d run(s)\n", runs);
  std::vector<double> gr, br, rr, gp, bp, rp;
  for (int i = 0; i < runs; ++i) {
    const RunResult r = RunRace();
    std::printf("  run %d: %zu ticks, %.1f rays a tick; race: game %.1f us, bare %.1f us (its step alone %.1f us); pack: game %.1f us, bare %.1f us\n", i + 1,
                r.ticks, r.ticks ? static_cast<double>(r.rays) / static_cast<double>(r.ticks) : 0.0, r.gameRace, r.bareRace, r.bareStepRace, r.gamePack,
                r.barePack);
    gr.push_back(r.gameRace);
    br.push_back(r.bareRace);
    rr.push_back(r.gameRace / r.bareRace);
    gp.push_back(r.gamePack);
    bp.push_back(r.barePack);
    rp.push_back(r.gamePack / r.barePack);
  }
  std::printf(" median over %d run(s), means per tick:\n", runs);
  Print("whole race, game tick", gr, false);
  Print("whole race, bare Bullet tick", br, false);
  Print("whole race, game / bare", rr, true);
  Print("opening pack, game tick", gp, false);
  Print("opening pack, bare Bullet tick", bp, false);
  Print("opening pack, game / bare", rp, true);
  return 0;
}
