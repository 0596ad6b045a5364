// Trigger and contact events: once per body, on the exact steps, to the right objects, with the
// right relative velocity; what switching colliders off, destroying and the layer matrix do.
#include <algorithm>

#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Moves its kinematic body at a steady velocity.
struct Glide : Component {
  Vector3 velocity{0.0f};
  void FixedUpdate() override {
    RigidBody* rb = GetComponent<RigidBody>();
    if (rb->isKinematic()) rb->MovePosition(rb->position() + velocity * kStep);
  }
};

// A toy car: a body box and two axle capsules on child objects, 0.4 long in all.
GameObject* BuildCar(Scene& s, const std::string& name, const Vector3& pos, std::vector<std::string>* journal = nullptr) {
  GameObject* car = Make(s, name, pos);
  AddBody(car, 1.0f, false);
  AddBox(Make(s, "BodyCollider", {0, 0.02f, 0}, &car->transform()), {0.2f, 0.08f, 0.3f});
  for (const float z : {0.15f, -0.15f}) {
    auto* cap = Make(s, z > 0 ? "Capsule_Front" : "Capsule_Rear", {0, -0.02f, z}, &car->transform())->AddComponent<CapsuleCollider>();
    cap->radius = 0.05f;
    cap->height = 0.2f;
    cap->direction = 0;
  }
  if (journal) {
    AddLog(car, *journal);
    // Child objects carry logs too: they must hear nothing, events go to the body's object.
    for (Transform* ch : car->transform().children()) AddLog(&ch->gameObject(), *journal);
  }
  return car;
}

// Modes: 0 dynamic with a velocity, 1 kinematic gliding, 2 dynamic switched to kinematic at tick 10.
class TriggerCrossing : public ::testing::TestWithParam<int> {};

TEST_P(TriggerCrossing, ThreeColliderBodyGivesOneEnterAndOneExitOnTheExactSteps) {
  const int mode = GetParam();
  std::vector<std::string> journal;
  World w;
  w.Load([&journal, mode](Scene& s) {
    GameObject* gate = Make(s, "Gate", {0, 0, 2}, nullptr, kIgnoreRaycastLayer);
    AddBox(gate, {2, 2, 0.2f}, true);
    AddLog(gate, journal);
    GameObject* car = BuildCar(s, "Car", {0, 0, 0}, &journal);
    car->AddComponent<Glide>()->velocity = Vector3(0, 0, 1.3f);
    RigidBody* rb = car->GetComponent<RigidBody>();
    if (mode == 1)
      rb->SetKinematic(true);
    else
      rb->SetVelocity({0, 0, 1.3f});
  });
  // The nose (z + 0.2) passes the gate's near face (1.9) during tick 66; the tail (z - 0.2) its
  // far face (2.1) during tick 89.
  std::uint64_t enterTick = 0, exitTick = 0;
  for (std::uint64_t k = 1; k <= 120; ++k) {
    if (mode == 2 && k == 10) w.Get<RigidBody>("Car")->SetKinematic(true);
    const std::size_t before = journal.size();
    w.RunTicks(1);
    if (journal.size() == before) continue;
    if (std::find(journal.begin() + static_cast<long>(before), journal.end(), "Gate TriggerEnter Car") != journal.end()) enterTick = k;
    if (std::find(journal.begin() + static_cast<long>(before), journal.end(), "Gate TriggerExit Car") != journal.end()) exitTick = k;
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"Gate TriggerEnter Car", "Car TriggerEnter Gate", "Gate TriggerExit Car", "Car TriggerExit Gate"}));
  EXPECT_EQ(enterTick, 66u);
  EXPECT_EQ(exitTick, 89u);
}

INSTANTIATE_TEST_SUITE_P(Modes, TriggerCrossing, ::testing::Values(0, 1, 2));

TEST(Triggers, StaticWithStaticAndTriggerWithTriggerGiveNothing) {
  std::vector<std::string> journal;
  World w;
  w.Load([&journal](Scene& s) {
    Floor(s);
    AddLog(s.Find("Floor"), journal);
    GameObject* volume = Make(s, "Volume", {0, 0, 0});
    AddBox(volume, {2, 2, 2}, true);
    AddLog(volume, journal);
    // A body that carries only a trigger, floating through the volume.
    GameObject* probe = Make(s, "Probe", {0, 0.1f, 0});  // dips into the floor
    AddSphere(probe, 0.2f, true);
    AddBody(probe, 1.0f, false)->SetVelocity({0.5f, 0, 0});
    AddLog(probe, journal);
  });
  w.RunTicks(100);
  // The probe's trigger meets the floor (a static collider) once, and nothing else: the volume is
  // a trigger too, and the volume with the floor are both static.
  EXPECT_EQ(journal, (std::vector<std::string>{"Probe TriggerEnter Floor", "Floor TriggerEnter Probe"}));
}

TEST(Triggers, ABodysOwnTriggerSeesTheGroundButNeverItsBody) {
  std::vector<std::string> journal;
  World w;
  w.Load([&journal](Scene& s) {
    Floor(s);
    GameObject* car = Make(s, "Car", {0, 0.05f, 0});
    AddBody(car);
    AddBox(car, {0.2f, 0.1f, 0.4f});
    GameObject* roof = Make(s, "Roof", {0, 0.06f, 0}, &car->transform(), kIgnoreRaycastLayer);
    AddBox(roof, {0.18f, 0.04f, 0.3f}, true);  // overlaps the body box a little
    AddLog(roof, journal);
    AddLog(car, journal);
  });
  auto triggerEvents = [&journal] {
    std::vector<std::string> out;
    for (const std::string& line : journal)
      if (line.find("Trigger") != std::string::npos) out.push_back(line);
    return out;
  };
  w.RunTicks(30);
  EXPECT_TRUE(triggerEvents().empty());
  // On its roof: the roof trigger is pressed into the floor. The car's own log hears nothing of
  // its roof (the floor has no log).
  GameObject* car = w.Find("Car");
  car->transform().SetPositionAndRotation({0, 0.1f, 0}, math::Euler(0, 0, 180));
  w.RunTicks(30);
  EXPECT_EQ(triggerEvents(), (std::vector<std::string>{"Roof TriggerEnter Floor"}));
}

TEST(Triggers, ADisabledPartyEndsItsPairQuietlyAndComesBackWithAFreshEnter) {
  std::vector<std::string> journal;
  World w;
  w.Load([&journal](Scene& s) {
    GameObject* zone = Make(s, "Zone", {0, 0, 0});
    AddBox(zone, {4, 4, 4}, true);
    AddLog(zone, journal);
    BuildCar(s, "Car", {0, 0, 0});
  });
  w.RunTicks(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"Zone TriggerEnter Car"}));
  journal.clear();
  // The whole car switched off: its pair ends with no exit.
  GameObject* car = w.Find("Car");
  car->SetActive(false);
  w.RunTicks(3);
  EXPECT_TRUE(journal.empty());
  car->SetActive(true);
  w.RunTicks(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"Zone TriggerEnter Car"}));
  journal.clear();
  // The body stays but all its colliders go (a respawning car): that is leaving, with an exit.
  for (const char* part : {"BodyCollider", "Capsule_Front", "Capsule_Rear"}) w.Find("Car")->transform().Find(part)->gameObject().SetActive(false);
  w.RunTicks(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"Zone TriggerExit Car"}));
  w.Find("Car")->transform().Find("Capsule_Rear")->gameObject().SetActive(true);
  w.RunTicks(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"Zone TriggerExit Car", "Zone TriggerEnter Car"}));
}

// A body of two boxes 2 m apart (each 0.5 m wide, the right one on layer `rightLayer`) floats
// still; a thin static trigger stands at `x`. The body's box spans the gap, but only a part that
// the trigger really overlaps, on a layer that triggers with it, counts.
TEST(Triggers, OnlyAPartThatOverlapsTheVolumeEntersItNotTheGapBetweenParts) {
  struct Case {
    const char* what;
    float x;         // trigger centre; it is 0.2 m wide
    int rightLayer;  // layer 9 does not trigger with the volume's layer 8
    bool enters;
  };
  const Case cases[] = {
      {"in the gap between the parts", 0.0f, 0, false},
      {"5 cm short of the right part", 0.6f, 0, false},
      {"1 cm into the right part", 0.66f, 0, true},
      {"2 mm into the right part", 0.652f, 0, true},
      {"inside the right part", 1.0f, 0, true},
      {"inside a part on a layer that does not trigger", 1.0f, 9, false},
      {"inside the left part, the right one not triggering", -1.0f, 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> journal;
    World w;
    w.Load([&journal, &c](Scene& s) {
      s.physics().SetLayerCollision(8, 9, false);
      GameObject* body = Make(s, "Pair", {0, 1, 0});
      AddBody(body, 1.0f, false);
      AddBox(Make(s, "Left", {-1.0f, 0, 0}, &body->transform()), {0.5f, 0.5f, 0.5f});
      AddBox(Make(s, "Right", {1.0f, 0, 0}, &body->transform(), c.rightLayer), {0.5f, 0.5f, 0.5f});
      GameObject* volume = Make(s, "Volume", {c.x, 1, 0}, nullptr, 8);
      AddBox(volume, {0.2f, 2.0f, 2.0f}, true);
      AddLog(volume, journal);
    });
    w.RunTicks(3);
    EXPECT_EQ(journal, c.enters ? std::vector<std::string>{"Volume TriggerEnter Pair"} : std::vector<std::string>{});
  }
}

TEST(Contacts, DroppedBallMeetsTheFloorOnceWithItsImpactSpeed) {
  World w;
  std::vector<std::string> journal;
  w.Load([&journal](Scene& s) {
    Floor(s);
    AddLog(s.Find("Floor"), journal);
    GameObject* ball = Make(s, "Ball", {0, 1.35f, 0});
    AddSphere(ball, 0.1f);
    AddBody(ball);
    AddLog(ball, journal);
  });
  w.RunSeconds(2.0);
  // Both sides hear it, the one created first first.
  EXPECT_EQ(journal, (std::vector<std::string>{"Floor CollisionEnter Ball", "Ball CollisionEnter Floor"}));
  EventLog* ballLog = w.Get<EventLog>("Ball");
  EventLog* floorLog = w.Get<EventLog>("Floor");
  ASSERT_EQ(ballLog->enters.size(), 1u);
  ASSERT_EQ(floorLog->enters.size(), 1u);
  const float impact = std::sqrt(2.0f * 9.81f * 1.25f);
  const Collision& c = ballLog->enters[0];
  EXPECT_NEAR(glm::length(c.relativeVelocity), impact, 0.05f * impact);
  EXPECT_LT(c.relativeVelocity.y, 0.0f);  // the ball was coming down onto the floor
  EXPECT_EQ(c.gameObject, w.Find("Floor"));
  EXPECT_EQ(c.collider, w.Get<BoxCollider>("Floor"));
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.02f);
  EXPECT_NEAR(glm::length(c.contacts[0].normal - math::Up), 0.0f, 1e-3);
  const Collision& f = floorLog->enters[0];
  EXPECT_NEAR(glm::length(f.relativeVelocity + c.relativeVelocity), 0.0f, 1e-5);
  EXPECT_EQ(f.rigidbody, w.Get<RigidBody>("Ball"));
  EXPECT_EQ(f.collider, w.Get<SphereCollider>("Ball"));
  EXPECT_NEAR(glm::length(f.contacts[0].normal + math::Up), 0.0f, 1e-3);
  // Lifted away: one exit each.
  journal.clear();
  w.Get<RigidBody>("Ball")->SetPosition({0, 3, 0});
  w.RunTicks(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"Floor CollisionExit Ball", "Ball CollisionExit Floor"}));
}

TEST(Contacts, OnePairPerBodyAndRelativeVelocityBetweenBodies) {
  std::vector<std::string> journal;
  World w;
  w.Load([&journal](Scene& s) {
    GameObject* a = BuildCar(s, "CarA", {0, 0, -1});
    GameObject* b = BuildCar(s, "CarB", {0, 0, 1});
    a->GetComponent<RigidBody>()->SetVelocity({0, 0, 2});
    b->GetComponent<RigidBody>()->SetVelocity({0, 0, -2});
    AddLog(a, journal);
    AddLog(b, journal);
  });
  w.RunSeconds(0.5);
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal[0], "CarA CollisionEnter CarB");
  EXPECT_EQ(journal[1], "CarB CollisionEnter CarA");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "CarA CollisionEnter CarB"), 1);
  const Collision& c = w.Get<EventLog>("CarA")->enters.at(0);
  EXPECT_NEAR(c.relativeVelocity.z, 4.0f, 0.1f);
  EXPECT_EQ(c.rigidbody, w.Get<RigidBody>("CarB"));
  ASSERT_NE(c.collider, nullptr);
  EXPECT_EQ(c.collider->gameObject().transform().parent(), &w.Find("CarB")->transform());
  // The normal points from the other car toward this one.
  EXPECT_LT(c.contacts.at(0).normal.z, -0.9f);
}

class DisabledPart : public ::testing::TestWithParam<bool> {};

TEST_P(DisabledPart, LeavesTheBodyAtOnce) {
  const bool byObject = GetParam();  // switch the child object off, or only its collider
  World w;
  w.Load([](Scene& s) {
    Floor(s);
    GameObject* cart = Make(s, "Cart", {0, 0.1f, 0});
    AddBody(cart, 1.0f, false);
    AddBox(Make(s, "Left", {-0.5f, 0, 0}, &cart->transform()), {0.2f, 0.2f, 0.2f});
    AddBox(Make(s, "Right", {0.5f, 0, 0}, &cart->transform()), {0.2f, 0.2f, 0.2f});
  });
  RaycastHit hit;
  w.RunTicks(1);
  RigidBody* cart = w.Get<RigidBody>("Cart");
  EXPECT_NEAR(cart->centerOfMass().x, 0.0f, 1e-5);
  ASSERT_TRUE(w.physics().Raycast({0.5f, 1, 0}, {0, -1, 0}, hit, 2.0f));
  EXPECT_EQ(hit.gameObject->name(), "Right");
  auto off = [&](const char* part, bool on) {
    GameObject* o = &w.Find("Cart")->transform().Find(part)->gameObject();
    if (byObject)
      o->SetActive(on);
    else
      o->GetComponent<BoxCollider>()->SetEnabled(on);
  };
  off("Right", false);
  ASSERT_TRUE(w.physics().Raycast({0.5f, 1, 0}, {0, -1, 0}, hit, 2.0f));
  EXPECT_EQ(hit.gameObject->name(), "Floor");
  w.RunTicks(1);
  EXPECT_NEAR(cart->centerOfMass().x, -0.5f, 1e-5);  // what is left carries the mass
  EXPECT_NEAR(cart->position().x, 0.0f, 1e-5);       // and the cart did not jump
  // With no part left it no longer rests on anything: with gravity it falls through the floor.
  off("Left", false);
  cart->useGravity = true;
  w.RunSeconds(1.0);
  EXPECT_LT(cart->position().y, -1.0f);
  // Parts back on: the ray sees it again.
  cart->SetPosition({0, 0.5f, 0});
  cart->SetVelocity({0, 0, 0});
  cart->useGravity = false;
  off("Right", true);
  ASSERT_TRUE(w.physics().Raycast({0.5f, 1, 0}, {0, -1, 0}, hit, 2.0f));
  EXPECT_EQ(hit.gameObject->name(), "Right");
  EXPECT_EQ(hit.rigidbody, cart);
}

INSTANTIATE_TEST_SUITE_P(Ways, DisabledPart, ::testing::Values(false, true));

TEST(Delivery, AHandlerThatDestroysOrDeactivatesStopsFurtherEventsToThem) {
  std::vector<std::string> journal;
  World w;
  w.Load([&journal](Scene& s) {
    GameObject* pickup = Make(s, "Pickup", {0, 0, 0.5f});
    AddBox(pickup, {1, 1, 0.2f}, true);
    EventLog* first = AddLog(pickup, journal);
    AddLog(pickup, journal);  // hears nothing: its object is being destroyed by then
    first->onTriggerEnter = [](EventLog& self, GameObject& other) {
      self.scene().Destroy(&other);
      self.scene().Destroy(&self.gameObject());
    };
    GameObject* other = Make(s, "Watcher", {0, 0, 0.5f});  // entered in the same step
    AddBox(other, {1, 1, 0.2f}, true);
    EventLog* w2 = AddLog(other, journal);
    AddLog(other, journal);
    w2->onTriggerEnter = [](EventLog& self, GameObject&) { self.gameObject().SetActive(false); };
    GameObject* car = BuildCar(s, "Car", {0, 0, 0});
    car->GetComponent<RigidBody>()->SetVelocity({0, 0, 1});
    AddLog(car, journal);
  });
  w.RunTicks(20);
  // Pickup's first log hears the car and destroys both; the car, being destroyed, hears nothing.
  // The watcher's first log switches its object off, so its second log hears nothing either.
  EXPECT_EQ(journal, (std::vector<std::string>{"Pickup TriggerEnter Car", "Watcher TriggerEnter Car"}));
  EXPECT_EQ(w.scene().Find("Car"), nullptr);
  EXPECT_EQ(w.scene().Find("Pickup"), nullptr);
  w.RunTicks(10);  // nothing left to hear, nothing dangling
  EXPECT_EQ(journal.size(), 2u);
  EXPECT_EQ(w.physics().bodyCount(), 0u);
}

TEST(LayerMatrix, LayersThatDoNotCollideNeitherTouchNorTrigger) {
  std::vector<std::string> journal;
  World w;
  w.Load([&journal](Scene& s) {
    s.physics().SetLayerCollision(8, 9, false);
    Floor(s, "Floor", 8);
    GameObject* ghost = Make(s, "Ghost", {0, 1, 0}, nullptr, 9);
    AddSphere(ghost, 0.1f);
    AddBody(ghost);
    GameObject* ball = Make(s, "Ball", {1, 1, 0}, nullptr, 10);
    AddSphere(ball, 0.1f);
    AddBody(ball);
    GameObject* volume = Make(s, "Volume", {0, 0.5f, 0}, nullptr, 8);
    AddBox(volume, {0.5f, 0.2f, 0.5f}, true);
    AddLog(volume, journal);
  });
  EXPECT_FALSE(w.physics().LayersCollide(9, 8));
  EXPECT_TRUE(w.physics().LayersCollide(10, 8));
  w.RunSeconds(1.0);
  EXPECT_LT(w.Find("Ghost")->transform().position().y, -1.0f);      // fell through the floor
  EXPECT_NEAR(w.Find("Ball")->transform().position().y, 0.1f, 0.01f);  // stands on it
  EXPECT_TRUE(journal.empty());
  // Switched back on at run time.
  w.physics().SetLayerCollision(8, 9, true);
  w.Get<RigidBody>("Ghost")->SetPosition({0, 0.5f, 0});
  w.Get<RigidBody>("Ghost")->SetVelocity({0, 0, 0});
  w.RunSeconds(1.0);
  EXPECT_NEAR(w.Find("Ghost")->transform().position().y, 0.1f, 0.01f);
  EXPECT_EQ(journal, (std::vector<std::string>{"Volume TriggerEnter Ghost", "Volume TriggerExit Ghost"}));
}

TEST(Materials, FrictionAndBouncinessAverageTheTwoColliders) {
  World w;
  w.Load([](Scene& s) {
    Floor(s);  // friction 0.6
    GameObject* slider = Make(s, "Slider", {0, 0.05f, 0});
    AddBox(slider, {0.4f, 0.1f, 0.4f})->friction = 0.0f;  // 0.3 with the floor
    AddBody(slider)->SetVelocity({3, 0, 0});
    GameObject* ball = Make(s, "Ball", {5, 1.1f, 0});
    AddSphere(ball, 0.1f)->bounciness = 1.0f;  // 0.5 with the floor
    AddBody(ball);
  });
  // The ball comes down at about 4.4 after 0.45 s and goes back up at about half that.
  float highest = 0.0f;
  for (int i = 1; i <= 50; ++i) {
    w.RunTicks(1);
    highest = std::max(highest, w.Get<RigidBody>("Ball")->velocity().y);
    if (i == 25) {
      EXPECT_NEAR(w.Get<RigidBody>("Slider")->velocity().x, 3.0f - 0.3f * 9.81f * 0.5f, 0.2f);
    }
  }
  EXPECT_NEAR(highest, 0.5f * std::sqrt(2.0f * 9.81f * 1.0f), 0.5f);
}

}  // namespace
}  // namespace physics_test
