// How colliders find their body and shape: the order components are added in, fields set after
// AddComponent, Refresh, re-parenting and the object's world scale.
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Probes a small physics world with downward rays and checks which body and shape each collider
// ends up with. Scenes are built in the Load callback, stepped by ticks, then queried; objects are
// looked up again by name, since the callback's pointers are local. The helper gives the height of
// the hit, or -1000 when nothing lies within 100 m, so a result below -100 means a miss.
float DownHitY(World& w, const Vector3& from) {
  RaycastHit hit;
  return w.physics().Raycast(from, {0, -1, 0}, hit, 100.0f) ? hit.point.y : -1000.0f;
}

TEST(Structure, ColliderAddedBeforeItsBodyStillBelongsToIt) {
  World w;
  w.Load([](Scene& s) {
    Floor(s);
    GameObject* crate = Make(s, "Crate", {0, 2, 0});
    AddBox(crate, {0.5f, 0.5f, 0.5f});  // before the body
    AddBody(crate);
  });
  // Dropped from y = 2, the 0.5 m box has time to land; resting on the floor puts its centre half
  // its height up, at 0.25.
  w.RunSeconds(1.5);
  EXPECT_NEAR(w.Find("Crate")->transform().position().y, 0.25f, 0.01f);
  RaycastHit hit;
  ASSERT_TRUE(w.physics().Raycast({0, 3, 0}, {0, -1, 0}, hit, 5.0f));
  EXPECT_EQ(hit.rigidbody, w.Get<RigidBody>("Crate"));
  EXPECT_EQ(w.Get<BoxCollider>("Crate")->attachedRigidbody(), w.Get<RigidBody>("Crate"));
  EXPECT_EQ(w.Get<BoxCollider>("Floor")->attachedRigidbody(), nullptr);
}

TEST(Structure, FieldsSetAfterAddComponentAtRunTimeCountAndRefreshRebuilds) {
  World w;
  w.Load([](Scene&) {});
  w.RunTicks(1);
  GameObject* post = Make(w.scene(), "Post", {0, 0, 0});
  BoxCollider* box = post->AddComponent<BoxCollider>();  // wakes at once: the scene is not building
  // Set after the wake but before the first query, the size still counts: a height of 4 centred on
  // y = 0 has its top at 2.
  box->size = Vector3(1, 4, 1);
  EXPECT_NEAR(DownHitY(w, {0, 10, 0}), 2.0f, 1e-3);
  box->size = Vector3(1, 6, 1);
  EXPECT_NEAR(DownHitY(w, {0, 10, 0}), 2.0f, 1e-3);  // not yet
  box->Refresh();
  EXPECT_NEAR(DownHitY(w, {0, 10, 0}), 3.0f, 1e-3);
  box->isTrigger = true;
  box->Refresh();
  // A trigger does not stop this ray, so the miss value comes back.
  EXPECT_LT(DownHitY(w, {0, 10, 0}), -100.0f);
}

TEST(Structure, WorldScaleAppliesToShapes) {
  World w;
  w.Load([](Scene& s) {
    GameObject* holder = Make(s, "Holder", {0, 0, 0});
    holder->transform().SetLocalScale({2, 3, 2});
    // Height 1 times the holder's y scale of 3 puts the top at 1.5.
    AddBox(Make(s, "Box", {0, 0, 0}, &holder->transform()), {1, 1, 1});
    AddSphere(Make(s, "Ball", {5, 0, 0}, &holder->transform()), 0.5f);  // at x = 10, radius 1.5
  });
  EXPECT_NEAR(DownHitY(w, {0, 10, 0}), 1.5f, 1e-3);
  // A sphere stays round under uneven scale and takes the largest factor: 0.5 * 3 = 1.5.
  EXPECT_NEAR(DownHitY(w, {10, 10, 0}), 1.5f, 1e-2);
  // Scaled again at run time: picked up at the next tick.
  w.Find("Holder")->transform().SetLocalScale({2, 1, 2});
  w.RunTicks(1);
  EXPECT_NEAR(DownHitY(w, {0, 10, 0}), 0.5f, 1e-3);
}

TEST(Structure, ReparentedUnderABodyAColliderBecomesOneOfItsParts) {
  World w;
  w.Load([](Scene& s) {
    GameObject* cart = Make(s, "Cart", {0, 0, 0});
    AddBody(cart, 1.0f, false);
    AddBox(Make(s, "Seat", {0, 0, 0}, &cart->transform()), {0.5f, 0.5f, 0.5f});
    AddBox(Make(s, "Loose", {3, 0, 0}), {0.5f, 0.5f, 0.5f});
  });
  w.RunTicks(1);
  RaycastHit hit;
  ASSERT_TRUE(w.physics().Raycast({3, 5, 0}, {0, -1, 0}, hit, 10.0f));
  EXPECT_EQ(hit.rigidbody, nullptr);
  w.Find("Loose")->transform().SetParent(&w.Find("Cart")->transform());
  w.Get<RigidBody>("Cart")->SetVelocity({0, 0, 1});
  w.RunTicks(50);  // a second at 1 along z: the loose box rides along
  ASSERT_TRUE(w.physics().Raycast({3, 5, 1}, {0, -1, 0}, hit, 10.0f));
  EXPECT_EQ(hit.rigidbody, w.Get<RigidBody>("Cart"));
  EXPECT_NEAR(w.Find("Loose")->transform().position().z, 1.0f, 1e-3);
  // The box now spans z from 0.75 to 1.25, so its old place must be empty.
  EXPECT_FALSE(w.physics().Raycast({3, 5, 0}, {0, -1, 0}, hit, 10.0f));
}

TEST(Structure, APartMovedOnItsBodyMovesWithIt) {
  World w;
  w.Load([](Scene& s) {
    GameObject* cart = Make(s, "Cart", {0, 0, 0});
    AddBody(cart, 1.0f, false);
    AddBox(Make(s, "Arm", {0, 0, 0}, &cart->transform()), {0.2f, 0.2f, 0.2f});
  });
  w.RunTicks(1);
  // The 0.2 m box must leave the origin for the ray at x = 1 to meet it, while the body itself
  // stays put.
  w.Find("Arm")->transform().SetLocalPosition({1, 0, 0});
  w.RunTicks(1);
  RaycastHit hit;
  ASSERT_TRUE(w.physics().Raycast({1, 5, 0}, {0, -1, 0}, hit, 10.0f));
  EXPECT_EQ(hit.gameObject, w.Find("Arm"));
  EXPECT_NEAR(w.Find("Cart")->transform().position().x, 0.0f, 1e-5);
}

TEST(Structure, MeshUnderABodyIsRefusedWithOneLogLine) {
  World w;
  w.Load([](Scene& s) {
    GameObject* o = Make(s, "Odd", {0, 0, 0});
    AddBody(o, 1.0f, false);
    o->AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}}, {0, 1, 2});
  });
  w.RunTicks(2);
  EXPECT_LT(DownHitY(w, {0, 5, 0}), -100.0f);
  EXPECT_TRUE(w.engine.log().Contains("mesh colliders are static only"));
}

}  // namespace
}  // namespace physics_test
