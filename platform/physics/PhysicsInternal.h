#pragma once
// Internals of the physics module, shared by its .cpp files only: Bullet stays out of the public
// headers (the platform library links Bullet privately).
//
// Ownership: each RigidBody owns a BodyImpl (its btRigidBody and compound shape), each collider a
// ColliderImpl (its shape and, for static colliders and triggers, its collision object); the
// WorldImpl owns the Bullet world and points at the registered impls. Registration follows
// OnEnable / OnDisable, so the world never holds a pointer to a component that is gone.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace platform::physics_detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

struct WorldImpl;
struct BodyImpl;

// One side of a pair, and the user pointer of every Bullet object of ours.
struct Party {
  bool isBody = false;
  std::uint64_t id = 0;  // creation order in the world; 0 until first registered
};

enum class Place { None, Static, Part, BodyTrigger, StaticTrigger };

// A grid over a triangle mesh's ground plane for ray casts: a short ray reads the few triangles
// under it instead of walking Bullet's whole triangle tree, and still meets exactly the triangles
// that walk would meet, in the same order. The walk hands a triangle to the ray test when the ray
// passes the boxes of its tree node and of every node above it; here each triangle found in the
// cells under the ray is checked against its node's box with the walk's own box tests (a node's
// box holds its children's, so passing it means passing those above), and the triangles are
// taken in the walk's order, the order of their nodes in the tree.
struct MeshRayIndex {
  const btQuantizedBvh* bvh = nullptr;
  float x0 = 0.0f, z0 = 0.0f, cell = 1.0f;
  int nx = 1, nz = 1;
  btVector3 pad{0, 0, 0};            // a few quantisation steps: what the walk's boxes may grow by
  std::vector<std::uint32_t> start;  // cell c lists leaves[start[c] .. start[c + 1])
  std::vector<int> leaves;           // leaf node indices
  std::vector<int> picked;
  btTransform pose = btTransform::getIdentity();     // the mesh object's pose when toLocal was made
  btTransform toLocal = btTransform::getIdentity();  // its inverse
  bool poseKnown = false;
  int CellX(float x) const { return std::clamp(static_cast<int>(std::floor((x - x0) / cell)), 0, nx - 1); }
  int CellZ(float z) const { return std::clamp(static_cast<int>(std::floor((z - z0) / cell)), 0, nz - 1); }
};

struct ColliderImpl : Party {
  explicit ColliderImpl(Collider& c) : owner(&c) {}
  ~ColliderImpl();

  Collider* owner;
  WorldImpl* world = nullptr;
  bool registered = false;
  bool needsResolve = true;  // placement to be worked out at the next flush
  bool shapeDirty = true;    // shape to be rebuilt from the fields
  Place place = Place::None;
  BodyImpl* body = nullptr;  // Part and BodyTrigger

  Collider::Shape::Kind kind = Collider::Shape::Kind::Box;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::unique_ptr<MeshRayIndex> meshRays;  // built at the first ray that needs it
  std::unique_ptr<btCollisionObject> object;  // Static, StaticTrigger, BodyTrigger

  // Part and BodyTrigger: pose of the shape relative to the body's object (its rotation frame,
  // world units), and relative to the body's centre-of-mass frame.
  Vector3 relPos{0.0f};
  Quaternion relRot{1.0f, 0.0f, 0.0f, 0.0f};
  btTransform local = btTransform::getIdentity();

  std::uint64_t stamp = 0;  // transform change stamp last taken in
  Vector3 builtScale{1.0f};
  int layer = 0;
  float volume = 0.0f;
  // Analytic shape (scaled) for "does it contain the ray's origin".
  Vector3 halfExtents{0.0f};
  float radius = 0.0f;
  float halfSegment = 0.0f;
  int axis = 1;

  btTransform WorldPose() const;  // pose of the shape in the world
  bool Contains(const btVector3& worldPoint) const { return ContainsAt(WorldPose(), worldPoint); }
  bool ContainsAt(const btTransform& pose, const btVector3& worldPoint) const;  // pose: WorldPose()
};

struct BodyImpl : Party {
  explicit BodyImpl(RigidBody& r);
  ~BodyImpl();

  RigidBody* owner;
  WorldImpl* world = nullptr;
  bool registered = false;
  bool inWorld = false;
  bool rebuild = true;  // compound, mass and layers to be rebuilt at the next flush
  bool placed = false;  // has been built once (its Bullet pose is meaningful)
  bool kinematic = false;

  btEmptyShape empty;
  btCompoundShape compound{false};
  std::unique_ptr<btRigidBody> rb;  // after the shapes: destroyed first
  std::vector<ColliderImpl*> parts;     // by id
  std::vector<ColliderImpl*> triggers;  // by id

  Vector3 comLocal{0.0f};  // public value, object space
  bool comExplicit = false;
  Vector3 comRel{0.0f};  // applied offset: object rotation frame, world units
  float appliedMass = -1.0f;
  std::uint32_t layerBits = 0;
  std::uint64_t stamp = 0;  // root transform stamp last taken in or written

  Vector3 prevPos{0.0f};
  Quaternion prevRot{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 writtenPos{0.0f};
  Quaternion writtenRot{1.0f, 0.0f, 0.0f, 0.0f};
  btVector3 preLin{0, 0, 0}, preAng{0, 0, 0}, preCom{0, 0, 0};  // before the step

  bool hasTargetPos = false, hasTargetRot = false, movedByTarget = false;
  Vector3 targetPos{0.0f};
  Quaternion targetRot{1.0f, 0.0f, 0.0f, 0.0f};

  btTransform RootToCom(const Vector3& p, const Quaternion& q) const;
  void RootPose(Vector3& p, Quaternion& q) const;  // from the Bullet pose
  Vector3 PointVelocity(const btVector3& p, bool pre) const;
  // Takes in a transform moved by game code (a teleport that keeps the velocity).
  void Pull();
  // Builds the body if it is registered but not built yet, so its mass and pose are right.
  void Ready();
  float Mass() const;  // the mass forces divide by
};

struct OverlapFilter : btOverlapFilterCallback {
  WorldImpl* world = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

struct ContactPair {
  Party* a = nullptr;  // lower id
  Party* b = nullptr;
  Ref<Collider> colliderA, colliderB;  // the colliders that touched first
  bool seen = false;
};

struct TriggerPair {
  ColliderImpl* trigger = nullptr;
  Party* party = nullptr;
  bool seen = false;
};

struct PendingEvent {
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
  Kind kind = Kind::TriggerEnter;
  Ref<GameObject> receiver;
  Ref<GameObject> other;
  Collision collision;
};

// The static colliders on a grid over the ground plane, for ray casts: a short ray looks only at
// the few cells under it instead of walking the broadphase tree. Rebuilt when a static collider
// comes, goes or moves.
struct RayGrid {
  static constexpr float kCell = 1.0f;        // metres, unless the world is too wide for it
  static constexpr float kMaxCells = 512.0f;  // per side
  static constexpr int kMaxCellsPerRay = 16;
  bool dirty = true;
  float x0 = 0.0f, z0 = 0.0f, cell = kCell;
  int nx = 1, nz = 1;
  std::vector<ColliderImpl*> statics;  // by id
  std::vector<btVector3> lo, hi;       // their broadphase boxes
  std::vector<std::uint32_t> bits;     // their layer bits: a ray skips a static its mask cannot see
  std::vector<std::uint32_t> start;    // cell c lists items[start[c] .. start[c + 1])
  std::vector<std::uint32_t> items;
  std::vector<std::uint32_t> seen;  // stamp of the last ray that looked at each static
  std::uint32_t stamp = 0;
  std::vector<std::uint32_t> picked;
  int CellX(float x) const { return std::clamp(static_cast<int>(std::floor((x - x0) / cell)), 0, nx - 1); }
  int CellZ(float z) const { return std::clamp(static_cast<int>(std::floor((z - z0) / cell)), 0, nz - 1); }
  // Calls `f(i)` for each static listed in the cells cx0..cx1 by cz0..cz1, row by row (a static
  // in several of them comes once for each); `f` returns false to stop, and so does this then.
  template <class F>
  bool ForEachInCells(int cx0, int cx1, int cz0, int cz1, F&& f) const {
    for (int z = cz0; z <= cz1; ++z)
      for (int x = cx0; x <= cx1; ++x) {
        const std::size_t c = static_cast<std::size_t>(z) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(x);
        for (std::uint32_t k = start[c]; k < start[c + 1]; ++k)
          if (!f(items[k])) return false;
      }
    return true;
  }
};

struct WorldImpl {
  WorldImpl(PhysicsWorld& owner, Scene& scene);
  ~WorldImpl();

  PhysicsWorld& owner;
  Scene& scene;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  OverlapFilter filter;

  std::array<std::uint32_t, kLayerCount> matrix{};
  bool matrixDirty = false;
  std::vector<BodyImpl*> bodies;        // registered, by id
  std::vector<ColliderImpl*> colliders;  // registered, by id
  bool dirty = false;
  bool resolveAll = false;
  std::uint64_t nextId = 1;
  Vector3 appliedGravity{0.0f};
  bool warnedMeshOnBody = false;
  bool exactRayShapes = true;  // closed-form ray tests for boxes, spheres and capsules
  RayGrid rayGrid;
  // The bodies in the world with parts, for ray casts and trigger tests, listed again whenever a
  // body comes, goes, or changes its parts, layers or broadphase entry: bodyEpoch counts those
  // changes. Where a body is needs no new list: its broadphase box (the proxy's) is read as it is
  // at each query, kept up to date by every move (a step, a teleport, a turn).
  struct BodyBox {
    const btBroadphaseProxy* proxy;
    std::uint32_t bits;  // the layers of the body's parts
  };
  std::vector<BodyBox> bodyBoxes;
  std::uint32_t bodyBoxBits = 0;  // the layers of all of them: a ray that sees none skips the bodies
  std::uint64_t bodyEpoch = 1;
  std::uint64_t bodyBoxesEpoch = 0;

  // Writes of the transforms the colliders hang from (see Transform::Watch): while it stays where
  // SyncColliders last saw it, no collider has moved and their stamps need not be read.
  std::shared_ptr<std::uint64_t> colliderMoves = std::make_shared<std::uint64_t>(0);
  std::uint64_t colliderMovesSeen = 0;
  bool pollColliders = true;  // the next SyncColliders reads every stamp

  // For a benchmark that sets a bare Bullet world beside this one: the rays cast (when set), and
  // a call just before each Bullet step.
  struct RayRecord {
    Vector3 origin, direction;
    float maxDistance;
    std::uint32_t mask;
  };
  std::vector<RayRecord>* rayLog = nullptr;
  std::function<void()> beforeStep;

  std::map<PairKey, ContactPair> contacts;
  std::map<PairKey, TriggerPair> triggerPairs;
  std::vector<Party*> triggerParties;  // what one trigger overlaps, kept for its capacity
  std::vector<btCollisionObject*> nearTrigger;  // what may touch one trigger, kept for its capacity
  std::vector<PendingEvent> events;

  bool LayersCollide(int a, int b) const;
  bool AnyCollide(std::uint32_t a, std::uint32_t b) const;
  std::uint32_t LayersOf(const Party* p) const;

  // Registration (OnEnable / OnDisable).
  void AddBody(BodyImpl& b);
  void RemoveBody(BodyImpl& b);
  void AddCollider(ColliderImpl& c);
  void RemoveCollider(ColliderImpl& c);

  // Structure.
  void Flush();
  void Resolve(ColliderImpl& c);
  void Unplace(ColliderImpl& c);
  bool BuildShape(ColliderImpl& c);
  bool ComputeRelative(ColliderImpl& c);
  void RebuildCompound(BodyImpl& b);
  void RebuildBody(BodyImpl& b);
  void ApplyMassProps(BodyImpl& b);
  void ApplyCenterOfMass(BodyImpl& b);
  void SetKinematic(BodyImpl& b, bool k);
  void UpdateTriggerPoses(BodyImpl& b);
  void ReaddAll();
  void BuildRayGrid();
  void RefreshBodyBoxes();  // bodyBoxes as the bodies are now
  // The statics and bodies in the world whose broadphase box meets lo..hi, in no set order;
  // false when the box spreads over too many cells of the ray grid to be worth listing.
  bool ObjectsNear(const btVector3& lo, const btVector3& hi, bool statics, std::vector<btCollisionObject*>& out);
  void EndPairsOf(const Party* p);

  // The tick.
  void SyncIn(float dt);
  void SyncColliders();
  void WatchMoves(const ColliderImpl& c);  // the collider's transform and those above it
  void SyncOut();
  void CollectTriggers();
  void CollectContacts();
  void Deliver();
};

}  // namespace platform::physics_detail
