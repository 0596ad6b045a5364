// The power notice on its own: what each reason says, how long a line shows (real time, whatever
// the race's pace), a new reason replacing the one shown, and the countdown before the powers
// open.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "powers/PowerNotice.h"

using namespace platform;
using game::PowerBlock;
using game::PowerNotice;

namespace {

constexpr double kFrame = 0.02;

// A scene with nothing but the notice and its line.
struct NoticeScene {
  Engine engine;
  PowerNotice* notice = nullptr;
  Text* line = nullptr;

  NoticeScene() {
    engine.log().SetQuiet(true);
    engine.RegisterScene("notice", [this](Scene& s) {
      GameObject* o = s.CreateObject("PowerNotice");
      notice = o->AddComponent<PowerNotice>();
      line = s.CreateObject("Txt_PowerNotice", &o->transform())->AddComponent<Text>();
      notice->text = line;
    });
    engine.LoadScene("notice");
    engine.RunFrame(kFrame);
  }
  // The line while it shows, "" while it is hidden.
  std::string Shown() const { return line->gameObject().activeSelf() ? line->text : std::string(); }
  double Now() { return engine.time().time(); }
  // Runs `seconds` of real time in frames of kFrame.
  void Run(double seconds) {
    for (long i = std::lround(seconds / kFrame); i > 0; --i) engine.RunFrame(kFrame);
  }
};

}  // namespace

TEST(PowerNotice, EachReasonHasItsLineAndThePauseSaysNothing) {
  struct Case {
    PowerBlock why;
    double opensIn;  // seconds from now, for the countdown
    const char* shows;
  };
  const Case cases[] = {
      {PowerBlock::NotOpenYet, 3.5, "powers ready in 4"},
      {PowerBlock::Running, 0.0, "another power is running"},
      {PowerBlock::Respawning, 0.0, "wait for the car to be back on the road"},
      {PowerBlock::NoneLeft, 0.0, "none left"},
      {PowerBlock::Finished, 0.0, "the race is over"},
      {PowerBlock::Silent, 0.0, ""},
      {PowerBlock::None, 0.0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    NoticeScene n;
    EXPECT_EQ(n.Shown(), "");  // hidden from the start
    n.notice->Show(c.why, n.Now() + c.opensIn);
    EXPECT_EQ(n.Shown(), c.shows);
    EXPECT_EQ(n.notice->shown(), std::string(c.shows) != "");
    n.engine.RunFrame(kFrame);
    EXPECT_EQ(n.Shown(), c.shows);
  }
  // Nothing to say leaves a line that shows as it is.
  NoticeScene n;
  n.notice->Show(PowerBlock::NoneLeft);
  n.notice->Show(PowerBlock::Silent);
  n.notice->Show(PowerBlock::None);
  EXPECT_EQ(n.Shown(), "none left");
}

TEST(PowerNotice, ALineShowsForOneAndAHalfRealSecondsWhateverThePace) {
  for (float pace : {1.0f, 0.2f}) {  // the race's own pace, and the open wheel's slow motion
    SCOPED_TRACE(pace);
    NoticeScene n;
    n.engine.time().SetTimeScale(pace);
    n.notice->Show(PowerBlock::Running);
    n.Run(1.44);
    EXPECT_EQ(n.Shown(), "another power is running");
    n.Run(0.08);
    EXPECT_EQ(n.Shown(), "");
    EXPECT_FALSE(n.notice->shown());
  }
}

TEST(PowerNotice, ANewReasonReplacesTheLineAndShowsItsOwnTime) {
  NoticeScene n;
  n.notice->Show(PowerBlock::Running);
  n.Run(1.0);
  n.notice->Show(PowerBlock::NoneLeft);
  EXPECT_EQ(n.Shown(), "none left");
  n.Run(1.0);  // past the first line's time
  EXPECT_EQ(n.Shown(), "none left");
  n.Run(0.52);
  EXPECT_EQ(n.Shown(), "");
}

TEST(PowerNotice, TheCountdownCountsDownWhileItShowsAndGoesWhenThePowersOpen) {
  NoticeScene n;
  const double opensAt = n.Now() + 2.5;
  n.notice->Show(PowerBlock::NotOpenYet, opensAt);
  EXPECT_EQ(n.Shown(), "powers ready in 3");
  n.Run(0.48);  // 2.02 s left
  EXPECT_EQ(n.Shown(), "powers ready in 3");
  n.Run(0.04);  // 1.98 s left
  EXPECT_EQ(n.Shown(), "powers ready in 2");
  n.Run(1.0);  // 1.5 s of showing: gone
  EXPECT_EQ(n.Shown(), "");
  // Pressed again with a second left: it goes when the powers open, before its time is up.
  n.notice->Show(PowerBlock::NotOpenYet, opensAt);
  EXPECT_EQ(n.Shown(), "powers ready in 1");
  n.Run(0.9);
  EXPECT_EQ(n.Shown(), "powers ready in 1");
  n.Run(0.12);
  EXPECT_EQ(n.Shown(), "");
  EXPECT_FALSE(n.notice->shown());
}

TEST(PowerNotice, SecondsLeftAreWholeSecondsRoundedUp) {
  struct Case {
    double now;
    int left;
  };
  // The powers open at 6 s.
  const Case cases[] = {
      {0.0, 6}, {2.0, 4}, {2.00001, 4}, {1.99999, 4}, {2.01, 4}, {1.9, 5}, {5.5, 1}, {5.99, 1}, {6.0, 0}, {7.0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PowerNotice::SecondsLeft(6.0, c.now), c.left) << c.now;
}
