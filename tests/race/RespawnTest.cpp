// The respawn: the track's queue that lets one car at a time reappear on a checkpoint, the
// sequence that takes a car off the road and puts it back, and what asks for it (the roof
// detector and the stuck check).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/CarTemplates.h"
#include "content/Layers.h"
#include "opponents/CarAI.h"
#include "platform/events/EventStream.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"
#include "race/Game_Manager.h"
#include "race/respawnOrder.h"
#include "tests/support/CarFixture.h"
#include "tests/support/RaceFixture.h"

using namespace platform;
using game::CarController;
using game::respawnOrder;
using testing_support::CarSpot;
using testing_support::DrivingGround;

namespace {

constexpr double kFrame = 0.02;        // each frame of the driving ground is one physics tick
constexpr double kSlack = 3 * kFrame;  // timing tolerance: a few ticks

bool Shown(const CarController& c) { return c.Grp_BodyPlusBlobShadow->activeSelf(); }
GameObject& Checkpoint(DrivingGround& g, int n) { return *g.scene().Find(std::to_string(n)); }
bool NoNumberTwice(const std::vector<int>& v) { return std::set<int>(v.begin(), v.end()).size() == v.size(); }
int FrameOf(double seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }

// Notes the game time of the first trigger contact of the object it sits on.
class FirstTouch : public Component {
 public:
  double at = -1.0;
  void OnTriggerEnter(GameObject&) override {
    if (at < 0.0) at = time().timeSinceLevelLoad();
  }
};

}  // namespace

// --- The queue ------------------------------------------------------------------------------------

TEST(RespawnQueue, SecondCarForOneCheckpointWaitsUntilTheFirstLeaves) {
  DrivingGround g;
  g.Build({CarSpot{{-1.0f, 0.2f, 0.0f}}, CarSpot{{1.0f, 0.2f, 0.0f}}});
  respawnOrder& q = g.queue();
  CarController& a = g.car(0);
  CarController& b = g.car(1);
  q.Zev_AddCarToRespawnList(a, &Checkpoint(g, 3));
  q.Zev_AddCarToRespawnList(b, &Checkpoint(g, 3));
  EXPECT_TRUE(q.carCanGoToRespawnPosition(a));
  EXPECT_FALSE(q.carCanGoToRespawnPosition(b));
  EXPECT_EQ(q.listNumber, std::vector<int>{3});

  q.UpdateCarToRespawn(a);
  EXPECT_FALSE(q.carCanGoToRespawnPosition(a));  // it has left the queue
  EXPECT_TRUE(q.carCanGoToRespawnPosition(b));
  EXPECT_EQ(q.listNumber, std::vector<int>{3});
  q.UpdateCarToRespawn(b);
  EXPECT_TRUE(q.carList.empty());
  EXPECT_TRUE(q.listNumber.empty());
  EXPECT_TRUE(q.checkPointNumber.empty());
  EXPECT_TRUE(q.canMove.empty());
}

TEST(RespawnQueue, CarsForDifferentCheckpointsMoveAtOnce) {
  DrivingGround g;
  g.Build({CarSpot{{-1.0f, 0.2f, 0.0f}}, CarSpot{{1.0f, 0.2f, 0.0f}}});
  respawnOrder& q = g.queue();
  q.Zev_AddCarToRespawnList(g.car(0), &Checkpoint(g, 2));
  q.Zev_AddCarToRespawnList(g.car(1), &Checkpoint(g, 5));
  EXPECT_TRUE(q.carCanGoToRespawnPosition(g.car(0)));
  EXPECT_TRUE(q.carCanGoToRespawnPosition(g.car(1)));
  EXPECT_EQ(q.listNumber, (std::vector<int>{2, 5}));
}

TEST(RespawnQueue, WaitersGoInTheOrderTheyAskedAndNoNumberIsHeldTwice) {
  DrivingGround g;
  g.Build({CarSpot{{-3.0f, 0.2f, 0.0f}}, CarSpot{{-1.0f, 0.2f, 0.0f}}, CarSpot{{1.0f, 0.2f, 0.0f}},
           CarSpot{{3.0f, 0.2f, 0.0f}}});
  respawnOrder& q = g.queue();
  CarController& a = g.car(0);
  CarController& b = g.car(1);
  CarController& c = g.car(2);
  CarController& d = g.car(3);
  // c asks before b: the order of asking counts, not the order of the cars.
  q.Zev_AddCarToRespawnList(a, &Checkpoint(g, 2));
  q.Zev_AddCarToRespawnList(c, &Checkpoint(g, 2));
  q.Zev_AddCarToRespawnList(b, &Checkpoint(g, 2));
  q.Zev_AddCarToRespawnList(d, &Checkpoint(g, 4));
  EXPECT_TRUE(NoNumberTwice(q.listNumber));
  auto moving = [&] {
    std::string s;
    for (CarController* car : {&a, &b, &c, &d}) s += q.carCanGoToRespawnPosition(*car) ? '1' : '0';
    return s;
  };
  EXPECT_EQ(moving(), "1001");
  q.UpdateCarToRespawn(a);
  EXPECT_EQ(moving(), "0011");
  EXPECT_TRUE(NoNumberTwice(q.listNumber));
  q.UpdateCarToRespawn(d);
  EXPECT_EQ(moving(), "0010");
  EXPECT_TRUE(NoNumberTwice(q.listNumber));
  q.UpdateCarToRespawn(c);
  EXPECT_EQ(moving(), "0100");
  EXPECT_EQ(q.listNumber, std::vector<int>{2});
  q.UpdateCarToRespawn(b);
  EXPECT_TRUE(q.listNumber.empty());
}

TEST(RespawnQueue, TutorialSendsLockedCheckpointsToTheFixedPointUntilTheNitroIsTaken) {
  struct Case {
    const char* checkpoint;
    bool nitroTaken;
    bool toFixedPoint;
  };
  const Case cases[] = {
      {"19", false, false},
      {"20", false, true},
      {"25", false, true},
      {"20", true, false},
      {"25", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.checkpoint) + (c.nitroTaken ? " after the nitro" : " before the nitro"));
    DrivingGround g;
    g.Build({CarSpot{{20.0f, 0.2f, 0.0f}}}, [](Scene& s) {
      for (int n : {19, 20, 25}) {
        GameObject* cp = s.CreateObject(std::to_string(n));
        cp->SetTag("Checkpoint");
        cp->transform().SetPosition({20.0f, 0.0f, static_cast<float>(n - 20) * 4.0f});
      }
      s.CreateObject("TutorialStart")->transform().SetPosition({-10.0f, 0.0f, 0.0f});
    });
    respawnOrder& q = g.queue();
    q.isTutorialRespwaner = true;
    q.isNitroTaken = c.nitroTaken;
    q.fixedPoint = g.scene().Find("TutorialStart");
    GameObject* cp = g.scene().Find(c.checkpoint);
    GameObject* expected = c.toFixedPoint ? q.fixedPoint.get() : cp;

    EXPECT_EQ(q.TutorialCheckpoint(cp), expected);
    q.Zev_AddCarToRespawnList(g.car(0), cp);
    ASSERT_EQ(q.checkPointNumber.size(), 1u);
    EXPECT_EQ(q.checkPointNumber[0].get(), expected);
    // The car looks for its checkpoint through the same rule.
    g.car(0).transform().SetPosition(cp->transform().position() + Vector3(0.5f, 0.2f, 0.0f));
    EXPECT_EQ(g.car(0).FindClosestCheckpoint(), expected);
  }
}

TEST(RespawnQueue, DestroyedCarLeavesTheQueueWhenTheNextCarAsks) {
  DrivingGround g;
  g.Build({CarSpot{{-3.0f, 0.2f, 0.0f}}, CarSpot{{0.0f, 0.2f, 0.0f}}, CarSpot{{3.0f, 0.2f, 0.0f}}});
  respawnOrder& q = g.queue();
  q.Zev_AddCarToRespawnList(g.car(0), &Checkpoint(g, 1));
  q.Zev_AddCarToRespawnList(g.car(1), &Checkpoint(g, 1));
  EXPECT_FALSE(q.carCanGoToRespawnPosition(g.car(1)));
  g.scene().Destroy(&g.car(0).gameObject());
  g.Run(kFrame);
  ASSERT_FALSE(q.carList[0]);  // the entry of the destroyed car reads empty

  q.Zev_AddCarToRespawnList(g.car(2), &Checkpoint(g, 4));
  EXPECT_EQ(q.carList.size(), 2u);
  EXPECT_TRUE(q.carCanGoToRespawnPosition(g.car(1)));
  EXPECT_TRUE(q.carCanGoToRespawnPosition(g.car(2)));
  EXPECT_TRUE(NoNumberTwice(q.listNumber));
}

// --- The whole respawn on the driving ground ------------------------------------------------------

TEST(Respawn, CarIsHiddenThenReappearsAboveTheCheckpointNearestItsMarker) {
  struct Case {
    const char* name;
    bool marker;          // a route marker near checkpoint 4; without one the car's own position counts
    bool computerDriven;
    int checkpoint;       // where it should reappear
    double protection;    // seconds after reappearing in which it cannot respawn again
  };
  const Case cases[] = {
      {"player car, no marker", false, false, 2, 1.0},
      {"player car, marker", true, false, 4, 1.0},
      {"computer car, marker", true, true, 4, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrivingGround g;
    g.Build({CarSpot{{3.0f, 0.2f, 9.0f}, 0.0f, c.computerDriven}}, [](Scene& s) {
      s.CreateObject("Marker")->transform().SetPosition({0.5f, 0.0f, 17.0f});
    });
    CarController& car = g.car(0);
    if (c.marker) car.carPathFollow->target = g.scene().Find("Marker");
    for (int n : {2, 4}) Checkpoint(g, n).transform().SetRotation(math::Euler(0.0f, 90.0f, 0.0f));
    g.Run(0.5);
    ASSERT_TRUE(g.EventsNamed("respawn").empty());

    car.RespawnTheCar("request");
    EXPECT_TRUE(car.b_CarIsRespawning);
    EXPECT_TRUE(car.isDeactivated());
    EXPECT_FALSE(Shown(car));
    EXPECT_TRUE(g.body(0).isKinematic());
    EXPECT_FALSE(car.BodyCollider->activeSelf());
    EXPECT_FALSE(car.Capsule_Front->activeSelf());
    EXPECT_FALSE(car.ColliderCarOnBack->enabled());

    const double back = g.SecondsUntil([&] { return Shown(car); }, 4.0);
    EXPECT_NEAR(back, 2.0, kSlack);
    const Vector3 above = Checkpoint(g, c.checkpoint).transform().position() + Vector3(0.0f, 0.5f, 0.0f);
    EXPECT_LT(math::Distance(car.transform().position(), above), 0.01f);
    EXPECT_LT(math::Angle(car.transform().forward(), Checkpoint(g, c.checkpoint).transform().forward()), 1.0f);
    EXPECT_FALSE(g.body(0).isKinematic());
    EXPECT_TRUE(car.ColliderCarOnBack->enabled());

    if (c.protection > 0.0) {
      EXPECT_TRUE(car.b_CarIsRespawning);
      g.Run(0.5);
      car.RespawnTheCar("request");  // refused: just back
      EXPECT_EQ(car.respawnCount(), 1);
      const double free = g.SecondsUntil([&] { return !car.b_CarIsRespawning; }, 2.0);
      EXPECT_NEAR(0.5 + free, c.protection, kSlack);
    } else {
      EXPECT_FALSE(car.b_CarIsRespawning);
    }
    car.RespawnTheCar("request");
    EXPECT_EQ(car.respawnCount(), 2);
    EXPECT_EQ(g.EventsNamed("respawn").size(), 2u);
  }
}

TEST(Respawn, PausingStretchesItByThePausedTime) {
  struct Case {
    double pauseAt;  // seconds after the request
    double back;     // when the car reappears
    double free;     // when it may respawn again
  };
  const Case cases[] = {
      {0.5, 2.6, 3.6},  // while hidden
      {1.5, 2.6, 3.6},  // while moving to the checkpoint
      {2.5, 2.0, 3.6},  // in the second after it reappears
  };
  constexpr double kPause = 0.6;
  for (const Case& c : cases) {
    SCOPED_TRACE("paused at " + std::to_string(c.pauseAt));
    DrivingGround g;
    g.Build({CarSpot{{3.0f, 0.2f, 9.0f}}});
    CarController& car = g.car(0);
    g.Run(0.5);
    const double start = g.Now();
    car.RespawnTheCar("request");
    double back = -1.0, free = -1.0;
    for (int i = 0; i < FrameOf(5.0) && free < 0.0; ++i) {
      if (i == FrameOf(c.pauseAt) || i == FrameOf(c.pauseAt + kPause)) car.Pause();
      g.Run(kFrame);
      if (back < 0.0 && Shown(car)) back = g.Now() - start;
      if (free < 0.0 && !car.b_CarIsRespawning) free = g.Now() - start;
    }
    EXPECT_FALSE(car.b_Pause);
    EXPECT_NEAR(back, c.back, kSlack);
    EXPECT_NEAR(free, c.free, kSlack);
  }
}

TEST(Respawn, TwoCarsForOneCheckpointReappearOneAfterTheOther) {
  DrivingGround g;
  g.Build({CarSpot{{-1.0f, 0.2f, 8.0f}}, CarSpot{{1.0f, 0.2f, 8.0f}}});
  CarController& a = g.car(0);
  CarController& b = g.car(1);
  g.Run(0.5);
  a.RespawnTheCar("request");
  b.RespawnTheCar("request");
  const double aBack = g.SecondsUntil([&] { return Shown(a) || Shown(b); }, 4.0);
  EXPECT_NEAR(aBack, 2.0, kSlack);
  EXPECT_TRUE(Shown(a));
  EXPECT_FALSE(Shown(b));
  // The first car drives off the checkpoint; the second takes its whole sequence from now on.
  g.body(0).SetPosition(a.transform().position() + Vector3(-3.0f, 0.0f, 0.0f));
  const double bBack = g.SecondsUntil([&] { return Shown(b); }, 4.0);
  EXPECT_NEAR(bBack, 2.0, kSlack);
  const Vector3 above = Checkpoint(g, 2).transform().position() + Vector3(0.0f, 0.5f, 0.0f);
  EXPECT_LT(math::Distance(b.transform().position(), above), 0.01f);
  EXPECT_TRUE(g.queue().carList.empty());
}

TEST(Respawn, CarsForDifferentCheckpointsReappearTogether) {
  DrivingGround g;
  g.Build({CarSpot{{1.0f, 0.2f, 4.0f}}, CarSpot{{1.0f, 0.2f, 20.0f}}});
  CarController& a = g.car(0);
  CarController& b = g.car(1);
  g.Run(0.5);
  a.RespawnTheCar("request");
  b.RespawnTheCar("request");
  const double back = g.SecondsUntil([&] { return Shown(a) || Shown(b); }, 4.0);
  EXPECT_NEAR(back, 2.0, kSlack);
  EXPECT_TRUE(Shown(a));
  EXPECT_TRUE(Shown(b));
  EXPECT_LT(math::Distance(a.transform().position(), Checkpoint(g, 1).transform().position() + Vector3(0, 0.5f, 0)), 0.01f);
  EXPECT_LT(math::Distance(b.transform().position(), Checkpoint(g, 5).transform().position() + Vector3(0, 0.5f, 0)), 0.01f);
}

TEST(Respawn, CarInTheSpotDelaysTheReappearanceAtMostFiveSeconds) {
  struct Case {
    const char* name;
    double blockerLeavesAt;  // seconds after the request; < 0: it stays
    double back;
  };
  const Case cases[] = {
      {"the parked car drives off at 3 s", 3.0, 3.0},
      {"the parked car stays", -1.0, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrivingGround g;
    // A car parked on checkpoint 3, and the car to respawn next to it.
    g.Build({CarSpot{{0.0f, 0.2f, 12.0f}}, CarSpot{{2.0f, 0.2f, 12.0f}}});
    CarController& car = g.car(1);
    g.Run(0.5);
    const double start = g.Now();
    car.RespawnTheCar("request");
    double back = -1.0;
    for (int i = 0; i < FrameOf(8.0) && back < 0.0; ++i) {
      if (i == FrameOf(c.blockerLeavesAt)) g.body(0).SetPosition({-3.0f, 0.15f, 12.0f});
      g.Run(kFrame);
      if (Shown(car)) back = g.Now() - start;
    }
    EXPECT_NEAR(back, c.back, kSlack);
  }
}

TEST(Respawn, TheWaitForABlockedSpotRunsOnThroughAPause) {
  // The hidden second and the move stand still while paused, but the five-second limit on a
  // blocked spot is counted in frame time from the request.
  DrivingGround g;
  g.Build({CarSpot{{0.0f, 0.2f, 12.0f}}, CarSpot{{2.0f, 0.2f, 12.0f}}});
  CarController& car = g.car(1);
  g.Run(0.5);
  const double start = g.Now();
  car.RespawnTheCar("request");
  double back = -1.0;
  for (int i = 0; i < FrameOf(10.0) && back < 0.0; ++i) {
    if (i == FrameOf(0.5) || i == FrameOf(2.5)) car.Pause();  // 2 s paused while hidden
    g.Run(kFrame);
    if (Shown(car)) back = g.Now() - start;
  }
  EXPECT_NEAR(back, 5.0, kSlack);
}

TEST(Respawn, DestroyedCarDoesNotBlockTheCarWaitingBehindIt) {
  DrivingGround g;
  g.Build({CarSpot{{-1.0f, 0.2f, 8.0f}}, CarSpot{{1.0f, 0.2f, 8.0f}}});
  CarController& b = g.car(1);
  g.Run(0.5);
  g.car(0).RespawnTheCar("request");
  b.RespawnTheCar("request");
  g.Run(0.5);
  g.scene().Destroy(&g.car(0).gameObject());
  const double back = g.SecondsUntil([&] { return Shown(b); }, 6.0);
  EXPECT_GT(back, 0.0) << "the waiting car never reappeared";
  EXPECT_LT(back, 2.0 + kSlack);
  EXPECT_TRUE(g.queue().carList.empty());
}

TEST(Respawn, RequestBeforeTheCarsFirstTickStillGoesThroughTheQueue) {
  DrivingGround g;
  g.Build({CarSpot{{0.0f, 0.2f, 8.0f}}});
  CarController& car = g.car(0);
  car.RespawnTheCar("request");  // before its start: the car has not looked up the queue yet
  EXPECT_EQ(g.queue().carList.size(), 1u);
  const double back = g.SecondsUntil([&] { return Shown(car); }, 4.0);
  EXPECT_NEAR(back, 2.0, kSlack);
  EXPECT_TRUE(g.queue().carList.empty());
}

TEST(Respawn, EventCarriesThePlayerNumberAndTheCause) {
  DrivingGround g;
  g.Build({CarSpot{{-1.0f, 0.2f, 0.0f}}, CarSpot{{1.0f, 0.2f, 0.0f}}});
  g.Run(0.5);
  g.car(1).RespawnTheCar("request");
  const auto events = g.EventsNamed("respawn");
  ASSERT_EQ(events.size(), 1u);
  const Event& e = events[0];
  EXPECT_EQ(e.Int("car"), 2);
  EXPECT_EQ(e.Text("cause"), "request");
  EXPECT_NEAR(e.t, 0.5, 1e-9);
  EXPECT_EQ(EventStream::ToJson(e), R"({"t": 0.5, "event": "respawn", "car": 2, "cause": "request"})");
}

// --- Who asks for it ---------------------------------------------------------------------------

TEST(Respawn, RoofResting2SecondsRespawnsTheCarUnlessItRestsOnAnIgnoredTag) {
  struct Case {
    const char* surface;  // tag of the box the car lands on; "" the bare floor
    double pauseSeconds;  // paused this long half a second after the roof touches
    const char* cause;    // of the first respawn
    double delay;         // from the roof's first touch to the respawn (roof) or at least (stuck)
  };
  const Case cases[] = {
      {"", 0.0, "roof", 2.0},
      {"", 1.0, "roof", 3.0},
      {"Wall", 0.0, "roof", 2.0},
      {"PowerUp", 0.0, "stuck", 2.5},
      {"TriggerAI", 0.0, "stuck", 2.5},
      {"TriggerStart", 0.0, "stuck", 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("on '") + c.surface + "', paused " + std::to_string(c.pauseSeconds));
    DrivingGround g;
    const std::string tag = c.surface;
    const float floorTop = tag.empty() ? 0.0f : 0.2f;
    g.Build({CarSpot{{0.0f, floorTop + 0.3f, 0.0f}}}, [tag](Scene& s) {
      if (tag.empty()) return;
      GameObject* box = s.CreateObject("Box");
      box->SetLayer(content::layers::Road);
      box->SetTag(tag);
      box->transform().SetPosition({0.0f, 0.1f, 0.0f});
      box->AddComponent<BoxCollider>()->size = Vector3(2.0f, 0.2f, 2.0f);
    });
    CarController& car = g.car(0);
    g.body(0).SetRotation(math::Euler(0.0f, 0.0f, 180.0f));
    auto* touch = car.ColliderCarOnBack->gameObject().AddComponent<FirstTouch>();
    int pauseFrame = -1;
    for (int i = 0; i < FrameOf(6.0) && g.EventsNamed("respawn").empty(); ++i) {
      if (touch->at >= 0.0 && pauseFrame < 0 && c.pauseSeconds > 0.0) pauseFrame = i + FrameOf(0.5);
      if (pauseFrame >= 0 && (i == pauseFrame || i == pauseFrame + FrameOf(c.pauseSeconds))) car.Pause();
      g.Run(kFrame);
    }
    ASSERT_GE(touch->at, 0.0) << "the roof never touched";
    const auto events = g.EventsNamed("respawn");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Text("cause"), c.cause);
    EXPECT_EQ(events[0].Int("car"), 1);
    if (std::string(c.cause) == "roof")
      EXPECT_NEAR(events[0].t - touch->at, c.delay, kSlack);
    else
      EXPECT_GT(events[0].t - touch->at, c.delay);
  }
}

TEST(Respawn, StoppedCarOnItsSideRespawnsAfterThreeSeconds) {
  DrivingGround g;
  // On its side the car would roll back onto its wheels; a crate (not something the wheels stand
  // on) against its underside keeps it there.
  g.Build({CarSpot{{0.0f, 0.11f, 0.0f}}}, [](Scene& s) {
    GameObject* crate = s.CreateObject("Crate");
    crate->transform().SetPosition({0.12f, 0.1f, 0.0f});
    crate->AddComponent<BoxCollider>()->size = Vector3(0.1f, 0.2f, 0.6f);
  });
  CarController& car = g.car(0);
  g.body(0).SetRotation(math::Euler(0.0f, 0.0f, 90.0f));
  double lastMoving = 0.0;
  for (int i = 0; i < FrameOf(5.0) && g.EventsNamed("respawn").empty(); ++i) {
    g.Run(kFrame);
    if (g.EventsNamed("respawn").empty()) {
      ASSERT_LT(std::fabs(car.transform().up().y), 0.2f) << "the car did not stay on its side";
      ASSERT_EQ(car.NumberOfWheelThatTouchGround, 0);
      if (math::Magnitude(g.body(0).velocity()) >= 0.1f) lastMoving = g.Now();
    }
  }
  const auto events = g.EventsNamed("respawn");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Text("cause"), "stuck");
  EXPECT_NEAR(events[0].t - lastMoving, 3.0, kSlack);
}

TEST(Respawn, StoppedUprightPlayerCarNeverRespawns) {
  DrivingGround g;
  g.Build({CarSpot{}});
  g.Run(10.0);
  EXPECT_TRUE(g.EventsNamed("respawn").empty());
  EXPECT_EQ(g.car(0).NumberOfWheelThatTouchGround, 4);
  EXPECT_LT(math::Magnitude(g.body(0).velocity()), 0.01f);
}

TEST(Respawn, StoppedComputerCarRespawnsAfterThreeSeconds) {
  DrivingGround g;
  g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, true}});
  g.car(0).GetComponent<game::CarAI>()->b_Impact = true;  // a driver that does nothing: the car stays put
  double lastMoving = 0.0;
  for (int i = 0; i < FrameOf(5.0) && g.EventsNamed("respawn").empty(); ++i) {
    g.Run(kFrame);
    if (g.EventsNamed("respawn").empty() && math::Magnitude(g.body(0).velocity()) >= 0.1f) lastMoving = g.Now();
  }
  const auto events = g.EventsNamed("respawn");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Text("cause"), "stuck");
  EXPECT_EQ(g.car(0).NumberOfWheelThatTouchGround, 4);
  EXPECT_NEAR(events[0].t - lastMoving, 3.0, kSlack);
}

TEST(Respawn, RandomValueLockAndRespawnKeepTheirOwnTimers) {
  DrivingGround g;
  // A computer car dropped onto its wheels locks its random values for a second.
  g.Build({CarSpot{{0.0f, 0.5f, 6.0f}, 0.0f, true}});
  CarController& car = g.car(0);
  const double landed = g.SecondsUntil([&] { return !car.b_allowRandomCarValue; }, 1.0);
  ASSERT_GT(landed, 0.0) << "the landing did not lock the random values";
  EXPECT_GT(car.NumberOfWheelThatTouchGround, 2);

  // Half a second later a respawn starts and runs its own clock.
  g.Run(0.5);
  car.RespawnTheCar("request");
  g.Run(0.2);
  EXPECT_FALSE(car.b_allowRandomCarValue);
  EXPECT_NEAR(car.randomValueTimer, 0.7f, 0.03f);
  EXPECT_NEAR(car.t, 0.2f, 0.03f);
  const double unlocked = g.SecondsUntil([&] { return car.b_allowRandomCarValue; }, 1.0);
  EXPECT_NEAR(0.7 + unlocked, 1.0, kSlack);  // one second after the landing
  const double back = g.SecondsUntil([&] { return Shown(car); }, 3.0);
  EXPECT_NEAR(0.2 + unlocked + back, 2.0, kSlack);  // two seconds after the request
}

TEST(Respawn, CarThatWakesAfterTheStartIsNotHeldByTheCountdown) {
  testing_support::RaceWorld w;
  w.Load();
  const TemplateRef carTemplate = content::MakeCarTemplate(content::CarSpec{});
  auto spawn = [&] {
    GameObject* o = w.scene().Instantiate(*carTemplate, Vector3(0.0f, 5.0f, 0.0f), math::Identity());
    return o->GetComponent<CarController>();
  };
  w.RunUntil(1.0);
  ASSERT_FALSE(w.manager()->raceStarted());
  EXPECT_TRUE(spawn()->b_CountdownActivate);  // before the start: held with the grid
  w.RunUntil(10.0, [&] { return w.manager()->raceStarted(); });
  ASSERT_TRUE(w.manager()->raceStarted());
  EXPECT_FALSE(spawn()->b_CountdownActivate);
}

TEST(Respawn, BodyAndWheelsHideAndShowTogether) {
  // Whatever the car shows (body, wheels, shadow) is seen or unseen as one: never wheels floating
  // where the body has gone, frame by frame through the whole respawn.
  DrivingGround g;
  g.Build({CarSpot{{0.0f, 0.2f, 10.0f}, 0.0f, false}});
  CarController& car = g.car(0);
  g.Run(0.6);
  std::vector<const MeshRenderer*> parts;
  for (const auto& o : g.scene().objects())
    if (const auto* r = o->GetComponent<MeshRenderer>(); r && o->transform().IsChildOf(car.transform())) parts.push_back(r);
  ASSERT_GE(parts.size(), 5u) << "a body and four wheels";
  auto seen = [&](const MeshRenderer* r) { return r->enabled() && r->gameObject().activeInHierarchy(); };
  car.RespawnTheCar();
  bool hidden = false;
  for (int frame = 0; frame < FrameOf(4.0); ++frame) {
    g.Run(kFrame);
    std::size_t shown = 0;
    for (const MeshRenderer* r : parts) shown += seen(r) ? 1 : 0;
    ASSERT_TRUE(shown == 0 || shown == parts.size()) << shown << " of " << parts.size() << " shown at frame " << frame;
    hidden = hidden || shown == 0;
  }
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(Shown(car));
}
