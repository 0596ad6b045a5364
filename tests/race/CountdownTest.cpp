#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "race/Countdown.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"
#include "tests/support/RaceFixture.h"

using namespace platform;
using namespace game;
using testing_support::RaceWorld;

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

TEST(Countdown, FourStepsTwelveTenthsApartThenRaceStartsOnce) {
  RaceWorld w;
  w.Load();
  w.RunUntil(6.0);
  auto steps = w.EventsNamed("countdown");
  ASSERT_EQ(steps.size(), 4u);
  const char* texts[] = {"3", "2", "1", "GO!"};
  const double setUp = steps[0].t;  // the set-up runs in the first frame, which shows the first text
  EXPECT_NEAR(setUp, kFrame, 1e-9);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(steps[static_cast<std::size_t>(i)].Text("text"), texts[i]);
    EXPECT_NEAR(steps[static_cast<std::size_t>(i)].t - setUp, 1.2 * i, kFrame + 1e-9) << "step " << i;
  }
  auto starts = w.EventsNamed("race_start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_NEAR(starts[0].t - setUp, 3.6, kFrame + 1e-9);
  EXPECT_DOUBLE_EQ(starts[0].t, steps[3].t);  // on the frame that shows the last text
  // The text is cleared a step after the start, and the clock runs from the start.
  auto* cd = w.manager()->GetComponent<game::Countdown>();
  EXPECT_EQ(cd->txt_Countdown->text, "");
  EXPECT_TRUE(w.lapCounter()->startTimer);
  EXPECT_NEAR(w.lapCounter()->Timer, 6.0 - starts[0].t, 0.03);
}

TEST(Countdown, PausedHalfWayResumesWhereItStopped) {
  RaceWorld w;
  w.Load();
  w.RunUntil(1.3);  // the second step's beep is still sounding
  auto* cd = w.manager()->GetComponent<game::Countdown>();
  ASSERT_TRUE(cd->_audio->isPlaying());
  cd->Pause();
  EXPECT_TRUE(cd->_audio->isPaused());
  const float timer = cd->Timer;
  w.engine.RunFrames(120);  // two seconds paused
  EXPECT_EQ(cd->Timer, timer);
  EXPECT_TRUE(w.EventsNamed("race_start").empty());
  cd->Pause();
  w.RunUntil(10.0);
  auto starts = w.EventsNamed("race_start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_NEAR(starts[0].t, kFrame + 3.6 + 2.0, 2 * kFrame + 1e-9);
  EXPECT_FALSE(cd->_audio->isPaused());
}

TEST(Countdown, RaceStartsWithoutATextElementAndAfterAZeroFrame) {
  RaceWorld w;
  w.Load();
  auto* cd = w.manager()->GetComponent<game::Countdown>();
  cd->txt_Countdown.reset();
  // A first frame with no time in it must not show an entry before the first one.
  w.engine.RunFrame(0.0);
  w.RunUntil(5.0);
  EXPECT_EQ(w.EventsNamed("race_start").size(), 1u);
  auto steps = w.EventsNamed("countdown");
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front().Text("text"), "3");
  EXPECT_TRUE(cd->raceStartCalled());
}

TEST(Countdown, LongFramesCannotSkipTheStart) {
  RaceWorld w;
  w.Load();
  // Load hitches of 2 s each: the capped frame delta lets every step through.
  for (int i = 0; i < 60; ++i) w.engine.RunFrame(2.0);
  EXPECT_EQ(w.EventsNamed("race_start").size(), 1u);
  EXPECT_EQ(w.EventsNamed("countdown").size(), 4u);
}
