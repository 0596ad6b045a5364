#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsInternal.h"

namespace platform {

using namespace physics_detail;

namespace physics_detail {

namespace {

constexpr float kMaxRayLength = 1e5f;  // "infinite" rays end 100 km out
constexpr float kMinExtent = 1e-4f;    // shapes are never thinner than 0.1 mm

using Kind = Collider::Shape::Kind;

int ClampLayer(int layer) { return std::clamp(layer, 0, kLayerCount - 1); }
std::uint32_t Bit(int layer) { return 1u << static_cast<unsigned>(ClampLayer(layer)); }

Party* PartyOf(const btCollisionObject* o) { return o ? static_cast<Party*>(o->getUserPointer()) : nullptr; }
ColliderImpl* ColliderOfShape(const btCollisionShape* s) { return s ? static_cast<ColliderImpl*>(s->getUserPointer()) : nullptr; }

// The collider a hit or a contact names: bodies name a child of their compound by index.
ColliderImpl* ColliderAt(Party* p, int childIndex) {
  if (!p) return nullptr;
  if (!p->isBody) return static_cast<ColliderImpl*>(p);
  auto* b = static_cast<BodyImpl*>(p);
  if (childIndex >= 0 && childIndex < b->compound.getNumChildShapes())
    return ColliderOfShape(b->compound.getChildShape(childIndex));
  return b->parts.empty() ? nullptr : b->parts.front();
}

// Inside a contact callback the wrapper carries the child shape of a compound, or a triangle of a
// mesh (whose shape is a temporary: the object then names the collider).
ColliderImpl* ColliderOfWrapper(const btCollisionObjectWrapper* w) {
  if (!w) return nullptr;
  if (ColliderImpl* c = ColliderOfShape(w->getCollisionShape())) return c;
  return ColliderAt(PartyOf(w->getCollisionObject()), -1);
}

GameObject& PartyObject(const Party* p) {
  if (p->isBody) return static_cast<const BodyImpl*>(p)->owner->gameObject();
  return static_cast<const ColliderImpl*>(p)->owner->gameObject();
}

RigidBody* PartyBody(const Party* p) { return p->isBody ? static_cast<const BodyImpl*>(p)->owner : nullptr; }

Vector3 PartyVelocity(const Party* p, const btVector3& point, bool preStep) {
  if (!p->isBody) return Vector3(0.0f);
  return static_cast<const BodyImpl*>(p)->PointVelocity(point, preStep);
}

bool Near(const Vector3& a, const Vector3& b) { return glm::length(a - b) <= 1e-6f; }
bool Near(const Quaternion& a, const Quaternion& b) { return std::fabs(glm::dot(a, b)) >= 1.0f - 1e-7f; }

// Linear damping factor (Bullet's per-second form) that takes off drag * dt of the velocity per step.
float DampingFor(float drag, float dt) {
  if (!(drag > 0.0f) || !(dt > 0.0f)) return 0.0f;
  return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

btTransform StaticPose(const ColliderImpl& c) {
  const Transform& t = c.owner->transform();
  const Vector3 p = c.kind == Kind::Mesh ? t.position() : t.TransformPoint(c.owner->center);
  return btTransform(ToBt(t.rotation()), ToBt(p));
}

void SetBodyFlags(BodyImpl& b) {
  int f = b.rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (b.kinematic)
    f |= btCollisionObject::CF_KINEMATIC_OBJECT;
  else
    f &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
  b.rb->setCollisionFlags(f);
}

template <class T>
void InsertById(std::vector<T*>& v, T* x) {
  auto it = std::lower_bound(v.begin(), v.end(), x, [](const T* a, const T* b) { return a->id < b->id; });
  if (it == v.end() || *it != x) v.insert(it, x);
}
template <class T>
void EraseFrom(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// Process-wide Bullet hooks; they act only on shapes and objects that carry our user pointers.
bool ChildShapesCollide(const btCollisionShape* s0, const btCollisionShape* s1) {
  const ColliderImpl* a = ColliderOfShape(s0);
  const ColliderImpl* b = ColliderOfShape(s1);
  if (!a || !b || !a->world) return true;
  return a->world->LayersCollide(a->layer, b->layer);
}

bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1, int,
                      int) {
  const ColliderImpl* a = ColliderOfWrapper(w0);
  const ColliderImpl* b = ColliderOfWrapper(w1);
  if (a && b && a->owner && b->owner) {
    cp.m_combinedFriction = 0.5f * (a->owner->friction + b->owner->friction);
    cp.m_combinedRestitution = 0.5f * (a->owner->bounciness + b->owner->bounciness);
  }
  return true;
}

// Ray casts: layer mask per collider, no hit on a convex collider that holds the origin, front
// faces of meshes only.
struct RayCallback : btCollisionWorld::RayResultCallback {
  struct Hit {
    ColliderImpl* collider;
    float fraction;
    btVector3 normal;
  };
  RayCallback(const btVector3& from, const btVector3& dir, std::uint32_t mask, bool all)
      : from(from), dir(dir), mask(mask), all(all) {
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  btVector3 from, dir;
  std::uint32_t mask;
  bool all;
  bool any = false;
  Hit best{nullptr, 1.0f, btVector3(0, 0, 0)};
  std::vector<Hit> hits;

  bool Sees(const ColliderImpl* c) const { return (Bit(c->layer) & mask) != 0; }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Party* p = PartyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!p) return false;
    if (p->isBody) {
      // A body whose every part the ray could hit holds the origin (a ray cast from a car's
      // centre) is skipped before Bullet casts against it.
      for (const ColliderImpl* c : static_cast<const BodyImpl*>(p)->parts)
        if (Sees(c) && !c->Contains(from)) return true;
      return false;
    }
    const auto* c = static_cast<const ColliderImpl*>(p);
    return c->place == Place::Static && Sees(c);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Party* p = PartyOf(r.m_collisionObject);
    ColliderImpl* c = nullptr;
    if (p && p->isBody)
      c = ColliderAt(p, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    else if (p)
      c = static_cast<ColliderImpl*>(p);
    if (!c || !Sees(c) || c->Contains(from)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() > 0) n.normalize();
    return Accept(c, r.m_hitFraction, n, r.m_collisionObject);
  }

  // Takes a hit on collider `c` (seen by the mask, not holding the origin), normal in the world.
  btScalar Accept(ColliderImpl* c, float fraction, const btVector3& n, const btCollisionObject* object) {
    if (n.dot(dir) > 1e-4f) return m_closestHitFraction;  // leaving a shape, not entering it
    if (all) {
      auto it = std::find_if(hits.begin(), hits.end(), [c](const Hit& h) { return h.collider == c; });
      if (it == hits.end())
        hits.push_back({c, fraction, n});
      else if (fraction < it->fraction)
        *it = {c, fraction, n};
      return m_closestHitFraction;
    }
    any = true;
    best = {c, fraction, n};
    m_closestHitFraction = fraction;
    m_collisionObject = object;
    return fraction;
  }
};

// --- Closed-form ray tests, in the shape's own frame: the ray o + t d (d of unit length) enters
// the shape at t >= 0 with outward normal n. The origin is outside (a shape that holds it is
// skipped before), so the first root is the entry.

bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float& t, btVector3& n) {
  const btVector3 oc = o - c;
  const float b = oc.dot(d);
  const float cc = oc.length2() - r * r;
  if (cc > 0.0f && b > 0.0f) return false;  // outside and heading away
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  t = std::max(0.0f, -b - std::sqrt(disc));
  n = (oc + d * t) / r;
  return true;
}

// A capsule around the segment a + s u, 0 <= s <= len (u of unit length).
bool RayCapsule(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& u, float len, float r, float& t,
                btVector3& n) {
  const btVector3 ao = o - a;
  const float du = d.dot(u), ou = ao.dot(u);
  const btVector3 dp = d - u * du, op = ao - u * ou;  // across the axis
  const float A = dp.length2();
  if (A > 1e-12f) {
    const float B = op.dot(dp);
    const float C = op.length2() - r * r;
    const float disc = B * B - A * C;
    if (disc < 0.0f) return false;  // the infinite cylinder is missed, so are the caps
    const float tc = (-B - std::sqrt(disc)) / A;
    if (tc < 0.0f && C > 0.0f) return false;  // outside the infinite cylinder and heading away
    const float s = ou + du * tc;
    if (tc >= 0.0f && s >= 0.0f && s <= len) {
      t = tc;
      n = (op + dp * t) / r;
      return true;
    }
  }
  // The entry is on one of the caps: the nearer of the two end spheres.
  float t0 = 0.0f, t1 = 0.0f;
  btVector3 n0, n1;
  const bool h0 = RaySphere(o, d, a, r, t0, n0);
  const bool h1 = RaySphere(o, d, a + u * len, r, t1, n1);
  if (h0 && (!h1 || t0 <= t1)) {
    t = t0;
    n = n0;
    return true;
  }
  if (h1) {
    t = t1;
    n = n1;
    return true;
  }
  return false;
}

// Slab test of an axis-aligned box of half extents he: entry t and the axis and side entered.
bool RaySlabs(const btVector3& o, const btVector3& d, const btVector3& he, float& t, int& axis, float& side) {
  float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
  axis = -1;
  side = 0.0f;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(d[k]) < 1e-12f) {
      if (std::fabs(o[k]) > he[k]) return false;  // parallel to the slab and outside it
      continue;
    }
    const float inv = 1.0f / d[k];
    float t0 = (-he[k] - o[k]) * inv, t1 = (he[k] - o[k]) * inv;
    float s = -1.0f;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1.0f;
    }
    if (t0 > enter) {
      enter = t0;
      axis = k;
      side = s;
    }
    leave = std::min(leave, t1);
  }
  // Missed, behind the origin, or the origin is inside.
  if (axis < 0 || enter > leave || enter < 0.0f) return false;
  t = enter;
  return true;
}

btVector3 AxisNormal(int axis, float side) {
  btVector3 n(0, 0, 0);
  n[axis] = side;
  return n;
}

// Bullet's box: the inner box he - m grown by the margin m, so its edges and corners are rounded.
bool RayRoundedBox(const btVector3& o, const btVector3& d, const btVector3& he, float m, float& t, btVector3& n) {
  int axis = 0;
  float side = 0.0f;
  if (!RaySlabs(o, d, he, t, axis, side)) return false;
  const btVector3 inner = he - btVector3(m, m, m);
  const btVector3 p = o + d * t;
  const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
  if (std::fabs(p[a1]) <= inner[a1] && std::fabs(p[a2]) <= inner[a2]) {
    n = AxisNormal(axis, side);
    return true;
  }
  if (!(m > 0.0f)) {
    n = AxisNormal(axis, side);
    return true;
  }
  // Near an edge: the nearest entry into the three slabs grown along one axis each, or the
  // twelve edge capsules (their end spheres are the corners).
  bool found = false;
  float best = 0.0f;
  btVector3 bestN;
  for (int k = 0; k < 3; ++k) {
    btVector3 slab = inner;
    slab[k] = he[k];
    float tk = 0.0f;
    int ak = 0;
    float sk = 0.0f;
    if (RaySlabs(o, d, slab, tk, ak, sk) && (!found || tk < best)) {
      found = true;
      best = tk;
      bestN = AxisNormal(ak, sk);
    }
  }
  for (int k = 0; k < 3; ++k) {
    const int b = (k + 1) % 3, c = (k + 2) % 3;
    btVector3 u(0, 0, 0);
    u[k] = 1.0f;
    for (int corner = 0; corner < 4; ++corner) {
      btVector3 a(0, 0, 0);
      a[k] = -inner[k];
      a[b] = (corner & 1) ? inner[b] : -inner[b];
      a[c] = (corner & 2) ? inner[c] : -inner[c];
      float tk = 0.0f;
      btVector3 nk;
      if (RayCapsule(o, d, a, u, 2.0f * inner[k], m, tk, nk) && (!found || tk < best)) {
        found = true;
        best = tk;
        bestN = nk;
      }
    }
  }
  if (!found) return false;
  t = best;
  n = bestN;
  return true;
}

// The entry of the world ray into collider `c`, as Bullet's shape of it has it. False when the
// shape has no closed form (meshes) or the ray misses it.
bool RayShape(const ColliderImpl& c, const btTransform& pose, const btVector3& from, const btVector3& dir, float& t, btVector3& n) {
  const btMatrix3x3& basis = pose.getBasis();
  const btVector3 o = pose.invXform(from);
  const btVector3 d = basis.transpose() * dir;
  btVector3 nl;
  bool hit = false;
  switch (c.kind) {
    case Kind::Box: hit = RayRoundedBox(o, d, ToBt(c.halfExtents), c.shape->getMargin(), t, nl); break;
    case Kind::Sphere: hit = RaySphere(o, d, btVector3(0, 0, 0), c.radius, t, nl); break;
    case Kind::Capsule: {
      btVector3 u(0, 0, 0), a(0, 0, 0);
      u[c.axis] = 1.0f;
      a[c.axis] = -c.halfSegment;
      hit = RayCapsule(o, d, a, u, 2.0f * c.halfSegment, c.radius, t, nl);
      break;
    }
    case Kind::Mesh: return false;
  }
  if (!hit) return false;
  n = basis * nl;
  if (n.length2() > 0) n.normalize();
  return true;
}

bool HasClosedForm(Kind k) { return k == Kind::Box || k == Kind::Sphere || k == Kind::Capsule; }

// --- Rays against triangle meshes, through the mesh's ray grid (see MeshRayIndex).

constexpr int kMeshCellsPerSide = 256;
constexpr float kMeshMinCell = 0.25f;  // metres
constexpr int kMeshMaxCellsPerRay = 16;

std::unique_ptr<MeshRayIndex> BuildMeshRayIndex(const btBvhTriangleMeshShape& shape) {
  const btOptimizedBvh* bvh = const_cast<btBvhTriangleMeshShape&>(shape).getOptimizedBvh();
  if (!bvh || !const_cast<btOptimizedBvh*>(bvh)->isQuantized()) return nullptr;
  auto& nodes = const_cast<btOptimizedBvh*>(bvh)->getQuantizedNodeArray();
  if (nodes.size() == 0) return nullptr;
  auto index = std::make_unique<MeshRayIndex>();
  MeshRayIndex& m = *index;
  m.bvh = bvh;
  // The tree is stored depth first: a node's left child follows it, its right child follows the
  // left child's subtree (a leaf's subtree is itself; an inner node's is its escape index long).
  std::vector<int> leaves;
  std::vector<int> todo{0};
  while (!todo.empty()) {
    const int i = todo.back();
    todo.pop_back();
    const btQuantizedBvhNode& n = nodes[i];
    if (n.isLeafNode()) {
      leaves.push_back(i);
      continue;
    }
    const int left = i + 1;
    const int right = left + (nodes[left].isLeafNode() ? 1 : nodes[left].getEscapeIndex());
    if (left >= nodes.size() || right >= nodes.size()) return nullptr;  // not the layout expected
    todo.push_back(right);
    todo.push_back(left);
  }
  std::sort(leaves.begin(), leaves.end());  // tree order (the walk's), so each cell lists its leaves so
  const unsigned short q0[3] = {0, 0, 0}, q1[3] = {4, 4, 4};
  m.pad = bvh->unQuantize(q1) - bvh->unQuantize(q0);
  const btVector3 lo = bvh->unQuantize(nodes[0].m_quantizedAabbMin), hi = bvh->unQuantize(nodes[0].m_quantizedAabbMax);
  m.x0 = lo.x();
  m.z0 = lo.z();
  m.cell = std::max({kMeshMinCell, (hi.x() - lo.x()) / kMeshCellsPerSide, (hi.z() - lo.z()) / kMeshCellsPerSide});
  m.nx = static_cast<int>((hi.x() - lo.x()) / m.cell) + 1;
  m.nz = static_cast<int>((hi.z() - lo.z()) / m.cell) + 1;
  const std::size_t cells = static_cast<std::size_t>(m.nx) * static_cast<std::size_t>(m.nz);
  m.start.assign(cells + 1, 0);
  auto forCells = [&](int leaf, auto&& f) {
    const btVector3 a = bvh->unQuantize(nodes[leaf].m_quantizedAabbMin), b = bvh->unQuantize(nodes[leaf].m_quantizedAabbMax);
    for (int z = m.CellZ(a.z()); z <= m.CellZ(b.z()); ++z)
      for (int x = m.CellX(a.x()); x <= m.CellX(b.x()); ++x)
        f(static_cast<std::size_t>(z) * static_cast<std::size_t>(m.nx) + static_cast<std::size_t>(x));
  };
  for (int leaf : leaves) forCells(leaf, [&m](std::size_t c) { ++m.start[c + 1]; });
  for (std::size_t c = 0; c < cells; ++c) m.start[c + 1] += m.start[c];
  m.leaves.assign(m.start[cells], 0);
  std::vector<std::uint32_t> fill(m.start.begin(), m.start.end() - 1);
  for (int leaf : leaves) forCells(leaf, [&](std::size_t c) { m.leaves[fill[c]++] = leaf; });
  return index;
}

// Bullet's bridge from its triangle ray test to a world ray callback: the hit normal turned into
// the world, the triangle named in the shape info.
struct MeshRayBridge : btTriangleRaycastCallback {
  MeshRayBridge(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb, const btCollisionObject* object)
      : btTriangleRaycastCallback(from, to, cb.m_flags), cb(cb), object(object) {}
  btCollisionWorld::RayResultCallback& cb;
  const btCollisionObject* object;
  btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId, int triangleIndex) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = partId;
    info.m_triangleIndex = triangleIndex;
    const btVector3 normal = object->getWorldTransform().getBasis() * hitNormalLocal;
    btCollisionWorld::LocalRayResult result(object, &info, normal, hitFraction);
    return cb.addSingleResult(result, true);
  }
};

// The ray from..to against mesh collider `c` as Bullet's rayTestSingle casts it; false when the
// ray spreads over too many cells of the grid (the caller then leaves it to Bullet).
bool MeshRay(ColliderImpl& c, const btCollisionObject* object, const btTransform& fromTrans, const btTransform& toTrans,
             btCollisionWorld::RayResultCallback& cb) {
  auto* shape = static_cast<btBvhTriangleMeshShape*>(c.shape.get());
  if (!c.meshRays) {
    c.meshRays = BuildMeshRayIndex(*shape);
    if (!c.meshRays) c.meshRays = std::make_unique<MeshRayIndex>();  // no grid: always Bullet's walk
  }
  MeshRayIndex& m = *c.meshRays;
  if (!m.bvh) return false;
  // The inverse of the mesh's pose, made again only when the pose changes (bit for bit the same).
  const btTransform& pose = object->getWorldTransform();
  if (!m.poseKnown || !(pose.getOrigin() == m.pose.getOrigin()) || !(pose.getBasis()[0] == m.pose.getBasis()[0]) ||
      !(pose.getBasis()[1] == m.pose.getBasis()[1]) || !(pose.getBasis()[2] == m.pose.getBasis()[2])) {
    m.pose = pose;
    m.toLocal = pose.inverse();
    m.poseKnown = true;
  }
  const btTransform& toLocal = m.toLocal;
  const btVector3 from = toLocal * fromTrans.getOrigin();
  const btVector3 to = toLocal * toTrans.getOrigin();
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  const int cx0 = m.CellX(lo.x() - m.pad.x()), cx1 = m.CellX(hi.x() + m.pad.x());
  const int cz0 = m.CellZ(lo.z() - m.pad.z()), cz1 = m.CellZ(hi.z() + m.pad.z());
  if ((cx1 - cx0 + 1) * (cz1 - cz0 + 1) > kMeshMaxCellsPerRay) return false;

  // The walk's ray set-up, step by step as the walk makes it.
  btVector3 dir = to - from;
  dir.normalize();
  const btScalar lambdaMax = dir.dot(to - from);
  for (int k = 0; k < 3; ++k) dir[k] = dir[k] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[k];
  const unsigned int sign[3] = {dir[0] < 0.0, dir[1] < 0.0, dir[2] < 0.0};
  unsigned short qlo[3], qhi[3];
  m.bvh->quantizeWithClamp(qlo, lo, 0);
  m.bvh->quantizeWithClamp(qhi, hi, 1);
  const auto& nodes = const_cast<btQuantizedBvh*>(m.bvh)->getQuantizedNodeArray();
  auto passes = [&](int i) {
    const btQuantizedBvhNode& n = nodes[i];
    if (!testQuantizedAabbAgainstQuantizedAabb(qlo, qhi, n.m_quantizedAabbMin, n.m_quantizedAabbMax)) return false;
    btVector3 bounds[2] = {m.bvh->unQuantize(n.m_quantizedAabbMin), m.bvh->unQuantize(n.m_quantizedAabbMax)};
    btScalar param = 1.0;
    return btRayAabb2(from, dir, sign, bounds, param, 0.0f, lambdaMax);
  };

  std::vector<int>& picked = m.picked;
  picked.clear();
  for (int z = cz0; z <= cz1; ++z)
    for (int x = cx0; x <= cx1; ++x) {
      const std::size_t cell = static_cast<std::size_t>(z) * static_cast<std::size_t>(m.nx) + static_cast<std::size_t>(x);
      for (std::uint32_t k = m.start[cell]; k < m.start[cell + 1]; ++k) picked.push_back(m.leaves[k]);
    }
  // One cell lists its leaves in tree order already; several may share leaves.
  if (cx0 != cx1 || cz0 != cz1) {
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
  }

  MeshRayBridge bridge(from, to, cb, object);
  bridge.m_hitFraction = cb.m_closestHitFraction;
  const btStridingMeshInterface& mesh = *shape->getMeshInterface();
  const btVector3& scaling = mesh.getScaling();
  for (int leaf : picked) {
    // A node's quantised box holds its children's, and both box tests only ever pass more for a
    // box that holds another (each bound moves the entry and exit of the ray the same way, in
    // rounded arithmetic too): a leaf that passes has passed every node above it.
    if (!passes(leaf)) continue;
    const btQuantizedBvhNode& n = nodes[leaf];
    const int part = n.getPartId(), tri = n.getTriangleIndex();
    const std::size_t base = static_cast<std::size_t>(tri) * 3;
    if (part != 0 || base + 2 >= c.meshIndices.size()) return false;  // never so: one part, as built
    btVector3 triangle[3];
    for (int j = 2; j >= 0; --j) {
      const std::size_t v = static_cast<std::size_t>(c.meshIndices[base + static_cast<std::size_t>(j)]) * 3;
      triangle[j] = btVector3(c.meshVertices[v] * scaling.getX(), c.meshVertices[v + 1] * scaling.getY(),
                              c.meshVertices[v + 2] * scaling.getZ());
    }
    bridge.processTriangle(triangle, part, tri);
  }
  return true;
}

// The broadphase walk of one ray: boxes, spheres and capsules are answered in closed form, meshes
// (and everything, when the world asks for Bullet's convex cast) by Bullet's narrow phase.
struct RayWalk : btBroadphaseRayCallback {
  RayWalk(RayCallback& cb, const btVector3& from, const btVector3& to, float length, bool exact)
      : cb(cb), from(from), to(to), length(length), exact(exact) {
    fromTrans.setIdentity();
    fromTrans.setOrigin(from);
    toTrans.setIdentity();
    toTrans.setOrigin(to);
    const btVector3 d = (to - from).normalized();
    for (int k = 0; k < 3; ++k) {
      m_rayDirectionInverse[k] = d[k] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / d[k];
      m_signs[k] = m_rayDirectionInverse[k] < 0.0f;
    }
    m_lambda_max = d.dot(to - from);
  }
  RayCallback& cb;
  btVector3 from, to;
  btTransform fromTrans, toTrans;
  float length;
  bool exact;

  // Tries collider `c` unless it holds the ray's origin; its pose is worked out once for both.
  void Try(ColliderImpl* c, const btCollisionObject* object) {
    const btTransform pose = c->WorldPose();
    if (c->ContainsAt(pose, from)) return;
    float t = 0.0f;
    btVector3 n;
    if (!RayShape(*c, pose, from, cb.dir, t, n)) return;
    const float fraction = t / length;
    if (fraction < cb.m_closestHitFraction) cb.Accept(c, fraction, n, object);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (cb.m_closestHitFraction == 0.0f) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    Party* p = PartyOf(object);
    if (!p) return true;
    if (exact) {
      if (p->isBody) {
        for (ColliderImpl* c : static_cast<BodyImpl*>(p)->parts)
          if (cb.Sees(c)) Try(c, object);
        return true;
      }
      auto* c = static_cast<ColliderImpl*>(p);
      if (HasClosedForm(c->kind)) {
        if (c->place == Place::Static && cb.Sees(c)) Try(c, object);
        return true;
      }
    }
    if (cb.needsCollision(object->getBroadphaseHandle())) {
      auto* c = static_cast<ColliderImpl*>(p);
      if (exact && !p->isBody && c->kind == Kind::Mesh && c->shape &&
          c->shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE && MeshRay(*c, object, fromTrans, toTrans, cb))
        return true;
      btCollisionWorld::rayTestSingle(fromTrans, toTrans, object, object->getCollisionShape(), object->getWorldTransform(), cb);
    }
    return true;
  }
};

// Whether the segment from + t (to - from), 0 <= t <= 1, crosses the box lo..hi.
bool SegmentCrossesBox(const btVector3& from, const btVector3& delta, const btVector3& lo, const btVector3& hi) {
  float enter = 0.0f, leave = 1.0f;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(delta[k]) < 1e-12f) {
      if (from[k] < lo[k] || from[k] > hi[k]) return false;
      continue;
    }
    const float inv = 1.0f / delta[k];
    float t0 = (lo[k] - from[k]) * inv, t1 = (hi[k] - from[k]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

void CastRay(WorldImpl& w, RayCallback& cb, const btVector3& from, const btVector3& to, float length) {
  RayWalk walk(cb, from, to, length, w.exactRayShapes);
  RayGrid& g = w.rayGrid;
  if (w.exactRayShapes) {
    if (g.dirty) w.BuildRayGrid();
    // The cells under the ray's ground footprint; a ray across many cells walks Bullet's tree.
    const int cx0 = g.CellX(std::min(from.x(), to.x())), cx1 = g.CellX(std::max(from.x(), to.x()));
    const int cz0 = g.CellZ(std::min(from.z(), to.z())), cz1 = g.CellZ(std::max(from.z(), to.z()));
    if ((cx1 - cx0 + 1) * (cz1 - cz0 + 1) <= RayGrid::kMaxCellsPerRay) {
      const btVector3 delta = to - from;
      btVector3 segLo = from, segHi = from;
      segLo.setMin(to);
      segHi.setMax(to);
      // Box against the segment's box first: most candidates fail it without a division.
      auto crosses = [&](const btVector3& lo, const btVector3& hi) {
        if (segHi.x() < lo.x() || segLo.x() > hi.x() || segHi.y() < lo.y() || segLo.y() > hi.y() || segHi.z() < lo.z() ||
            segLo.z() > hi.z())
          return false;
        return SegmentCrossesBox(from, delta, lo, hi);
      };
      ++g.stamp;
      std::vector<std::uint32_t>& picked = g.picked;
      picked.clear();
      g.ForEachInCells(cx0, cx1, cz0, cz1, [&](std::uint32_t i) {
        // A static the mask does not see is never hit (RayWalk::process would skip it).
        if ((g.bits[i] & cb.mask) == 0 || g.seen[i] == g.stamp) return true;
        g.seen[i] = g.stamp;
        if (crosses(g.lo[i], g.hi[i])) picked.push_back(i);
        return true;
      });
      // Creation order, so that an exact tie goes to the collider made first.
      std::sort(picked.begin(), picked.end());
      for (std::uint32_t i : picked) walk.process(g.statics[i]->object->getBroadphaseHandle());
      w.RefreshBodyBoxes();
      // A body none of whose parts the mask sees gives no hit (RayWalk::process tries none).
      if ((w.bodyBoxBits & cb.mask) != 0)
        for (const WorldImpl::BodyBox& box : w.bodyBoxes)
          if ((box.bits & cb.mask) != 0 && crosses(box.proxy->m_aabbMin, box.proxy->m_aabbMax)) walk.process(box.proxy);
      return;
    }
  }
  w.broadphase.rayTest(from, to, walk);
}

// The side of a contact callback that is not `self`.
const btCollisionObjectWrapper* OtherSide(const btCollisionObject* self, const btCollisionObjectWrapper* w0,
                                          const btCollisionObjectWrapper* w1) {
  return w0->getCollisionObject() == self ? w1 : w0;
}

// Overlap queries: colliders within the query shape, by layer mask.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* query, std::uint32_t mask) : query(query), mask(mask) {}
  const btCollisionObject* query;
  std::uint32_t mask;
  std::vector<ColliderImpl*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Party* p = PartyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!p) return false;
    if (p->isBody) return (static_cast<const BodyImpl*>(p)->layerBits & mask) != 0;
    const auto* c = static_cast<const ColliderImpl*>(p);
    return c->place == Place::Static && (Bit(c->layer) & mask) != 0;
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1, int,
                           int) override {
    if (cp.getDistance() > 0) return 0;
    ColliderImpl* c = ColliderOfWrapper(OtherSide(query, w0, w1));
    if (!c || (Bit(c->layer) & mask) == 0) return 0;
    if (c->place != Place::Static && c->place != Place::Part) return 0;
    if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

// Trigger volumes: the bodies and static colliders a trigger overlaps, by the collision matrix.
struct TriggerCallback : btCollisionWorld::ContactResultCallback {
  TriggerCallback(WorldImpl& w, ColliderImpl& trigger, std::vector<Party*>& parties) : w(w), trigger(trigger), parties(parties) {
    parties.clear();
    trigger.object->getCollisionShape()->getAabb(trigger.object->getWorldTransform(), lo, hi);
    // A hair wider than the box the narrow phase tests the body's parts against, so that the
    // test below only ever skips a body that narrow phase would have found apart.
    const btVector3 slack(kPartSlack, kPartSlack, kPartSlack);
    lo -= slack;
    hi += slack;
  }
  static constexpr float kPartSlack = 1e-3f;  // metres
  WorldImpl& w;
  ColliderImpl& trigger;
  std::vector<Party*>& parties;
  btVector3 lo, hi;  // the trigger's box

  // Whether the box of any part of the body that the trigger may touch meets the trigger's box.
  // Bullet looks at a body's parts one by one behind the same box test, so a body none of whose
  // parts passes it is skipped here, without building and tearing down Bullet's compound test.
  bool PartsNear(const BodyImpl& b) const {
    if (b.rb->getCollisionShape() != &b.compound) return true;
    const btTransform& pose = b.rb->getWorldTransform();
    for (int i = 0; i < b.compound.getNumChildShapes(); ++i) {
      const btCollisionShape* shape = b.compound.getChildShape(i);
      const ColliderImpl* c = ColliderOfShape(shape);
      if (c && !w.LayersCollide(trigger.layer, c->layer)) continue;
      btVector3 plo, phi;
      shape->getAabb(pose * b.compound.getChildTransform(i), plo, phi);
      if (TestAabbAgainstAabb2(plo, phi, lo, hi)) return true;
    }
    return false;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Party* p = PartyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!p) return false;
    if (p->isBody) {
      if (p == trigger.body) return false;
      if (!w.AnyCollide(Bit(trigger.layer), w.LayersOf(p))) return false;
      return PartsNear(*static_cast<const BodyImpl*>(p));
    } else {
      // A static trigger needs a body on the other side.
      if (trigger.place == Place::StaticTrigger) return false;
      if (static_cast<const ColliderImpl*>(p)->place != Place::Static) return false;
    }
    return w.AnyCollide(Bit(trigger.layer), w.LayersOf(p));
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1, int,
                           int) override {
    if (cp.getDistance() > 0) return 0;
    const btCollisionObjectWrapper* other = OtherSide(trigger.object.get(), w0, w1);
    ColliderImpl* c = ColliderOfWrapper(other);
    if (!c || !w.LayersCollide(trigger.layer, c->layer)) return 0;
    Party* p = PartyOf(other->getCollisionObject());
    if (p && std::find(parties.begin(), parties.end(), p) == parties.end()) parties.push_back(p);
    return 0;
  }
};

bool ById(const Party* a, const Party* b) { return a->id < b->id; }

}  // namespace

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const Party* a = PartyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const Party* b = PartyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (!a || !b) return false;
  auto dynamic = [](const Party* p) { return p->isBody && !static_cast<const BodyImpl*>(p)->kinematic; };
  if (!dynamic(a) && !dynamic(b)) return false;
  return world->AnyCollide(world->LayersOf(a), world->LayersOf(b));
}

// ---------------------------------------------------------------------------------------------
// The world.

namespace {
// Bullet's pools of contact manifolds and pair algorithms: 4096 of each by default, several
// megabytes written through when every scene's world is made. A race of 64 cars uses a few
// hundred (429 at most in a 64-car race on the wide test track); past the pool Bullet takes
// each one from the heap, with the same results.
btDefaultCollisionConstructionInfo CollisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}
}  // namespace

WorldImpl::WorldImpl(PhysicsWorld& o, Scene& s)
    : owner(o), scene(s), config(CollisionPools()), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
  matrix.fill(0xFFFFFFFFu);
  filter.world = this;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Static objects are kept asleep and moved by hand, so the AABB pass visits bodies only.
  world.setForceUpdateAllAabbs(false);
  world.setGravity(btVector3(0, 0, 0));  // each body gets its own, see SyncIn
  gCompoundChildShapePairCallback = &ChildShapesCollide;
  gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
  gContactAddedCallback = &CombineMaterials;
}

WorldImpl::~WorldImpl() {
  // Components normally leave before the world goes; detach whatever is left.
  for (BodyImpl* b : std::vector<BodyImpl*>(bodies)) RemoveBody(*b);
  for (ColliderImpl* c : std::vector<ColliderImpl*>(colliders)) RemoveCollider(*c);
}

bool WorldImpl::LayersCollide(int a, int b) const { return (matrix[static_cast<std::size_t>(ClampLayer(a))] & Bit(b)) != 0; }

bool WorldImpl::AnyCollide(std::uint32_t a, std::uint32_t b) const {
  while (a != 0) {
    const int layer = std::countr_zero(a);
    if ((matrix[static_cast<std::size_t>(layer)] & b) != 0) return true;
    a &= a - 1;
  }
  return false;
}

std::uint32_t WorldImpl::LayersOf(const Party* p) const {
  if (p->isBody) return static_cast<const BodyImpl*>(p)->layerBits;
  return Bit(static_cast<const ColliderImpl*>(p)->layer);
}

// --- Registration ------------------------------------------------------------------------------

void WorldImpl::AddBody(BodyImpl& b) {
  if (b.registered) return;
  ++bodyEpoch;
  b.registered = true;
  b.world = this;
  if (b.id == 0) b.id = nextId++;
  InsertById(bodies, &b);
  b.rebuild = true;
  resolveAll = true;  // colliders below may have been static, or waiting for this body
  dirty = true;
}

void WorldImpl::RemoveBody(BodyImpl& b) {
  if (!b.registered) return;
  ++bodyEpoch;
  if (b.inWorld) {
    world.removeRigidBody(b.rb.get());
    b.inWorld = false;
  }
  for (ColliderImpl* c : b.parts) {
    c->place = Place::None;
    c->body = nullptr;
    c->needsResolve = true;
  }
  for (ColliderImpl* c : b.triggers) {
    EndPairsOf(c);
    c->object.reset();
    c->place = Place::None;
    c->body = nullptr;
    c->needsResolve = true;
  }
  b.parts.clear();
  b.triggers.clear();
  RebuildCompound(b);
  b.rb->setCollisionShape(&b.empty);
  EndPairsOf(&b);
  EraseFrom(bodies, &b);
  b.registered = false;
  b.world = nullptr;
  b.rebuild = true;
  resolveAll = true;  // its colliders become static if the body itself is gone
  dirty = true;
}

void WorldImpl::AddCollider(ColliderImpl& c) {
  if (c.registered) return;
  c.registered = true;
  c.world = this;
  if (c.id == 0) c.id = nextId++;
  InsertById(colliders, &c);
  c.needsResolve = true;
  dirty = true;
}

void WorldImpl::RemoveCollider(ColliderImpl& c) {
  if (!c.registered) return;
  Unplace(c);
  EraseFrom(colliders, &c);
  c.registered = false;
  c.world = nullptr;
  c.needsResolve = true;
}

void WorldImpl::EndPairsOf(const Party* p) {
  for (auto it = contacts.begin(); it != contacts.end();)
    it = (it->second.a == p || it->second.b == p) ? contacts.erase(it) : std::next(it);
  for (auto it = triggerPairs.begin(); it != triggerPairs.end();)
    it = (it->second.trigger == p || it->second.party == p) ? triggerPairs.erase(it) : std::next(it);
}

// --- Structure ---------------------------------------------------------------------------------

void WorldImpl::Flush() {
  for (int round = 0; dirty && round < 4; ++round) {
    dirty = false;
    const bool all = resolveAll;
    resolveAll = false;
    for (ColliderImpl* c : colliders)
      if (all || c->needsResolve) Resolve(*c);
    for (BodyImpl* b : bodies)
      if (b->rebuild) RebuildBody(*b);
  }
}

void WorldImpl::Resolve(ColliderImpl& c) {
  c.needsResolve = false;
  RigidBody* r = c.owner->gameObject().GetComponentInParent<RigidBody>();
  BodyImpl* target = r ? r->impl_.get() : nullptr;
  const bool trigger = c.owner->isTrigger;
  Place want = Place::None;
  if (target && !target->registered)
    want = Place::None;  // its body is switched off
  else if (target)
    want = trigger ? Place::BodyTrigger : Place::Part;
  else
    want = trigger ? Place::StaticTrigger : Place::Static;
  if (target && c.owner->Describe().kind == Kind::Mesh) {
    if (!warnedMeshOnBody) {
      warnedMeshOnBody = true;
      scene.engine().log().Warn("MeshCollider on \"" + c.owner->gameObject().name() +
                                "\" is under a RigidBody: mesh colliders are static only, it is ignored");
    }
    want = Place::None;
    target = nullptr;
  }
  if (want == c.place && target == c.body && !c.shapeDirty) return;
  Unplace(c);
  if (want == Place::None) return;
  if ((c.shapeDirty || !c.shape) && !BuildShape(c)) return;

  Transform& t = c.owner->transform();
  c.stamp = t.changeStamp();
  WatchMoves(c);
  c.layer = ClampLayer(c.owner->gameObject().layer());
  c.place = want;
  switch (want) {
    case Place::Static:
    case Place::StaticTrigger: {
      c.object = std::make_unique<btCollisionObject>();
      c.object->setCollisionShape(c.shape.get());
      c.object->setWorldTransform(StaticPose(c));
      c.object->setUserPointer(static_cast<Party*>(&c));
      c.object->setFriction(c.owner->friction);
      c.object->setRestitution(c.owner->bounciness);
      if (want == Place::Static) {
        c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        world.addCollisionObject(c.object.get());
        rayGrid.dirty = true;
        c.object->setActivationState(ISLAND_SLEEPING);
      } else {
        c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      }
      break;
    }
    case Place::Part:
      c.body = target;
      ComputeRelative(c);
      InsertById(target->parts, &c);
      target->rebuild = true;
      dirty = true;
      break;
    case Place::BodyTrigger:
      c.body = target;
      ComputeRelative(c);
      InsertById(target->triggers, &c);
      c.object = std::make_unique<btCollisionObject>();
      c.object->setCollisionShape(c.shape.get());
      c.object->setUserPointer(static_cast<Party*>(&c));
      c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      c.local = btTransform(ToBt(c.relRot), ToBt(c.relPos - target->comRel));
      if (target->placed) c.object->setWorldTransform(target->rb->getCenterOfMassTransform() * c.local);
      break;
    case Place::None: break;
  }
}

void WorldImpl::Unplace(ColliderImpl& c) {
  switch (c.place) {
    case Place::None: break;
    case Place::Static:
      world.removeCollisionObject(c.object.get());
      EndPairsOf(&c);
      c.object.reset();
      rayGrid.dirty = true;
      break;
    case Place::StaticTrigger:
      EndPairsOf(&c);
      c.object.reset();
      break;
    case Place::BodyTrigger:
      EraseFrom(c.body->triggers, &c);
      EndPairsOf(&c);
      c.object.reset();
      break;
    case Place::Part: {
      // The compound lets go of the shape now (the collider may be about to free it); the body is
      // re-added at the next flush.
      BodyImpl& b = *c.body;
      EraseFrom(b.parts, &c);
      RebuildCompound(b);
      if (b.parts.empty()) b.rb->setCollisionShape(&b.empty);
      b.rebuild = true;
      dirty = true;
      break;
    }
  }
  c.place = Place::None;
  c.body = nullptr;
}

bool WorldImpl::BuildShape(ColliderImpl& c) {
  const Collider::Shape d = c.owner->Describe();
  const Vector3 scale = c.owner->transform().lossyScale();
  const Vector3 s = glm::abs(scale);
  c.shape.reset();
  c.meshRays.reset();
  c.meshArray.reset();
  c.meshVertices.clear();
  c.meshIndices.clear();
  c.kind = d.kind;
  c.builtScale = scale;
  c.shapeDirty = false;
  c.volume = 0.0f;
  switch (d.kind) {
    case Kind::Box: {
      const Vector3 he = glm::max(glm::abs(d.size) * s * 0.5f, Vector3(kMinExtent));
      auto box = std::make_unique<btBoxShape>(ToBt(he));
      // Bullet's margin sits inside the box; keep it small against a toy car's few centimetres.
      box->setMargin(std::min(0.04f, 0.2f * std::min({he.x, he.y, he.z})));
      c.halfExtents = he;
      c.volume = 8.0f * he.x * he.y * he.z;
      c.shape = std::move(box);
      break;
    }
    case Kind::Sphere: {
      const float r = std::max(std::fabs(d.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
      c.shape = std::make_unique<btSphereShape>(r);
      c.radius = r;
      c.volume = 4.0f / 3.0f * math::Pi * r * r * r;
      break;
    }
    case Kind::Capsule: {
      const int axis = std::clamp(d.direction, 0, 2);
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float r = std::max(std::fabs(d.radius) * across, kMinExtent);
      const float half = std::max(0.0f, std::fabs(d.height) * s[axis] * 0.5f - r);
      c.axis = axis;
      c.radius = r;
      c.halfSegment = half;
      c.volume = math::Pi * r * r * 2.0f * half + 4.0f / 3.0f * math::Pi * r * r * r;
      if (half <= 1e-6f)
        c.shape = std::make_unique<btSphereShape>(r);
      else if (axis == 0)
        c.shape = std::make_unique<btCapsuleShapeX>(r, 2.0f * half);
      else if (axis == 1)
        c.shape = std::make_unique<btCapsuleShape>(r, 2.0f * half);
      else
        c.shape = std::make_unique<btCapsuleShapeZ>(r, 2.0f * half);
      break;
    }
    case Kind::Mesh: {
      if (!d.vertices || !d.indices) return false;
      const auto& v = *d.vertices;
      const auto& ix = *d.indices;
      const Vector3 center = c.owner->center;
      c.meshVertices.reserve(v.size() * 3);
      for (const Vector3& p : v) {
        const Vector3 q = (p + center) * scale;
        c.meshVertices.insert(c.meshVertices.end(), {q.x, q.y, q.z});
      }
      // Bullet's front side is the engine's (see MeshCollider.h); a mirroring scale turns the
      // winding over, so swap two corners back.
      const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
      const int n = static_cast<int>(v.size());
      for (std::size_t i = 0; i + 2 < ix.size(); i += 3) {
        const int a = ix[i], b = ix[i + 1], e = ix[i + 2];
        if (a < 0 || b < 0 || e < 0 || a >= n || b >= n || e >= n || a == b || b == e || a == e) continue;
        if (mirrored)
          c.meshIndices.insert(c.meshIndices.end(), {a, e, b});
        else
          c.meshIndices.insert(c.meshIndices.end(), {a, b, e});
      }
      if (c.meshIndices.empty()) return false;
      btIndexedMesh m;
      m.m_numTriangles = static_cast<int>(c.meshIndices.size() / 3);
      m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(c.meshIndices.data());
      m.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
      m.m_numVertices = n;
      m.m_vertexBase = reinterpret_cast<const unsigned char*>(c.meshVertices.data());
      m.m_vertexStride = 3 * static_cast<int>(sizeof(btScalar));
      m.m_indexType = PHY_INTEGER;
      m.m_vertexType = PHY_FLOAT;
      c.meshArray = std::make_unique<btTriangleIndexVertexArray>();
      c.meshArray->addIndexedMesh(m, PHY_INTEGER);
      c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
      break;
    }
  }
  c.shape->setUserPointer(&c);
  return true;
}

bool WorldImpl::ComputeRelative(ColliderImpl& c) {
  if (!c.body) return false;
  const Transform& root = c.body->owner->transform();
  // Walk the local poses up to the body's object: exact, and independent of where the body is.
  Vector3 p = c.owner->center;
  Quaternion q = math::Identity();
  for (const Transform* x = &c.owner->transform(); x != &root; x = x->parent()) {
    if (!x) {
      c.needsResolve = true;
      dirty = true;
      return false;
    }
    p = x->localRotation() * (p * x->localScale()) + x->localPosition();
    q = x->localRotation() * q;
  }
  c.relPos = p * root.lossyScale();
  c.relRot = glm::normalize(q);
  return true;
}

void WorldImpl::RebuildCompound(BodyImpl& b) {
  ++bodyEpoch;
  while (b.compound.getNumChildShapes() > 0) b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
  for (ColliderImpl* c : b.parts) {
    c->local = btTransform(ToBt(c->relRot), ToBt(c->relPos - b.comRel));
    b.compound.addChildShape(c->local, c->shape.get());
  }
}

void WorldImpl::ApplyMassProps(BodyImpl& b) {
  btRigidBody& r = *b.rb;
  b.appliedMass = b.owner->mass;
  if (b.kinematic) {
    r.setMassProps(0, btVector3(0, 0, 0));
    r.updateInertiaTensor();
    return;
  }
  const float m = std::max(b.owner->mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (b.parts.empty()) {
    inertia = btVector3(0.1f, 0.1f, 0.1f) * m;  // a ball of 0.5 m: a body without parts still turns sanely
  } else {
    float total = 0.0f;
    for (const ColliderImpl* c : b.parts) total += c->volume;
    for (const ColliderImpl* c : b.parts) {
      // Each part weighs by its volume; its inertia turned into the body frame, plus the offset.
      const float mi = total > 0.0f ? m * c->volume / total : m / static_cast<float>(b.parts.size());
      btVector3 own(0, 0, 0);
      c->shape->calculateLocalInertia(mi, own);
      const btMatrix3x3& rot = c->local.getBasis();
      const btVector3& d = c->local.getOrigin();
      for (int k = 0; k < 3; ++k) {
        const btVector3 row = rot.getRow(k);
        inertia[k] += row.x() * row.x() * own.x() + row.y() * row.y() * own.y() + row.z() * row.z() * own.z() +
                      mi * (d.length2() - d[k] * d[k]);
      }
    }
    for (int k = 0; k < 3; ++k) inertia[k] = std::max(inertia[k], 1e-7f * m);
  }
  r.setMassProps(m, inertia);
  r.updateInertiaTensor();
}

void WorldImpl::RebuildBody(BodyImpl& b) {
  b.rebuild = false;
  ++bodyEpoch;
  Transform& t = b.owner->transform();
  Vector3 rp;
  Quaternion rq;
  if (!b.placed || b.stamp != t.changeStamp()) {
    rp = t.position();
    rq = t.rotation();
  } else {
    b.RootPose(rp, rq);
  }
  if (b.inWorld) {
    world.removeRigidBody(b.rb.get());
    b.inWorld = false;
  }

  b.layerBits = 0;
  float volume = 0.0f;
  Vector3 weighted(0.0f), plain(0.0f);
  for (ColliderImpl* c : b.parts) {
    ComputeRelative(*c);
    b.layerBits |= Bit(c->layer);
    volume += c->volume;
    weighted += c->relPos * c->volume;
    plain += c->relPos;
  }
  const Vector3 rootScale = t.lossyScale();
  if (b.comExplicit) {
    b.comRel = b.comLocal * rootScale;
  } else {
    if (b.parts.empty())
      b.comRel = Vector3(0.0f);
    else if (volume > 0.0f)
      b.comRel = weighted / volume;
    else
      b.comRel = plain / static_cast<float>(b.parts.size());
    auto safeDiv = [](float a, float s) { return s != 0.0f ? a / s : 0.0f; };
    b.comLocal = Vector3(safeDiv(b.comRel.x, rootScale.x), safeDiv(b.comRel.y, rootScale.y), safeDiv(b.comRel.z, rootScale.z));
  }
  RebuildCompound(b);
  for (ColliderImpl* c : b.triggers) {
    ComputeRelative(*c);
    c->local = btTransform(ToBt(c->relRot), ToBt(c->relPos - b.comRel));
  }
  b.rb->setCollisionShape(b.parts.empty() ? static_cast<btCollisionShape*>(&b.empty) : &b.compound);
  SetBodyFlags(b);
  ApplyMassProps(b);
  if (!b.parts.empty()) {
    b.rb->setFriction(b.parts.front()->owner->friction);
    b.rb->setRestitution(b.parts.front()->owner->bounciness);
  }
  b.rb->setCenterOfMassTransform(b.RootToCom(rp, rq));
  if (!b.placed) {
    b.prevPos = b.writtenPos = rp;
    b.prevRot = b.writtenRot = rq;
    b.placed = true;
  }
  b.stamp = t.changeStamp();
  if (b.registered) {
    world.addRigidBody(b.rb.get());
    b.rb->setActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
  }
  UpdateTriggerPoses(b);
}

void WorldImpl::ApplyCenterOfMass(BodyImpl& b) {
  if (!b.placed) return;
  ++bodyEpoch;
  b.Pull();
  Vector3 rp;
  Quaternion rq;
  b.RootPose(rp, rq);
  b.comRel = b.comLocal * b.owner->transform().lossyScale();
  const int n = static_cast<int>(b.parts.size());
  for (int i = 0; i < n && i < b.compound.getNumChildShapes(); ++i) {
    ColliderImpl* c = b.parts[static_cast<std::size_t>(i)];
    c->local = btTransform(ToBt(c->relRot), ToBt(c->relPos - b.comRel));
    b.compound.updateChildTransform(i, c->local, i + 1 == n);
  }
  for (ColliderImpl* c : b.triggers) c->local = btTransform(ToBt(c->relRot), ToBt(c->relPos - b.comRel));
  const btVector3 lin = b.rb->getLinearVelocity(), ang = b.rb->getAngularVelocity();
  b.rb->setCenterOfMassTransform(b.RootToCom(rp, rq));
  b.rb->setLinearVelocity(lin);
  b.rb->setAngularVelocity(ang);
  ApplyMassProps(b);
  if (b.inWorld) world.updateSingleAabb(b.rb.get());
  UpdateTriggerPoses(b);
}

void WorldImpl::SetKinematic(BodyImpl& b, bool k) {
  if (b.kinematic == k) return;
  ++bodyEpoch;
  b.kinematic = k;
  b.hasTargetPos = b.hasTargetRot = false;
  if (!b.placed) {
    b.rebuild = true;
    dirty = true;
    return;
  }
  // Out of the world and back in: Bullet files kinematic and dynamic bodies differently.
  b.Pull();
  const bool was = b.inWorld;
  if (was) world.removeRigidBody(b.rb.get());
  SetBodyFlags(b);
  ApplyMassProps(b);
  btRigidBody& r = *b.rb;
  r.setLinearVelocity(btVector3(0, 0, 0));
  r.setAngularVelocity(btVector3(0, 0, 0));
  r.setInterpolationWorldTransform(r.getWorldTransform());
  r.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  r.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  r.clearForces();
  if (was) {
    world.addRigidBody(b.rb.get());
    r.setActivationState(DISABLE_DEACTIVATION);
  }
}

void WorldImpl::UpdateTriggerPoses(BodyImpl& b) {
  if (!b.placed) return;
  const btTransform& com = b.rb->getCenterOfMassTransform();
  for (ColliderImpl* c : b.triggers)
    if (c->object) c->object->setWorldTransform(com * c->local);
}

void WorldImpl::BuildRayGrid() {
  RayGrid& g = rayGrid;
  g.dirty = false;
  g.statics.clear();
  g.bits.clear();
  g.lo.clear();
  g.hi.clear();
  for (ColliderImpl* c : colliders) {
    if (c->place != Place::Static || !c->object || !c->object->getBroadphaseHandle()) continue;
    const btBroadphaseProxy* proxy = c->object->getBroadphaseHandle();
    g.statics.push_back(c);
    g.bits.push_back(Bit(c->layer));
    g.lo.push_back(proxy->m_aabbMin);
    g.hi.push_back(proxy->m_aabbMax);
  }
  g.seen.assign(g.statics.size(), 0);
  g.stamp = 0;
  float x0 = 0.0f, x1 = 0.0f, z0 = 0.0f, z1 = 0.0f;
  for (std::size_t i = 0; i < g.statics.size(); ++i) {
    if (i == 0) {
      x0 = g.lo[i].x(), x1 = g.hi[i].x(), z0 = g.lo[i].z(), z1 = g.hi[i].z();
      continue;
    }
    x0 = std::min(x0, g.lo[i].x()), x1 = std::max(x1, g.hi[i].x());
    z0 = std::min(z0, g.lo[i].z()), z1 = std::max(z1, g.hi[i].z());
  }
  g.x0 = x0;
  g.z0 = z0;
  g.cell = std::max({RayGrid::kCell, (x1 - x0) / RayGrid::kMaxCells, (z1 - z0) / RayGrid::kMaxCells});
  g.nx = static_cast<int>((x1 - x0) / g.cell) + 1;
  g.nz = static_cast<int>((z1 - z0) / g.cell) + 1;
  const std::size_t cells = static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.nz);
  // Counted first, then filled: each cell lists the statics whose box covers it, in creation order.
  g.start.assign(cells + 1, 0);
  auto forCells = [&g](std::size_t i, auto&& f) {
    for (int z = g.CellZ(g.lo[i].z()); z <= g.CellZ(g.hi[i].z()); ++z)
      for (int x = g.CellX(g.lo[i].x()); x <= g.CellX(g.hi[i].x()); ++x)
        f(static_cast<std::size_t>(z) * static_cast<std::size_t>(g.nx) + static_cast<std::size_t>(x));
  };
  for (std::size_t i = 0; i < g.statics.size(); ++i) forCells(i, [&g](std::size_t cell) { ++g.start[cell + 1]; });
  for (std::size_t c = 0; c < cells; ++c) g.start[c + 1] += g.start[c];
  g.items.assign(g.start[cells], 0);
  std::vector<std::uint32_t> fill(g.start.begin(), g.start.end() - 1);
  for (std::size_t i = 0; i < g.statics.size(); ++i)
    forCells(i, [&](std::size_t cell) { g.items[fill[cell]++] = static_cast<std::uint32_t>(i); });
}

void WorldImpl::RefreshBodyBoxes() {
  if (bodyBoxesEpoch == bodyEpoch) return;
  bodyBoxesEpoch = bodyEpoch;
  bodyBoxes.clear();
  bodyBoxBits = 0;
  for (BodyImpl* b : bodies) {
    if (!b->inWorld || b->parts.empty()) continue;
    if (const btBroadphaseProxy* proxy = b->rb->getBroadphaseHandle()) {
      std::uint32_t bits = 0;
      for (const ColliderImpl* c : b->parts) bits |= Bit(c->layer);
      bodyBoxes.push_back({proxy, bits});
      bodyBoxBits |= bits;
    }
  }
}

bool WorldImpl::ObjectsNear(const btVector3& lo, const btVector3& hi, bool statics, std::vector<btCollisionObject*>& out) {
  constexpr int kMaxCells = 256;
  out.clear();
  if (statics) {
    RayGrid& g = rayGrid;
    if (g.dirty) BuildRayGrid();
    const int cx0 = g.CellX(lo.x()), cx1 = g.CellX(hi.x()), cz0 = g.CellZ(lo.z()), cz1 = g.CellZ(hi.z());
    if ((cx1 - cx0 + 1) * (cz1 - cz0 + 1) > kMaxCells) return false;
    ++g.stamp;
    g.ForEachInCells(cx0, cx1, cz0, cz1, [&](std::uint32_t i) {
      if (g.seen[i] == g.stamp) return true;
      g.seen[i] = g.stamp;
      if (TestAabbAgainstAabb2(g.lo[i], g.hi[i], lo, hi)) out.push_back(g.statics[i]->object.get());
      return true;
    });
  }
  RefreshBodyBoxes();
  for (const BodyBox& box : bodyBoxes)
    if (TestAabbAgainstAabb2(box.proxy->m_aabbMin, box.proxy->m_aabbMax, lo, hi))
      out.push_back(static_cast<btCollisionObject*>(box.proxy->m_clientObject));
  return true;
}

void WorldImpl::ReaddAll() {
  rayGrid.dirty = true;
  ++bodyEpoch;
  for (ColliderImpl* c : colliders)
    if (c->place == Place::Static) {
      world.removeCollisionObject(c->object.get());
      world.addCollisionObject(c->object.get());
      c->object->setActivationState(ISLAND_SLEEPING);
    }
  for (BodyImpl* b : bodies)
    if (b->inWorld) {
      world.removeRigidBody(b->rb.get());
      world.addRigidBody(b->rb.get());
      b->rb->setActivationState(DISABLE_DEACTIVATION);
    }
}

// --- The tick ----------------------------------------------------------------------------------

void WorldImpl::WatchMoves(const ColliderImpl& c) {
  for (Transform* x = &c.owner->transform(); x; x = x->parent())
    if (!x->WatchedBy(colliderMoves.get())) x->Watch(colliderMoves);
}

void WorldImpl::SyncColliders() {
  // No transform a collider hangs from has been written, and no collider's object has changed
  // its layer, since the last look (GameObject::SetLayer tells the same counter): nothing to do.
  const bool anyMoved = pollColliders || *colliderMoves != colliderMovesSeen;
  pollColliders = false;
  colliderMovesSeen = *colliderMoves;
  if (!anyMoved) return;
  for (ColliderImpl* c : colliders) {
    if (c->place == Place::None) continue;
    const int layer = ClampLayer(c->owner->gameObject().layer());
    const bool relayered = layer != c->layer;
    const Transform& t = c->owner->transform();
    const bool moved = t.changeStamp() != c->stamp;
    if (!moved && !relayered) continue;
    c->stamp = t.changeStamp();
    c->layer = layer;
    if (moved) {
      WatchMoves(*c);  // it may hang from other transforms now
      // A new parent may have put the collider under another body, or changed its scale.
      RigidBody* r = c->owner->gameObject().GetComponentInParent<RigidBody>();
      BodyImpl* want = r ? r->impl_.get() : nullptr;
      const bool rescaled = t.lossyScale() != c->builtScale;
      if (want != c->body || rescaled) {
        c->shapeDirty = c->shapeDirty || rescaled;
        c->needsResolve = true;
        dirty = true;
        continue;
      }
    }
    switch (c->place) {
      case Place::Static:
        if (relayered) {
          world.removeCollisionObject(c->object.get());
          world.addCollisionObject(c->object.get());
          c->object->setActivationState(ISLAND_SLEEPING);
          rayGrid.dirty = true;  // the grid keeps each static's layer
        }
        if (moved) {
          c->object->setWorldTransform(StaticPose(*c));
          world.updateSingleAabb(c->object.get());
          rayGrid.dirty = true;
        }
        break;
      case Place::StaticTrigger:
        if (moved) c->object->setWorldTransform(StaticPose(*c));
        break;
      case Place::Part: {
        const Vector3 oldPos = c->relPos;
        const Quaternion oldRot = c->relRot;
        if (!ComputeRelative(*c)) break;
        if (relayered || !Near(oldPos, c->relPos) || !Near(oldRot, c->relRot)) {
          c->body->rebuild = true;
          dirty = true;
        }
        break;
      }
      case Place::BodyTrigger:
        if (ComputeRelative(*c)) c->local = btTransform(ToBt(c->relRot), ToBt(c->relPos - c->body->comRel));
        break;
      case Place::None: break;
    }
  }
}

void WorldImpl::SyncIn(float dt) {
  Flush();
  if (matrixDirty) {
    matrixDirty = false;
    ReaddAll();
  }
  SyncColliders();
  Flush();
  const btVector3 g = ToBt(owner.gravity);
  for (BodyImpl* b : bodies) {
    if (!b->inWorld) continue;
    btRigidBody& r = *b->rb;
    const RigidBody& o = *b->owner;
    b->Pull();
    if (!b->kinematic) {
      if (o.mass != b->appliedMass) ApplyMassProps(*b);
      r.setDamping(DampingFor(o.drag, dt), DampingFor(o.angularDrag, dt));
      r.setGravity(o.useGravity ? g : btVector3(0, 0, 0));
    }
    b->RootPose(b->prevPos, b->prevRot);
    b->movedByTarget = false;
    if (b->kinematic && (b->hasTargetPos || b->hasTargetRot)) {
      // The step derives the kinematic velocity from this move, so what is in the way is pushed.
      r.setWorldTransform(b->RootToCom(b->hasTargetPos ? b->targetPos : b->prevPos, b->hasTargetRot ? b->targetRot : b->prevRot));
      b->hasTargetPos = b->hasTargetRot = false;
      b->movedByTarget = true;
    }
    b->preLin = r.getLinearVelocity();
    b->preAng = r.getAngularVelocity();
    b->preCom = r.getCenterOfMassPosition();
  }
}

void WorldImpl::SyncOut() {
  for (BodyImpl* b : bodies) {
    if (!b->inWorld) continue;
    if (!b->kinematic || b->movedByTarget) {
      Vector3 p;
      Quaternion q;
      b->RootPose(p, q);
      Transform& t = b->owner->transform();
      if (p != b->writtenPos || q != b->writtenRot || t.changeStamp() != b->stamp) {
        // The world's own write, which takes the body's colliders along with it (their stamps
        // follow below): no move for SyncColliders to look for.
        const std::uint64_t moves = *colliderMoves;
        t.SetPositionAndRotation(p, q);
        *colliderMoves = moves;
        b->writtenPos = p;
        b->writtenRot = q;
        b->stamp = t.changeStamp();
        // The write moved the children too; that is no move by game code.
        for (ColliderImpl* c : b->parts) c->stamp = c->owner->transform().changeStamp();
        for (ColliderImpl* c : b->triggers) c->stamp = c->owner->transform().changeStamp();
      }
    }
    UpdateTriggerPoses(*b);
  }
}

void WorldImpl::CollectTriggers() {
  for (auto& [key, pair] : triggerPairs) pair.seen = false;
  for (ColliderImpl* c : colliders) {
    if (c->place != Place::StaticTrigger && c->place != Place::BodyTrigger) continue;
    if (c->place == Place::BodyTrigger && !c->body->inWorld) continue;
    TriggerCallback cb(*this, *c, triggerParties);
    // Only what the trigger's box meets (a hair wider) can overlap it: those objects are tested
    // one by one, as Bullet's contactTest would test them, without its walk of the broadphase
    // (whose boxes, grown for moving bodies, let through many more that then touch nothing).
    if (ObjectsNear(cb.lo, cb.hi, c->place == Place::BodyTrigger, nearTrigger)) {
      for (btCollisionObject* o : nearTrigger)
        if (cb.needsCollision(o->getBroadphaseHandle())) world.contactPairTest(c->object.get(), o, cb);
    } else {
      world.contactTest(c->object.get(), cb);
    }
    std::sort(cb.parties.begin(), cb.parties.end(), ById);
    for (Party* p : cb.parties) {
      auto [it, fresh] = triggerPairs.try_emplace(PairKey{c->id, p->id});
      it->second.seen = true;
      if (!fresh) continue;
      it->second.trigger = c;
      it->second.party = p;
      GameObject& trig = c->owner->gameObject();
      GameObject& other = PartyObject(p);
      events.push_back({PendingEvent::Kind::TriggerEnter, Ref<GameObject>(&trig), Ref<GameObject>(&other), {}});
      events.push_back({PendingEvent::Kind::TriggerEnter, Ref<GameObject>(&other), Ref<GameObject>(&trig), {}});
    }
  }
  for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    GameObject& trig = it->second.trigger->owner->gameObject();
    GameObject& other = PartyObject(it->second.party);
    events.push_back({PendingEvent::Kind::TriggerExit, Ref<GameObject>(&trig), Ref<GameObject>(&other), {}});
    events.push_back({PendingEvent::Kind::TriggerExit, Ref<GameObject>(&other), Ref<GameObject>(&trig), {}});
    it = triggerPairs.erase(it);
  }
}

void WorldImpl::CollectContacts() {
  struct Touching {
    PairKey key;
    btPersistentManifold* manifold;
  };
  std::vector<Touching> touching;
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const Party* a = PartyOf(m->getBody0());
    const Party* b = PartyOf(m->getBody1());
    if (!a || !b) continue;
    touching.push_back({a->id < b->id ? PairKey{a->id, b->id} : PairKey{b->id, a->id}, m});
  }
  std::stable_sort(touching.begin(), touching.end(), [](const Touching& x, const Touching& y) { return x.key < y.key; });

  for (auto& [key, pair] : contacts) pair.seen = false;
  for (std::size_t i = 0; i < touching.size();) {
    std::size_t j = i;
    while (j < touching.size() && touching[j].key == touching[i].key) ++j;
    auto found = contacts.find(touching[i].key);
    if (found != contacts.end()) {
      found->second.seen = true;
      i = j;
      continue;
    }
    // A new pair: side A is body 0 of its first manifold.
    const btPersistentManifold* first = touching[i].manifold;
    Party* pa = PartyOf(first->getBody0());
    Party* pb = PartyOf(first->getBody1());
    const btManifoldPoint& cp0 = first->getContactPoint(0);
    ColliderImpl* ca = ColliderAt(pa, cp0.m_index0);
    ColliderImpl* cb = ColliderAt(pb, cp0.m_index1);
    const btVector3 at = (cp0.getPositionWorldOnA() + cp0.getPositionWorldOnB()) * 0.5f;
    const Vector3 relative = PartyVelocity(pa, at, true) - PartyVelocity(pb, at, true);

    Collision forA, forB;
    forA.gameObject = &PartyObject(pb);
    forA.collider = cb ? cb->owner : nullptr;
    forA.rigidbody = PartyBody(pb);
    forA.relativeVelocity = relative;
    forB.gameObject = &PartyObject(pa);
    forB.collider = ca ? ca->owner : nullptr;
    forB.rigidbody = PartyBody(pa);
    forB.relativeVelocity = -relative;
    for (std::size_t k = i; k < j; ++k) {
      const btPersistentManifold* m = touching[k].manifold;
      const bool sameWay = PartyOf(m->getBody0()) == pa;
      for (int q = 0; q < m->getNumContacts(); ++q) {
        const btManifoldPoint& cp = m->getContactPoint(q);
        const Vector3 point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
        const Vector3 normalA = FromBt(sameWay ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);  // from B toward A
        forA.contacts.push_back({point, normalA, cp.getDistance()});
        forB.contacts.push_back({point, -normalA, cp.getDistance()});
      }
    }
    ContactPair pair;
    const bool aLow = pa->id < pb->id;
    pair.a = aLow ? pa : pb;
    pair.b = aLow ? pb : pa;
    pair.colliderA = aLow ? (ca ? ca->owner : nullptr) : (cb ? cb->owner : nullptr);
    pair.colliderB = aLow ? (cb ? cb->owner : nullptr) : (ca ? ca->owner : nullptr);
    pair.seen = true;
    contacts.emplace(touching[i].key, std::move(pair));
    // The side created first hears first.
    Ref<GameObject> objA(&PartyObject(pa)), objB(&PartyObject(pb));
    if (aLow) {
      events.push_back({PendingEvent::Kind::CollisionEnter, objA, objB, std::move(forA)});
      events.push_back({PendingEvent::Kind::CollisionEnter, objB, objA, std::move(forB)});
    } else {
      events.push_back({PendingEvent::Kind::CollisionEnter, objB, objA, std::move(forB)});
      events.push_back({PendingEvent::Kind::CollisionEnter, objA, objB, std::move(forA)});
    }
    i = j;
  }
  for (auto it = contacts.begin(); it != contacts.end();) {
    ContactPair& pair = it->second;
    if (pair.seen) {
      ++it;
      continue;
    }
    const Vector3 va = pair.a->isBody ? FromBt(static_cast<BodyImpl*>(pair.a)->rb->getLinearVelocity()) : Vector3(0.0f);
    const Vector3 vb = pair.b->isBody ? FromBt(static_cast<BodyImpl*>(pair.b)->rb->getLinearVelocity()) : Vector3(0.0f);
    Collision forA, forB;
    forA.gameObject = &PartyObject(pair.b);
    forA.collider = pair.colliderB.get();
    forA.rigidbody = PartyBody(pair.b);
    forA.relativeVelocity = va - vb;
    forB.gameObject = &PartyObject(pair.a);
    forB.collider = pair.colliderA.get();
    forB.rigidbody = PartyBody(pair.a);
    forB.relativeVelocity = vb - va;
    Ref<GameObject> objA(&PartyObject(pair.a)), objB(&PartyObject(pair.b));
    events.push_back({PendingEvent::Kind::CollisionExit, objA, objB, std::move(forA)});
    events.push_back({PendingEvent::Kind::CollisionExit, objB, objA, std::move(forB)});
    it = contacts.erase(it);
  }
}

void WorldImpl::Deliver() {
  std::vector<PendingEvent> batch;
  batch.swap(events);
  auto receives = [](const GameObject* o) { return o && !o->isDestroying() && o->activeInHierarchy(); };
  std::vector<Ref<Component>> targets;
  for (PendingEvent& e : batch) {
    GameObject* receiver = e.receiver.get();
    GameObject* other = e.other.get();
    if (!receives(receiver) || !other) continue;
    e.collision.gameObject = other;
    targets.clear();
    for (const auto& c : receiver->components()) targets.emplace_back(c);
    for (const Ref<Component>& ref : targets) {
      Component* c = ref.get();
      if (!c || !receives(receiver) || !c->isActiveAndEnabled()) continue;
      switch (e.kind) {
        case PendingEvent::Kind::TriggerEnter: c->OnTriggerEnter(*other); break;
        case PendingEvent::Kind::TriggerExit: c->OnTriggerExit(*other); break;
        case PendingEvent::Kind::CollisionEnter: c->OnCollisionEnter(e.collision); break;
        case PendingEvent::Kind::CollisionExit: c->OnCollisionExit(e.collision); break;
      }
    }
  }
}

}  // namespace physics_detail

// ---------------------------------------------------------------------------------------------
// PhysicsWorld.

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<WorldImpl>(*this, scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
  auto& m = impl_->matrix;
  const std::uint32_t ba = 1u << static_cast<unsigned>(a), bb = 1u << static_cast<unsigned>(b);
  const std::uint32_t before = m[static_cast<std::size_t>(a)];
  if (collide) {
    m[static_cast<std::size_t>(a)] |= bb;
    m[static_cast<std::size_t>(b)] |= ba;
  } else {
    m[static_cast<std::size_t>(a)] &= ~bb;
    m[static_cast<std::size_t>(b)] &= ~ba;
  }
  if (m[static_cast<std::size_t>(a)] != before) impl_->matrixDirty = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
  return impl_->LayersCollide(a, b);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
  impl_->Flush();
  if (impl_->rayLog) impl_->rayLog->push_back({origin, direction, maxDistance, mask.bits});
  const float len = glm::length(direction);
  if (!(len > 1e-12f) || !(maxDistance > 0.0f) || mask.empty()) return false;
  const Vector3 dir = direction / len;
  const float dist = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
  RayCallback cb(from, ToBt(dir), mask.bits, false);
  CastRay(*impl_, cb, from, to, dist);
  if (!cb.any) return false;
  ColliderImpl& c = *cb.best.collider;
  hit.collider = c.owner;
  hit.gameObject = &c.owner->gameObject();
  hit.rigidbody = c.body ? c.body->owner : nullptr;
  hit.distance = cb.best.fraction * dist;
  hit.point = origin + dir * hit.distance;
  hit.normal = FromBt(cb.best.normal);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 LayerMask mask) {
  impl_->Flush();
  if (impl_->rayLog) impl_->rayLog->push_back({origin, direction, maxDistance, mask.bits});
  std::vector<RaycastHit> out;
  const float len = glm::length(direction);
  if (!(len > 1e-12f) || !(maxDistance > 0.0f) || mask.empty()) return out;
  const Vector3 dir = direction / len;
  const float dist = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
  RayCallback cb(from, ToBt(dir), mask.bits, true);
  CastRay(*impl_, cb, from, to, dist);
  std::sort(cb.hits.begin(), cb.hits.end(), [](const RayCallback::Hit& a, const RayCallback::Hit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
  });
  for (const auto& h : cb.hits) {
    RaycastHit r;
    r.collider = h.collider->owner;
    r.gameObject = &h.collider->owner->gameObject();
    r.rigidbody = h.collider->body ? h.collider->body->owner : nullptr;
    r.distance = h.fraction * dist;
    r.point = origin + dir * r.distance;
    r.normal = FromBt(h.normal);
    out.push_back(r);
  }
  return out;
}

namespace {
std::vector<Collider*> RunOverlap(WorldImpl& w, btCollisionObject& query, LayerMask mask) {
  OverlapCallback cb(&query, mask.bits);
  w.world.contactTest(&query, cb);
  std::sort(cb.found.begin(), cb.found.end(), [](const ColliderImpl* a, const ColliderImpl* b) { return a->id < b->id; });
  std::vector<Collider*> out;
  out.reserve(cb.found.size());
  for (ColliderImpl* c : cb.found) out.push_back(c->owner);
  return out;
}
}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask) {
  impl_->Flush();
  if (!(radius > 0.0f) || mask.empty()) return {};
  btSphereShape shape(radius);
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  return RunOverlap(*impl_, query, mask);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                                                LayerMask mask) {
  impl_->Flush();
  const Vector3 he = glm::abs(halfExtents);
  if (!(std::min({he.x, he.y, he.z}) > 0.0f) || mask.empty()) return {};
  btBoxShape shape(ToBt(he));
  shape.setMargin(std::min(0.04f, 0.2f * std::min({he.x, he.y, he.z})));
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(btTransform(ToBt(glm::normalize(orientation)), ToBt(center)));
  return RunOverlap(*impl_, query, mask);
}

bool PhysicsWorld::AnyColliderNear(const Vector3& lo, const Vector3& hi, LayerMask mask) {
  WorldImpl& w = *impl_;
  w.Flush();
  if (mask.empty()) return false;
  if (!std::isfinite(lo.x + lo.y + lo.z + hi.x + hi.y + hi.z)) return true;  // no box to look in
  // A hair wider, so that a ray whose end is worked out a little differently is still inside.
  constexpr float kSlack = 1e-3f;
  const btVector3 blo = ToBt(glm::min(lo, hi)) - btVector3(kSlack, kSlack, kSlack);
  const btVector3 bhi = ToBt(glm::max(lo, hi)) + btVector3(kSlack, kSlack, kSlack);
  RayGrid& g = w.rayGrid;
  if (g.dirty) w.BuildRayGrid();
  const int cx0 = g.CellX(blo.x()), cx1 = g.CellX(bhi.x()), cz0 = g.CellZ(blo.z()), cz1 = g.CellZ(bhi.z());
  const bool noStatic = g.ForEachInCells(cx0, cx1, cz0, cz1, [&](std::uint32_t i) {
    return (g.bits[i] & mask.bits) == 0 || !TestAabbAgainstAabb2(g.lo[i], g.hi[i], blo, bhi);
  });
  if (!noStatic) return true;
  w.RefreshBodyBoxes();
  if ((w.bodyBoxBits & mask.bits) != 0)
    for (const WorldImpl::BodyBox& box : w.bodyBoxes)
      if ((box.bits & mask.bits) != 0 && TestAabbAgainstAabb2(box.proxy->m_aabbMin, box.proxy->m_aabbMax, blo, bhi)) return true;
  return false;
}

void physics_detail::SetExactRayShapes(PhysicsWorld& world, bool exact) { world.impl_->exactRayShapes = exact; }
physics_detail::WorldImpl& physics_detail::ImplOf(PhysicsWorld& world) { return *world.impl_; }

void PhysicsWorld::SyncTransforms() {
  WorldImpl& w = *impl_;
  w.Flush();
  w.SyncColliders();
  w.Flush();
  for (BodyImpl* b : w.bodies) b->Pull();
}

void PhysicsWorld::Tick(float dt) {
  WorldImpl& w = *impl_;
  if (!(dt > 0.0f)) return;
  w.SyncIn(dt);
  if (w.beforeStep) w.beforeStep();
  w.world.stepSimulation(dt, 0, dt);
  w.world.updateAabbs();  // queries until the next step see the bodies where they now are
  w.SyncOut();
  w.CollectTriggers();
  w.CollectContacts();
  w.Deliver();
}

std::size_t PhysicsWorld::bodyCount() const {
  std::size_t n = 0;
  for (const BodyImpl* b : impl_->bodies) n += b->inWorld ? 1 : 0;
  return n;
}

std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

}  // namespace platform
