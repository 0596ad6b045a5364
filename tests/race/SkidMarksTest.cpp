// Skid marks: a trail under each wheel while the skid sound is audible, let go where it lies when
// the skid ends or a wheel (or the front ray) leaves the ground, and gone once faded.
#include <gtest/gtest.h>

#include <vector>

#include "opponents/CarAI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/render/TrailRenderer.h"
#include "race/CarController.h"
#include "race/Zev_Skid.h"
#include "tests/support/CarFixture.h"

using namespace platform;
using game::CarController;
using game::Zev_Skid;
using testing_support::CarSpot;
using testing_support::DrivingGround;

namespace {

// A computer car whose driver the test keeps idle with its hard-contact flag skids all along;
// a new skid starts when the flag drops for a tick and rises again. In that one tick the driver
// presses its pedals, which is taken back.
void StartNewSkid(DrivingGround& g, CarController& car) {
  auto* ai = car.GetComponent<game::CarAI>();
  ai->b_Impact = false;
  g.Run(0.02);
  car.Drive({});
  ai->b_Impact = true;
  g.Run(0.02);
}

// The trails in the scene, attached to a wheel group or let go.
struct TrailCount {
  std::vector<TrailRenderer*> attached, detached;
};
TrailCount Trails(Scene& s) {
  TrailCount c;
  for (const auto& obj : s.objects()) {
    if (obj->isDestroying()) continue;
    if (auto* t = obj->GetComponent<TrailRenderer>()) (obj->transform().parent() ? c.attached : c.detached).push_back(t);
  }
  return c;
}

Zev_Skid& Skid(CarController& car) { return *car.GetComponent<Zev_Skid>(); }
bool Audible(CarController& car) { return !car.objSkid_Sound->mute; }

// A trail's length along its points.
float Length(const TrailRenderer& t) {
  float sum = 0.0f;
  for (std::size_t i = 1; i < t.points().size(); ++i) sum += math::Distance(t.points()[i - 1].position, t.points()[i].position);
  return sum;
}

}  // namespace

TEST(SkidMarks, FullLockAtSpeedLaysFourTrailsUntilTheDriverStraightensUp) {
  DrivingGround g;
  g.Build({CarSpot{}});
  CarController& car = g.car(0);
  Zev_Skid& skid = Skid(car);
  g.Key(KeyCode::UpArrow, true);
  g.Run(2.0);
  ASSERT_TRUE(Trails(g.scene()).attached.empty());

  g.Key(KeyCode::RightArrow, true);
  ASSERT_GT(g.SecondsUntil([&] { return Audible(car); }, 1.0), 0.0);
  TrailCount first = Trails(g.scene());
  ASSERT_EQ(first.attached.size(), 4u);
  EXPECT_TRUE(first.detached.empty());
  // One under each wheel, each under its own wheel group, on the floor (the floor's top is at 0).
  for (std::size_t i = 0; i < 4; ++i) {
    GameObject* trail = skid.listCurrentTrail.at(i).get();
    ASSERT_TRUE(trail);
    EXPECT_EQ(trail->transform().parent(), &skid.Grp_Wheels[i]->transform());
    const Vector3 at = trail->transform().position();
    const Vector3 wheel = car.Wheel_X_Rotate[i]->transform().position();
    EXPECT_NEAR(at.y, 0.0f, 0.01f) << "wheel " << i;
    EXPECT_LT(glm::length(Vector2(at.x - wheel.x, at.z - wheel.z)), 0.01f) << "wheel " << i;
  }

  g.Run(0.5);
  for (TrailRenderer* t : Trails(g.scene()).attached) EXPECT_GT(Length(*t), 0.5f);  // about 1.5 m at 3 m/s

  // Straightening up ends the skid: the four trails stay where they lie and stop growing.
  g.Key(KeyCode::RightArrow, false);
  ASSERT_GT(g.SecondsUntil([&] { return !Audible(car); }, 1.0), 0.0);
  TrailCount ended = Trails(g.scene());
  EXPECT_TRUE(ended.attached.empty());
  ASSERT_EQ(ended.detached.size(), 4u);
  std::vector<Vector3> tails;
  for (TrailRenderer* t : ended.detached) {
    EXPECT_FALSE(t->emitting);
    tails.push_back(t->points().back().position);
  }
  g.Run(0.5);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(ended.detached[i]->points().back().position, tails[i]);

  // The next skid starts four new trails.
  g.Key(KeyCode::RightArrow, true);
  ASSERT_GT(g.SecondsUntil([&] { return Audible(car); }, 1.0), 0.0);
  TrailCount second = Trails(g.scene());
  EXPECT_EQ(second.attached.size(), 4u);
  EXPECT_EQ(second.detached.size(), 4u);
  for (TrailRenderer* t : second.attached)
    for (TrailRenderer* old : first.attached) EXPECT_NE(t, old);

  // The let-go trails fade out and remove themselves within their lifetime.
  g.Key(KeyCode::RightArrow, false);
  g.Run(4.1);
  EXPECT_TRUE(Trails(g.scene()).detached.empty() && Trails(g.scene()).attached.empty());
}

TEST(SkidMarks, ComputerDrivenCarMarksWhileItsDriverReportsAHardContact) {
  DrivingGround g;
  g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, true}});
  CarController& car = g.car(0);
  auto* ai = car.GetComponent<game::CarAI>();
  g.Run(0.6);
  car.Btn_AccelerationActivate();  // its driver's throttle
  g.Run(0.5);
  EXPECT_FALSE(Audible(car));
  EXPECT_TRUE(Trails(g.scene()).attached.empty());

  ai->b_Impact = true;
  g.Run(0.02);
  EXPECT_TRUE(Audible(car));
  EXPECT_EQ(Trails(g.scene()).attached.size(), 4u);
  g.Run(0.3);
  EXPECT_EQ(Trails(g.scene()).attached.size(), 4u);

  ai->b_Impact = false;
  g.Run(0.02);
  EXPECT_FALSE(Audible(car));
  EXPECT_TRUE(Trails(g.scene()).attached.empty());
  EXPECT_EQ(Trails(g.scene()).detached.size(), 4u);
}

TEST(SkidMarks, RespawningCarLetsGoOfItsMarksAndStretchesNoneToWhereItReappears) {
  DrivingGround g;
  g.Build({CarSpot{{0.0f, 0.2f, 10.0f}, 0.0f, true}});  // respawns at a checkpoint metres away
  CarController& car = g.car(0);
  car.GetComponent<game::CarAI>()->b_Impact = true;  // the driver idle
  g.Run(0.6);
  StartNewSkid(g, car);  // skidding all along
  g.Run(0.1);
  ASSERT_EQ(Trails(g.scene()).attached.size(), 4u);
  const Vector3 before = car.transform().position();
  car.RespawnTheCar("request");
  g.Run(0.02);
  EXPECT_TRUE(Trails(g.scene()).attached.empty());
  ASSERT_GT(g.SecondsUntil([&] { return !car.b_CarIsRespawning; }, 5.0), 0.0);
  ASSERT_GT(math::Distance(car.transform().position(), before), 1.0f);
  g.Run(0.5);
  // No trail, old or made since, runs from where the car was to where it came back.
  for (TrailRenderer* t : Trails(g.scene()).attached)
    for (std::size_t i = 1; i < t->points().size(); ++i)
      EXPECT_LT(math::Distance(t->points()[i - 1].position, t->points()[i].position), 0.2f);
  for (TrailRenderer* t : Trails(g.scene()).detached)
    for (std::size_t i = 1; i < t->points().size(); ++i)
      EXPECT_LT(math::Distance(t->points()[i - 1].position, t->points()[i].position), 0.2f);
}

TEST(SkidMarks, MarksEndWhereTheGroundEndsUnderAWheelOrUnderTheFrontRay) {
  // A computer-driven car skids (its driver reports a hard contact all along) straight toward the
  // far edge of the floor, at z = 30.
  struct Case {
    const char* name;
    bool frontRay;  // a "Front_Ray_SlowCar" 15 cm ahead of the nose
  };
  for (const Case& c : {Case{"without a front ray", false}, Case{"with a front ray", true}}) {
    SCOPED_TRACE(c.name);
    DrivingGround g;
    g.Build({CarSpot{{0.0f, 0.2f, 28.5f}, 0.0f, true}});
    CarController& car = g.car(0);
    car.GetComponent<game::CarAI>()->b_Impact = true;  // the driver idle: the test holds the throttle itself
    GameObject* front = nullptr;
    if (c.frontRay) {
      front = g.scene().CreateObject("Front_Ray_SlowCar", &car.transform());
      front->transform().SetLocalPosition({0.0f, 0.0f, 0.35f});
    }
    Zev_Skid& skid = Skid(car);
    g.Run(0.6);  // settled on its wheels
    StartNewSkid(g, car);
    ASSERT_EQ(Trails(g.scene()).attached.size(), 4u);
    car.Btn_AccelerationActivate();

    // The point just ahead of the front wheels crosses the edge: all four wheels are still on the
    // floor, and only the front ray sees the gap.
    const Transform& nose = front ? front->transform() : car.transform();
    const float ahead = front ? 0.0f : 0.35f;
    ASSERT_GT(g.SecondsUntil([&] { return nose.position().z + ahead > 30.02f; }, 3.0), 0.0);
    g.Run(0.02);  // the rays of the next tick start from there
    ASSERT_LT(skid.Grp_Wheels[0]->transform().position().z, 29.95f);
    EXPECT_EQ(car.NumberOfWheelThatTouchGround, 4);
    EXPECT_EQ(Trails(g.scene()).attached.size(), c.frontRay ? 0u : 4u);
    if (c.frontRay) continue;

    // Without one, the front wheels' marks end at the edge while the rear wheels mark on.
    ASSERT_GT(g.SecondsUntil([&] { return skid.Grp_Wheels[0]->transform().position().z > 30.02f; }, 1.0), 0.0);
    g.Run(0.02);
    ASSERT_LT(skid.Grp_Wheels[2]->transform().position().z, 29.95f);
    EXPECT_FALSE(skid.listCurrentTrail[0]);
    EXPECT_FALSE(skid.listCurrentTrail[1]);
    EXPECT_TRUE(skid.listCurrentTrail[2]);
    EXPECT_TRUE(skid.listCurrentTrail[3]);
    EXPECT_TRUE(Audible(car));
    for (TrailRenderer* t : Trails(g.scene()).detached) EXPECT_NEAR(t->points().back().position.z, 30.0f, 0.1f);
  }
}

TEST(SkidMarks, LetGoTrailsOfACarAreCappedOldestFirst) {
  DrivingGround g;
  g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, true}});
  CarController& car = g.car(0);
  auto* ai = car.GetComponent<game::CarAI>();
  Zev_Skid& skid = Skid(car);
  skid.maxDetachedTrails = 8;
  g.Run(0.6);
  // Five short skids in a row, far quicker than a trail fades: twenty trails let go.
  std::vector<GameObject*> lastSkid;
  for (int i = 0; i < 5; ++i) {
    ai->b_Impact = true;
    g.Run(0.02);
    lastSkid.clear();
    for (const auto& t : skid.listCurrentTrail) lastSkid.push_back(t.get());
    ai->b_Impact = false;
    g.Run(0.02);
  }
  const TrailCount c = Trails(g.scene());
  EXPECT_TRUE(c.attached.empty());
  EXPECT_EQ(c.detached.size(), 8u);
  EXPECT_EQ(skid.detachedTrails(), 8u);
  for (GameObject* t : lastSkid) EXPECT_FALSE(t->isDestroying());  // the newest are kept
}

TEST(SkidMarks, AComputerCarAtFullLockSkidsAsThePlayersCarDoes) {
  // The driver steers for a point far off to its right: it holds full lock at speed, round and
  // round, and skids with no contact at all.
  DrivingGround g;
  GameObject* target = nullptr;
  g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, true}}, [&](Scene& s) { target = s.CreateObject("P1_Target_Part2"); });
  CarController& car = g.car(0);
  auto* ai = car.GetComponent<game::CarAI>();
  ai->Target = target;
  bool heard = false;
  std::size_t trails = 0;
  for (int tick = 0; tick < 200 && !heard; ++tick) {
    target->transform().SetPosition(car.transform().position() + car.transform().right() * 20.0f);
    g.Run(0.02);
    heard = Audible(car);
    trails = Trails(g.scene()).attached.size();
  }
  EXPECT_FALSE(ai->b_Impact);
  EXPECT_TRUE(heard) << "no skid from full lock";
  EXPECT_TRUE(car.Once);
  g.Run(0.04);
  EXPECT_EQ(Trails(g.scene()).attached.size(), 4u) << trails;
}
