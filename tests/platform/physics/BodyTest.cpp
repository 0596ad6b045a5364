// Rigid bodies: gravity, forces and torques, velocities, kinematic switching, centre of mass,
// rotations set by game code, teleports and determinism.
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// A ball of radius 0.5 (inertia 2/5 m r^2 about every axis) floating with no gravity.
RigidBody* FloatingBall(Scene& s, const std::string& name, const Vector3& pos, float mass) {
  // The false switches gravity off, so what moves the ball is what the test applies. With r
  // squared at 0.25 the inertia is 0.1 times the mass: 0.2 for the 2 kg ball used in several
  // tests.
  GameObject* o = Make(s, name, pos);
  AddSphere(o, 0.5f);
  return AddBody(o, mass, false);
}

// Each step changes the velocity first and then moves by the new velocity, so after n steps the
// drop is g dt^2 n(n+1)/2. For 50 steps of 0.02 s that is 9.81 * 0.0004 * 1275 = 5.003, against
// 4.905 by the exact law. The tolerance of 1e-3 tells the two apart, so another integration order
// fails here.
TEST(RigidBodyGravity, FallsTheSemiImplicitEulerDistance) {
  World w;
  w.Load([](Scene& s) {
    GameObject* ball = Make(s, "Ball", {0, 10, 0});
    AddSphere(ball, 0.25f);
    AddBody(ball);
  });
  GameObject* ball = w.Find("Ball");
  ASSERT_NE(ball, nullptr);
  const std::uint64_t n = 50;
  w.RunTicks(n);
  const double g = 9.81, dt = kStep;
  const double expected = 10.0 - g * dt * dt * static_cast<double>(n * (n + 1)) / 2.0;
  EXPECT_NEAR(ball->transform().position().y, expected, 1e-3);
  EXPECT_NEAR(ball->GetComponent<RigidBody>()->velocity().y, -g * dt * static_cast<double>(n), 1e-3);
}

TEST(RigidBodyGravity, UseGravityAndTheWorldSetting) {
  World w;
  w.Load([](Scene& s) {
    AddBody(Make(s, "Floating", {0, 5, 0}), 1.0f, false);
    AddBody(Make(s, "Falling", {2, 5, 0}), 1.0f, true);
  });
  // Set after loading and before the first tick. Fifty steps are one second, so at 1 m/s^2 the
  // falling body reaches -1 m/s.
  w.physics().gravity = Vector3(0.0f, -1.0f, 0.0f);
  w.RunTicks(50);
  EXPECT_FLOAT_EQ(w.Find("Floating")->transform().position().y, 5.0f);
  EXPECT_NEAR(w.Get<RigidBody>("Falling")->velocity().y, -1.0f, 1e-4);
  // Switched at run time.
  w.Get<RigidBody>("Floating")->useGravity = true;
  // Ten more steps are 0.2 s, hence -0.2 m/s: the body gathers speed from the switch on and not
  // from the start of the run.
  w.RunTicks(10);
  EXPECT_NEAR(w.Get<RigidBody>("Floating")->velocity().y, -0.2f, 1e-4);
}

struct OffCentreCase {
  Vector3 offset;  // from the centre of mass
  Vector3 force;
};

class ForceAtPoint : public ::testing::TestWithParam<OffCentreCase> {};

// One step from rest is compared with the textbook result. For the first case, offset (0,0,1)
// cross force (1,0,0) is (0,1,0); over an inertia of 0.2 and 0.02 s that gives 0.1 rad/s about +y.
// The centre gains 1 / 2 * 0.02 = 0.01 m/s along x, just as if the force had acted there.
TEST_P(ForceAtPoint, TurnsAboutOffsetCrossForceAndPushesTheCentre) {
  const OffCentreCase c = GetParam();
  World w;
  w.Load([](Scene& s) { FloatingBall(s, "Ball", {0, 0, 0}, 2.0f); });
  RigidBody* rb = w.Get<RigidBody>("Ball");
  // The point is given in world space, so the offset is added to the centre of mass in the world.
  rb->AddForceAtPosition(c.force, rb->worldCenterOfMass() + c.offset);
  w.RunTicks(1);
  // 2/5 m r^2 with 2 kg and radius 0.5, which is 0.2. Being equal about every axis, it can divide
  // the whole vector.
  const float inertia = 0.4f * 2.0f * 0.25f;
  const Vector3 expectedSpin = glm::cross(c.offset, c.force) / inertia * kStep;
  const Vector3 spin = rb->angularVelocity();
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(spin[k], expectedSpin[k], 1e-4) << "axis " << k;
  const Vector3 v = rb->velocity();
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[k], c.force[k] / 2.0f * kStep, 1e-5) << "axis " << k;
}

INSTANTIATE_TEST_SUITE_P(Cases, ForceAtPoint,
                         ::testing::Values(OffCentreCase{{0, 0, 1}, {1, 0, 0}},    // push right at the nose: yaw about +y
                                           OffCentreCase{{1, 0, 0}, {0, 1, 0}},    // lift the right side: roll about +z
                                           OffCentreCase{{0, 1, 0}, {0, 0, 1}},    // push the top forward: pitch about +x
                                           OffCentreCase{{0, 0, -1}, {0, 2, 0}}));  // lift the tail: about +x

TEST(RigidBodyForces, ForceModesAndClearingAfterTheStep) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one step of (0, 0, 4) on 2 kg
  };
  for (const Case c : {Case{ForceMode::Force, 4.0f / 2.0f * kStep}, Case{ForceMode::Acceleration, 4.0f * kStep},
                       Case{ForceMode::Impulse, 4.0f / 2.0f}, Case{ForceMode::VelocityChange, 4.0f}}) {
    World w;
    w.Load([](Scene& s) { FloatingBall(s, "Ball", {0, 0, 0}, 2.0f); });
    RigidBody* rb = w.Get<RigidBody>("Ball");
    rb->AddForce({0, 0, 4}, c.mode);
    w.RunTicks(1);
    EXPECT_NEAR(rb->velocity().z, c.expected, 1e-5) << static_cast<int>(c.mode);
    w.RunTicks(3);  // nothing more: forces clear after the step
    EXPECT_NEAR(rb->velocity().z, c.expected, 1e-5) << static_cast<int>(c.mode);
  }
}

// VelocityChange leaves mass and inertia out, so the resulting velocity and spin should equal the
// body's own forward and right axes. At a yaw of 90 degrees, forward is world +x and right is
// world -z.
TEST(RigidBodyForces, RelativeForceAndTorqueFollowTheBodyAxes) {
  for (const Vector3 euler : {Vector3(0, 90, 0), Vector3(0, -45, 0), Vector3(30, 0, 60)}) {
    World w;
    w.Load([euler](Scene& s) {
      RigidBody* rb = FloatingBall(s, "Ball", {0, 0, 0}, 1.0f);
      rb->transform().SetRotation(math::Euler(euler));
    });
    RigidBody* rb = w.Get<RigidBody>("Ball");
    // The starting rotation is what the expected axes use, since the body has already turned a
    // little once the step is over.
    const Quaternion q = math::Euler(euler);
    rb->AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    rb->AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);
    w.RunTicks(1);
    const Vector3 forward = q * math::Forward, right = q * math::Right;
    EXPECT_NEAR(glm::length(rb->velocity() - forward), 0.0f, 1e-5) << euler.x << "," << euler.y << "," << euler.z;
    EXPECT_NEAR(glm::length(rb->angularVelocity() - right), 0.0f, 1e-5);
    EXPECT_NEAR(glm::length(w.Find("Ball")->transform().position() - forward * kStep), 0.0f, 1e-5);
  }
}

TEST(RigidBodyForces, TorqueSpinsByTorqueOverInertia) {
  World w;
  w.Load([](Scene& s) { FloatingBall(s, "Ball", {0, 0, 0}, 2.0f); });
  RigidBody* rb = w.Get<RigidBody>("Ball");
  rb->AddTorque({0, 0.5f, 0});
  w.RunTicks(1);
  // 0.5 over the inertia of 0.2, for 0.02 s, is 0.05 rad/s.
  EXPECT_NEAR(rb->angularVelocity().y, 0.5f / 0.2f * kStep, 1e-5);
  rb->AddTorque({0, 0, 3}, ForceMode::Acceleration);  // whatever the inertia
  w.RunTicks(1);
  EXPECT_NEAR(rb->angularVelocity().z, 3.0f * kStep, 1e-5);
}

TEST(RigidBodyVelocity, SetAndGetLinearAndAngular) {
  World w;
  w.Load([](Scene& s) { FloatingBall(s, "Ball", {1, 2, 3}, 1.0f); });
  RigidBody* rb = w.Get<RigidBody>("Ball");
  rb->SetVelocity({1, 0, 2});
  rb->SetAngularVelocity({0, math::Pi, 0});
  // Exact comparison is right here: no step has run, so the values must read back as they were
  // set.
  EXPECT_EQ(rb->velocity(), Vector3(1, 0, 2));
  EXPECT_EQ(rb->angularVelocity(), Vector3(0, math::Pi, 0));
  w.RunTicks(25);  // half a second: half a turn a second gives 90 degrees
  EXPECT_NEAR(glm::length(w.Find("Ball")->transform().position() - Vector3(1.5f, 2.0f, 4.0f)), 0.0f, 1e-4);
  EXPECT_NEAR(AngleBetween(rb->rotation(), math::Euler(0, 90, 0)), 0.0f, 0.05f);
  EXPECT_NEAR(AngleBetween(w.Find("Ball")->transform().rotation(), math::Euler(0, 90, 0)), 0.0f, 0.05f);
  // A point's velocity is the centre's plus spin cross offset: (0, pi, 0) cross (0, 0, 1) is (pi,
  // 0, 0), added to (1, 0, 2).
  EXPECT_NEAR(glm::length(rb->GetPointVelocity(rb->worldCenterOfMass() + Vector3(0, 0, 1)) - Vector3(1 + math::Pi, 0, 2)), 0.0f, 1e-4);
}

TEST(RigidBodyVelocity, DragTakesItsShareEachStep) {
  World w;
  w.Load([](Scene& s) {
    RigidBody* rb = FloatingBall(s, "Ball", {0, 0, 0}, 1.0f);
    rb->drag = 1.0f;
  });
  RigidBody* rb = w.Get<RigidBody>("Ball");
  rb->SetVelocity({10, 0, 0});
  w.RunTicks(1);
  // Drag divides by 1 + drag * dt, giving 10 / 1.02 = 9.804. Multiplying by 1 - drag * dt would
  // give 9.8, which the tolerance of 1e-3 rejects.
  EXPECT_NEAR(rb->velocity().x, 10.0f / (1.0f + kStep), 1e-3);
}

// Writing the transform moves the body without a push: the next step carries on from the new place
// at the old 1 m/s.
TEST(RigidBodyPose, TransformMovedByGameCodeTeleportsKeepingVelocity) {
  World w;
  w.Load([](Scene& s) { FloatingBall(s, "Ball", {0, 0, 0}, 1.0f); });
  RigidBody* rb = w.Get<RigidBody>("Ball");
  rb->SetVelocity({1, 0, 0});
  w.RunTicks(5);
  EXPECT_NEAR(rb->position().x, 0.1f, 1e-5);
  w.Find("Ball")->transform().SetPosition({10, 0, 0});
  EXPECT_NEAR(rb->position().x, 10.0f, 1e-5);  // the body reads the move at once
  w.RunTicks(1);
  EXPECT_NEAR(rb->position().x, 10.0f + kStep, 1e-5);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-6);
  // The step's starting point is the new place, so the jump from 0.1 to 10 does not show up as
  // motion within the step.
  EXPECT_NEAR(rb->previousPosition().x, 10.0f, 1e-5);
  EXPECT_NEAR(w.Find("Ball")->transform().position().x, 10.0f + kStep, 1e-5);
}

// Sets the body's rotation every tick, the way a car's driving model turns it.
struct TurnEveryTick : Component {
  float degreesPerTick = 1.0f;
  void FixedUpdate() override {
    RigidBody* rb = GetComponent<RigidBody>();
    // Multiplying on the right turns about the body's own up axis. Reading the rotation back each
    // tick would let small errors pile up, which the 90-tick test below looks for.
    rb->SetRotation(rb->rotation() * math::Euler(0, degreesPerTick, 0));
  }
};

// Ninety turns of one degree must end at 90 degrees even though the car rests on the floor. The
// spin must stay near zero, because setting a rotation is not meant to leave an angular velocity
// behind.
TEST(RigidBodyPose, SetRotationSticksWithoutDrift) {
  World w;
  w.Load([](Scene& s) {
    Floor(s);
    BoxCar(s)->AddComponent<TurnEveryTick>();
  });
  w.RunTicks(90);
  RigidBody* rb = w.Get<RigidBody>("Car");
  EXPECT_NEAR(AngleBetween(rb->rotation(), math::Euler(0, 90, 0)), 0.0f, 0.05f);
  EXPECT_NEAR(AngleBetween(w.Find("Car")->transform().rotation(), math::Euler(0, 90, 0)), 0.0f, 0.05f);
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 0.0f, 1e-3);
  // A spinning body set once stays set.
  w.Find("Car")->GetComponent<TurnEveryTick>()->SetEnabled(false);
  rb->SetAngularVelocity({0, 5, 0});
  // Comes after the spin is set, and that order matters: 5 rad/s over 20 ticks would add about 115
  // degrees, yet the car must still stand at 10.
  rb->SetRotation(math::Euler(0, 10, 0));
  w.RunTicks(20);
  EXPECT_NEAR(AngleBetween(rb->rotation(), math::Euler(0, 10, 0)), 0.0f, 0.05f);
}

// Unlike SetRotation in the test above, MoveRotation lets the spin go on. One step at 1 rad/s adds
// 0.02 rad, about 1.15 degrees, to the 45.
TEST(RigidBodyPose, MoveRotationOfADynamicBodyKeepsItsSpin) {
  World w;
  w.Load([](Scene& s) { FloatingBall(s, "Ball", {0, 0, 0}, 1.0f); });
  RigidBody* rb = w.Get<RigidBody>("Ball");
  rb->SetAngularVelocity({0, 1, 0});
  rb->MoveRotation(math::Euler(0, 45, 0));
  EXPECT_NEAR(rb->angularVelocity().y, 1.0f, 1e-6);
  w.RunTicks(1);
  EXPECT_NEAR(AngleBetween(rb->rotation(), math::Euler(0, 45.0f + kStep * math::Rad2Deg, 0)), 0.0f, 0.01f);
}

struct TipCase {
  Vector3 com;
  Vector3 fallsToward;  // zero: stays upright
};

class CentreOfMass : public ::testing::TestWithParam<TipCase> {};

// The post is 0.2 wide and stands on the floor, so its edge lies 0.1 from the middle. A centre of
// mass 0.05 to the side is still above the base and the post stands; at 0.3 it is past the edge
// and the post falls to that side.
TEST_P(CentreOfMass, DecidesWhetherATallBoxTipsOver) {
  const TipCase c = GetParam();
  World w;
  w.Load([c](Scene& s) {
    Floor(s);
    GameObject* post = Make(s, "Post", {0, 0.5f, 0});
    AddBox(post, {0.2f, 1.0f, 0.2f});
    RigidBody* rb = AddBody(post, 1.0f);
    // A zero centre is left unset, so that case also checks that the automatic centre of a plain
    // box is its middle.
    if (c.com != Vector3(0.0f)) rb->SetCenterOfMass(c.com);
  });
  RigidBody* rb = w.Get<RigidBody>("Post");
  EXPECT_EQ(rb->centerOfMass(), c.com);
  w.RunSeconds(2.0);
  // The y of the turned up axis is the cosine of the tilt: above 0.999 is under 3 degrees, below
  // 0.5 is more than 60. The dot product then checks that it fell towards the expected side and
  // not another.
  const Vector3 up = rb->rotation() * math::Up;
  if (c.fallsToward == Vector3(0.0f)) {
    EXPECT_GT(up.y, 0.999f);
  } else {
    EXPECT_LT(up.y, 0.5f);
    EXPECT_GT(glm::dot(up, c.fallsToward), 0.7f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CentreOfMass,
                         ::testing::Values(TipCase{{0, 0, 0}, {0, 0, 0}}, TipCase{{0.05f, -0.3f, 0}, {0, 0, 0}},
                                           TipCase{{0.3f, 0, 0}, {1, 0, 0}}, TipCase{{-0.3f, 0, 0}, {-1, 0, 0}},
                                           TipCase{{0, 0, 0.3f}, {0, 0, 1}}));

// Both parts have volume 8, so the centre is halfway between z = 1 and z = -3, at -1. The root has
// no shape of its own and adds nothing. Counting the parts by anything but volume would shift it
// if the boxes were resized.
TEST(CentreOfMassAuto, IsTheVolumeWeightedCentreOfTheParts) {
  World w;
  w.Load([](Scene& s) {
    GameObject* root = Make(s, "Body", {5, 0, 0});
    AddBody(root, 1.0f, false);
    AddBox(Make(s, "Big", {0, 0, 1}, &root->transform()), {2, 2, 2});     // volume 8
    AddBox(Make(s, "Small", {0, 0, -3}, &root->transform()), {1, 2, 4});  // volume 8
  });
  w.RunTicks(1);
  RigidBody* rb = w.Get<RigidBody>("Body");
  EXPECT_NEAR(glm::length(rb->centerOfMass() - Vector3(0, 0, -1)), 0.0f, 1e-5);
  EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - Vector3(5, 0, -1)), 0.0f, 1e-5);
  // The body's object stays where it is when the centre moves.
  rb->SetCenterOfMass({0, 1, 0});
  EXPECT_NEAR(glm::length(rb->position() - Vector3(5, 0, 0)), 0.0f, 1e-5);
  EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - Vector3(5, 1, 0)), 0.0f, 1e-5);
  // Drops the centre set by hand; after the next tick the one worked out from the parts is back.
  rb->ResetCenterOfMass();
  w.RunTicks(1);
  EXPECT_NEAR(glm::length(rb->centerOfMass() - Vector3(0, 0, -1)), 0.0f, 1e-5);
}

// The shelf changes kind twice while the world runs. While kinematic it must hold still under the
// ball, and once dynamic again it must fall with the ball on top.
TEST(Kinematic, SwitchedAtRunTimeKeepsStoppingABallAndFallsWhenSwitchedBack) {
  World w;
  w.Load([](Scene& s) {
    Floor(s);
    GameObject* shelf = Make(s, "Shelf", {0, 1, 0});
    AddBox(shelf, {2, 0.2f, 2});
    AddBody(shelf, 5.0f);
  });
  w.RunTicks(1);  // the shelf is a dynamic body in the world now
  RigidBody* shelf = w.Get<RigidBody>("Shelf");
  shelf->SetKinematic(true);
  EXPECT_TRUE(shelf->isKinematic());
  // Read from the body because the first tick already let it fall about 0.004 below 1, which the
  // later tolerance of 1e-6 would notice.
  const float shelfY = shelf->position().y;
  // Drop a ball on it.
  GameObject* ball = Make(w.scene(), "Ball", {0, 2, 0});
  AddSphere(ball, 0.25f);
  AddBody(ball, 1.0f);
  w.RunSeconds(1.5);
  // Half the shelf's thickness, 0.1, plus the ball's radius, 0.25, lies between the two centres.
  EXPECT_NEAR(ball->transform().position().y, shelfY + 0.1f + 0.25f, 0.02f);
  EXPECT_NEAR(shelf->position().y, shelfY, 1e-6);  // forces and contacts do not move a kinematic body
  EXPECT_NEAR(ball->GetComponent<RigidBody>()->velocity().y, 0.0f, 0.05f);
  // Back to dynamic: the shelf and the ball on it come down to the floor.
  shelf->SetKinematic(false);
  w.RunSeconds(1.5);
  // On the floor the shelf's centre is at half its thickness, and the ball's is a radius above its
  // top at 0.2.
  EXPECT_NEAR(shelf->position().y, 0.1f, 0.02f);
  EXPECT_NEAR(ball->transform().position().y, 0.2f + 0.25f, 0.03f);
}

// Moves its kinematic body along +x at a steady speed.
struct Slide : Component {
  float speed = 1.0f;
  void FixedUpdate() override {
    RigidBody* rb = GetComponent<RigidBody>();
    // The target is one step's travel ahead of the current position, so the body reports the
    // matching velocity and contacts feel it moving.
    rb->MovePosition(rb->position() + Vector3(speed * kStep, 0, 0));
  }
};

TEST(Kinematic, MovePositionPushesWhatIsInTheWay) {
  World w;
  w.Load([](Scene& s) {
    GameObject* paddle = Make(s, "Paddle", {0, 0, 0});
    AddBox(paddle, {0.2f, 1, 1});
    AddBody(paddle, 1.0f, false)->SetKinematic(true);
    // Set during loading, so the first tick already moves at 2 m/s instead of the default 1.
    paddle->AddComponent<Slide>()->speed = 2.0f;
    GameObject* box = Make(s, "Box", {0.5f, 0, 0});
    AddBox(box, {0.4f, 0.4f, 0.4f});
    AddBody(box, 1.0f, false);
  });
  w.RunSeconds(0.5);
  EXPECT_NEAR(w.Find("Paddle")->transform().position().x, 1.0f, 1e-3);
  EXPECT_GT(w.Get<RigidBody>("Box")->velocity().x, 1.5f);
  EXPECT_GT(w.Find("Box")->transform().position().x, 1.1f);
  EXPECT_NEAR(w.Get<RigidBody>("Paddle")->velocity().x, 2.0f, 1e-3);
}

// Five seconds at rest give the engine time to put the body to sleep, and a push must still take
// effect in the very next step. The bound of 0.5 out of 1 m/s leaves room for friction with the
// floor.
TEST(RigidBodySleep, ABodyAtRestForLongStillTakesForces) {
  World w;
  w.Load([](Scene& s) {
    Floor(s);
    BoxCar(s);
  });
  w.RunSeconds(5.0);
  RigidBody* rb = w.Get<RigidBody>("Car");
  rb->AddForce({0, 0, 1}, ForceMode::VelocityChange);
  w.RunTicks(1);
  EXPECT_GT(rb->velocity().z, 0.5f);
}

// A heap of boxes tumbling onto each other.
void BuildHeap(Scene& s) {
  Floor(s);
  for (int i = 0; i < 12; ++i) {
    // Heights rise by 0.45 from 0.5, which puts Box11 at 5.45; ending below 2 shows that it fell.
    GameObject* o = Make(s, "Box" + std::to_string(i), {0.13f * static_cast<float>(i % 3), 0.5f + 0.45f * static_cast<float>(i), 0.07f * static_cast<float>(i % 4)});
    o->transform().SetRotation(math::Euler(static_cast<float>(i) * 17.0f, static_cast<float>(i) * 31.0f, 5.0f));
    AddBox(o, {0.4f, 0.3f, 0.5f});
    AddBody(o);
  }
}

// The worlds run one after the other, so state leaking from the first into the second would show
// as a difference.
TEST(Determinism, TwoRunsOfTheSameSceneMatchBitForBit) {
  World a, b;
  a.Load(BuildHeap);
  b.Load(BuildHeap);
  a.RunTicks(150);
  b.RunTicks(150);
  for (int i = 0; i < 12; ++i) {
    const std::string n = "Box" + std::to_string(i);
    const Vector3 pa = a.Find(n)->transform().position(), pb = b.Find(n)->transform().position();
    const Quaternion qa = a.Find(n)->transform().rotation(), qb = b.Find(n)->transform().rotation();
    // Compared without a tolerance on purpose: even a last-digit difference means the two runs
    // took different paths.
    EXPECT_EQ(pa, pb) << n;
    EXPECT_EQ(qa, qb) << n;
  }
  // And the heap did tumble: not every box is where it started.
  EXPECT_LT(a.Find("Box11")->transform().position().y, 2.0f);
}

}  // namespace
}  // namespace physics_test
