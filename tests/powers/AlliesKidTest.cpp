// The child: where he comes, the cars he grabs, the drop and the power's lock.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/route/RouteCircuit.h"
#include "powers/BoyAnimator.h"
#include "powers/CallKidManager.h"
#include "powers/PickUpCar.h"
#include "race/CarPathFollow.h"
#include "tests/powers/AlliesFixture.h"

using namespace platform;
using game::CarController;
using PowerType = game::PowerPickUp::PowerType;
using Hold = CarController::HoldReason;

namespace {

game::CallKidManager& Kid(allies_test::AlliesWorld& w) { return *w.scene().FindObjectOfType<game::CallKidManager>(); }

GameObject* ShownFigure(allies_test::AlliesWorld& w) {
  for (const Ref<GameObject>& f : Kid(w).spwanPoints)
    if (f && f->activeSelf()) return f.get();
  return nullptr;
}

// Every opponent held by hand high above the road (and kept from being respawned), out of the
// child's reach until a test puts it down.
void ParkOpponents(allies_test::AlliesWorld& w) {
  for (int n = 2; n <= 4; ++n) {
    CarController& car = *w.car(n);
    testing_support::RouteMover::Attach(car, 0.0f)->moving = false;
    allies_test::Teleport(car, car.transform().position() + Vector3(0.0f, 5.0f, 0.0f));
    car.SetRespawnPaused(true);
  }
}

void SetProgress(CarController& car, int lap, float progress) {
  auto* f = car.GetComponent<game::CarPathFollow>();
  f->iLapCounter = lap;
  f->progressDistance = progress;
}

TEST(AlliesKid, ComesAtTheSpawnPointNearestTheLeadingComputerCar) {
  allies_test::AlliesWorld w;
  w.StartRace();
  game::CallKidManager& kid = Kid(w);
  ASSERT_GE(kid.spwanPoints.size(), 3u);
  for (std::size_t k = 0; k < kid.spwanPoints.size(); ++k) {
    SCOPED_TRACE(k);
    // Car 3 leads on lap 2 beside figure k; car 2 is farther along but a lap down; the player's
    // car (not a computer car) is ahead of everyone beside another figure.
    const std::size_t other = (k + 1) % kid.spwanPoints.size();
    SetProgress(*w.car(3), 2, 5.0f);
    SetProgress(*w.car(2), 1, 30.0f);
    SetProgress(*w.car(4), 1, 2.0f);
    SetProgress(*w.car(1), 3, 50.0f);
    w.car(3)->transform().SetPosition(kid.spwanPoints[k]->transform().position() + Vector3(0.3f, 0.1f, 0.0f));
    w.car(2)->transform().SetPosition(kid.spwanPoints[other]->transform().position());
    w.car(1)->transform().SetPosition(kid.spwanPoints[other]->transform().position());
    EXPECT_EQ(kid.GetSpwanPoint(), kid.spwanPoints[k].get());
  }
}

TEST(AlliesKid, ComesAtARandomSpawnPointWhenNoComputerCarHasMadeProgress) {
  allies_test::AlliesWorld w;
  w.StartRace();
  game::CallKidManager& kid = Kid(w);
  for (int n = 2; n <= 4; ++n) SetProgress(*w.car(n), 1, 0.0f);
  std::set<GameObject*> seen;
  for (int i = 0; i < 30; ++i) {
    GameObject* p = kid.GetSpwanPoint();
    ASSERT_NE(p, nullptr);
    seen.insert(p);
  }
  EXPECT_GT(seen.size(), 1u);
}

TEST(AlliesKid, ShowsAfterASecondAndGoesAfterSixtySecondsHavingGrabbedNothing) {
  allies_test::AlliesWorld w;
  w.StartRace();
  game::NitrosHandler& p = w.powers();
  ParkOpponents(w);
  const double calledAt = w.now();
  p.UseFromWheel(PowerType::CallBaby);
  EXPECT_EQ(p.CountOf(PowerType::CallBaby), 4);
  EXPECT_TRUE(p.isKidActive);
  EXPECT_FALSE(p.isAnyPowerActive);
  EXPECT_TRUE(Kid(w).boySnd->isPlaying());
  w.RunFor(0.9);
  EXPECT_EQ(ShownFigure(w), nullptr);
  w.RunFor(0.2);
  GameObject* figure = ShownFigure(w);
  ASSERT_NE(figure, nullptr);
  // Locked: a second call does nothing.
  p.UseFromWheel(PowerType::CallBaby);
  EXPECT_EQ(p.CountOf(PowerType::CallBaby), 4);
  w.RunUntil(calledAt + 59.5);
  EXPECT_TRUE(p.isKidActive);
  w.RunUntil(calledAt + 61.5);
  EXPECT_FALSE(p.isKidActive);
  EXPECT_FALSE(figure->activeSelf());
  p.UseFromWheel(PowerType::CallBaby);
  EXPECT_EQ(p.CountOf(PowerType::CallBaby), 3);
}

struct Grabbed {
  allies_test::AlliesWorld w;
  game::PickUpCar* grab = nullptr;
  GameObject* figure = nullptr;
  double calledAt = 0.0;
  double grabbedAt = 0.0;

  // Calls the child, waits for him, then puts `cars` (opponents' numbers) in his grab zone in the
  // same frame, `after` seconds after he shows.
  void Run(std::initializer_list<int> cars, double after = 0.0) {
    w.prefs().SetInt("Call KidTime", 4);
    w.StartRace();
    ParkOpponents(w);
    calledAt = w.now();
    w.powers().UseFromWheel(PowerType::CallBaby);
    w.RunFor(1.05);
    figure = ShownFigure(w);
    ASSERT_NE(figure, nullptr);
    grab = figure->GetComponent<game::PickUpCar>();
    w.RunFor(after);
    const Vector3 zone = grab->pickupPoint->transform().position();
    float x = -0.3f;
    for (int n : cars) {
      w.car(n)->SetRespawnPaused(false);
      allies_test::Teleport(*w.car(n), zone + figure->transform().right() * x + Vector3(0.0f, 0.05f, 0.0f));
      x += 0.6f;
    }
    w.RunFor(0.05);
    grabbedAt = w.now();
  }
};

TEST(AlliesKid, TwoOpponentsInTheZoneAreBothGrabbedOnceAndPutDownSideBySideOnTheRoadAhead) {
  Grabbed g;
  g.Run({2, 3});
  for (int n : {2, 3}) EXPECT_EQ(g.w.HitsBy("child", n), 1) << n;  // three colliders a car, one grab
  EXPECT_TRUE(g.grab->isCarPicked);
  ASSERT_NE(g.grab->animator.get(), nullptr);
  ASSERT_FALSE(g.grab->animator->triggers().empty());
  const std::string expected = g.grab->isGroundPickUp ? "GrabDown" : "Grab";
  for (const std::string& t : g.grab->animator->triggers()) EXPECT_EQ(t, expected);
  const RouteCircuit& route = *g.w.scene().Find("Track_Path")->GetComponent<RouteCircuit>();
  const Vector3 grabbedAt[2] = {g.w.car(2)->transform().position(), g.w.car(3)->transform().position()};
  const Vector3 figureHome = g.figure->transform().position();

  g.w.RunFor(1.1);
  ASSERT_EQ(g.grab->heldCars().size(), 2u);
  for (int n : {2, 3}) {
    CarController& car = *g.w.car(n);
    EXPECT_TRUE(car.IsHeldBy(Hold::Child)) << n;
    EXPECT_TRUE(car.transform().IsChildOf(g.grab->handParent->transform())) << n;
    EXPECT_FLOAT_EQ(car.DurationBeforeCarRespawn, game::PickUpCar::kHeldRespawnTime);
  }
  const int respawns2 = g.w.car(2)->respawnCount(), respawns3 = g.w.car(3)->respawnCount();

  // "Call KidTime" (4 s) after the hold began, both are put down on the road, the carry's few
  // metres ahead along the route of where they were grabbed, side by side as they were. They
  // are looked at in the frame they are put down: from there they drive on.
  g.w.RunUntil(g.grabbedAt + 1.0 + 4.0 + 0.1, [&] { return !g.w.car(2)->IsHeldBy(Hold::Child); });
  EXPECT_NEAR(g.w.now(), g.grabbedAt + 5.0, 0.05);
  for (int i = 0; i < 2; ++i) {
    const int n = i + 2;
    SCOPED_TRACE(n);
    CarController& car = *g.w.car(n);
    EXPECT_FALSE(car.IsHeldBy(Hold::Child));
    EXPECT_EQ(car.transform().parent(), nullptr);
    EXPECT_FLOAT_EQ(car.BaseMaxSpeed(), game::PickUpCar::kDropSpeed);
    EXPECT_TRUE(car.gameObject().activeInHierarchy());
    const Vector3 at = car.transform().position();
    EXPECT_LT(math::Distance(at, grabbedAt[i]), g.grab->carryDistance + 0.5f);
    float ahead = route.NearestDistance(at) - route.NearestDistance(grabbedAt[i]);
    if (ahead < -0.5f * route.Length()) ahead += route.Length();
    EXPECT_NEAR(ahead, g.grab->carryDistance, 0.1f);
    RaycastHit below;
    ASSERT_TRUE(g.w.scene().physics().Raycast(at, -math::Up, below, 1.0f, car.myLayerMask));
    EXPECT_EQ(below.gameObject->name(), "Road");
    EXPECT_LT(below.distance, 0.3f);
    EXPECT_GT(glm::dot(car.transform().forward(), route.GetRouteDirection(route.NearestDistance(at))), 0.99f);
  }
  EXPECT_GT(math::Distance(g.w.car(2)->transform().position(), g.w.car(3)->transform().position()), 0.4f);
  // He carried them beside the road as far as he puts them down ahead, and stands there.
  EXPECT_NEAR(math::Distance(g.figure->transform().position(), figureHome), g.grab->carryDistance, 0.05f);
  EXPECT_EQ(g.w.car(2)->respawnCount(), respawns2);
  EXPECT_EQ(g.w.car(3)->respawnCount(), respawns3);
  EXPECT_TRUE(g.grab->heldCars().empty());

  // A second after the drop the power is free again and he goes.
  g.w.RunFor(1.0);
  EXPECT_FALSE(g.w.powers().isKidActive);
  EXPECT_FALSE(g.figure->activeSelf());
  for (int n : {2, 3}) EXPECT_TRUE(g.w.car(n)->gameObject().activeInHierarchy()) << n;
}

TEST(AlliesKid, ACarFrozenInHisHandIsPutDownAheadAndStaysThereFrozen) {
  Grabbed g;
  g.Run({3});
  const RouteCircuit& route = *g.w.scene().Find("Track_Path")->GetComponent<RouteCircuit>();
  CarController& car = *g.w.car(3);
  const float grabbedOn = route.NearestDistance(car.transform().position());
  g.w.RunFor(1.1);
  ASSERT_TRUE(car.IsHeldBy(Hold::Child));
  car.CallFreezeCar(6.0f);  // a freeze ball in his hand: still frozen when he lets go
  g.w.RunUntil(g.grabbedAt + 1.0 + 4.0 + 0.1, [&] { return !car.IsHeldBy(Hold::Child); });
  ASSERT_FALSE(car.IsHeldBy(Hold::Child));
  EXPECT_TRUE(car.IsHeldBy(Hold::Freeze));
  const Vector3 putDown = car.transform().position();
  EXPECT_NEAR(route.NearestDistance(putDown) - grabbedOn, g.grab->carryDistance, 0.1f);
  const int respawns = car.respawnCount();
  // Frozen where he put it: not taken back to a checkpoint once the freeze lets go.
  g.w.RunUntil(g.grabbedAt + 1.1 + 6.0 + 0.2);
  EXPECT_FALSE(car.IsHeldBy(Hold::Freeze));
  EXPECT_EQ(car.respawnCount(), respawns);
  EXPECT_LT(math::Distance(car.transform().position(), putDown), 0.5f);
}

TEST(AlliesKid, ThePlayersCarIsNeverGrabbed) {
  Grabbed g;
  g.Run({1});
  g.w.RunFor(1.5);
  EXPECT_EQ(g.w.HitsBy("child", 1), 0);
  EXPECT_FALSE(g.w.car(1)->IsHeldBy(Hold::Child));
  EXPECT_FALSE(g.grab->isCarPicked);
}

TEST(AlliesKid, HeIsNotSentAwayAtTheEndOfHisTimeWhileHeHoldsACar) {
  Grabbed g;
  // Grabbed 58 s after he shows: his minute ends with the car still in his hand.
  g.Run({4}, 58.0);
  ASSERT_EQ(g.w.HitsBy("child", 4), 1);
  g.w.RunFor(2.5);  // past the minute
  EXPECT_TRUE(g.figure->activeSelf());
  CarController& car = *g.w.car(4);
  EXPECT_TRUE(car.IsHeldBy(Hold::Child));
  EXPECT_TRUE(car.gameObject().activeInHierarchy());
  g.w.RunUntil(g.grabbedAt + 1.0 + 4.0 + 0.1);
  EXPECT_FALSE(car.IsHeldBy(Hold::Child));
  EXPECT_EQ(car.transform().parent(), nullptr);
  EXPECT_TRUE(car.gameObject().activeInHierarchy());
  g.w.RunFor(1.1);
  EXPECT_FALSE(g.figure->activeSelf());
}

TEST(AlliesKid, ACallAfterAnEarlyUnlockKeepsItsOwnFullLock) {
  Grabbed g;
  g.Run({2});
  ASSERT_EQ(g.w.HitsBy("child", 2), 1);
  game::NitrosHandler& p = g.w.powers();
  constexpr double kLock = 60.0;  // s: how long a call locks the power when the child grabs nothing
  // The drop frees the power a second after it (hold from grabbedAt + 1 s, "Call KidTime" 4 s),
  // long before the first call's 60 s lock would have.
  g.w.RunUntil(g.grabbedAt + 1.0 + 4.0 + 1.1);
  ASSERT_FALSE(p.isKidActive);
  CarController& dropped = *g.w.car(2);  // put down on the road: lift it out of reach again
  allies_test::Teleport(dropped, dropped.transform().position() + Vector3(0.0f, 5.0f, 0.0f));
  dropped.SetRespawnPaused(true);

  // The leading computer car hangs above the first figure, out of his reach: the second call
  // shows the same figure again.
  SetProgress(*g.w.car(3), 5, 1.0f);
  allies_test::Teleport(*g.w.car(3), g.figure->transform().position() + Vector3(0.0f, 3.0f, 0.0f));

  const int left = p.CountOf(PowerType::CallBaby);
  const double secondAt = g.w.now();
  p.UseFromWheel(PowerType::CallBaby);
  ASSERT_EQ(p.CountOf(PowerType::CallBaby), left - 1);
  ASSERT_TRUE(p.isKidActive);
  g.w.RunFor(game::CallKidManager::kRevealDelay + 0.1);
  ASSERT_EQ(ShownFigure(g.w), g.figure);

  // The first call's time is over, its lock (60 s) and its figure's minute (from 1 s after the
  // call): the second call's lock and figure stay.
  static_assert(game::CallKidManager::kRevealDelay + game::CallKidManager::kShowTime >= kLock);
  g.w.RunUntil(g.calledAt + game::CallKidManager::kRevealDelay + game::CallKidManager::kShowTime + 0.5);
  EXPECT_TRUE(p.isKidActive);
  EXPECT_EQ(ShownFigure(g.w), g.figure);
  p.UseFromWheel(PowerType::CallBaby);
  EXPECT_EQ(p.CountOf(PowerType::CallBaby), left - 1);
  g.w.RunUntil(secondAt + kLock - 0.5);
  EXPECT_TRUE(p.isKidActive);

  // Its own minute over, having grabbed nothing, the child goes and the power is free.
  g.w.RunUntil(secondAt + game::CallKidManager::kRevealDelay + game::CallKidManager::kShowTime + 0.5);
  for (int n = 2; n <= 4; ++n) ASSERT_EQ(g.w.HitsBy("child", n), n == 2 ? 1 : 0) << n;
  EXPECT_FALSE(p.isKidActive);
  EXPECT_EQ(ShownFigure(g.w), nullptr);
  p.UseFromWheel(PowerType::CallBaby);
  EXPECT_EQ(p.CountOf(PowerType::CallBaby), left - 2);
}

}  // namespace
