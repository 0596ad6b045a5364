// The police squad: called by the player, catching a car, leaving, and the unasked police cycle.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "powers/ActivatePolice.h"
#include "powers/PoliceCar.h"
#include "tests/powers/AlliesFixture.h"

using namespace platform;
using game::CarController;
using PowerType = game::PowerPickUp::PowerType;
using Hold = CarController::HoldReason;

namespace {

game::ActivatePolice& Squad(allies_test::AlliesWorld& w) { return *w.scene().FindObjectOfType<game::ActivatePolice>(); }
game::PoliceCar& Police(allies_test::AlliesWorld& w, std::size_t i) {
  return *Squad(w).policeCars.at(i)->GetComponent<game::PoliceCar>();
}
bool AnyPoliceOut(allies_test::AlliesWorld& w) {
  for (const Ref<GameObject>& car : Squad(w).policeCars)
    if (car && car->activeSelf()) return true;
  return false;
}

TEST(AlliesPolice, CalledByThePlayerPassesThroughHisCarAndThenCatchesNothingUntilItLeaves) {
  allies_test::AlliesWorld w;
  w.StartRace();
  game::NitrosHandler& p = w.powers();
  p.UseFromWheel(PowerType::CallPolice);
  EXPECT_EQ(p.CountOf(PowerType::CallPolice), 4);
  EXPECT_EQ(w.prefs().GetInt("CallPoliceCount", -1), 4);
  EXPECT_TRUE(p.isAnyPowerActive);
  ASSERT_TRUE(Squad(w).policeCanvas);
  EXPECT_TRUE(Squad(w).policeCanvas->activeSelf());
  ASSERT_EQ(Squad(w).policeCars.size(), 2u);
  ASSERT_TRUE(AnyPoliceOut(w));
  // Only the first police car has a catch volume here, so the other cannot take the cars.
  Squad(w).policeCars[1]->GetComponent<BoxCollider>()->SetEnabled(false);

  game::PoliceCar& police = Police(w, 0);
  CarController& player = *w.car(1);
  allies_test::Teleport(player, police.transform().position() + Vector3(0.0f, 0.0f, 0.1f));
  w.RunFor(0.1);
  EXPECT_TRUE(police.isCalled);
  EXPECT_EQ(police.otherCar.get(), &player);
  EXPECT_FALSE(player.IsHeldBy(Hold::Police));
  EXPECT_FALSE(police.isHolding());

  CarController& opponent = *w.car(2);
  allies_test::Teleport(opponent, police.transform().position() + Vector3(0.0f, 0.0f, 0.1f));
  w.RunFor(0.1);
  EXPECT_FALSE(opponent.IsHeldBy(Hold::Police));
  EXPECT_EQ(w.HitsBy("police", 2), 0);
  EXPECT_EQ(w.HitsBy("police", 1), 0);

  w.RunFor(10.0);
  EXPECT_FALSE(p.isAnyPowerActive);  // the power's own time is over, the squad races on
  EXPECT_TRUE(police.gameObject().activeSelf());
  // Gone by then, also a police car that had to finish a respawn first.
  w.RunUntil(6.5 + game::ActivatePolice::kSquadTime + 4.0);
  EXPECT_FALSE(AnyPoliceOut(w));
  EXPECT_FALSE(Squad(w).policeCanvas->activeSelf());
}

TEST(AlliesPolice, ACaughtOpponentIsHeldSevenSecondsAndWhatElseHoldsItStays) {
  for (bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen as well" : "only caught");
    allies_test::AlliesWorld w;
    w.StartRace();
    w.powers().UseFromWheel(PowerType::CallPolice);
    Squad(w).policeCars[1]->GetComponent<BoxCollider>()->SetEnabled(false);
    game::PoliceCar& police = Police(w, 0);
    CarController& opponent = *w.car(3);
    if (frozen) opponent.SetHold(Hold::Freeze, true);
    allies_test::Teleport(opponent, police.transform().position() + Vector3(0.0f, 0.0f, 0.1f));
    w.RunFor(0.1);
    EXPECT_EQ(w.HitsBy("police", 3), 1);
    EXPECT_TRUE(opponent.IsHeldBy(Hold::Police));
    EXPECT_TRUE(opponent.b_Pause);
    EXPECT_TRUE(opponent.pauseRespwaning);
    EXPECT_TRUE(police.carController->IsHeldBy(Hold::Police));
    const Vector3 caughtAt = opponent.transform().position();

    w.RunFor(6.8);
    EXPECT_TRUE(opponent.IsHeldBy(Hold::Police));
    EXPECT_LT(math::Distance(opponent.transform().position(), caughtAt), 0.01f);
    w.RunFor(0.3);
    EXPECT_FALSE(opponent.IsHeldBy(Hold::Police));
    EXPECT_EQ(opponent.b_Pause, frozen);
    EXPECT_EQ(opponent.pauseRespwaning, frozen);
    // Its one catch made, the police car leaves.
    w.RunFor(0.2);
    EXPECT_FALSE(police.gameObject().activeSelf());
    EXPECT_FALSE(police.isCalled);
  }
}

TEST(AlliesPolice, TheSquadLeavesAfterThirtySecondsWithOrWithoutACatch) {
  for (bool catchLate : {false, true}) {
    SCOPED_TRACE(catchLate ? "a catch five seconds before the end" : "no catch");
    allies_test::AlliesWorld w;
    w.StartRace();
    const double calledAt = w.now();
    w.powers().UseFromWheel(PowerType::CallPolice);
    // No police car can catch on its own here: the test decides what is caught.
    for (const Ref<GameObject>& car : Squad(w).policeCars) car->GetComponent<BoxCollider>()->SetEnabled(false);
    CarController& opponent = *w.car(2);
    if (catchLate) {
      w.RunUntil(calledAt + 25.0);
      game::PoliceCar& police = Police(w, 0);
      police.GetComponent<BoxCollider>()->SetEnabled(true);
      allies_test::Teleport(opponent, police.transform().position() + Vector3(0.0f, 0.0f, 0.1f));
      w.RunFor(0.1);
      ASSERT_TRUE(opponent.IsHeldBy(Hold::Police));
    }
    w.RunUntil(calledAt + game::ActivatePolice::kSquadTime - 0.2);
    EXPECT_TRUE(AnyPoliceOut(w));
    w.RunUntil(calledAt + game::ActivatePolice::kSquadTime + 0.1);
    EXPECT_FALSE(opponent.IsHeldBy(Hold::Police));
    EXPECT_FALSE(opponent.b_Pause);
    // Gone by then, also a police car that had to finish a respawn first.
    w.RunUntil(calledAt + game::ActivatePolice::kSquadTime + 4.0);
    EXPECT_FALSE(AnyPoliceOut(w));
    // The late catch's own release time passes after the squad has gone and changes nothing.
    w.RunUntil(calledAt + 36.0);
    EXPECT_FALSE(AnyPoliceOut(w));
    EXPECT_FALSE(opponent.b_Pause);
  }
}

TEST(AlliesPolice, TwoPoliceCarsNeverShareACatch) {
  allies_test::AlliesWorld w;
  w.StartRace();
  w.powers().UseFromWheel(PowerType::CallPolice);
  game::PoliceCar& first = Police(w, 0);
  game::PoliceCar& second = Police(w, 1);
  CarController& opponent = *w.car(4);
  allies_test::Teleport(opponent, first.transform().position() + Vector3(0.0f, 0.0f, 0.1f));
  w.RunFor(0.05);
  ASSERT_EQ(first.otherCar.get(), &opponent);
  // The squad mate drives into the held car: it is not its catch, it stays free for another.
  allies_test::Teleport(*second.carController, opponent.transform().position() + Vector3(0.0f, 0.0f, -0.1f));
  w.RunFor(0.05);
  EXPECT_FALSE(second.isCalled);
  EXPECT_EQ(w.HitsBy("police", 4), 1);
}

// The unasked police over races: one race in each cycle of six brings them.
TEST(AlliesPolice, TheUnaskedSquadComesOnceInEachCycleOfSixRaces) {
  for (std::uint64_t seed : {1u, 2u, 3u, 7u, 11u}) {
    SCOPED_TRACE(seed);
    allies_test::AlliesWorld w(seed, true);
    int arrivals = 0;
    for (int race = 1; race <= 12; ++race) {
      w.Load();
      w.RunUntil(0.1);
      const bool coming = Squad(w).isPoliceCalled;
      arrivals += coming ? 1 : 0;
      if (race == 6 || race == 12) {
        EXPECT_EQ(arrivals, race / 6) << "race " << race;
        EXPECT_EQ(w.prefs().GetInt("PoliceCount", -1), 0);
        EXPECT_EQ(w.prefs().GetInt("PoliceCalled", 0), 0);
      } else {
        EXPECT_EQ(w.prefs().GetInt("PoliceCount", -1), race % 6);
        EXPECT_EQ(w.prefs().GetInt("PoliceCalled", 0), arrivals > (race > 6 ? 1 : 0) ? 1 : 0);
      }
    }
  }
}

TEST(AlliesPolice, ASavedCycleOutsideItsRangeStartsANewCycleWithOneLogLine) {
  struct Case {
    int count, called;
  };
  // Far below the cycle (it would never end), above it, and a "called" flag that is neither 0 nor 1.
  for (const Case c : {Case{-1000000, 0}, Case{40, 0}, Case{2, 7}}) {
    SCOPED_TRACE(std::to_string(c.count) + ", " + std::to_string(c.called));
    allies_test::AlliesWorld w(3, true);
    w.prefs().SetInt("PoliceCount", c.count);
    w.prefs().SetInt("PoliceCalled", c.called);
    w.Load();
    w.RunUntil(0.1);
    const bool outside = c.count < 0 || c.count > game::ActivatePolice::kCycleRaces;
    // Read as a fresh cycle's first race (or, for the flag, as not called yet): one more race counted.
    EXPECT_EQ(w.prefs().GetInt("PoliceCount", -99), outside ? 1 : c.count + 1);
    EXPECT_EQ(w.prefs().GetInt("PoliceCalled", -99), Squad(w).isPoliceCalled ? 1 : 0);
    EXPECT_TRUE(w.engine.log().Contains(outside ? "Saved \"PoliceCount\" = " + std::to_string(c.count) + " is outside 0..5"
                                                : "Saved \"PoliceCalled\" = 7 is outside 0..1"));
  }
}

TEST(AlliesPolice, TheLastRaceOfACycleWithoutPoliceBringsThemBetweenThirtyAndSixtySeconds) {
  allies_test::AlliesWorld w(5, true);
  w.prefs().SetInt("PoliceCount", 5);
  w.prefs().SetInt("PoliceCalled", 0);
  w.Load();
  w.RunUntil(0.1);
  EXPECT_TRUE(Squad(w).isPoliceCalled);
  EXPECT_TRUE(w.engine.log().Contains("PoliceCalled in last try"));
  EXPECT_EQ(w.prefs().GetInt("PoliceCount", -1), 0);
  EXPECT_EQ(w.prefs().GetInt("PoliceCalled", 0), 0);
  w.RunUntil(61.0, [&] { return AnyPoliceOut(w); });
  EXPECT_TRUE(AnyPoliceOut(w));
  EXPECT_GE(w.now(), 30.0);
  EXPECT_LT(w.now(), 60.0);
  EXPECT_FALSE(Squad(w).isPoliceCalled);
  EXPECT_FALSE(Squad(w).isManuallyCalled);
}

}  // namespace
