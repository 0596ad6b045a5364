// Colliders that game code moves or re-layers between ticks: the world looks at the colliders'
// stamps only after one of the transforms they hang from was written, so every way of moving one
// (its own transform, a parent, a grandparent, a new parent, a part of a body that turns in the
// same tick) must still reach the rays, the contacts and the triggers at the next tick.
#include <functional>
#include <string>

#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

constexpr int kWallLayer = 9;
constexpr int kOtherLayer = 11;

// A wall hanging two levels under a holder, a spare holder, and a floating body with a box part.
void Yard(Scene& s) {
  GameObject* holder = Make(s, "Holder", {0, 0, 0});
  GameObject* mid = Make(s, "Mid", {0, 0, 0}, &holder->transform());
  AddBox(Make(s, "Wall", {0, 0.5f, 5}, &mid->transform(), kWallLayer), {4, 1, 0.2f});
  Make(s, "Spare", {0, 0, 0});
  GameObject* car = Make(s, "Car", {10, 0.5f, 0});
  AddBody(car, 1.0f, false);
  AddBox(Make(s, "Part", {0, 0, 0}, &car->transform(), kWallLayer), {0.4f, 0.2f, 0.4f});
}

// The distance at which a ray along +z from (x, 0.5, 0) meets `name`, or -1.
float WallAhead(World& w, float x, const std::string& name, LayerMask mask = DefaultRaycastLayers()) {
  RaycastHit hit;
  if (!w.physics().Raycast({x, 0.5f, 0.0f}, {0, 0, 1}, hit, 20.0f, mask) || hit.gameObject->name() != name) return -1.0f;
  return hit.distance;
}

struct MoveCase {
  const char* what;
  std::function<void(World&)> move;
  float x;         // where the ray is cast across after the move
  float distance;  // where it meets the wall (its near face), -1: not at all
};

TEST(MovedColliders, RaysSeeEveryMoveOfGameCodeAtTheNextTick) {
  const MoveCase cases[] = {
      {"the wall itself", [](World& w) { w.Find("Wall")->transform().SetLocalPosition({0, 0.5f, 7}); }, 0.0f, 6.9f},
      {"its parent", [](World& w) { w.Find("Mid")->transform().SetLocalPosition({0, 0, 2}); }, 0.0f, 6.9f},
      {"its grandparent, sideways", [](World& w) { w.Find("Holder")->transform().SetPosition({30, 0, 0}); }, 30.0f, 4.9f},
      {"the grandparent, turned", [](World& w) { w.Find("Holder")->transform().SetRotation(math::Euler(0, 180, 0)); }, 0.0f, -1.0f},
      {"a new parent, then that parent",
       [](World& w) {
         w.Find("Wall")->transform().SetParent(&w.Find("Spare")->transform());
         w.RunTicks(1);
         w.Find("Spare")->transform().SetPosition({-20, 0, 1});
       },
       -20.0f, 5.9f},
      {"the old parent after it left it",  // no longer carries the wall
       [](World& w) {
         w.Find("Wall")->transform().SetParent(&w.Find("Spare")->transform());
         w.RunTicks(1);
         w.Find("Mid")->transform().SetPosition({0, 0, 3});
       },
       0.0f, 4.9f},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.Load(Yard);
    w.RunTicks(2);
    ASSERT_NEAR(WallAhead(w, 0.0f, "Wall"), 4.9f, 1e-3f);
    c.move(w);
    w.RunTicks(1);
    if (c.distance < 0.0f) {
      EXPECT_LT(WallAhead(w, c.x, "Wall"), 0.0f);
    } else {
      EXPECT_NEAR(WallAhead(w, c.x, "Wall"), c.distance, 1e-3f);
    }
    // Where it stood before it is gone, unless it still stands there.
    if (c.x != 0.0f) {
      EXPECT_LT(WallAhead(w, 0.0f, "Wall"), 0.0f);
    }
  }
}

TEST(MovedColliders, AReLayeredWallAnswersOnlyTheRaysOfItsNewLayer) {
  World w;
  w.Load(Yard);
  w.RunTicks(2);
  const LayerMask wall = LayerMask::Of(kWallLayer), other = LayerMask::Of(kOtherLayer);
  ASSERT_GT(WallAhead(w, 0.0f, "Wall", wall), 0.0f);
  ASSERT_LT(WallAhead(w, 0.0f, "Wall", other), 0.0f);
  w.Find("Wall")->SetLayer(kOtherLayer);  // no transform written
  w.RunTicks(1);
  EXPECT_LT(WallAhead(w, 0.0f, "Wall", wall), 0.0f);
  EXPECT_NEAR(WallAhead(w, 0.0f, "Wall", other), 4.9f, 1e-3f);
}

// A body turned by game code keeps its parts in step without the world looking; a part that game
// code moved in the same tick, before the turn, must still be taken where it now is.
TEST(MovedColliders, APartMovedBeforeItsBodyTurnsIsTakenWhereItIs) {
  World w;
  w.Load(Yard);
  w.RunTicks(2);
  RigidBody* car = w.Get<RigidBody>("Car");
  ASSERT_NE(car, nullptr);
  // Along +z from 6 behind the car's centre: the part's near face is 0.2 before the centre.
  auto partAhead = [&w] {
    RaycastHit hit;
    if (!w.physics().Raycast({10.0f, 0.5f, -6.0f}, {0, 0, 1}, hit, 20.0f) || hit.gameObject != w.Find("Part")) return -1.0f;
    return hit.distance;
  };
  ASSERT_NEAR(partAhead(), 5.8f, 1e-3f);
  w.Find("Part")->transform().SetLocalPosition({0, 0, 3});
  car->MoveRotation(math::Euler(0, 180, 0));  // the part swings round to 3 behind the centre
  w.RunTicks(1);
  EXPECT_NEAR(partAhead(), 2.8f, 1e-2f);
  // Turned on its own, with nothing moved before, the part simply follows the body.
  car->MoveRotation(math::Euler(0, 0, 0));
  w.RunTicks(1);
  EXPECT_NEAR(partAhead(), 8.8f, 1e-2f);
}

// Contacts and triggers see a moved static at the next tick too: a ball resting on a wall top
// starts to fall once the wall is taken from under it, and a trigger moved onto the ball fires.
TEST(MovedColliders, ContactsAndTriggersSeeAMovedStatic) {
  struct Counter : Component {
    int enters = 0, exits = 0;
    void OnTriggerEnter(GameObject&) override { ++enters; }
    void OnCollisionExit(const Collision&) override { ++exits; }
  };
  World w;
  w.Load([](Scene& s) {
    GameObject* holder = Make(s, "Holder", {0, 0, 0});
    AddBox(Make(s, "Slab", {0, 0, 0}, &holder->transform()), {2, 0.2f, 2});
    GameObject* ball = Make(s, "Ball", {0, 0.35f, 0});
    AddSphere(ball, 0.25f);
    AddBody(ball);
    ball->AddComponent<Counter>();
    GameObject* zone = Make(s, "ZoneHolder", {20, 0, 0});
    AddBox(Make(s, "Zone", {0, 0, 0}, &zone->transform()), {3, 3, 3}, true);
  });
  w.RunSeconds(1.0);
  auto* counter = w.Get<Counter>("Ball");
  ASSERT_NE(counter, nullptr);
  const float rest = w.Find("Ball")->transform().position().y;
  ASSERT_NEAR(rest, 0.35f, 0.02f);
  EXPECT_EQ(counter->enters, 0);
  w.Find("ZoneHolder")->transform().SetPosition({0, 0, 0});  // the trigger's parent, onto the ball
  w.RunTicks(1);
  EXPECT_EQ(counter->enters, 1);
  w.Find("Holder")->transform().SetPosition({0, -5, 0});  // the slab's parent, from under it
  w.RunSeconds(0.3);
  EXPECT_EQ(counter->exits, 1);
  EXPECT_LT(w.Find("Ball")->transform().position().y, rest - 0.1f);
}

}  // namespace
}  // namespace physics_test
