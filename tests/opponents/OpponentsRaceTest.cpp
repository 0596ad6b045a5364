#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/CarTemplates.h"
#include "opponents/CarAI.h"
#include "opponents/FlawlessAI.h"
#include "opponents/RandomAICarSpwaner.h"
#include "opponents/TriggersAI.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/route/RouteCircuit.h"
#include "race/Autopilot.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"
#include "race/Game_Manager.h"
#include "tests/support/CarFixture.h"
#include "tests/support/RaceFixture.h"

using namespace platform;
using game::CarAI;
using game::CarController;
using testing_support::CarSpot;
using testing_support::DrivingGround;
using testing_support::RaceWorld;

namespace {

// The first track's four-car race with the built-in autopilot at the player's wheel, run until
// every car has finished or `seconds` have passed.
struct AutopilotRace {
  RaceWorld w;
  explicit AutopilotRace(std::uint64_t seed, double seconds = 90.0) : w(seed) {
    w.Load();
    w.scene().CreateObject("Autopilot")->AddComponent<game::Autopilot>();
    w.RunUntil(seconds, [this] { return w.EventsNamed("finish").size() >= 4; });
  }
  std::string Stream() const {
    std::string s;
    for (const Event& e : w.events) s += EventStream::ToText(e) + "\n";
    return s;
  }
};

}  // namespace

TEST(OpponentsRace, EveryCarDrivesThreeLapsToTheFinishInOrderOfTime) {
  AutopilotRace race(3);
  const auto finishes = race.w.EventsNamed("finish");
  ASSERT_EQ(finishes.size(), 4u);
  std::map<int, double> timeOf;
  std::map<int, int> placeOf;
  for (const Event& e : finishes) {
    timeOf[static_cast<int>(e.Int("car"))] = e.Number("time");
    placeOf[static_cast<int>(e.Int("car"))] = static_cast<int>(e.Int("position"));
  }
  for (int car = 1; car <= 4; ++car) {
    ASSERT_EQ(timeOf.count(car), 1u) << "car " << car;
    // Three laps: the start crossing and two more counted before the finish.
    int laps = 0;
    for (const Event& e : race.w.EventsNamed("lap"))
      if (e.Int("car") == car) laps = std::max(laps, static_cast<int>(e.Int("lap")));
    EXPECT_EQ(laps, 3) << "car " << car;
  }
  // Places follow the finishing times.
  for (int a = 1; a <= 4; ++a)
    for (int b = 1; b <= 4; ++b)
      if (timeOf[a] < timeOf[b]) {
        EXPECT_LT(placeOf[a], placeOf[b]) << a << " vs " << b;
      }
  // The difficulty ramp shows: the strongest opponent beats the weakest.
  EXPECT_LT(timeOf[4], timeOf[2]);
  // Nobody is stuck for good; a respawn is the exception.
  EXPECT_LE(race.w.EventsNamed("respawn").size(), 2u);
}

TEST(OpponentsRace, SameSeedSameRace) {
  const std::string a = AutopilotRace(5, 30.0).Stream();
  const std::string b = AutopilotRace(5, 30.0).Stream();
  EXPECT_EQ(a, b);
  EXPECT_NE(a.find("  lap car=2"), std::string::npos);  // the opponents are on their way
}

// A computer car driving along the first straight close beside a road wall sees it with the
// angled ray on that side. Those rays start from the wheel ray points, higher above the road than
// the skirting board drawn along it, so the wall's solid part must reach above them.
TEST(OpponentsRace, CarBesideARoadWallSeesItWithTheAngledRays) {
  struct Case {
    const char* what;
    float lane;  // m to the right of the centre line; the walls stand 0.8 m out
    const char* seen;
  };
  const Case cases[] = {
      {"mid-road", 0.0f, "Null"},
      {"5 cm from the wall on the left", -0.65f, "Left"},
      {"5 cm from the wall on the right", 0.65f, "Right"},
  };
  for (const Case& c : cases) {
    RaceWorld w;
    w.Load();
    w.RunUntil(0.1);
    CarController* car = w.car(2);
    ASSERT_NE(car, nullptr);
    auto* path = w.scene().Find("Track_Path")->GetComponent<RouteCircuit>();
    const RoutePoint p = path->GetRoutePoint(4.0f);  // on the first straight, past the grid and the line
    const Vector3 right = math::Normalized(glm::cross(math::Up, p.direction));
    auto* body = car->GetComponent<RigidBody>();
    body->SetPosition(p.position + right * c.lane + Vector3(0.0f, 0.15f, 0.0f));
    body->SetRotation(math::LookRotation(p.direction));
    body->SetVelocity(Vector3(0.0f));
    body->SetAngularVelocity(Vector3(0.0f));
    w.RunUntil(1.0);  // settles on its springs; the countdown holds the driver
    ASSERT_TRUE(car->b_CountdownActivate);
    CarAI& ai = *car->GetComponent<CarAI>();
    ai.CheckObstacles();
    EXPECT_EQ(ai.Obstacles, c.seen) << c.what;
    if (std::string(c.seen) != "Null") {
      EXPECT_LT(ai.ObstacleDistance, ai.raycastLength * 0.7f) << c.what;
    }
  }
}

TEST(AmbientCar, DrivesOnItsOwnMarkersOutsideTheRace) {
  RaceWorld w;
  w.Load();
  w.RunUntil(0.1);
  const TemplateRef tmpl = content::MakeCarTemplate(content::CarSpec{});
  auto* path = w.scene().Find("Track_Path")->GetComponent<RouteCircuit>();
  const RoutePoint start = path->GetRoutePoint(4.0f);
  // A grid number is refused.
  EXPECT_EQ(game::RandomAICarSpwaner::SpawnAmbientCar(w.scene(), *tmpl, 4, start.position, math::LookRotation(start.direction)),
            nullptr);
  GameObject* car = game::RandomAICarSpwaner::SpawnAmbientCar(w.scene(), *tmpl, 5, start.position + Vector3(0.0f, 0.15f, 0.0f),
                                                              math::LookRotation(start.direction));
  ASSERT_NE(car, nullptr);
  ASSERT_NE(w.scene().Find("P5_Target"), nullptr);
  ASSERT_NE(w.scene().Find("P5_Target_Part2"), nullptr);
  auto* cc = car->GetComponent<CarController>();
  auto* ai = car->GetComponent<CarAI>();
  auto* follow = car->GetComponent<game::CarPathFollow>();
  EXPECT_TRUE(ai->isNonPlayingCars);
  EXPECT_EQ(ai->Target.get(), w.scene().Find("P5_Target_Part2"));
  EXPECT_FALSE(cc->b_CountdownActivate);  // not held by the countdown
  // It drives during the countdown already, and on through the race, on its own markers.
  w.RunUntil(3.0);
  EXPECT_GT(follow->totalDistanceCovered, 1.0f);
  w.RunUntil(30.0);
  EXPECT_GT(follow->totalDistanceCovered, 30.0f);
  // It is not a race participant: no lap, position or finish of its own.
  for (const Event& e : w.events)
    if (e.name == "lap" || e.name == "position" || e.name == "finish") {
      EXPECT_NE(e.Int("car"), 5) << e.name;
    }
  for (const auto& slot : w.manager()->list_Cars) EXPECT_NE(slot.get(), cc);
}

// A trigger volume across the floor 3 m ahead of the cars, with lists for two slots.
struct TriggerVolume : ::testing::Test {
  DrivingGround g;
  game::TriggersAI* trigger = nullptr;
  GameObject* targets[3]{};
  void Build(int rateSlot0) {
    g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, true}, CarSpot{{1.0f, 0.2f, 0.0f}, 0.0f, true}, CarSpot{{-1.0f, 0.2f, 0.0f}, 0.0f, false}},
            [this, rateSlot0](Scene& s) {
              for (int n = 1; n <= 3; ++n) targets[n - 1] = s.CreateObject("P" + std::to_string(n) + "_Target_Part2");
              GameObject* v = s.CreateObject("AIVolume");
              v->SetTag("TriggerAI");
              v->transform().SetPosition({0.0f, 0.1f, 3.0f});
              auto* box = v->AddComponent<BoxCollider>();
              box->isTrigger = true;
              box->size = Vector3(4.0f, 0.4f, 0.3f);
              trigger = v->AddComponent<game::TriggersAI>();
              trigger->l_allowRandomValue = {false, true};
              trigger->l_targetsValues = {0.3f, -0.2f};
              trigger->successRate_BestTargetPos = {rateSlot0, 100};
            });
    for (std::size_t i = 0; i < 3; ++i) {
      CarAI& ai = *g.car(i).GetComponent<CarAI>();
      ai.b_Impact = true;  // the test drives: straight on
      ai.Target = targets[i];
    }
    // The race's list: the two computer cars, an empty slot and the player's car.
    trigger->InitTriggersAI({&g.car(0), nullptr, &g.car(1), &g.car(2)});
  }
  void DriveThrough() {
    for (std::size_t i = 0; i < 3; ++i) g.car(i).Btn_AccelerationActivate();
    g.Run(3.0);
  }
};

TEST_F(TriggerVolume, RePlacesTheTargetsOfTheCarsInItsLists) {
  Build(100);
  ASSERT_EQ(trigger->l_Cars.size(), 3u);  // the empty slot is skipped
  DriveThrough();
  ASSERT_GT(g.car(0).transform().position().z, 3.5f);
  CarAI& first = *g.car(0).GetComponent<CarAI>();
  EXPECT_FLOAT_EQ(targets[0]->transform().localPosition().x, 0.3f);
  EXPECT_FALSE(first.allowRandomValues);
  CarAI& second = *g.car(1).GetComponent<CarAI>();
  EXPECT_FLOAT_EQ(targets[1]->transform().localPosition().x, -0.2f);
  EXPECT_TRUE(second.allowRandomValues);
  // The player's car is third in the list, past the lists' two entries, and has no active driver.
  EXPECT_EQ(targets[2]->transform().localPosition().x, 0.0f);
}

TEST_F(TriggerVolume, AFailedRollLeavesTheCarAlone) {
  Build(-1);  // no roll (0 to 100) is at or below -1
  DriveThrough();
  ASSERT_GT(g.car(0).transform().position().z, 3.5f);
  EXPECT_EQ(targets[0]->transform().localPosition().x, 0.0f);
  EXPECT_TRUE(g.car(0).GetComponent<CarAI>()->allowRandomValues);
  EXPECT_FLOAT_EQ(targets[1]->transform().localPosition().x, -0.2f);
}

TEST(FlawlessAI, GlidesAlongTheRouteByItsSpeedPerFrame) {
  for (double frame : {1.0 / 60.0, 1.0 / 30.0}) {
    Engine engine;
    engine.log().SetQuiet(true);
    game::FlawlessAI* prop = nullptr;
    RouteCircuit* route = nullptr;
    engine.RegisterScene("t", [&](Scene& s) {
      std::vector<Vector3> circle;
      for (int i = 0; i < 32; ++i) {
        const float a = 2.0f * math::Pi * static_cast<float>(i) / 32.0f;
        circle.emplace_back(6.0f * std::sin(a), 0.0f, 6.0f * std::cos(a));
      }
      route = s.CreateObject("Route")->AddComponent<RouteCircuit>();
      route->SetWaypoints(circle);
      GameObject* starts = s.CreateObject("Starts");
      s.CreateObject("Start0", &starts->transform())->transform().SetPosition(circle[0]);
      s.BeginBuild();
      GameObject* o = s.CreateObject("Mouse");
      prop = o->AddComponent<game::FlawlessAI>();
      prop->speed = 0.05f;
      prop->target = starts;
      prop->routeCircuit = route;
      s.EndBuild();
    });
    engine.LoadScene("t");
    EXPECT_EQ(prop->allPoints.size(), 1u);
    for (int i = 0; i < 600; ++i) engine.RunFrame(frame);
    // 600 frames at 5 cm a frame: about 30 m of route (the points are a metre apart), whatever
    // the frame time.
    EXPECT_NEAR(prop->counter, 30, 3) << frame;
    const Vector3 p = prop->transform().position();
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), 6.0f, 0.3f) << frame;
  }
}

TEST(OpponentsRace, ThePackLeavesAPlayerWhoWaitsAtTheStartAlone) {
  // The player presses nothing at GO. The computer cars behind and beside its car brake, wait or
  // go round: no car touches another at more than 1 m/s in the first 10 s of the race, and the
  // player's car is moved less than half a metre.
  struct Watch : Component {
    float hardest = 0.0f;
    void OnCollisionEnter(const Collision& hit) override {
      if (hit.gameObject && hit.gameObject->GetComponent<CarController>())
        hardest = std::max(hardest, math::Magnitude(hit.relativeVelocity));
    }
  };
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    RaceWorld w(seed);
    w.Load();
    w.RunUntil(30.0, [&] { return w.car(1) && !w.car(1)->b_CountdownActivate; });
    ASSERT_TRUE(w.car(1)) << seed;
    std::vector<Watch*> watches;
    for (int n = 1; n <= 4; ++n) watches.push_back(w.car(n)->gameObject().AddComponent<Watch>());
    const Vector3 grid = w.car(1)->transform().position();
    w.RunUntil(w.engine.time().timeSinceLevelLoad() + 10.0);
    Vector3 moved = w.car(1)->transform().position() - grid;
    moved.y = 0.0f;
    EXPECT_LT(math::Magnitude(moved), 0.5f) << "seed " << seed;
    for (int n = 1; n <= 4; ++n) EXPECT_LT(watches[static_cast<std::size_t>(n - 1)]->hardest, 1.0f) << "seed " << seed << " car " << n;
    // The pack got away.
    for (int n = 2; n <= 4; ++n) EXPECT_GT(math::Distance(w.car(n)->transform().position(), grid), 3.0f) << "seed " << seed << " car " << n;
  }
}

// The lane check reads the race's cars through pointers it keeps per slot of the race's list: a
// slot given another car, or a car gone, must be seen at once. Car 2 stands on the grid; the car
// put 5 cm behind its nose keeps it from pulling away, and nothing else does.
TEST(LaneAhead, FollowsTheRaceListAsItChanges) {
  RaceWorld w;
  w.Load();
  w.RunUntil(1.0);  // the countdown: the cars stand
  game::Game_Manager* gm = w.manager();
  ASSERT_NE(gm, nullptr);
  ASSERT_EQ(gm->list_Cars.size(), 4u);
  CarController* me = w.car(2);
  CarController* c3 = w.car(3);
  CarController* c4 = w.car(4);
  ASSERT_TRUE(me && c3 && c4);
  CarAI& ai = *me->GetComponent<CarAI>();
  // Out of the way is back on its own grid slot (off the road, a car would be taken off to respawn).
  const Vector3 home3 = c3->transform().position(), home4 = c4->transform().position();
  const Quaternion facing3 = c3->transform().rotation(), facing4 = c4->transform().rotation();
  auto park = [&](CarController* c, bool inTheWay) {
    const Transform& t = me->transform();
    if (inTheWay)
      c->transform().SetPositionAndRotation(t.position() + t.forward() * 0.45f, t.rotation());
    else
      c->transform().SetPositionAndRotation(c == c3 ? home3 : home4, c == c3 ? facing3 : facing4);
  };
  auto pullsAway = [&] {
    game::DriveCommand command;
    command.accelerate = true;
    ai.KeepClearOfCarAhead(command);
    return command.accelerate;
  };
  park(c3, false);
  park(c4, false);
  EXPECT_TRUE(pullsAway());
  park(c3, true);
  EXPECT_FALSE(pullsAway()) << "car 3 in the way";
  park(c3, false);
  EXPECT_TRUE(pullsAway()) << "car 3 gone from the way";
  // Car 3's slot now holds car 4: car 3 is no longer in the race's list, car 4 twice.
  const Ref<CarController> slot3 = gm->list_Cars[2];
  gm->list_Cars[2] = Ref<CarController>(c4);
  park(c3, true);
  EXPECT_TRUE(pullsAway()) << "car 3 in the way, but out of the list";
  park(c3, false);
  park(c4, true);
  EXPECT_FALSE(pullsAway()) << "car 4 in the way";
  // Car 4 destroyed: both its slots are empty.
  park(c3, false);
  w.scene().Destroy(&c4->gameObject());
  w.RunUntil(w.engine.time().timeSinceLevelLoad() + 0.05);
  EXPECT_TRUE(pullsAway()) << "car 4 destroyed";
  // Car 3 back in its slot, in the way.
  gm->list_Cars[2] = slot3;
  park(c3, true);
  EXPECT_FALSE(pullsAway()) << "car 3 back in its slot";
}
