// Ray casts and overlap queries: meshes, masks, triggers, rays that start inside a collider,
// oriented boxes, and what disabled colliders and moved transforms do to queries.
#include <algorithm>

#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// A ramp: a quad rising 1 over 2 along +z, 4 wide, facing up (cross(b - a, c - a) points up).
void BuildRamp(Scene& s, const Vector3& at) {
  GameObject* ramp = Make(s, "Ramp", at, nullptr, 8);
  auto* mesh = ramp->AddComponent<MeshCollider>();
  mesh->SetMesh({{-2, 0, 0}, {2, 0, 0}, {2, 1, 2}, {-2, 1, 2}}, {0, 3, 2, 0, 2, 1});
}

TEST(RaycastMesh, HitsTheFrontFaceWithItsNormalPointAndDistance) {
  World w;
  w.Load([](Scene& s) { BuildRamp(s, {10, 0, 0}); });
  RaycastHit hit;
  // Straight down onto the middle of the ramp, from 5 above its surface there (y = 0.5 at z = 1).
  ASSERT_TRUE(w.physics().Raycast({10.5f, 5.5f, 1.0f}, {0, -1, 0}, hit, 10.0f));
  EXPECT_EQ(hit.gameObject, w.Find("Ramp"));
  EXPECT_EQ(hit.collider, w.Get<MeshCollider>("Ramp"));
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-4);
  EXPECT_NEAR(glm::length(hit.point - Vector3(10.5f, 0.5f, 1.0f)), 0.0f, 1e-4);
  const Vector3 n = glm::normalize(Vector3(0, 2, -1));  // up the slope's normal
  EXPECT_NEAR(glm::length(hit.normal - n), 0.0f, 1e-4);
  // Too short, and from below (the back face): no hit.
  EXPECT_FALSE(w.physics().Raycast({10.5f, 5.5f, 1.0f}, {0, -1, 0}, hit, 4.9f));
  EXPECT_FALSE(w.physics().Raycast({10.5f, -1.0f, 1.0f}, {0, 1, 0}, hit, 10.0f));
}

TEST(RaycastMesh, ScaleAndRotationOfTheObjectApply) {
  World w;
  w.Load([](Scene& s) {
    BuildRamp(s, {0, 0, 0});
    GameObject* ramp = s.Find("Ramp");
    ramp->transform().SetLocalScale({1, 2, 1});                  // twice as steep: 2 up over 2
    ramp->transform().SetRotation(math::Euler(0, 180, 0));       // and facing back along -z
  });
  RaycastHit hit;
  ASSERT_TRUE(w.physics().Raycast({0, 10, -1}, {0, -1, 0}, hit, 20.0f));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-4);
  EXPECT_NEAR(glm::length(hit.normal - glm::normalize(Vector3(0, 1, 1))), 0.0f, 1e-4);
}

TEST(Raycast, DirectionNeedNotBeNormalisedAndDistanceIsAlongIt) {
  World w;
  w.Load([](Scene& s) { Floor(s); });
  RaycastHit hit;
  ASSERT_TRUE(w.physics().Raycast({0, 3, 0}, {0, -7, 0}, hit, 3.5f));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3);
  EXPECT_NEAR(glm::length(hit.normal - math::Up), 0.0f, 1e-4);
  EXPECT_FALSE(w.physics().Raycast({0, 3, 0}, {0, -7, 0}, hit, 2.9f));
  // A slanted ray: 45 degrees down, length measured along it.
  ASSERT_TRUE(w.physics().Raycast({0, 1, 0}, {2, -2, 0}, hit, 2.0f));
  EXPECT_NEAR(hit.distance, std::sqrt(2.0f), 1e-3);
  EXPECT_NEAR(hit.point.x, 1.0f, 1e-3);
  EXPECT_FALSE(w.physics().Raycast({0, 1, 0}, {0, 0, 0}, hit, 2.0f));  // no direction, no ray
}

TEST(Raycast, LayerMasksChooseWhatTheRaySees) {
  struct Case {
    LayerMask mask;
    const char* expected;  // nearest hit, or nullptr
  };
  World w;
  w.Load([](Scene& s) {
    AddBox(Make(s, "Near", {0, 0, 2}, nullptr, 9), {1, 1, 0.2f});
    AddBox(Make(s, "Far", {0, 0, 4}, nullptr, 8), {1, 1, 0.2f});
    AddBox(Make(s, "Hidden", {0, 0, 6}, nullptr, kIgnoreRaycastLayer), {1, 1, 0.2f});
  });
  for (const Case c : {Case{DefaultRaycastLayers(), "Near"}, Case{LayerMask::Of(8), "Far"}, Case{LayerMask::Of(8) | LayerMask::Of(9), "Near"},
                       Case{LayerMask::Of(3), nullptr}, Case{LayerMask::Of(kIgnoreRaycastLayer), "Hidden"}, Case{LayerMask(), nullptr}}) {
    RaycastHit hit;
    const bool got = w.physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(got) << c.mask.bits;
    } else {
      ASSERT_TRUE(got) << c.mask.bits;
      EXPECT_EQ(hit.gameObject->name(), c.expected) << c.mask.bits;
    }
  }
  EXPECT_FALSE(DefaultRaycastLayers().Contains(kIgnoreRaycastLayer));
  EXPECT_TRUE(DefaultRaycastLayers().Contains(0));
  EXPECT_TRUE(LayerMask::All().Contains(31));
  EXPECT_FALSE(LayerMask::Of(32).Contains(0));
}

TEST(Raycast, IgnoresTriggersAndDisabledColliders) {
  World w;
  w.Load([](Scene& s) {
    AddBox(Make(s, "Volume", {0, 0, 2}), {2, 2, 1}, true);
    AddBox(Make(s, "Off", {0, 0, 3}), {2, 2, 0.2f})->SetEnabled(false);
    AddBox(Make(s, "Gone", {0, 0, 4}), {2, 2, 0.2f});
    AddBox(Make(s, "Wall", {0, 0, 5}), {2, 2, 0.2f});
  });
  w.Find("Gone")->SetActive(false);
  RaycastHit hit;
  ASSERT_TRUE(w.physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, LayerMask::All()));
  EXPECT_EQ(hit.gameObject->name(), "Wall");
  // Switched back on: seen at once.
  w.Get<BoxCollider>("Off")->SetEnabled(true);
  ASSERT_TRUE(w.physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f));
  EXPECT_EQ(hit.gameObject->name(), "Off");
  const auto all = w.physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 10.0f);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].gameObject->name(), "Off");
  EXPECT_EQ(all[1].gameObject->name(), "Wall");
  EXPECT_LT(all[0].distance, all[1].distance);
}

// A ray that starts inside a collider does not hit it, whatever the shape, and goes on to what
// lies beyond.
class RayFromInside : public ::testing::TestWithParam<int> {};

TEST_P(RayFromInside, PassesOutOfItsOwnColliderToTheFloor) {
  const int shape = GetParam();
  World w;
  w.Load([shape](Scene& s) {
    Floor(s);
    GameObject* car = Make(s, "Car", {0, 0.3f, 0});
    AddBody(car, 1.0f, false);
    GameObject* part = Make(s, "Part", {0, 0, 0}, &car->transform());
    if (shape == 0) AddBox(part, {0.4f, 0.2f, 0.6f});
    if (shape == 1) AddSphere(part, 0.15f);
    if (shape == 2) {
      auto* cap = part->AddComponent<CapsuleCollider>();
      cap->radius = 0.1f;
      cap->height = 0.5f;
      cap->direction = 0;
    }
  });
  RaycastHit hit;
  // From the centre, and from a point near the part's edge, straight down and slanted.
  for (const Vector3 origin : {Vector3(0, 0.3f, 0), Vector3(0.09f, 0.32f, 0)})
    for (const Vector3 dir : {Vector3(0, -1, 0), Vector3(0.3f, -1, 0.2f)}) {
      ASSERT_TRUE(w.physics().Raycast(origin, dir, hit, 2.0f)) << shape;
      EXPECT_EQ(hit.gameObject->name(), "Floor") << shape;
      EXPECT_NEAR(hit.point.y, 0.0f, 1e-3) << shape;
    }
  // From outside, the same part is hit, and names its body.
  ASSERT_TRUE(w.physics().Raycast({0, 1, 0}, {0, -1, 0}, hit, 2.0f));
  EXPECT_EQ(hit.gameObject->name(), "Part");
  EXPECT_EQ(hit.rigidbody, w.Get<RigidBody>("Car"));
  EXPECT_GT(hit.point.y, 0.35f);
  EXPECT_NEAR(glm::length(hit.normal - math::Up), 0.0f, 2e-2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RayFromInside, ::testing::Values(0, 1, 2));

TEST(Raycast, HitsABoxWhereItsFaceIs) {
  World w;
  w.Load([](Scene& s) {
    GameObject* box = Make(s, "Box", {1, 2, 3});
    box->transform().SetRotation(math::Euler(0, 30, 0));
    AddBox(box, {1, 1, 1});
  });
  RaycastHit hit;
  ASSERT_TRUE(w.physics().Raycast({1, 10, 3}, {0, -1, 0}, hit, 20.0f));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3);
  EXPECT_NEAR(glm::length(hit.normal - math::Up), 0.0f, 1e-3);
  ASSERT_TRUE(w.physics().Raycast({1, 2, -5}, {0, 0, 1}, hit, 20.0f));
  EXPECT_NEAR(glm::length(hit.normal - math::Euler(0, 30, 0) * Vector3(0, 0, -1)), 0.0f, 1e-3);
}

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
  std::vector<std::string> out;
  for (Collider* c : cs) out.push_back(c->gameObject().name());
  return out;
}

TEST(Overlap, SphereFindsEachOverlappingColliderOnce) {
  World w;
  w.Load([](Scene& s) {
    Floor(s);
    GameObject* car = Make(s, "Car", {0, 0.5f, 0}, nullptr, 10);
    AddBody(car, 1.0f, false);
    AddBox(Make(s, "Body", {0, 0, 0}, &car->transform(), 10), {0.2f, 0.1f, 0.4f});
    AddSphere(Make(s, "Nose", {0, 0, 0.25f}, &car->transform(), 10), 0.05f);
    AddSphere(Make(s, "Far", {3, 0.5f, 0}), 0.2f);
    AddBox(Make(s, "Volume", {0, 0.5f, 0}), {1, 1, 1}, true);
  });
  EXPECT_EQ(Names(w.physics().OverlapSphere({0, 0.5f, 0.1f}, 0.3f)), (std::vector<std::string>{"Body", "Nose"}));
  EXPECT_EQ(Names(w.physics().OverlapSphere({0, 0.5f, 0.1f}, 0.6f)), (std::vector<std::string>{"Floor", "Body", "Nose"}));
  EXPECT_EQ(Names(w.physics().OverlapSphere({0, 0.5f, 0.1f}, 0.6f, LayerMask::Of(10))), (std::vector<std::string>{"Body", "Nose"}));
  EXPECT_TRUE(w.physics().OverlapSphere({0, 3, 0}, 0.5f).empty());
  // Just short of the far ball, then just touching it.
  EXPECT_TRUE(w.physics().OverlapSphere({2.5f, 0.5f, 0}, 0.29f).empty());
  EXPECT_EQ(Names(w.physics().OverlapSphere({2.5f, 0.5f, 0}, 0.31f)), (std::vector<std::string>{"Far"}));
}

TEST(Overlap, OrientedBoxSeesOnlyWhatItsTurnedShapeCovers) {
  World w;
  w.Load([](Scene& s) {
    AddSphere(Make(s, "Ahead", {0, 0, 0.8f}), 0.1f);
    AddSphere(Make(s, "Aside", {0.8f, 0, 0}), 0.1f);
  });
  const Vector3 he(0.1f, 0.5f, 0.5f);  // thin across, long along z
  EXPECT_TRUE(w.physics().OverlapBox({0, 0, 0}, he, math::Identity()).empty());
  EXPECT_TRUE(w.physics().OverlapBox({0, 0, 0.5f}, he, math::Identity()).size() == 1);
  EXPECT_EQ(Names(w.physics().OverlapBox({0, 0, 0.5f}, he, math::Identity())), (std::vector<std::string>{"Ahead"}));
  EXPECT_EQ(Names(w.physics().OverlapBox({0.5f, 0, 0}, he, math::Euler(0, 90, 0))), (std::vector<std::string>{"Aside"}));
  EXPECT_TRUE(w.physics().OverlapBox({0.5f, 0, 0}, he, math::Identity()).empty());
}

TEST(Queries, SeeStaticCollidersMovedByGameCodeAfterTheTickOrASync) {
  World w;
  w.Load([](Scene& s) { AddBox(Make(s, "Door", {0, 0, 2}), {2, 2, 0.2f}); });
  RaycastHit hit;
  ASSERT_TRUE(w.physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f));
  w.Find("Door")->transform().SetPosition({0, 0, 4});
  w.physics().SyncTransforms();
  ASSERT_TRUE(w.physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f));
  EXPECT_NEAR(hit.distance, 3.9f, 1e-3);
  w.Find("Door")->transform().SetPosition({0, 0, 6});
  w.RunTicks(1);
  ASSERT_TRUE(w.physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f));
  EXPECT_NEAR(hit.distance, 5.9f, 1e-3);
}

TEST(Queries, SeeAMovingBodyWhereTheLastStepLeftIt) {
  World w;
  w.Load([](Scene& s) {
    GameObject* ball = Make(s, "Ball", {0, 0, 0});
    AddSphere(ball, 0.1f);
    AddBody(ball, 1.0f, false)->SetVelocity({3, 0, 0});
  });
  w.RunTicks(10);  // 0.6 along x
  RaycastHit hit;
  ASSERT_TRUE(w.physics().Raycast({0.6f, 1, 0}, {0, -1, 0}, hit, 2.0f));
  EXPECT_NEAR(hit.point.y, 0.1f, 1e-3);
  EXPECT_EQ(hit.rigidbody, w.Get<RigidBody>("Ball"));
}

// AnyColliderNear: false only when no collider the mask sees reaches into the box, so that the
// rays a caller skips on its word would have met nothing.
TEST(AnyColliderNear, AnswersForTheBoxesOfTheCollidersTheMaskSees) {
  World w;
  w.Load([](Scene& s) {
    AddBox(Make(s, "Wall", {0, 0.5f, 5}, nullptr, 9), {4, 1, 0.2f});
    AddBox(Make(s, "Zone", {0, 0.5f, -5}, nullptr, 9), {4, 1, 0.2f}, true);  // a trigger: never
    GameObject* car = Make(s, "Car", {10, 0.5f, 0});
    AddBody(car, 1.0f, false);
    AddBox(Make(s, "Part", {0, 0, 0}, &car->transform(), 10), {0.4f, 0.2f, 0.4f});
  });
  const LayerMask wall = LayerMask::Of(9), car = LayerMask::Of(10), all = LayerMask::All();
  struct Case {
    const char* what;
    Vector3 lo, hi;
    LayerMask mask;
    bool near;
  };
  const Case cases[] = {
      {"open floor", {-1, 0, 0}, {1, 1, 3}, all, false},
      {"just short of the wall's face", {-1, 0, 0}, {1, 1, 4.85f}, all, false},
      {"touching the wall's face", {-1, 0, 0}, {1, 1, 4.9f}, all, true},
      {"into the wall, corners given the other way round", {1, 1, 6}, {-1, 0, 4}, all, true},
      {"the wall, by a mask without it", {-1, 0, 4}, {1, 1, 6}, car, false},
      {"the trigger", {-1, 0, -6}, {1, 1, -4}, all, false},
      {"the body's part", {9.9f, 0.4f, -1}, {10.1f, 0.6f, 1}, car, true},
      {"the body's part, by the wall's mask", {9.9f, 0.4f, -1}, {10.1f, 0.6f, 1}, wall, false},
      {"no layer at all", {-1, 0, 4}, {1, 1, 6}, LayerMask::None(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(w.physics().AnyColliderNear(c.lo, c.hi, c.mask), c.near) << c.what;
  // A ray within a box that is not near meets nothing; moved by game code, the wall is near its
  // new place after the next tick.
  RaycastHit hit;
  EXPECT_FALSE(w.physics().Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 4.85f));
  w.Find("Wall")->transform().SetPosition({0, 0.5f, 2});
  w.RunTicks(1);
  EXPECT_TRUE(w.physics().AnyColliderNear({-1, 0, 0}, {1, 1, 3}, all));
  EXPECT_TRUE(w.physics().Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 3.0f));
}

}  // namespace
}  // namespace physics_test
