/*
 * Checks when the engine's frame loop resumes a component's coroutine sequences and delayed calls,
 * and how time scale, fixed steps and the frame cap affect them. A small component offers
 * sequences that wait in different ways and note their progress in a log or a time field. The
 * tests start these, step the engine frame by frame and read the notes. LateUpdate writes to the
 * same log, so entries also show the order within a frame. The frame counts assume that RunFrames
 * advances 1/60 s of real time per frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using namespace platform;

namespace {

struct Runner : Component {
  std::vector<std::string> log;
  // Stays at -1 until a timed wait ends, a value no time since load can have.
  double resumedAt = -1.0;
  int frameResumed = -1;

  Sequence WaitGame(double s) {
    co_await WaitForSeconds(s);
    resumedAt = time().timeSinceLevelLoad();
  }
  // Notes the unscaled clock, because game time may stand still during this wait.
  Sequence WaitReal(double s) {
    co_await WaitForSecondsRealtime(s);
    resumedAt = time().unscaledTimeSinceLevelLoad();
  }
  // Logs before each wait, so n waits give n "frame" entries, and "done" comes with the last
  // resume.
  Sequence Frames(int n) {
    for (int i = 0; i < n; ++i) {
      log.push_back("frame " + std::to_string(time().frameCount()));
      co_await NextFrame();
    }
    log.push_back("done " + std::to_string(time().frameCount()));
  }
  Sequence EndOfFrameThenTick() {
    co_await WaitForEndOfFrame();
    log.push_back("eof");
    co_await WaitForFixedUpdate();
    // Notes the phase it resumed in, so a wake-up outside the fixed step is told apart in the log.
    log.push_back(time().inFixedStep() ? "tick-in-fixed" : "tick-outside");
  }
  bool flag = false;
  Sequence Until() {
    // The predicate reads the member through this, so it sees a flag set later by the test.
    co_await WaitUntil([this] { return flag; });
    log.push_back("flag");
  }
  // Has no end of its own; it runs until it is stopped by name, deactivated or destroyed.
  Sequence Forever() {
    for (;;) {
      log.push_back("loop");
      co_await NextFrame();
    }
  }
  Sequence StopsItself() {
    log.push_back("before");
    // Stopping does not cut the running code short: the body goes on to its next co_await and is
    // dropped there.
    StopSequence("self");
    co_await NextFrame();
    log.push_back("after");  // never reached
  }
  void LateUpdate() override { log.push_back("late"); }
};

struct SequenceFixture : ::testing::Test {
  Engine engine;
  Runner* runner = nullptr;
  void SetUp() override {
    engine.RegisterScene("s", [this](Scene& s) { runner = s.CreateObject("runner")->AddComponent<Runner>(); });
    engine.LoadScene("s");
  }
};

}  // namespace

TEST_F(SequenceFixture, GameTimeWaitFollowsTimeScale) {
  struct Case {
    float scale;
    double wait;
    double expectGame;   // game time since load at resume
  };
  for (Case c : {Case{1.0f, 1.0, 1.0}, Case{0.5f, 1.0, 1.0}, Case{2.0f, 3.0, 3.0}}) {
    // Loads the scene afresh for each case, which gives a new component and restarts the time
    // since load.
    SetUp();
    engine.time().SetTimeScale(c.scale);
    runner->StartSequence("w", runner->WaitGame(c.wait));
    // A game wait takes wait / scale real seconds: 1.0 at scale 0.5 is 2 s, or 120 frames, and 3
    // more are spare.
    engine.RunFrames(int(c.wait / c.scale * 60.0) + 3);
    EXPECT_GE(runner->resumedAt, c.expectGame - 1e-6) << "scale " << c.scale;
    // The wait may end up to one frame late, and a frame is scale / 60 s of game time.
    EXPECT_LT(runner->resumedAt, c.expectGame + c.scale / 60.0 + 1e-6) << "scale " << c.scale;
  }
  engine.time().SetTimeScale(1.0f);
}

TEST_F(SequenceFixture, TimeScaleZeroStopsGameWaitsAndTicksButNotRealWaits) {
  engine.time().SetTimeScale(0.0f);
  runner->StartSequence("g", runner->WaitGame(0.5));
  const auto ticks = engine.time().fixedTickCount();
  engine.RunFrames(120);
  EXPECT_EQ(runner->resumedAt, -1.0);
  EXPECT_EQ(engine.time().fixedTickCount(), ticks);
  EXPECT_TRUE(runner->IsSequenceRunning("g"));
  runner->StartSequence("r", runner->WaitReal(0.5));
  engine.RunFrames(31);
  // The 120 frozen frames took 2 s of real time, so the 0.5 s wait ends near 2.5 on the unscaled
  // clock.
  EXPECT_NEAR(runner->resumedAt, 2.0 + 0.5, 1.0 / 60.0 + 1e-9);
}

TEST_F(SequenceFixture, PhysicsTicksFollowScaledTimeAndSettableStep) {
  // 1 s of frames at each setting: 50 ticks at scale 1; 10 at scale 0.2; 50 again with a 0.004 s step.
  struct Case {
    float scale, step;
    int ticks;
  };
  for (Case c : {Case{1.0f, 0.02f, 50}, Case{0.2f, 0.02f, 10}, Case{0.2f, 0.004f, 50}}) {
    engine.time().SetTimeScale(c.scale);
    engine.time().SetFixedDeltaTime(c.step);
    const auto before = engine.time().fixedTickCount();
    engine.RunFrames(60);
    // Allows one tick either way, since frames and fixed steps do not line up exactly.
    EXPECT_NEAR(double(engine.time().fixedTickCount() - before), c.ticks, 1.0) << c.scale << " " << c.step;
  }
}

TEST_F(SequenceFixture, FrameDeltaIsCappedSoAHitchCannotSkipTime) {
  engine.RunFrame(2.5);  // a load hitch
  EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.1f);
  EXPECT_NEAR(engine.time().timeSinceLevelLoad(), 0.1, 1e-9);
  EXPECT_NEAR(engine.time().unscaledDeltaTime(), 2.5, 1e-6);
  // With a 0.02 s step the capped 0.1 s holds 5 ticks; the full 2.5 s would hold 125.
  EXPECT_LE(engine.time().fixedTickCount(), 5u);
}

TEST_F(SequenceFixture, NextFrameResumesOncePerFrameAfterUpdate) {
  runner->StartSequence("f", runner->Frames(2));
  // Started outside a frame: ran up to its first wait at once.
  ASSERT_EQ(runner->log.size(), 1u);
  engine.RunFrame(1.0 / 60.0);
  engine.RunFrame(1.0 / 60.0);
  // Each resume comes before that frame's LateUpdate.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"frame 0", "frame 1", "late", "done 2", "late"}));
  EXPECT_FALSE(runner->IsSequenceRunning("f"));
}

TEST_F(SequenceFixture, EndOfFrameAndFixedUpdateWaits) {
  engine.RunFrame(1.0 / 60.0);
  // Drops the first frame's "late", so the indices below count from the sequence's start.
  runner->log.clear();
  runner->StartSequence("e", runner->EndOfFrameThenTick());
  engine.RunFrame(1.0 / 60.0);  // eof this frame; the tick comes in a later frame
  engine.RunFrame(1.0 / 60.0);
  ASSERT_GE(runner->log.size(), 3u);
  EXPECT_EQ(runner->log[0], "late");
  EXPECT_EQ(runner->log[1], "eof");
  // Searched for and not indexed, because a 1/60 s frame is shorter than a 0.02 s step and may
  // hold no tick.
  EXPECT_NE(std::find(runner->log.begin(), runner->log.end(), "tick-in-fixed"), runner->log.end());
}

TEST_F(SequenceFixture, UntilAndStopByNameAndDeactivation) {
  runner->StartSequence("u", runner->Until());
  engine.RunFrames(3);
  // The log also collects "late" entries, so only the last one is checked, and the empty test
  // guards back().
  EXPECT_TRUE(runner->log.empty() || runner->log.back() != "flag");
  runner->flag = true;
  engine.RunFrame(1.0 / 60.0);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "flag"), 1);

  runner->StartSequence("loop", runner->Forever());
  runner->StartSequence("loop", runner->Forever());  // two of the same name
  engine.RunFrame(1.0 / 60.0);
  runner->StopSequence("loop");
  // One stop by name ends both sequences started under it.
  EXPECT_FALSE(runner->IsSequenceRunning("loop"));
  runner->log.clear();
  engine.RunFrames(2);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "loop"), 0);

  runner->StartSequence("loop", runner->Forever());
  runner->gameObject().SetActive(false);
  EXPECT_FALSE(runner->IsSequenceRunning("loop"));
  runner->gameObject().SetActive(true);
  runner->log.clear();
  engine.RunFrames(2);
  // Reactivating the object does not bring back a sequence that deactivation ended.
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "loop"), 0);
}

TEST_F(SequenceFixture, SequenceThatStopsItselfEndsAtItsNextWait) {
  runner->StartSequence("self", runner->StopsItself());
  engine.RunFrames(3);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "before"), 1);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "after"), 0);
}

TEST_F(SequenceFixture, DestroyStopsSequencesAndDelayedCalls) {
  int calls = 0;
  runner->StartSequence("loop", runner->Forever());
  runner->Invoke("Later", 0.1f, [&] { ++calls; });
  engine.activeScene()->Destroy(&runner->gameObject());
  // 20 frames are 0.33 s, well past the 0.1 s call, so a surviving call would have been counted.
  engine.RunFrames(20);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(engine.activeScene()->scheduler().runningCount(), 0u);
}

TEST_F(SequenceFixture, DelayedCallsByNameRunWhileInactiveAndCancel) {
  int a = 0, b = 0, r = 0;
  runner->Invoke("A", 0.5f, [&] { ++a; });
  runner->Invoke("B", 0.5f, [&] { ++b; });
  // The last argument makes the call repeat every 0.1 s after the first.
  runner->Invoke("R", 0.1f, [&] { ++r; }, 0.1f);
  EXPECT_TRUE(runner->IsInvoking("A"));
  runner->CancelInvoke("B");
  runner->gameObject().SetActive(false);  // delayed calls go on
  engine.RunFrames(29);                    // 0.483 s
  EXPECT_EQ(a, 0);
  // Now 31 frames, or 0.517 s, have passed, just beyond the 0.5 s delay.
  engine.RunFrames(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  // Calls at 0.1 s steps give 5 by now, or 4 if rounding to whole frames delays them.
  EXPECT_GE(r, 4);
  EXPECT_LE(r, 5);
  runner->CancelInvoke("R");
  const int rAtCancel = r;
  engine.RunFrames(30);
  EXPECT_EQ(r, rAtCancel);
  EXPECT_FALSE(runner->IsInvoking("A"));
}
