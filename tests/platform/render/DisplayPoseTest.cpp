// Where moving bodies are drawn between physics ticks, and the frame clock's step fraction.
#include <gtest/gtest.h>

#include "platform/render/DisplayPose.h"
#include "platform/render/TickInterpolated.h"
#include "platform/time/Time.h"
#include "tests/platform/physics/PhysicsFixture.h"

using namespace platform;
using physics_test::AddBody;
using physics_test::AddSphere;
using physics_test::Make;
using physics_test::World;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

Vector3 DrawnOrigin(const Transform& t, float fraction) {
  return Vector3(DisplayPose::WorldMatrix(t, fraction) * Vector4(0, 0, 0, 1));
}

// A floating ball sliding along +x at 1 m/s and turning about y, with a wheel-like child 1 m to
// its right.
struct SlidingBall {
  World w;
  GameObject* ball = nullptr;
  GameObject* child = nullptr;
  RigidBody* body = nullptr;
  SlidingBall(float spin) {
    w.Load([](Scene& s) {
      GameObject* b = Make(s, "Ball", {0, 1, 0});
      AddSphere(b, 0.2f);
      AddBody(b, 1.0f, false);
      Make(s, "Child", {1, 0, 0}, &b->transform());
      Make(s, "Prop", {3, 0, 3});
    });
    ball = w.Find("Ball");
    child = w.Find("Child");
    body = ball->GetComponent<RigidBody>();
    body->SetVelocity({1, 0, 0});
    body->SetAngularVelocity({0, spin, 0});
    w.RunTicks(10);
  }
};

}  // namespace

TEST(DisplayPose, BodiesAreDrawnBetweenTheirLastTwoTicks) {
  SlidingBall s(0.0f);
  const Vector3 before = s.body->previousPosition();
  const Vector3 now = s.ball->transform().position();
  ASSERT_NEAR(now.x - before.x, 0.02f, 1e-4f);  // one 0.02 s tick at 1 m/s
  for (float f : {0.0f, 0.25f, 0.5f, 1.0f}) {
    SCOPED_TRACE(f);
    ExpectNear(DrawnOrigin(s.ball->transform(), f), before + (now - before) * f);
    // The child keeps its place on the body.
    ExpectNear(DrawnOrigin(s.child->transform(), f), before + (now - before) * f + Vector3(1, 0, 0));
  }
  // Out-of-range fractions are held to the two ticks.
  ExpectNear(DrawnOrigin(s.ball->transform(), 3.0f), now);
  ExpectNear(DrawnOrigin(s.ball->transform(), -1.0f), before);
}

TEST(DisplayPose, ChildrenSwingWithTheBodysTurn) {
  SlidingBall s(5.0f);  // rad/s: 0.1 rad a tick
  const Quaternion q0 = s.body->previousRotation();
  const Quaternion q1 = s.ball->transform().rotation();
  const float stepAngle = 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(q0, q1))));
  ASSERT_NEAR(stepAngle, 0.1f, 2e-3f);
  const Vector3 p0 = s.body->previousPosition(), p1 = s.ball->transform().position();
  const Vector3 mid = (p0 + p1) * 0.5f;
  const Quaternion qMid = glm::slerp(q0, q1, 0.5f);
  ExpectNear(DrawnOrigin(s.child->transform(), 0.5f), mid + qMid * Vector3(1, 0, 0));
  Vector3 pos;
  Quaternion rot;
  DisplayPose::WorldPose(s.child->transform(), 0.5f, pos, rot);
  ExpectNear(pos, mid + qMid * Vector3(1, 0, 0));
  EXPECT_NEAR(std::abs(glm::dot(rot, qMid)), 1.0f, 1e-5f);
  // At 1 the drawn pose is the transform's own.
  DisplayPose::WorldPose(s.child->transform(), 1.0f, pos, rot);
  ExpectNear(pos, s.child->transform().position());
}

TEST(DisplayPose, TeleportsStaticObjectsAndDisabledBodiesAreDrawnWhereTheyAre) {
  SlidingBall s(0.0f);
  // A prop with no body anywhere above it.
  GameObject* prop = s.w.Find("Prop");
  EXPECT_EQ(DisplayPose::MovingBody(prop->transform()), nullptr);
  ExpectNear(DrawnOrigin(prop->transform(), 0.3f), prop->transform().position());
  // A respawn moves the body 5 m within one tick: no sweep across the track.
  s.body->SetPosition({5, 1, 0});
  s.w.RunTicks(1);
  s.body->SetPosition({-5, 1, 0});
  for (float f : {0.0f, 0.5f}) ExpectNear(DrawnOrigin(s.ball->transform(), f), s.ball->transform().position());
  // A disabled body does not move the display either.
  s.w.RunTicks(2);
  s.body->SetEnabled(false);
  EXPECT_EQ(DisplayPose::MovingBody(s.child->transform()), nullptr);
  ExpectNear(DrawnOrigin(s.child->transform(), 0.0f), s.child->transform().position());
}

TEST(TimeStepFraction, FollowsTheAccumulatorBetweenTicks) {
  struct Case {
    double frame;   // real seconds per frame
    int frames;
    float scale;
    int ticks;       // physics ticks owed in all
    float fraction;  // of a 0.02 s step left over
  };
  const Case cases[] = {
      {1.0 / 60.0, 1, 1.0f, 0, 0.8333f},
      {1.0 / 60.0, 2, 1.0f, 1, 0.6667f},
      {1.0 / 60.0, 3, 1.0f, 2, 0.5f},
      {1.0 / 144.0, 5, 1.0f, 1, 0.7361f},
      {1.0 / 60.0, 4, 0.0f, 0, 0.0f},  // paused: no ticks, the display stands still
      {0.5, 1, 1.0f, 5, 0.0f},         // a hitch is capped at 0.1 s of game time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame * c.frames);
    Time t;
    t.SetTimeScale(c.scale);
    int ticks = 0;
    for (int i = 0; i < c.frames; ++i) {
      t.BeginFrame(c.frame);
      ticks += t.TakeFixedTicks();
    }
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_NEAR(t.fixedStepFraction(), c.fraction, 1e-3f);
  }
  // The power wheel shortens the step while time is owed: the display never runs past the tick.
  Time t;
  t.BeginFrame(0.015);
  t.SetFixedDeltaTime(0.004);
  EXPECT_FLOAT_EQ(t.fixedStepFraction(), 1.0f);
}

namespace {

// Moves its object 0.1 m along +x each physics tick, as a chase camera moves.
class TickMover : public Component {
 public:
  float step = 0.1f;
 protected:
  void FixedUpdate() override { transform().SetPosition(transform().position() + Vector3(step, 0, 0)); }
};

}  // namespace

TEST(DisplayPose, ObjectsMovedPerTickAreBlendedBetweenTheirRecordedTicks) {
  World w;
  w.Load([](Scene& s) {
    GameObject* cam = Make(s, "Camera", {0, 2, 0});
    cam->AddComponent<TickMover>();
    cam->AddComponent<TickInterpolated>();
    Make(s, "Lens", {0, 0, 0.5f}, &cam->transform());
  });
  w.engine.tickHook = [&w] { TickInterpolated::RecordAll(w.scene()); };
  GameObject* cam = w.Find("Camera");
  GameObject* lens = w.Find("Lens");
  // Before two ticks are recorded there is nothing to blend.
  ExpectNear(DrawnOrigin(cam->transform(), 0.5f), cam->transform().position());
  w.RunTicks(5);
  const Vector3 now = cam->transform().position();
  ASSERT_NEAR(now.x, 0.5f, 1e-5f);
  for (float f : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(f);
    ExpectNear(DrawnOrigin(cam->transform(), f), Vector3(0.4f + 0.1f * f, 2, 0));
    ExpectNear(DrawnOrigin(lens->transform(), f), Vector3(0.4f + 0.1f * f, 2, 0.5f));
  }
  Vector3 p;
  Quaternion q;
  DisplayPose::WorldPose(cam->transform(), 0.25f, p, q);
  ExpectNear(p, Vector3(0.425f, 2, 0));
  // A cut (a jump of 2 m in one tick) is drawn where it lands.
  cam->GetComponent<TickMover>()->step = 2.0f;
  w.RunTicks(1);
  ExpectNear(DrawnOrigin(cam->transform(), 0.3f), cam->transform().position());
}
