// The power stock, the quick power button and the power wheel: which power the quick button
// offers, the count labels, a tap against a hold, the wheel slowing the race and closing again,
// turning the wheel, picked-up and granted powers, and the keys with their gates.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"
#include "tests/powers/PowerControlsFixture.h"

using namespace platform;
using game::PowerKind;
using testing_support::PowerControls;
using PowerType = game::PowerPickUp::PowerType;

namespace {

// Icon tints are compared with these exactly, with no tolerance. Grey marks an icon with nothing
// to use, or a quick button that is locked for now.
const Vector4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};
const Vector4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Takes the key from the kind table, because a key can't be worked out from the kind's name: the
// slow-down is saved under TorendoCount, and CallJW has no Count at its end.
std::string CountKey(PowerType t) { return std::string(game::KindOf(t).countKey); }

bool WheelOpen(PowerControls& p) { return p.nh->isScrollerOn; }

// Holds the quick button for `frames` frames of `frame` real seconds, then lets go.
void PressQuick(PowerControls& p, int frames, double frame) {
  // No frame runs after the release, so a caller sees the state exactly as PowerButtonUp left it.
  // The frame length is in real seconds, which keeps the length of the hold the same even when the
  // race is slowed.
  p.nh->PowerButtonDown();
  p.Frames(frames, frame);
  p.nh->PowerButtonUp();
}

// Opens the wheel with a long press.
void OpenWheel(PowerControls& p) {
  // 20 frames of 0.02 s make 0.4 s, twice the 0.2 s that still counts as a tap. The wheel opens on
  // about the 11th frame, so some 0.18 s of its own ten seconds has already run when this returns.
  PressQuick(p, 20, 0.02);
  // A failed ASSERT leaves this helper but not the test that called it, so the checks after the
  // call still run and may fail as well.
  ASSERT_TRUE(WheelOpen(p));
}

// Holds a key for `frames` frames of 0.02 s, then lets go and runs one more frame.
void HoldKey(PowerControls& p, KeyCode key, int frames) {
  // Keys are read as frames run, so a change made by Key does nothing until the next frame. The
  // extra frame at the end lets the handler see the release; a call therefore takes one frame more
  // than it is given.
  p.Key(key, true);
  p.Frames(frames);
  p.Key(key, false);
  p.Frames(1);
}

// --- Which power the quick button offers -------------------------------------------------------

struct DeciderCase {
  const char* what;
  std::vector<std::pair<PowerType, int>> counts;  // every other kind has 0
  PowerType asked;
  PowerType expected;
  // The value expected in isNoPowerAvaliable. It also picks the tint the quick button should have.
  bool nonePowerLeft;
};

// Each case sets the whole stock and asks for one kind. The asked kind wins while it has a count;
// otherwise the first kind in the fixed order with a count is taken. The nitro is passed over even
// with 4 left, so a stock of nothing but nitro counts as no power at all and shows the fire ball
// in grey.
TEST(NitrosHandlerTest, QuickButtonFallsBackThroughTheFixedOrder) {
  const std::vector<DeciderCase> cases = {
      {"the asked kind is kept while any is left", {{PowerType::CallJW, 1}, {PowerType::Fireball, 3}}, PowerType::CallJW,
       PowerType::CallJW, false},
      {"fire and freeze gone: the slow-down", {{PowerType::SlowDown, 2}}, PowerType::Fireball, PowerType::SlowDown, false},
      {"the order puts the bull before the horse", {{PowerType::HorsePower, 1}, {PowerType::BullPower, 1}},
       PowerType::CallJW, PowerType::BullPower, false},
      {"the nitro is never current", {{PowerType::Nitro, 4}, {PowerType::CallBaby, 1}}, PowerType::Nitro,
       PowerType::CallBaby, false},
      {"only nitro left: the fire ball, greyed", {{PowerType::Nitro, 4}}, PowerType::Fireball, PowerType::Fireball, true},
      {"nothing left", {}, PowerType::TankPower, PowerType::Fireball, true},
  };
  for (const DeciderCase& c : cases) {
    SCOPED_TRACE(c.what);
    PowerControls p;
    // The handler reads the saved counts when the scene starts, so the frames have to come before
    // the counts are set by hand, or the load would overwrite them.
    p.Frames(2);
    p.nh->ResetAllPowerToZero();
    // Writes straight to the counts, which chooses no power by itself; the call to
    // CurrentPowerDecider below does that.
    for (auto [kind, n] : c.counts) p.nh->CountOf(kind) = n;
    p.nh->CurrentPowerDecider(c.asked);
    EXPECT_EQ(p.nh->currentPowerType, c.expected);
    EXPECT_EQ(p.nh->isNoPowerAvaliable, c.nonePowerLeft);
    // CurrentPowerDecider swaps the sprite itself, so this holds before a frame has run. The tint
    // does not, and is checked after one.
    EXPECT_EQ(p.quickIcon->sprite, p.Icon(c.expected)->sprite);
    p.Frames(1);  // the quick button's tint follows at the next physics tick
    EXPECT_EQ(p.quickIcon->color, c.nonePowerLeft ? kGrey : kWhite);
  }
}

TEST(NitrosHandlerTest, QuickButtonGreysWhileATimedPowerRuns) {
  PowerControls p;
  p.StartRace();
  // Sets the flag directly instead of running a real timed power, so the test doesn't depend on
  // how long one lasts. DeactivatePower has to undo it, with the tint again following a frame
  // later.
  p.nh->isAnyPowerActive = true;
  p.Frames(1);
  EXPECT_EQ(p.quickIcon->color, kGrey);
  p.nh->DeactivatePower();
  p.Frames(1);
  EXPECT_EQ(p.quickIcon->color, kWhite);
}

// --- Counts and labels -------------------------------------------------------------------------

TEST(NitrosHandlerTest, CountsComeFromTheSavedKeysAndEmptyOnesShowGrey) {
  // The saved values are given to the fixture's constructor, so they are in place before the scene
  // reads them. Kinds without a key here start with 5, as the freeze ball and nitro rows show.
  PowerControls p([](game::PrefsStore& prefs) {
    prefs.SetInt("FireBallCount", 0);
    prefs.SetInt("CallJW", 3);
    prefs.SetInt("TorendoCount", -2);  // an edited save: read as none
  });
  p.Frames(1);
  struct Row {
    PowerType kind;
    int count;
    const char* label;
    bool grey;
  };
  // Covers a saved zero, a saved count, a negative one read as 0, and two kinds left at the
  // default. The label and the tint must both follow the count that was read, not the raw saved
  // number.
  const Row rows[] = {
      {PowerType::Fireball, 0, "x0", true},    {PowerType::CallJW, 3, "x3", false},
      {PowerType::SlowDown, 0, "x0", true},    {PowerType::FreezeBall, 5, "x5", false},
      {PowerType::Nitro, 5, "x5", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(game::KindOf(r.kind).name));
    EXPECT_EQ(p.nh->CountOf(r.kind), r.count);
    EXPECT_EQ(p.Label(r.kind)->text, r.label);
    EXPECT_EQ(p.Icon(r.kind)->color, r.grey ? kGrey : kWhite);
  }
  // The fire ball is empty, so the quick button starts on the freeze ball.
  EXPECT_EQ(p.nh->currentPowerType, PowerType::FreezeBall);
}

TEST(NitrosHandlerTest, APickUpShowsAtOnceButIsSavedOnlyAtTheNextUse) {
  // The police start at 0 so that the pick-up has to turn a grey icon white and can be told apart
  // from the default of 5.
  PowerControls p([](game::PrefsStore& prefs) { prefs.SetInt("CallPoliceCount", 0); });
  p.StartRace();
  ASSERT_EQ(p.Label(PowerType::CallPolice)->text, "x0");
  // No frame runs before the checks, so AddPower itself must refresh the label, the tint and the
  // current kind. The quick button moves to the new kind even though others still have 5. The save
  // keeps its 0: the 2 lives in memory until a use.
  p.nh->AddPower(PowerType::CallPolice, 2);
  EXPECT_EQ(p.Label(PowerType::CallPolice)->text, "x2");
  EXPECT_EQ(p.Icon(PowerType::CallPolice)->color, kWhite);
  EXPECT_EQ(p.nh->currentPowerType, PowerType::CallPolice);
  EXPECT_EQ(p.prefs().GetInt(CountKey(PowerType::CallPolice), 5), 0);

  // One use takes the count from 2 to 1, and that 1 is what gets written, so the save jumps from 0
  // to 1 and the pick-up is stored along with the use. The event carries the count after the use,
  // not before.
  p.nh->UseEnding(PowerType::CallPolice);
  EXPECT_EQ(p.prefs().GetInt(CountKey(PowerType::CallPolice), 5), 1);
  EXPECT_EQ(p.Label(PowerType::CallPolice)->text, "x1");
  EXPECT_EQ(p.nh->currentPowerType, PowerType::CallPolice);  // kept while any is left
  const auto used = p.ground.EventsNamed("power");
  // An ASSERT, because the next lines index the first event and would read past the end of an
  // empty list.
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(std::get<std::string>(*used[0].Find("power")), "CallPolice");
  EXPECT_EQ(std::get<std::int64_t>(*used[0].Find("left")), 1);

  // A kind outside the ten changes nothing.
  p.nh->AddPower(static_cast<PowerType>(10), 3);
  // 10 and -1 lie just outside the two ends of the enum's range of 0 to 9. Afterwards the police
  // still have the 1 left by the use above and the other nine kinds their 5.
  p.nh->AddPower(static_cast<PowerType>(-1), 3);
  for (const PowerKind& k : game::kPowerKindTable)
    EXPECT_EQ(p.nh->CountOf(k.type), k.type == PowerType::CallPolice ? 1 : 5) << k.name;
}

// --- A tap against a hold ------------------------------------------------------------------------

struct HoldCase {
  const char* what;
  double frame;  // real seconds per frame
  int frames;    // frames held
  // Whether the wheel should be open, both while the button is still down and after it is let go.
  bool opens;
};

// The limit is 0.2 s and must be passed, not just reached: 12 frames at 60 a second make 0.2 s and
// stay a tap, while 13 make about 0.217 s and open the wheel. Summing float frame times can end
// slightly above 0.2, so the comparison needs a small tolerance, yet one smaller than a single
// frame at 120 a second, about 0.008 s.
TEST(NitrosHandlerTest, APressOfExactlyTheHoldTimeIsATapAndALongerOneOpensTheWheel) {
  const HoldCase cases[] = {
      {"0.2 s in two frames", 0.1, 2, false},
      {"0.3 s in three frames", 0.1, 3, true},
      {"0.2 s at 60 frames a second", 1.0 / 60.0, 12, false},
      {"one frame more", 1.0 / 60.0, 13, true},
      {"0.2 s at 40 frames a second", 1.0 / 40.0, 8, false},  // summed frame times land a hair over 0.2
      {"0.2 s at 120 frames a second", 1.0 / 120.0, 24, false},
      {"one frame more at 120", 1.0 / 120.0, 25, true},
      {"a quick tap", 0.02, 1, false},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.what);
    PowerControls p;
    p.StartRace();
    p.nh->PowerButtonDown();
    p.Frames(c.frames, c.frame);
    // Checked before the release, since the wheel opens during the hold as soon as the limit is
    // passed.
    EXPECT_EQ(WheelOpen(p), c.opens);
    p.nh->PowerButtonUp();
    EXPECT_FALSE(p.nh->isButtonPressed);
    // Both the flag and the timer must be cleared by the release, or the next press would start
    // with part of the hold already counted.
    EXPECT_EQ(p.nh->buttonPressedTimer, 0.0f);
    EXPECT_EQ(WheelOpen(p), c.opens);  // the release of a hold neither uses nor closes
    EXPECT_FLOAT_EQ(p.time().timeScale(), c.opens ? 0.2f : 1.0f);
  }
}

// Tries the same long press behind three gates in turn: before the start, during a respawn and
// while a timed power runs. The last press, with all three lifted, opens the wheel and so shows
// that the earlier ones failed because of the gates and not because of the press.
TEST(NitrosHandlerTest, TheQuickButtonWaitsForTheStartAndForARespawn) {
  PowerControls p;
  p.Frames(100);  // 2 s in: the race has not started
  PressQuick(p, 20, 0.02);
  EXPECT_FALSE(WheelOpen(p));
  p.StartRace();
  p.car().RespawnTheCar();
  PressQuick(p, 20, 0.02);
  EXPECT_FALSE(WheelOpen(p));
  while (p.car().b_CarIsRespawning) p.Frames(1);  // back on the road
  p.nh->isAnyPowerActive = true;  // a timed power locks the wheel
  PressQuick(p, 20, 0.02);
  EXPECT_FALSE(WheelOpen(p));
  p.nh->isAnyPowerActive = false;
  PressQuick(p, 20, 0.02);
  EXPECT_TRUE(WheelOpen(p));
}

// --- The open wheel ------------------------------------------------------------------------------

TEST(NitrosHandlerTest, TheOpenWheelSlowsTheRaceAndClosingSetsItBack) {
  PowerControls p;
  p.StartRace();
  OpenWheel(p);
  // The physics step shrinks with the time scale, 0.02 x 0.2 = 0.004, so that physics keeps its
  // rate in real time. One real second is then 0.2 s of game time, and 0.2 / 0.004 gives the 50
  // ticks counted below.
  EXPECT_FLOAT_EQ(p.time().timeScale(), 0.2f);
  EXPECT_FLOAT_EQ(p.time().fixedDeltaTime(), 0.004f);
  EXPECT_FLOAT_EQ(p.music->pitch, 0.7f);
  EXPECT_TRUE(p.wheelPanel->activeSelf());
  EXPECT_FALSE(p.quickButton->activeSelf());
  // Still 50 physics ticks a real second.
  const auto ticks = p.time().fixedTickCount();
  p.Frames(50, 0.02);
  EXPECT_NEAR(static_cast<double>(p.time().fixedTickCount() - ticks), 50.0, 1.0);

  p.nh->PauseCloseScroller();
  EXPECT_FALSE(WheelOpen(p));
  EXPECT_FLOAT_EQ(p.time().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(p.time().fixedDeltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(p.music->pitch, 1.0f);
  // The panel folds away over 0.35 s before the quick button comes back.
  p.Frames(15, 0.02);
  // 15 frames make 0.3 s, still inside the fold; the 5 after them bring it to 0.4 s, past its end.
  // The time scale, physics step and music were already back at once, without waiting for the
  // fold.
  EXPECT_TRUE(p.wheelPanel->activeSelf());
  EXPECT_FALSE(p.quickButton->activeSelf());
  p.Frames(5, 0.02);
  EXPECT_FALSE(p.wheelPanel->activeSelf());
  EXPECT_TRUE(p.quickButton->activeSelf());
}

TEST(NitrosHandlerTest, AUseClosesTheWheel) {
  PowerControls p;
  p.StartRace();
  OpenWheel(p);
  // UseEnding closes the wheel as part of spending the charge, so the caller needs no separate
  // call to do it. The freeze ball goes from 5 to 4.
  p.nh->UseEnding(PowerType::FreezeBall);
  EXPECT_FALSE(WheelOpen(p));
  EXPECT_FLOAT_EQ(p.time().timeScale(), 1.0f);
  EXPECT_EQ(p.nh->freezeBallCount, 4);
}

TEST(NitrosHandlerTest, TheWheelClosesByItselfAfterTenRealSecondsAndADragPutsThatOff) {
  PowerControls p;
  p.StartRace();
  OpenWheel(p);
  // Long frames keep the test short. With the press in OpenWheel the wheel has been open for about
  // 9.7 s here, and the next 0.6 s take it past ten. A timer on game time would have counted less
  // than 2 s and left it open.
  p.Frames(95, 0.1);  // 9.5 s of real time, under 2 s of game time
  EXPECT_TRUE(WheelOpen(p));
  p.Frames(6, 0.1);
  EXPECT_FALSE(WheelOpen(p));
  EXPECT_FLOAT_EQ(p.time().timeScale(), 1.0f);

  OpenWheel(p);
  p.Frames(80, 0.1);
  // Without the drag the wheel would have closed 2 s into the next 80 frames. With it, 8 of the
  // new 10 s are gone after them, and the last 2.5 s run it out.
  p.nh->DragMeDown(1);  // the timer starts again from 10 s
  p.Frames(80, 0.1);
  EXPECT_TRUE(WheelOpen(p));
  p.Frames(25, 0.1);
  EXPECT_FALSE(WheelOpen(p));
}

TEST(NitrosHandlerTest, ReopeningWhileThePanelFoldsKeepsItShown) {
  PowerControls p;
  p.StartRace();
  OpenWheel(p);
  p.nh->PauseCloseScroller();
  // The frame counts matter: the new press needs just over 0.2 s to open the wheel, so it reopens
  // about 0.32 s after the close, shortly before the 0.35 s fold ends. A few more frames here and
  // the fold would already be over, and the test would no longer cover a fold that is cut short.
  p.Frames(5, 0.02);
  OpenWheel(p);
  p.Frames(30, 0.02);  // longer than the fold of the first close
  EXPECT_TRUE(p.wheelPanel->activeSelf());
  EXPECT_FALSE(p.quickButton->activeSelf());
}

TEST(NitrosHandlerTest, EscapeClosesTheOpenWheelWithNothingUsed) {
  PowerControls p;
  p.StartRace();
  // Gives the police a count of their own and makes them current, so a closing that reset the
  // stock or the quick button's choice would show against the 5 of the other kinds.
  p.nh->CountOf(PowerType::CallPolice) = 2;
  p.nh->CurrentPowerDecider(PowerType::CallPolice);
  OpenWheel(p);
  EXPECT_TRUE(p.wheelBackdrop->activeSelf());
  // This runs two frames, 0.04 s in all, so the checks below fall well inside the fold: the
  // backdrop is gone while the panel is still there.
  HoldKey(p, KeyCode::Escape, 1);
  EXPECT_FALSE(WheelOpen(p));
  EXPECT_FALSE(p.wheelBackdrop->activeSelf());  // at once, while the panel still folds away
  EXPECT_TRUE(p.wheelPanel->activeSelf());
  EXPECT_FLOAT_EQ(p.time().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(p.time().fixedDeltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(p.music->pitch, 1.0f);
  // Nothing used or spent, and the quick button keeps its power.
  EXPECT_EQ(p.nh->currentPowerType, PowerType::CallPolice);
  EXPECT_EQ(p.nh->CountOf(PowerType::CallPolice), 2);
  for (const PowerKind& k : game::kPowerKindTable)
    if (k.type != PowerType::CallPolice) {
      EXPECT_EQ(p.nh->CountOf(k.type), 5) << k.name;
    }
  EXPECT_TRUE(p.ground.EventsNamed("power").empty());
  EXPECT_FALSE(p.nh->isAnyPowerActive);
  // 0.4 s more, enough for the 0.35 s fold to finish and the quick button to return.
  p.Frames(20);
  EXPECT_FALSE(p.wheelPanel->activeSelf());
  EXPECT_TRUE(p.quickButton->activeSelf());

  // With the wheel closed, Escape opens nothing and changes nothing here.
  HoldKey(p, KeyCode::Escape, 1);
  EXPECT_FALSE(WheelOpen(p));
  EXPECT_FALSE(p.wheelPanel->activeSelf());
  EXPECT_FLOAT_EQ(p.time().timeScale(), 1.0f);
  EXPECT_TRUE(p.ground.EventsNamed("power").empty());
}

// --- Turning the wheel ---------------------------------------------------------------------------

TEST(NitrosHandlerTest, TheWheelWrapsAtTheTopOnlyGoingDown) {
  struct Turn {
    float from;
    int direction;
    float to;
  };
  // A turn is 8 degrees. An angle already at 360 or more goes to 0 instead of taking the step, in
  // either direction: 352 turned down gives 360, the next turn gives 0, and 364 turned back gives
  // 0, not 356. There is no such limit below zero, where -360 goes on to -368.
  const Turn turns[] = {
      {0.0f, 1, 8.0f},      {352.0f, 1, 360.0f}, {360.0f, 1, 0.0f},   {364.0f, -1, 0.0f},
      {0.0f, -1, -8.0f},    {-8.0f, -1, -16.0f}, {-360.0f, -1, -368.0f}, {100.0f, -1, 92.0f},
  };
  // DragMeDown is called with the race not started and the wheel closed, so these turns depend on
  // the angle and the direction alone.
  PowerControls p;
  p.Frames(1);
  for (const Turn& t : turns) {
    p.wheel->startAngle = t.from;
    p.nh->DragMeDown(t.direction);
    EXPECT_FLOAT_EQ(p.wheel->startAngle, t.to) << t.from << " turned " << t.direction;
  }
}

TEST(NitrosHandlerTest, AStoppedWheelNeitherTurnsNorPutsOffItsClosing) {
  PowerControls p;
  p.StartRace();
  OpenWheel(p);
  // Lets 5 s run first, so the timer is well below 10 and a drag that wrongly restarted it would
  // change the value. No frame runs between reading it and the drag, so it must stay the same.
  p.Frames(50, 0.1);
  const float left = p.nh->powerUpCanvasDisplayTimer;
  p.nh->isStopped = true;
  p.wheel->startAngle = 180.0f;
  p.nh->DragMeDown(1);
  EXPECT_FLOAT_EQ(p.wheel->startAngle, 180.0f);
  EXPECT_FLOAT_EQ(p.nh->powerUpCanvasDisplayTimer, left);
}

// --- Granted powers ------------------------------------------------------------------------------

TEST(NitrosHandlerTest, AGrantedRewardAddsTheNamedKindWithoutSavingIt) {
  struct Grant {
    const char* reward;
    PowerType kind;
  };
  // Reward names are a set of their own, different from both the enum names and the saved keys:
  // Torendo gives the slow-down, TankSummon the tank and CallKid the child. Renaming a kind must
  // leave these strings alone.
  const Grant grants[] = {
      {"Nitro", PowerType::Nitro},          {"FireBall", PowerType::Fireball},     {"FreezeBall", PowerType::FreezeBall},
      {"Torendo", PowerType::SlowDown},     {"HorsePower", PowerType::HorsePower}, {"TankSummon", PowerType::TankPower},
      {"BullPower", PowerType::BullPower},  {"CallKid", PowerType::CallBaby},      {"CallPolice", PowerType::CallPolice},
      {"CallJW", PowerType::CallJW},
  };
  for (const Grant& g : grants) {
    SCOPED_TRACE(g.reward);
    // Starts the kind at 0, so a single grant shows as x1 and the save, which must not be touched,
    // still reads 0.
    PowerControls p([&](game::PrefsStore& prefs) { prefs.SetInt(CountKey(g.kind), 0); });
    p.StartRace();
    p.nh->rewardPowerString = g.reward;
    p.nh->RewardUserPower();
    EXPECT_EQ(p.nh->CountOf(g.kind), 1);
    EXPECT_EQ(p.Label(g.kind)->text, "x1");
    EXPECT_EQ(p.prefs().GetInt(CountKey(g.kind), 5), 0);
    // The name is used up by the grant. An empty name adds nothing, so a second call can't give
    // the same reward twice.
    EXPECT_EQ(p.nh->rewardPowerString, "");
    // The nitro has its own button and is never the quick button's power, so the current kind is
    // checked for the other nine.
    if (g.kind != PowerType::Nitro) {
      EXPECT_EQ(p.nh->currentPowerType, g.kind);
    }
    EXPECT_TRUE(p.rewardIcon->activeSelf());
    // The two checks bracket the time the icon is shown: still there at 2.8 s, gone by 3.1 s.
    p.Frames(140);  // 2.8 s
    EXPECT_TRUE(p.rewardIcon->activeSelf());
    p.Frames(15);
    EXPECT_FALSE(p.rewardIcon->activeSelf());
  }
}

TEST(NitrosHandlerTest, AnUnknownOrEmptyRewardAddsNothing) {
  // Fireball differs from the valid FireBall by one letter's case, so the match has to be exact.
  // An unknown name must neither add a charge nor show the reward icon.
  for (const char* reward : {"", "Fireball", "Thunder"}) {
    SCOPED_TRACE(reward);
    PowerControls p;
    p.StartRace();
    p.nh->rewardPowerString = reward;
    p.nh->RewardUserPower();
    for (const PowerKind& k : game::kPowerKindTable) EXPECT_EQ(p.nh->CountOf(k.type), 5) << k.name;
    EXPECT_FALSE(p.rewardIcon->activeSelf());
  }
}

// --- Buttons that swap ---------------------------------------------------------------------------

TEST(NitrosHandlerTest, TheTankFireButtonStandsInForTheNitroButtonWhileTheCarIsATank) {
  PowerControls p;
  p.StartRace();
  EXPECT_TRUE(p.nitroButton->activeSelf());
  EXPECT_FALSE(p.tankButton->activeSelf());
  // Sets just the flag. The handler swaps the two buttons when a frame runs, which is why each
  // change is followed by one.
  p.nh->isTankActive = true;
  p.Frames(1);
  EXPECT_FALSE(p.nitroButton->activeSelf());
  EXPECT_TRUE(p.tankButton->activeSelf());
  p.nh->isTankActive = false;
  p.Frames(1);
  EXPECT_TRUE(p.nitroButton->activeSelf());
  EXPECT_FALSE(p.tankButton->activeSelf());
}

// --- Keys and their gates ------------------------------------------------------------------------

TEST(NitrosHandlerTest, KeysWorkLikeTheButtonsInAnOpenRace) {
  PowerControls p;
  p.StartRace();
  HoldKey(p, KeyCode::Space, 20);
  ASSERT_TRUE(WheelOpen(p));
  // 40 is far from the wrap at 360, so the plain 8 degree steps can be read off: E gives 48, and
  // the two presses of Q take it to 32.
  p.wheel->startAngle = 40.0f;
  HoldKey(p, KeyCode::E, 1);
  EXPECT_FLOAT_EQ(p.wheel->startAngle, 48.0f);
  HoldKey(p, KeyCode::Q, 1);
  HoldKey(p, KeyCode::Q, 1);
  EXPECT_FLOAT_EQ(p.wheel->startAngle, 32.0f);
  // Key 3 is the wheel's nitro button: held, it boosts; let go, the wheel closes and the race
  // runs at its own pace again.
  p.Key(KeyCode::Alpha3, true);
  // The boost runs with the wheel still open; it is letting go of key 3 that ends both. The wheel
  // has to be closed here for the Left Shift part to start from a normal race.
  p.Frames(3);
  EXPECT_TRUE(p.nh->isNitroActive);
  EXPECT_TRUE(p.nh->isScrollerOn);
  p.Key(KeyCode::Alpha3, false);
  p.Frames(1);
  EXPECT_FALSE(p.nh->isNitroActive);
  EXPECT_FALSE(p.nh->isScrollerOn);
  EXPECT_FLOAT_EQ(p.time().timeScale(), 1.0f);
  // Left Shift is the nitro button.
  p.Key(KeyCode::LeftShift, true);
  p.Frames(3);
  EXPECT_TRUE(p.nh->isNitroActive);
  p.Key(KeyCode::LeftShift, false);
  p.Frames(1);
  EXPECT_FALSE(p.nh->isNitroActive);
}

struct GateCase {
  const char* what;
  // Brings the game into the state under test. It is called on a new fixture in one test and on a
  // race with the wheel already open in another, so what it must set up first depends on the test.
  std::function<void(PowerControls&)> shut;
  float timeScale;  // what the gate leaves the game at
};

TEST(NitrosHandlerTest, KeysDoNothingBeforeTheStartWhilePausedOrAfterTheFinish) {
  const std::vector<GateCase> cases = {
      {"before the start", [](PowerControls& p) { p.Frames(50); }, 1.0f},
      {"the pause broadcast", [](PowerControls& p) { p.StartRace(); p.manager->Pause(); }, 1.0f},
      {"the pause menu", [](PowerControls& p) { p.StartRace(); p.time().SetTimeScale(0.0f); }, 0.0f},
      {"the player has finished", [](PowerControls& p) { p.StartRace(); p.car().MarkRaceFinished(); }, 1.0f},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.what);
    PowerControls p;
    c.shut(p);
    // 0.6 s, three times the hold limit, so in an open race this would certainly open the wheel.
    HoldKey(p, KeyCode::Space, 30);
    EXPECT_FALSE(WheelOpen(p));
    EXPECT_FALSE(p.nh->isButtonPressed);
    p.Key(KeyCode::LeftShift, true);
    p.Frames(5);
    EXPECT_FALSE(p.nh->isNitroActive);
    p.Key(KeyCode::LeftShift, false);
    // One short press for each of four other keys. Their effects are looked for together below: a
    // changed time scale, a turned wheel or a power event. In the pause menu case the scale must
    // still be 0, so no key may set the game running again.
    for (KeyCode k : {KeyCode::U, KeyCode::Y, KeyCode::Alpha1, KeyCode::E}) HoldKey(p, k, 1);
    EXPECT_FLOAT_EQ(p.time().timeScale(), c.timeScale);
    EXPECT_FLOAT_EQ(p.wheel->startAngle, 0.0f);
    EXPECT_TRUE(p.ground.EventsNamed("power").empty());
  }
}

// --- Why a press does nothing -------------------------------------------------------------------

struct RefusalCase {
  const char* what;
  // Builds the situation. It may emit events of its own, so those are counted after it has run.
  std::function<void(PowerControls&)> before;  // runs once the scene has loaded
  std::function<void(PowerControls&)> press;
  const char* says;  // "" for nothing
};

void AnOpenRace(PowerControls& p) { p.StartRace(); }

TEST(NitrosHandlerTest, ARefusedPressSaysWhyOnTheNoticeAndEmitsNothing) {
  auto respawning = [](PowerControls& p) {
    p.StartRace();
    p.car().RespawnTheCar();
    p.Frames(1);
  };
  // The returned lambda holds its own copy of the key, since it is called long after this call has
  // ended.
  auto tap = [](KeyCode key) { return [key](PowerControls& p) { HoldKey(p, key, 1); }; };
  // 2.2 s in, the powers open at 6 s: 3.8 s left, shown as 4.
  auto early = [](PowerControls& p) { p.Frames(110); };
  // Every refusal has its own text, and two groups expect an empty notice for opposite reasons:
  // presses during a pause, which are ignored in silence, and presses in an open race, which are
  // accepted.
  const std::vector<RefusalCase> cases = {
      {"Space before the start", early, tap(KeyCode::Space), "powers ready in 4"},
      {"U before the start", early, tap(KeyCode::U), "powers ready in 4"},
      {"Left Shift before the start", early, tap(KeyCode::LeftShift), "powers ready in 4"},
      {"Space while the thunder rolls", [](PowerControls& p) { p.StartRace(); p.nh->ThorsAttack(); }, tap(KeyCode::Space),
       "another power is running"},
      {"a horse while the car is a bull", [](PowerControls& p) { p.StartRace(); p.nh->ActivateBullPower(); },
       [](PowerControls& p) { p.nh->UseFromWheel(PowerType::HorsePower); }, "another power is running"},
      {"the child while he is still locked", [](PowerControls& p) { p.StartRace(); p.nh->ActivateCallTheKid(); },
       [](PowerControls& p) { p.nh->UseFromWheel(PowerType::CallBaby); }, "another power is running"},
      {"Space while the car is put back", respawning, tap(KeyCode::Space), "wait for the car to be back on the road"},
      {"U while the car is put back", respawning, tap(KeyCode::U), "wait for the car to be back on the road"},
      {"Left Shift while the car is put back", respawning, tap(KeyCode::LeftShift), "wait for the car to be back on the road"},
      {"U with no fire balls", [](PowerControls& p) { p.StartRace(); p.nh->fireballCount = 0; }, tap(KeyCode::U), "none left"},
      {"Left Shift with no nitro", [](PowerControls& p) { p.StartRace(); p.nh->nitroCount = 0; }, tap(KeyCode::LeftShift),
       "none left"},
      {"a tap of Space with nothing left",
       [](PowerControls& p) {
         // Emptying the stock does not choose the quick button's power again, so the decider is
         // called to make it notice that nothing is left.
         p.StartRace();
         p.nh->ResetAllPowerToZero();
         p.nh->CurrentPowerDecider(PowerType::Fireball);
       },
       tap(KeyCode::Space), "none left"},
      {"Space after the finish", [](PowerControls& p) { p.StartRace(); p.car().MarkRaceFinished(); }, tap(KeyCode::Space),
       "the race is over"},
      {"U once the race is over", [](PowerControls& p) { p.StartRace(); p.manager->isRaceFinished = true; }, tap(KeyCode::U),
       "the race is over"},
      {"Space in the pause broadcast", [](PowerControls& p) { p.StartRace(); p.manager->Pause(); }, tap(KeyCode::Space), ""},
      {"U in the pause menu", [](PowerControls& p) { p.StartRace(); p.time().SetTimeScale(0.0f); }, tap(KeyCode::U), ""},
      {"U in an open race", AnOpenRace, tap(KeyCode::U), ""},
      {"Left Shift in an open race", AnOpenRace, tap(KeyCode::LeftShift), ""},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    PowerControls p;
    p.Frames(1);
    c.before(p);
    // The notice has to be empty before the press, or a text from the set-up could pass for the
    // answer to it. As an ASSERT it ends the whole test, including the cases still to come.
    ASSERT_EQ(p.Notice(), "");
    const std::size_t events = p.ground.events.size();
    c.press(p);
    EXPECT_EQ(p.Notice(), c.says);
    // Skipped where no text is expected, because those cases include accepted presses, which are
    // free to emit events.
    if (std::string(c.says) != "") {
      EXPECT_EQ(p.ground.events.size(), events) << "a refused press emits nothing";
    }
  }
}

TEST(NitrosHandlerTest, TheWaitForTheStartCountsDownAndGoesWhenThePowersOpen) {
  PowerControls p;
  // The powers open at 6 s, so a little under 0.9 s is left at the press. The wait is rounded up,
  // giving 1 and never a 0 while the button is still shut.
  p.Frames(255);  // 5.1 s in
  HoldKey(p, KeyCode::Space, 1);
  EXPECT_EQ(p.Notice(), "powers ready in 1");
  // A refused press must not be remembered as held, or it could turn into a long press once the
  // powers open.
  EXPECT_FALSE(p.nh->isButtonPressed);
  p.StartRace();  // under 1.5 s later
  EXPECT_EQ(p.Notice(), "");
  // And now the same key works.
  HoldKey(p, KeyCode::Space, 20);
  EXPECT_TRUE(WheelOpen(p));
  EXPECT_EQ(p.Notice(), "");
}

TEST(NitrosHandlerTest, AQuickButtonHeldIntoAPauseNeitherOpensTheWheelNorUsesAPower) {
  PowerControls p;
  p.StartRace();
  p.Key(KeyCode::Space, true);
  // 0.04 s of holding, far below the limit. The 30 paused frames add 0.6 s of real time, so a hold
  // timer that kept running through the pause would open the wheel and set the scale to 0.2.
  p.Frames(2);
  p.time().SetTimeScale(0.0f);  // the pause menu
  p.Frames(30);
  EXPECT_FALSE(WheelOpen(p));
  EXPECT_FLOAT_EQ(p.time().timeScale(), 0.0f);
  // The release still has to clear the press during the pause, and must leave the scale at 0.
  p.Key(KeyCode::Space, false);
  p.Frames(1);
  EXPECT_FALSE(p.nh->isButtonPressed);
  EXPECT_FLOAT_EQ(p.time().timeScale(), 0.0f);
}

TEST(NitrosHandlerTest, ClosingAWheelThatIsNotOpenLeavesAPausedGamePaused) {
  PowerControls p;
  p.StartRace();
  p.time().SetTimeScale(0.0f);
  // Both calls normally close the wheel and set the scale back to 1. With no wheel open they must
  // not touch it, or spending a power would resume a paused game.
  p.nh->UseEnding(PowerType::Fireball);
  p.nh->PauseCloseScroller();
  p.Frames(5);
  EXPECT_FLOAT_EQ(p.time().timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(p.time().fixedDeltaTime(), 0.02f);
}

TEST(NitrosHandlerTest, AWheelOpenWhenTheGameIsPausedLaterDoesNotResumeIt) {
  PowerControls p;
  p.StartRace();
  OpenWheel(p);
  // The pause replaces the wheel's 0.2 with 0. When the timer closes the wheel 11 s later, the
  // physics step goes back to 0.02 but the scale must stay at the 0 set here.
  p.time().SetTimeScale(0.0f);  // paused without closing the wheel first
  p.Frames(110, 0.1);           // the wheel's own timer runs out in real time
  EXPECT_FALSE(WheelOpen(p));
  EXPECT_FLOAT_EQ(p.time().timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(p.time().fixedDeltaTime(), 0.02f);
}

TEST(NitrosHandlerTest, AWheelOpenWhenTheRaceIsHeldOrOverDoesNotLeaveItSlowed) {
  const std::vector<GateCase> cases = {
      {"the pause broadcast", [](PowerControls& p) { p.manager->Pause(); }, 1.0f},
      {"the player has finished", [](PowerControls& p) { p.car().MarkRaceFinished(); }, 1.0f},
      {"the race is over", [](PowerControls& p) { p.manager->isRaceFinished = true; }, 1.0f},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.what);
    PowerControls p;
    p.StartRace();
    OpenWheel(p);
    c.shut(p);
    // A single frame is enough: the handler closes the wheel as soon as it sees the race held or
    // over, without waiting for the ten seconds.
    p.Frames(1);
    EXPECT_FALSE(WheelOpen(p));
    EXPECT_FLOAT_EQ(p.time().timeScale(), c.timeScale);
    EXPECT_FLOAT_EQ(p.time().fixedDeltaTime(), 0.02f);
    // Nor can it be opened again.
    PressQuick(p, 20, 0.02);
    // Calls the handler's own press method directly as well, so the gate has to hold there and not
    // just at the button's down and up events.
    p.nh->OnButtonPressed();
    EXPECT_FALSE(WheelOpen(p));
    EXPECT_FLOAT_EQ(p.time().timeScale(), c.timeScale);
  }
}

}  // namespace

TEST(NitrosHandlerTest, ASavedStockBelowZeroReadsAsNoneAndAGrantAtTheIntsEndStaysThere) {
  PowerControls p([](game::PrefsStore& prefs) {
    prefs.SetInt("FireBallCount", -3);
    // One below the largest int, so adding 5 would overflow, which is undefined for a signed int.
    // The count must stop at the maximum instead of wrapping to a negative stock.
    prefs.SetInt("FreezeBallCount", std::numeric_limits<int>::max() - 1);
  });
  p.Frames(1);  // the controls read the stock when the scene starts
  EXPECT_EQ(p.nh->CountOf(PowerType::Fireball), 0);
  // The bad value is reported in the log with its key and number as well as being read as 0, so a
  // broken save can be traced.
  EXPECT_TRUE(p.ground.engine.log().Contains("Saved \"FireBallCount\" = -3 is outside"));
  p.nh->AddPower(PowerType::FreezeBall, 5);
  EXPECT_EQ(p.nh->CountOf(PowerType::FreezeBall), std::numeric_limits<int>::max());
}
