// Closed-form ray tests of boxes, spheres and capsules against Bullet's general convex cast of the
// same shapes: for rays from every side (outside, inside, grazing, parallel to faces) the hit,
// the collider named, the distance and the normal agree.
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/physics/ExactRays.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

struct Ray {
  Vector3 origin;
  Vector3 dir;
  float length;
};

// Rays around a shape centred near `center` and `reach` across: from a shell outside, aimed at
// points in and just beyond the shape; from points inside; and skimming along the axes.
std::vector<Ray> RaysAround(const Vector3& center, float reach) {
  std::vector<Ray> rays;
  std::uint32_t seed = 12345u;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);  // [0, 1)
  };
  auto inBox = [&](float k) { return Vector3(next() * 2 - 1, next() * 2 - 1, next() * 2 - 1) * (reach * k); };
  constexpr int kShell = 400;
  for (int i = 0; i < kShell; ++i) {
    // Fibonacci sphere: evenly spread directions toward the shape.
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / kShell;
    const float r = std::sqrt(1.0f - y * y);
    const float a = 2.39996323f * static_cast<float>(i);
    const Vector3 side(r * std::cos(a), y, r * std::sin(a));
    const Vector3 origin = center + side * (3.0f * reach);
    const Vector3 aim = center + inBox(0.8f);
    rays.push_back({origin, aim - origin, 6.0f * reach});
    rays.push_back({origin, aim - origin, 1.5f * reach});  // often ends short of the shape
  }
  for (int i = 0; i < 60; ++i) {
    const Vector3 dir = inBox(1.0f);
    rays.push_back({center + inBox(0.2f), dir, 4.0f * reach});  // from inside
  }
  // Parallel to the axes, skimming at several heights.
  for (int axis = 0; axis < 3; ++axis)
    for (const float off : {-0.7f, -0.45f, -0.3f, 0.0f, 0.2f, 0.33f, 0.49f, 0.51f}) {
      Vector3 origin = center, dir(0.0f), across(0.0f);
      origin[axis] -= 3.0f * reach;
      dir[axis] = 1.0f;
      across[(axis + 1) % 3] = off * reach;
      across[(axis + 2) % 3] = 0.25f * off * reach;
      rays.push_back({origin + across, dir, 6.0f * reach});
    }
  return rays;
}

std::string Describe(const Ray& r) {
  std::ostringstream s;
  s << "from (" << r.origin.x << ", " << r.origin.y << ", " << r.origin.z << ") along (" << r.dir.x << ", " << r.dir.y << ", "
    << r.dir.z << ") for " << r.length;
  return s.str();
}

struct ShapeCase {
  const char* name;
  std::function<void(Scene&)> build;
  Vector3 center;
  float reach;
};

GameObject* Capsule(Scene& s, const std::string& name, const Vector3& at, int axis, float radius, float height, Transform* parent = nullptr) {
  GameObject* o = Make(s, name, at, parent);
  auto* c = o->AddComponent<CapsuleCollider>();
  c->direction = axis;
  c->radius = radius;
  c->height = height;
  return o;
}

// A toy car as the game builds it: a body box and two capsules across the axles, on a rigid body.
void Car(Scene& s, const Vector3& at, const Quaternion& turn) {
  GameObject* car = Make(s, "Car", at);
  car->transform().SetRotation(turn);
  AddBody(car, 1.0f, false);
  AddBox(Make(s, "Body", {0, 0.04f, 0}, &car->transform()), {0.2f, 0.08f, 0.4f});
  Capsule(s, "Front", {0, 0, 0.14f}, 0, 0.04f, 0.24f, &car->transform());
  Capsule(s, "Rear", {0, 0, -0.14f}, 0, 0.04f, 0.24f, &car->transform());
}

const std::vector<ShapeCase>& Cases() {
  static const std::vector<ShapeCase> cases = {
      {"box", [](Scene& s) { AddBox(Make(s, "Box", {1, 2, 3}), {1.0f, 0.5f, 2.0f}); }, {1, 2, 3}, 1.2f},
      {"turned box",
       [](Scene& s) {
         GameObject* o = Make(s, "Box", {-2, 0.5f, 1});
         o->transform().SetRotation(math::Euler(20, 35, 10));
         AddBox(o, {0.6f, 0.3f, 0.9f});
       },
       {-2, 0.5f, 1},
       0.7f},
      {"thin wall piece",
       [](Scene& s) {
         GameObject* o = Make(s, "Wall", {0, 0.15f, 0});
         o->transform().SetRotation(math::Euler(0, 63, 0));
         AddBox(o, {0.04f, 0.3f, 1.5f});
       },
       {0, 0.15f, 0},
       0.8f},
      {"scaled box",
       [](Scene& s) {
         GameObject* o = Make(s, "Box", {0, 0, 0});
         o->transform().SetLocalScale({2.0f, 0.5f, 1.0f});
         AddBox(o, {0.5f, 0.5f, 0.5f});
       },
       {0, 0, 0},
       0.6f},
      {"sphere", [](Scene& s) { AddSphere(Make(s, "Ball", {0.5f, 1, -1}), 0.4f); }, {0.5f, 1, -1}, 0.45f},
      {"capsule along x", [](Scene& s) { Capsule(s, "Cap", {0, 0, 0}, 0, 0.2f, 1.0f); }, {0, 0, 0}, 0.55f},
      {"capsule along y", [](Scene& s) { Capsule(s, "Cap", {0, 0, 0}, 1, 0.2f, 1.0f); }, {0, 0, 0}, 0.55f},
      {"capsule along z", [](Scene& s) { Capsule(s, "Cap", {0, 0, 0}, 2, 0.2f, 1.0f); }, {0, 0, 0}, 0.55f},
      {"turned capsule",
       [](Scene& s) {
         GameObject* o = Capsule(s, "Cap", {1, 1, 1}, 1, 0.15f, 0.8f);
         o->transform().SetRotation(math::Euler(40, 10, 70));
       },
       {1, 1, 1},
       0.45f},
      {"capsule short enough to be a ball", [](Scene& s) { Capsule(s, "Cap", {0, 0, 0}, 2, 0.3f, 0.5f); }, {0, 0, 0}, 0.35f},
      {"car", [](Scene& s) { Car(s, {0, 0.1f, 0}, math::Identity()); }, {0, 0.135f, 0}, 0.25f},
      {"turned car", [](Scene& s) { Car(s, {3, 0.2f, -1}, math::Euler(15, 120, -8)); }, {3, 0.2f, -1}, 0.25f},
      {"two cars and a wall",
       [](Scene& s) {
         Car(s, {0, 0.1f, 0}, math::Euler(0, 30, 0));
         Car(s, {0.25f, 0.1f, 0.1f}, math::Euler(0, -20, 0));
         AddBox(Make(s, "Wall", {-0.2f, 0.1f, 0}), {0.05f, 0.22f, 1.0f});
       },
       {0.05f, 0.13f, 0.05f},
       0.35f},
  };
  return cases;
}

// Signed distance from a world point to a collider as Bullet shapes it: a box is its inner box
// grown by the collision margin (rounded edges), a capsule a segment grown by its radius.
float SignedDistance(const Collider& c, const Vector3& world) {
  const Transform& t = c.transform();
  const Vector3 p = glm::inverse(t.rotation()) * (world - t.position());
  const Vector3 s = glm::abs(t.lossyScale());
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    const Vector3 he = glm::abs(box->size) * s * 0.5f;
    const float m = std::min(0.04f, 0.2f * std::min({he.x, he.y, he.z}));
    const Vector3 q = glm::abs(p) - (he - Vector3(m));
    return glm::length(glm::max(q, Vector3(0.0f))) + std::min(std::max({q.x, q.y, q.z}), 0.0f) - m;
  }
  if (const auto* ball = dynamic_cast<const SphereCollider*>(&c)) return glm::length(p) - ball->radius * std::max({s.x, s.y, s.z});
  const auto& cap = dynamic_cast<const CapsuleCollider&>(c);
  const int axis = cap.direction;
  const float r = cap.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float half = std::max(0.0f, cap.height * s[axis] * 0.5f - r);
  Vector3 q = p;
  q[axis] -= std::clamp(q[axis], -half, half);
  return glm::length(q) - r;
}

// The outward normal of that shape at a world point on its surface.
Vector3 SurfaceNormal(const Collider& c, const Vector3& world) {
  const Transform& t = c.transform();
  const Vector3 p = glm::inverse(t.rotation()) * (world - t.position());
  const Vector3 s = glm::abs(t.lossyScale());
  Vector3 n;
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    const Vector3 he = glm::abs(box->size) * s * 0.5f;
    const float m = std::min(0.04f, 0.2f * std::min({he.x, he.y, he.z}));
    n = glm::max(glm::abs(p) - (he - Vector3(m)), Vector3(0.0f)) * glm::sign(p);
  } else if (dynamic_cast<const SphereCollider*>(&c)) {
    n = p;
  } else {
    const auto& cap = dynamic_cast<const CapsuleCollider&>(c);
    const int axis = cap.direction;
    const float r = cap.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float half = std::max(0.0f, cap.height * s[axis] * 0.5f - r);
    n = p;
    n[axis] -= std::clamp(n[axis], -half, half);
  }
  return t.rotation() * glm::normalize(n);
}

// Bullet's convex cast stops once the ray point is within 1 mm of the shape, so its hits lie a
// little before the surface, and a ray passing within 1 mm counts as a hit. The closed forms land
// on the surface itself.
constexpr float kBulletStop = 1e-3f;

// Casts `r` with Bullet's convex cast and with the closed forms and checks that they agree as far
// as Bullet's 1 mm lets them; true when the closed forms hit.
bool CompareWithBullet(PhysicsWorld& physics, const Ray& r) {
  RaycastHit want, got;
  physics_detail::SetExactRayShapes(physics, false);
  const bool bullet = physics.Raycast(r.origin, r.dir, want, r.length);
  physics_detail::SetExactRayShapes(physics, true);
  const bool exact = physics.Raycast(r.origin, r.dir, got, r.length);
  if (bullet != exact) {
    // Only a ray that skims the shape within Bullet's stopping distance may differ.
    EXPECT_TRUE(bullet);
    if (bullet) {
      EXPECT_LT(SignedDistance(*want.collider, want.point), kBulletStop + 1e-4f);
      // ... and never enters it before its end.
      const Vector3 d = glm::normalize(r.dir);
      float deepest = 1.0f;
      for (float t = std::max(0.0f, want.distance - 0.05f); t < std::min(r.length, want.distance + 0.05f); t += 1e-4f)
        deepest = std::min(deepest, SignedDistance(*want.collider, r.origin + d * t));
      EXPECT_GT(deepest, -1e-4f);
    }
    return exact;
  }
  if (!exact) return false;
  const Collider& hitCollider = *got.collider;
  EXPECT_NEAR(SignedDistance(hitCollider, got.point), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(got.normal), 1.0f, 1e-4f);
  EXPECT_LT(glm::length(got.normal - SurfaceNormal(hitCollider, got.point)), 2e-3f);
  EXPECT_LT(glm::dot(got.normal, glm::normalize(r.dir)), 1e-4f);  // entering, facing the origin
  if (got.collider != want.collider) {
    // Bullet stopped on a collider the ray skims within its 1 mm, before the one it meets.
    EXPECT_LT(SignedDistance(*want.collider, want.point), kBulletStop + 1e-4f);
    EXPECT_LE(want.distance, got.distance + 1e-4f);
    return true;
  }
  EXPECT_EQ(got.rigidbody, want.rigidbody);
  const float bulletGap = SignedDistance(hitCollider, want.point);
  EXPECT_GT(bulletGap, -2e-4f);  // or overshoots a little on a rounded edge
  EXPECT_LT(bulletGap, kBulletStop + 1e-4f);
  EXPECT_GT(glm::dot(got.normal, want.normal), 0.9f);
  return true;
}

class ExactRayShapes : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ExactRayShapes, LandOnTheSurfaceWhereBulletsConvexCastStops) {
  const ShapeCase& c = Cases()[GetParam()];
  World w;
  w.Load(c.build);
  w.physics().SyncTransforms();
  int hits = 0;
  for (const Ray& r : RaysAround(c.center, c.reach)) {
    SCOPED_TRACE(std::string(c.name) + ": " + Describe(r));
    hits += CompareWithBullet(w.physics(), r) ? 1 : 0;
  }
  EXPECT_GT(hits, 50) << c.name;  // the rays do reach the shape
}

// A stretch of road side: turned wall pieces along both edges, overlapping at the joints, and
// cars between them; the short rays a driver casts look only at the ground cells under them.
void RoadSide(Scene& s) {
  for (int i = 0; i < 40; ++i) {
    const float z = 0.45f * static_cast<float>(i);
    for (const float side : {-1.0f, 1.0f}) {
      GameObject* wall = Make(s, "Wall" + std::to_string(i) + (side < 0 ? "L" : "R"), {side * (1.0f + 0.1f * std::sin(0.3f * z)), 0.1f, z});
      wall->transform().SetRotation(math::Euler(0.0f, 8.0f * std::cos(0.3f * z), 0.0f));
      AddBox(wall, {0.05f, 0.2f, 0.5f});
    }
  }
  for (int i = 0; i < 6; ++i) Car(s, {-0.5f + 0.2f * static_cast<float>(i), 0.04f, 1.0f + 2.5f * static_cast<float>(i)}, math::Euler(0, 25.0f * i, 0));
}

std::vector<Ray> DriverRays() {
  std::vector<Ray> rays;
  std::uint32_t seed = 777u;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 1500; ++i) {
    const Vector3 origin(2.4f * next() - 1.2f, 0.02f + 0.25f * next(), 18.0f * next());
    const float yaw = 6.2831853f * next();
    rays.push_back({origin, Vector3(std::sin(yaw), 0.3f * next() - 0.15f, std::cos(yaw)), 0.3f + 1.2f * next()});
  }
  return rays;
}

TEST(ExactRayShapesOnARoad, ShortRaysFindTheWallsAndCarsBulletFinds) {
  World w;
  w.Load(RoadSide);
  w.physics().SyncTransforms();
  int hits = 0;
  for (const Ray& r : DriverRays()) {
    SCOPED_TRACE(Describe(r));
    hits += CompareWithBullet(w.physics(), r) ? 1 : 0;
  }
  EXPECT_GT(hits, 300);
}

TEST(ExactRayShapesOnARoad, SeeWallsThatGameCodeMovesOrRemoves) {
  World w;
  w.Load(RoadSide);
  RaycastHit hit;
  // Across the road from the left wall toward the right one.
  const Vector3 from(-0.5f, 0.1f, 4.5f), dir(1, 0, 0);
  ASSERT_TRUE(w.physics().Raycast(from, dir, hit, 3.0f));
  GameObject* first = hit.gameObject;
  const float before = hit.distance;
  first->transform().SetPosition(first->transform().position() - Vector3(0.4f, 0, 0));
  w.physics().SyncTransforms();
  ASSERT_TRUE(w.physics().Raycast(from, dir, hit, 3.0f));
  EXPECT_EQ(hit.gameObject, first);
  EXPECT_NEAR(hit.distance, before - 0.4f, 0.05f);
  // Switched off it is gone at once, back on it is back, destroyed it is gone after the frame.
  auto hitsFirst = [&] { return w.physics().Raycast(from, dir, hit, 3.0f) && hit.gameObject == first; };
  first->SetActive(false);
  EXPECT_FALSE(hitsFirst());
  first->SetActive(true);
  EXPECT_TRUE(hitsFirst());
  w.scene().Destroy(first);
  w.RunTicks(1);
  EXPECT_FALSE(w.physics().Raycast(from, dir, hit, 3.0f));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ExactRayShapes, ::testing::Range<std::size_t>(0, Cases().size()));

TEST(ExactRayShapesOnARoad, SeeACarWhereGameCodeOrTheStepPutIt) {
  World w;
  w.Load(RoadSide);
  RigidBody* car = w.scene().FindObjectsOfType<RigidBody>().front();
  const Vector3 from(0.0f, 1.0f, 30.0f), down(0, -1, 0);
  RaycastHit hit;
  EXPECT_FALSE(w.physics().Raycast(from, down, hit, 2.0f));  // past the end of the road
  car->SetPosition({0.0f, 0.1f, 30.0f});
  ASSERT_TRUE(w.physics().Raycast(from, down, hit, 2.0f));
  EXPECT_EQ(hit.rigidbody, car);
  car->transform().SetPosition({0.0f, 0.1f, 35.0f});  // by the transform: seen after a sync
  w.physics().SyncTransforms();
  EXPECT_FALSE(w.physics().Raycast(from, down, hit, 2.0f));
  ASSERT_TRUE(w.physics().Raycast({0.0f, 1.0f, 35.0f}, down, hit, 2.0f));
  EXPECT_EQ(hit.rigidbody, car);
  // It falls (nothing under it out there): the ray after the step meets it lower.
  const float before = hit.distance;
  car->useGravity = true;
  w.RunTicks(5);
  ASSERT_TRUE(w.physics().Raycast({0.0f, 1.0f, 35.0f}, down, hit, 2.0f));
  EXPECT_GT(hit.distance, before + 0.01f);
}

// A road ribbon that winds, climbs and banks, with a fold (triangles sharing edges at an angle),
// on a turned and lifted object: the mesh's ray grid must meet exactly the triangle Bullet's tree
// walk meets, at the same distance to the bit and with the same normal, ties on shared edges and
// corners included.
void BuildWindingRoad(Scene& s) {
  std::vector<Vector3> v;
  std::vector<int> ix;
  constexpr int kSegments = 120;
  for (int i = 0; i <= kSegments; ++i) {
    const float a = 0.05f * static_cast<float>(i);
    const Vector3 c(6.0f * std::sin(a), 0.3f * std::sin(3.0f * a), 6.0f * std::cos(a) + 0.1f * static_cast<float>(i));
    const Vector3 side(std::cos(a), 0.2f * std::cos(5.0f * a), -std::sin(a));
    v.push_back(c + side * 1.5f);
    v.push_back(c + Vector3(0.0f, 0.15f, 0.0f));  // the crown: a fold down the middle
    v.push_back(c - side * 1.5f);
  }
  for (int i = 0; i < kSegments; ++i)
    for (int k = 0; k < 2; ++k) {
      const int a = 3 * i + k, b = a + 1, c = a + 3, d = a + 4;
      ix.insert(ix.end(), {a, c, b, b, c, d});  // faces up
    }
  GameObject* road = Make(s, "Road", {2.0f, 0.5f, -3.0f}, nullptr, 8);
  road->transform().SetRotation(math::Euler(Vector3(4.0f, 30.0f, -3.0f)));
  road->AddComponent<MeshCollider>()->SetMesh(v, ix);
}

std::vector<Ray> RaysOverTheRoad(const MeshCollider& mesh) {
  std::vector<Ray> rays;
  std::uint32_t seed = 777u;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  const Transform& t = mesh.transform();
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector3 p = t.TransformPoint(mesh.vertices[i]);
    const Vector3 q = t.TransformPoint(mesh.vertices[(i + 4) % mesh.vertices.size()]);
    // Straight down onto a corner and onto the middle of an edge, short like a wheel's ray.
    rays.push_back({p + Vector3(0, 0.2f, 0), {0, -1, 0}, 0.4f});
    rays.push_back({(p + q) * 0.5f + Vector3(0, 0.15f, 0), {0, -1, 0}, 0.3f});
    // Slanted, from either side, and up from below (the back faces).
    const Vector3 d(next() - 0.5f, -1.0f, next() - 0.5f);
    rays.push_back({p - d * 0.3f, d, 0.6f});
    rays.push_back({p + Vector3(0, -0.2f, 0), {0.1f, 1, 0}, 0.5f});
    // Long rays across much of the road, which leave the grid for Bullet's walk.
    rays.push_back({p + Vector3(0, 2.0f, 0), Vector3(next() - 0.5f, -0.3f, next() - 0.5f), 30.0f});
  }
  return rays;
}

TEST(MeshRays, MeetTheTriangleBulletsTreeWalkMeets) {
  World w;
  w.Load(BuildWindingRoad);
  auto* mesh = w.Get<MeshCollider>("Road");
  ASSERT_NE(mesh, nullptr);
  auto compare = [&](const char* when) {
    int hits = 0;
    for (const Ray& r : RaysOverTheRoad(*mesh)) {
      RaycastHit want, got;
      physics_detail::SetExactRayShapes(w.physics(), false);
      const bool bullet = w.physics().Raycast(r.origin, r.dir, want, r.length);
      physics_detail::SetExactRayShapes(w.physics(), true);
      const bool grid = w.physics().Raycast(r.origin, r.dir, got, r.length);
      ASSERT_EQ(grid, bullet) << when;
      if (!grid) continue;
      ++hits;
      // Bit for bit: the same triangle, found by the same arithmetic.
      EXPECT_EQ(got.collider, want.collider) << when;
      EXPECT_EQ(got.distance, want.distance) << when;
      EXPECT_EQ(got.normal, want.normal) << when;
    }
    EXPECT_GT(hits, 700) << when;  // about half the rays meet the road
  };
  compare("as built");
  // Game code moves and turns the road: the rays follow it after the next tick.
  GameObject* road = w.Find("Road");
  road->transform().SetPositionAndRotation({-1.0f, 0.2f, 4.0f}, math::Euler(Vector3(-2.0f, 75.0f, 6.0f)));
  w.RunTicks(1);
  compare("moved");
}

}  // namespace
}  // namespace physics_test
