// One physics tick of N cars on a triangle-mesh track, each car casting 9 short rays in its
// FixedUpdate: through the engine (Engine, Scene, RigidBody and collider components, the
// physics world's sync, step and events) beside the same work in bare Bullet (one
// btDiscreteDynamicsWorld, the same shapes, the same rays through rayTest, the same step).
//
//   ninja -C build bench_physics && ./build/bench/bench_physics
//
// Each figure is microseconds per tick; compare BM_EnginePhysicsTick/N with BM_BareBulletTick/N.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace platform;

namespace {

constexpr int kCells = 50;            // 50 x 40 quads: 4000 triangles
constexpr int kCellsZ = 40;
constexpr float kCellSize = 2.0f;     // an 100 m x 80 m floor, wide enough for 256 cars 2 m apart
constexpr float kRayLength = 0.3f;
constexpr float kStep = 0.02f;
const Vector3 kCarSize(0.2f, 0.08f, 0.4f);

// The track: a flat grid of quads facing up, centred on the origin.
void TrackMesh(std::vector<Vector3>& vertices, std::vector<int>& indices) {
  const float x0 = -0.5f * kCells * kCellSize, z0 = -0.5f * kCellsZ * kCellSize;
  for (int j = 0; j <= kCellsZ; ++j)
    for (int i = 0; i <= kCells; ++i)
      vertices.emplace_back(x0 + static_cast<float>(i) * kCellSize, 0.0f, z0 + static_cast<float>(j) * kCellSize);
  auto at = [](int i, int j) { return j * (kCells + 1) + i; };
  for (int j = 0; j < kCellsZ; ++j)
    for (int i = 0; i < kCells; ++i) {
      const int a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
      indices.insert(indices.end(), {a, c, d, a, d, b});
    }
}

Vector3 CarStart(int k) {
  const int side = 16;
  return Vector3(2.0f * static_cast<float>(k % side) - 15.0f, 0.5f * kCarSize.y, 2.0f * static_cast<float>(k / side) - 15.0f);
}

// The nine ray directions of a car, in its own frame: straight down and a fan around it, tipped
// forward and sideways.
std::vector<Vector3> RayFan() {
  std::vector<Vector3> dirs;
  for (int a = -1; a <= 1; ++a)
    for (int b = -1; b <= 1; ++b) dirs.push_back(glm::normalize(Vector3(0.35f * static_cast<float>(a), -1.0f, 0.5f * static_cast<float>(b))));
  return dirs;
}

// The game-side work: each tick, nine short rays from the car's centre.
struct RayFanCaster : Component {
  std::vector<Vector3> dirs = RayFan();
  int hits = 0;
  void FixedUpdate() override {
    RigidBody* rb = GetComponent<RigidBody>();
    const Vector3 p = rb->position();
    const Quaternion q = rb->rotation();
    PhysicsWorld& world = scene().physics();
    RaycastHit hit;
    for (const Vector3& d : dirs)
      if (world.Raycast(p, q * d, hit, kRayLength)) ++hits;
  }
};

void BM_EnginePhysicsTick(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  engine.log().SetQuiet(true);
  engine.RegisterScene("bench", [n](Scene& s) {
    GameObject* track = s.CreateObject("Track");
    std::vector<Vector3> v;
    std::vector<int> ix;
    TrackMesh(v, ix);
    track->AddComponent<MeshCollider>()->SetMesh(std::move(v), std::move(ix));
    for (int k = 0; k < n; ++k) {
      GameObject* car = s.CreateObject("Car");
      car->transform().SetPosition(CarStart(k));
      car->AddComponent<RigidBody>();
      car->AddComponent<BoxCollider>()->size = kCarSize;
      car->AddComponent<RayFanCaster>();
    }
  });
  engine.LoadScene("bench");
  Scene& scene = *engine.activeScene();
  engine.RunFrame(1.0 / 60.0);                 // Start
  for (int i = 0; i < 50; ++i) scene.FixedTick();  // settle on the track
  for (auto _ : state) scene.FixedTick();
  int hits = 0;
  for (auto* c : scene.FindObjectsOfType<RayFanCaster>()) hits += c->hits;
  state.counters["rays/tick"] = 9.0 * n;
  state.counters["hit share"] = static_cast<double>(hits) / (9.0 * n * static_cast<double>(state.iterations() + 50));
}

// Closest hit that skips the caster's own body (what the engine's "ray from inside" rule does).
struct NotMeRay : btCollisionWorld::ClosestRayResultCallback {
  NotMeRay(const btVector3& from, const btVector3& to, const btCollisionObject* me) : ClosestRayResultCallback(from, to), me(me) {}
  const btCollisionObject* me;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != me && ClosestRayResultCallback::needsCollision(proxy);
  }
};

void BM_BareBulletTick(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));

  std::vector<Vector3> v;
  std::vector<int> ix;
  TrackMesh(v, ix);
  std::vector<btScalar> verts;
  for (const Vector3& p : v) verts.insert(verts.end(), {p.x, p.y, p.z});
  btIndexedMesh mesh;
  mesh.m_numTriangles = static_cast<int>(ix.size() / 3);
  mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(ix.data());
  mesh.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
  mesh.m_numVertices = static_cast<int>(v.size());
  mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(verts.data());
  mesh.m_vertexStride = 3 * static_cast<int>(sizeof(btScalar));
  btTriangleIndexVertexArray array;
  array.addIndexedMesh(mesh, PHY_INTEGER);
  btBvhTriangleMeshShape trackShape(&array, true);
  btCollisionObject track;
  track.setCollisionShape(&trackShape);
  world.addCollisionObject(&track);

  // Cars: a box inside a compound, as the engine builds them.
  const btVector3 he(0.5f * kCarSize.x, 0.5f * kCarSize.y, 0.5f * kCarSize.z);
  btBoxShape box(he);
  box.setMargin(std::min(0.04f, 0.2f * he.y()));
  std::vector<std::unique_ptr<btCompoundShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btVector3 inertia;
  box.calculateLocalInertia(1.0f, inertia);
  for (int k = 0; k < n; ++k) {
    shapes.push_back(std::make_unique<btCompoundShape>(false));
    shapes.back()->addChildShape(btTransform::getIdentity(), &box);
    const Vector3 p = CarStart(k);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back().get(), inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    bodies.back()->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(bodies.back().get());
  }
  const std::vector<Vector3> fan = RayFan();
  int hits = 0;
  auto tick = [&] {
    for (auto& b : bodies) {
      const btTransform& t = b->getWorldTransform();
      const btVector3 from = t.getOrigin();
      for (const Vector3& d : fan) {
        const btVector3 to = from + t.getBasis() * btVector3(d.x, d.y, d.z) * kRayLength;
        NotMeRay cb(from, to, b.get());
        world.rayTest(from, to, cb);
        if (cb.hasHit()) ++hits;
      }
    }
    world.stepSimulation(kStep, 0, kStep);
  };
  for (int i = 0; i < 50; ++i) tick();
  for (auto _ : state) tick();
  state.counters["rays/tick"] = 9.0 * n;
  state.counters["hit share"] = static_cast<double>(hits) / (9.0 * n * static_cast<double>(state.iterations() + 50));
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeCollisionObject(&track);
}

}  // namespace

BENCHMARK(BM_EnginePhysicsTick)->Arg(4)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletTick)->Arg(4)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
