// The transforms' and allies' use operations of the power controls, on the first track.
#include <gtest/gtest.h>

#include "opponents/CarAI.h"
#include "platform/core/Scene.h"
#include "powers/JohnWickCar.h"
#include "powers/JohnWickHandler.h"
#include "tests/powers/AlliesFixture.h"

using namespace platform;
using game::NitrosHandler;
using PowerType = game::PowerPickUp::PowerType;

namespace {

// One row for each transform power. `countKey` is the saved key in which the remaining stock is
// expected after a use, and `tank` says whether a use must also raise `isTankActive` beside the
// shared `isAnyPowerActive`.
struct TransformCase {
  PowerType kind;
  const char* countKey;
  bool tank;
};
const TransformCase kTransforms[] = {
    {PowerType::BullPower, "BullSummonCount", false},
    {PowerType::HorsePower, "HorseSummonCount", false},
    {PowerType::TankPower, "TankSummonCount", true},
};

TEST(AlliesTransforms, UseTakesOneLocksThePowersForTheirTimeAndEndsThen) {
  for (const TransformCase& c : kTransforms) {
    SCOPED_TRACE(game::KindOf(c.kind).name);
    allies_test::AlliesWorld w;
    // Three seconds, set before the track loads, give the two checks below their margins: at 2.9 s
    // the lock still holds, at 2.9 + 0.2 = 3.1 s it is gone.
    w.prefs().SetInt(game::KindOf(c.kind).timeKey, 3);
    w.StartRace();
    NitrosHandler& p = w.powers();
    ASSERT_EQ(p.CountOf(c.kind), 5);
    p.UseFromWheel(c.kind);
    EXPECT_EQ(p.CountOf(c.kind), 4);
    EXPECT_EQ(w.prefs().GetInt(c.countKey, -1), 4);
    EXPECT_TRUE(p.isAnyPowerActive);
    EXPECT_EQ(p.isTankActive, c.tank);
    ASSERT_EQ(w.EventsNamed("power").size(), 1u);
    w.RunFor(2.9);
    EXPECT_TRUE(p.isAnyPowerActive);
    w.RunFor(0.2);
    EXPECT_FALSE(p.isAnyPowerActive);
  }
}

// Each power is tried against each gate in a fresh world, 3 x 6 = 18 races, so no state leaks
// between cases. A bull car, for example, must be refused the horse and the tank as well as a
// second bull.
TEST(AlliesTransforms, RefusedWhileTheCarIsAlreadyTransformedWithoutStockOrBeforeTheStart) {
  enum class Gate { Bull, Horse, Tank, NoStock, Respawning, BeforeStart };
  for (const TransformCase& c : kTransforms)
    for (Gate g : {Gate::Bull, Gate::Horse, Gate::Tank, Gate::NoStock, Gate::Respawning, Gate::BeforeStart}) {
      SCOPED_TRACE(std::string(game::KindOf(c.kind).name) + " gate " + std::to_string(static_cast<int>(g)));
      allies_test::AlliesWorld w;
      w.Load();
      // `StartRace()` would run straight to 6.5 s, when the controls are open; the last gate has
      // to stop at 3 s, so the track is loaded and run by hand.
      w.RunUntil(g == Gate::BeforeStart ? 3.0 : 6.5);
      NitrosHandler& p = w.powers();
      game::CarController& car = *w.car(1);
      // The transforms are put on the car directly, not through the wheel. That way the setup
      // takes no stock, sets no lock and logs no "power" event, and the checks below can expect
      // none at all.
      if (g == Gate::Bull) car.CallActivateBullPower(5.0f);
      if (g == Gate::Horse) car.CallActivateHorsePower(5.0f);
      if (g == Gate::Tank) car.CallActivateTanker(p.tankModel, 5.0f);
      if (g == Gate::NoStock) p.CountOf(c.kind) = 0;
      if (g == Gate::Respawning) car.RespawnTheCar();
      // Read after the gate is set up, because the no-stock gate has just written 0 through the
      // reference `CountOf` returns.
      const int before = p.CountOf(c.kind);
      p.UseFromWheel(c.kind);
      EXPECT_EQ(p.CountOf(c.kind), before);
      EXPECT_FALSE(p.isAnyPowerActive);
      EXPECT_FALSE(p.isTankActive);
      EXPECT_TRUE(w.EventsNamed("power").empty());
    }
}

TEST(AlliesAgent, ComesTwoMetresAheadOfThePlayerAndLeavesAfterHisTime) {
  allies_test::AlliesWorld w;
  w.prefs().SetInt("Call JohnwickTime", 4);
  w.StartRace();
  NitrosHandler& p = w.powers();
  auto* handler = w.scene().FindObjectOfType<game::JohnWickHandler>();
  ASSERT_NE(handler, nullptr);
  // The controls must hold the same handler the scene search finds, as the checks below read its
  // state after a use made through the controls.
  EXPECT_EQ(p.johnWickHandler.get(), handler);
  GameObject* agent = handler->johnWickCar.get();
  ASSERT_NE(agent, nullptr);
  EXPECT_FALSE(agent->activeSelf());
  p.UseFromWheel(PowerType::CallJW);
  EXPECT_EQ(p.CountOf(PowerType::CallJW), 4);
  EXPECT_TRUE(p.isAnyPowerActive);
  EXPECT_TRUE(handler->isJohnWickActive);
  EXPECT_TRUE(agent->activeSelf());
  // On the nearest checkpoint to the point 2 m ahead: within half the checkpoints' spacing of it.
  EXPECT_LT(math::Distance(agent->transform().position(), w.car(1)->transform().position()), 5.0f);
  ASSERT_NE(p.johnwickSnd.get(), nullptr);
  EXPECT_TRUE(p.johnwickSnd->isPlaying());
  // The race music is paused, not stopped, and must be running again once the agent has left.
  EXPECT_TRUE(p.mainBgSnd->isPaused());
  w.RunFor(3.9);
  EXPECT_TRUE(agent->activeSelf());
  EXPECT_GT(handler->activeTimer, 0.0f);
  w.RunFor(0.2);
  EXPECT_FALSE(agent->activeSelf());
  EXPECT_FALSE(handler->isJohnWickActive);
  EXPECT_FALSE(p.isAnyPowerActive);
  EXPECT_FALSE(p.johnwickSnd->isPlaying());
  EXPECT_FALSE(p.mainBgSnd->isPaused());
}

TEST(AlliesAgent, ShootsEachOpponentOnceAndAtMostOneATick) {
  allies_test::AlliesWorld w;
  w.StartRace();
  NitrosHandler& p = w.powers();
  p.UseFromWheel(PowerType::CallJW);
  auto* handler = w.scene().FindObjectOfType<game::JohnWickHandler>();
  auto* agent = handler->johnWickCar->GetComponent<game::JohnWickCar>();
  ASSERT_NE(agent, nullptr);
  ASSERT_EQ(agent->otherCars.size(), 3u);  // the three opponents; not the player, not himself
  // All three opponents gathered round the agent's car, and kept there for two seconds.
  int lastFired = 0;
  for (int frame = 0; frame < 120; ++frame) {
    const Vector3 at = agent->transform().position();
    // Offsets of -0.6, 0 and 0.6 m for cars 2, 3 and 4 keep them side by side. They are placed
    // again each frame because the agent's car may have moved on.
    for (int n = 2; n <= 4; ++n) allies_test::Teleport(*w.car(n), at + Vector3(0.6f * static_cast<float>(n - 3), 0.0f, 0.7f));
    w.RunUntil(w.now() + 1.0 / 60.0);
    // The count is compared after each step of 1/60 s, so two missiles fired in one step would
    // show even if the total stayed right.
    EXPECT_LE(agent->missilesFired() - lastFired, 1) << "frame " << frame;
    lastFired = agent->missilesFired();
  }
  EXPECT_EQ(agent->missilesFired(), 3);
  // The cars stay close for all 120 frames, so the total of three rests on each target leaving
  // this list once shot at.
  EXPECT_TRUE(agent->otherCars.empty());
  // Each missile flies to a car and sets it burning; none reaches the player or the agent.
  int hits = 0;
  for (int n = 2; n <= 4; ++n) hits += w.HitsBy("missile", n);
  EXPECT_EQ(hits, 3);
  EXPECT_EQ(w.HitsBy("missile", 1), 0);
  int burning = 0;
  for (int n = 2; n <= 4; ++n) burning += w.car(n)->HasPowerState(game::CarController::PowerState::Burning) ? 1 : 0;
  EXPECT_GE(burning, 1);
}

TEST(AlliesAgent, NothingIsUsedUpWithoutAnAgentOnTheTrack) {
  allies_test::AlliesWorld w;
  w.StartRace();
  NitrosHandler& p = w.powers();
  // The handler is looked up before its object is switched off, then the controls' own pointer is
  // cleared too, so the use finds no agent there.
  w.scene().FindObjectOfType<game::JohnWickHandler>()->gameObject().SetActive(false);
  p.johnWickHandler.reset();
  p.UseFromWheel(PowerType::CallJW);
  EXPECT_EQ(p.CountOf(PowerType::CallJW), 5);
  EXPECT_FALSE(p.isAnyPowerActive);
}

}  // namespace
