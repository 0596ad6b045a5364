// The race's pause on the real first track: the keys, the clock it stops and gives back, the
// power wheel, the finish, the application going to the background, and the menu's ways out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/SceneFader.h"
#include "platform/ui/StandaloneInputModule.h"
#include "powers/NitrosHandler.h"
#include "race/CarController.h"
#include "race/Countdown.h"
#include "race/Game_Manager.h"
#include "shell/PauseHandler.h"
#include "tests/support/RaceFixture.h"
#include "tests/support/UiFixture.h"

using namespace platform;
using testing_support::RaceWorld;

namespace {

// Drives the pause of a loaded race by feeding keys, button presses and application signals into
// the engine, then reads back the PauseHandler, the clock, the menu and the recorded "pause"
// events. Race is the common starting point, and the time it runs to picks the situation: at 1 s
// the countdown is still going, at 6.5 s the power wheel can open, at 9 s the motors are playing.
// ExpectPaused and ExpectRunning check the two states as a whole, so a pause that changes just
// some of them fails.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kNormalStep = 0.02;
// The pad's Start and B under the race's default bindings ("PP_1_Pad_Pause", "PP_1_Pad_Back").
constexpr KeyCode kPadStart = KeyCode::Joystick1Button9;
constexpr KeyCode kPadB = KeyCode::Joystick1Button17;

// The accessors look their objects up on each call, so they follow a scene load; a reference kept
// from before belongs to the old scene. With withHub false MainMenu is not registered, and Home
// has nowhere to go.
struct Race {
  explicit Race(double runFor = 1.0, bool withHub = true) {
    if (withHub) w.engine.RegisterScene("MainMenu", [](Scene& s) { s.CreateObject("Hub"); });
    w.Load();
    w.RunUntil(runFor);
  }
  game::PauseHandler& pause() { return *w.scene().Find("PauseHandler")->GetComponent<game::PauseHandler>(); }
  game::NitrosHandler& powers() { return *w.scene().Find("NitrosHandler")->GetComponent<game::NitrosHandler>(); }
  GameObject* menu() { return pause().pauseMenu.get(); }
  StandaloneInputModule* module() { return w.manager()->inputModule.get(); }
  GameObject* selected() { return w.manager()->eventSystem->currentSelectedGameObject().get(); }
  Time& time() { return w.engine.time(); }
  // One frame with the key down and one with it up, so a following Tap of the same key counts as a
  // new press. While the clock runs, this also advances the race by two frames.
  void Tap(KeyCode key) {
    w.engine.input().SetKey(key, true);
    w.engine.RunFrame(kFrame);
    w.engine.input().SetKey(key, false);
    w.engine.RunFrame(kFrame);
  }
  // Holds the quick power button (Space) long enough to open the power wheel.
  void OpenWheel() {
    // 20 frames at 1/60 s hold the button for a third of a second; the wheel stays open after the
    // release.
    w.engine.input().SetKey(KeyCode::Space, true);
    w.engine.RunFrames(20, kFrame);
    w.engine.input().SetKey(KeyCode::Space, false);
    w.engine.RunFrame(kFrame);
  }
  // The `paused` field of every "pause" event so far.
  std::vector<bool> Pauses() const {
    std::vector<bool> out;
    for (const Event& e : w.EventsNamed("pause"))
      if (const EventValue* v = e.Find("paused"); v && std::holds_alternative<bool>(*v)) out.push_back(std::get<bool>(*v));
    return out;
  }
  std::vector<Vector3> CarPositions() {
    std::vector<Vector3> out;
    // A missing car is skipped, which shortens the list, so a caller comparing by index checks the
    // size first.
    for (int n = 1; n <= 4; ++n)
      if (game::CarController* c = w.car(n)) out.push_back(c->transform().position());
    return out;
  }

  RaceWorld w;
};

// What the player sees of a paused race, and of one running again.
void ExpectPaused(Race& r, const std::string& what) {
  EXPECT_TRUE(r.pause().isPaused()) << what;
  EXPECT_EQ(r.time().timeScale(), 0.0f) << what;
  // A fatal check ends this helper alone, not the calling test, which goes on after it.
  ASSERT_NE(r.menu(), nullptr);
  EXPECT_TRUE(r.menu()->activeSelf()) << what;
  EXPECT_TRUE(r.module()->enabled()) << what << ": the keys and the pad move the menu's selection";
  EXPECT_EQ(r.selected(), r.pause().resumeButton.get()) << what;
  EXPECT_TRUE(r.w.manager()->b_Pause) << what << ": the race's own pause flags follow";
}

// timeScale is the pace expected back, which need not be 1. The input module must be off here, or
// the arrows would still move the menu's selection.
void ExpectRunning(Race& r, float timeScale, const std::string& what) {
  EXPECT_FALSE(r.pause().isPaused()) << what;
  EXPECT_FLOAT_EQ(r.time().timeScale(), timeScale) << what;
  EXPECT_FALSE(r.menu()->activeSelf()) << what;
  EXPECT_FALSE(r.module()->enabled()) << what << ": the arrows steer the car again";
  EXPECT_FALSE(r.w.manager()->b_Pause) << what;
}

TEST(Pause, EachPauseKeyPausesAndEachResumeKeyResumes) {
  struct Case {
    const char* what;
    KeyCode pauseKey, resumeKey;
  };
  const Case cases[] = {
      {"Escape twice", KeyCode::Escape, KeyCode::Escape},
      {"P twice", KeyCode::P, KeyCode::P},
      {"pad Start twice", kPadStart, kPadStart},
      {"Escape, then the pad's B", KeyCode::Escape, kPadB},
      {"P, then Escape", KeyCode::P, KeyCode::Escape},
      {"pad Start, then P", kPadStart, KeyCode::P},
  };
  // A fresh race per case. The event lists are compared whole, so a release that counted as a
  // second press, or a pause reported twice, would fail.
  for (const Case& c : cases) {
    Race r;
    r.Tap(c.pauseKey);
    ExpectPaused(r, c.what);
    EXPECT_EQ(r.Pauses(), std::vector<bool>{true}) << c.what;
    r.Tap(c.resumeKey);
    ExpectRunning(r, 1.0f, c.what);
    EXPECT_EQ(r.Pauses(), (std::vector<bool>{true, false})) << c.what;
  }
}

TEST(Pause, ThePadsBDoesNotPauseARunningRace) {
  Race r;
  r.Tap(kPadB);
  EXPECT_FALSE(r.pause().isPaused());
  EXPECT_TRUE(r.Pauses().empty());
}

TEST(Pause, APausedRaceStandsStillAndGoesOnWhereItStopped) {
  // Paused in the countdown: it does not reach its end however long the pause lasts.
  {
    Race r(1.0);
    r.Tap(KeyCode::Escape);
    const double at = r.time().timeSinceLevelLoad();
    r.w.engine.RunFrames(600, kFrame);  // ten seconds of the menu
    EXPECT_DOUBLE_EQ(r.time().timeSinceLevelLoad(), at);
    EXPECT_TRUE(r.w.EventsNamed("race_start").empty());
    r.Tap(KeyCode::Escape);
    // The pause began at about 1 s, so this runs to about 4 s, past the end of the countdown.
    r.w.RunUntil(at + 3.0);
    EXPECT_EQ(r.w.EventsNamed("race_start").size(), 1u) << "the countdown went on where it stopped";
  }
  // Paused mid-race: no car moves and the motors fall silent; after the resume they drive on.
  {
    Race r(9.0);
    game::CarController* player = r.w.car(1);
    ASSERT_NE(player, nullptr);
    AudioSource* motor = player->audio_.get();
    ASSERT_NE(motor, nullptr);
    // Without a playing motor, the check for a paused one below would prove nothing.
    ASSERT_TRUE(motor->isPlaying());
    r.Tap(KeyCode::Escape);
    const std::vector<Vector3> before = r.CarPositions();
    ASSERT_EQ(before.size(), 4u);
    r.w.engine.RunFrames(300, kFrame);
    const std::vector<Vector3> after = r.CarPositions();
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]) << "car " << i + 1;
    EXPECT_TRUE(motor->isPaused());
    r.Tap(KeyCode::Escape);
    EXPECT_FALSE(motor->isPaused());
    r.w.engine.RunFrames(60, kFrame);
    const std::vector<Vector3> moved = r.CarPositions();
    bool anyMoved = false;
    for (std::size_t i = 0; i < before.size(); ++i) anyMoved = anyMoved || moved[i] != before[i];
    EXPECT_TRUE(anyMoved);
  }
}

// The time scale a resume gives back is the race's pace once the pause has closed the power
// wheel: the open wheel's slow-down goes with the wheel, any other pace stays.
TEST(Pause, ResumeGivesBackTheTimeScaleItFound) {
  struct Case {
    const char* what;
    std::function<void(Race&)> before;
    float resumed;
  };
  const Case cases[] = {
      {"the race at its own pace", [](Race&) {}, 1.0f},
      {"the power wheel open (0.2)", [](Race& r) {
         r.OpenWheel();
         ASSERT_TRUE(r.powers().isScrollerOn);
         ASSERT_FLOAT_EQ(r.time().timeScale(), 0.2f);
       }, 1.0f},
      {"another slow motion (0.3)", [](Race& r) { r.time().SetTimeScale(0.3f); }, 0.3f},
      {"the clock stopped by something else (0)", [](Race& r) { r.time().SetTimeScale(0.0f); }, 0.0f},
  };
  for (const Case& c : cases) {
    Race r(6.5);  // the powers are open
    c.before(r);
    r.Tap(KeyCode::P);  // Escape would be the open wheel's
    ExpectPaused(r, c.what);
    EXPECT_FALSE(r.powers().isScrollerOn) << c.what;
    // With the wheel open the clock read 0.2, yet 1.0 must be noted: the wheel has to be closed
    // before the pace is taken. The 0.3 set by something else is noted as it is.
    EXPECT_FLOAT_EQ(r.pause().foundTimeScale(), c.resumed) << c.what;
    r.Tap(KeyCode::P);
    EXPECT_FLOAT_EQ(r.time().timeScale(), c.resumed) << c.what;
    // The fixed step must be 0.02 again at the resumed paces 1, 0.3 and 0 alike.
    EXPECT_NEAR(r.time().fixedDeltaTime(), kNormalStep, 1e-6) << c.what;
    EXPECT_FALSE(r.powers().isScrollerOn) << c.what << ": the wheel stays closed";
    EXPECT_FALSE(r.menu()->activeSelf()) << c.what;
  }
}

TEST(Pause, APaceSetWhileThePauseShowsWaitsForTheResume) {
  Race r;
  r.Tap(KeyCode::Escape);
  const double at = r.time().timeSinceLevelLoad();
  // The pause keeps 0.5 as the pace to give back, in place of 1, and stops the clock again. The
  // frame in between still advances by 0.5 * 1/60, about 0.0083 s; the 30 frames after it must add
  // nothing.
  r.time().SetTimeScale(0.5f);  // say a dialogue ends under the menu
  r.w.engine.RunFrame(kFrame);
  EXPECT_EQ(r.time().timeScale(), 0.0f);
  r.w.engine.RunFrames(30, kFrame);
  EXPECT_DOUBLE_EQ(r.time().timeSinceLevelLoad(), at + 0.5 * kFrame) << "one frame at most slipped through";
  r.Tap(KeyCode::Escape);
  EXPECT_FLOAT_EQ(r.time().timeScale(), 0.5f);
}

TEST(Pause, EscapeWhileThePowerWheelIsOpenClosesOnlyTheWheel) {
  Race r(6.5);
  r.OpenWheel();
  ASSERT_TRUE(r.powers().isScrollerOn);
  // The open wheel takes this key, and closing it brings the pace from 0.2 back to 1; the next
  // Escape reaches the pause.
  r.Tap(KeyCode::Escape);
  EXPECT_FALSE(r.powers().isScrollerOn);
  EXPECT_FALSE(r.pause().isPaused());
  EXPECT_FLOAT_EQ(r.time().timeScale(), 1.0f);
  r.Tap(KeyCode::Escape);
  EXPECT_TRUE(r.pause().isPaused());
}

TEST(Pause, ThePowerKeysDoNothingWhileThePauseShows) {
  Race r(6.5);
  const int fireballs = r.powers().fireballCount, freezes = r.powers().freezeBallCount;
  r.Tap(KeyCode::P);
  // Power events may have been sent before the pause, so the count is compared instead of
  // expecting an empty list.
  const std::size_t used = r.w.EventsNamed("power").size();
  for (KeyCode k : {KeyCode::U, KeyCode::Y, KeyCode::LeftShift, KeyCode::Alpha4}) r.Tap(k);
  // Frames still run and take input while the clock stands, so the held button could otherwise
  // open the wheel and set its 0.2.
  r.OpenWheel();
  EXPECT_EQ(r.w.EventsNamed("power").size(), used);
  EXPECT_EQ(r.powers().fireballCount, fireballs);
  EXPECT_EQ(r.powers().freezeBallCount, freezes);
  EXPECT_FALSE(r.powers().isScrollerOn);
  EXPECT_FALSE(r.powers().isNitroActive);
  EXPECT_EQ(r.time().timeScale(), 0.0f) << "nothing set the race going behind the menu";
  EXPECT_TRUE(r.pause().isPaused());
}

TEST(Pause, NothingPausesOnceTheRaceIsOver) {
  struct Case {
    const char* what;
    std::function<void(Race&)> ask;
  };
  const Case cases[] = {
      {"Escape", [](Race& r) { r.Tap(KeyCode::Escape); }},
      {"P", [](Race& r) { r.Tap(KeyCode::P); }},
      {"pad Start", [](Race& r) { r.Tap(kPadStart); }},
      {"the background", [](Race& r) { r.w.engine.onApplicationPause.Invoke(true); }},
      {"the pause operation", [](Race& r) { r.pause().PauseGame(); }},
  };
  for (const Case& c : cases) {
    Race r(5.0);
    r.w.manager()->RaceIsFinished();
    c.ask(r);
    // The background and the direct call run no frame, so there the refusal must hold at the
    // moment of the request.
    EXPECT_FALSE(r.pause().isPaused()) << c.what;
    EXPECT_FLOAT_EQ(r.time().timeScale(), 1.0f) << c.what;
    EXPECT_FALSE(r.menu()->activeSelf()) << c.what;
    EXPECT_TRUE(r.Pauses().empty()) << c.what;
  }
}

TEST(Pause, GoingToTheBackgroundPausesOnceAndComingBackDoesNotResume) {
  Race r(6.5);
  r.OpenWheel();
  // No frame runs before the check: the pause must be complete when the signal returns.
  r.w.engine.onApplicationPause.Invoke(true);
  ExpectPaused(r, "sent to the background");
  EXPECT_FALSE(r.powers().isScrollerOn);
  r.w.engine.onApplicationPause.Invoke(false);
  r.w.engine.RunFrame(kFrame);
  EXPECT_TRUE(r.pause().isPaused()) << "coming back leaves the menu up";
  // The clock is at 0 now. A second pause that noted this as the pace would leave the race
  // standing after the resume, where the last check expects 1.
  r.w.engine.onApplicationPause.Invoke(true);
  r.w.engine.RunFrame(kFrame);
  EXPECT_TRUE(r.pause().isPaused()) << "a second trip away changes nothing";
  EXPECT_EQ(r.Pauses(), std::vector<bool>{true});
  r.Tap(KeyCode::Escape);
  ExpectRunning(r, 1.0f, "resumed by the player");
}

TEST(Pause, TheMenusWaysOutFadeAtFullPace) {
  struct Case {
    const char* button;
    bool hubExists;
    const char* arrivesIn;  // nullptr: the race stays paused
  };
  const Case cases[] = {
      {"Pause_Restart", true, "RaceTrack1_1"},
      {"Pause_Home", true, "MainMenu"},
      {"Pause_Home", false, nullptr},  // a game without its hub scene stays where it is
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.button) + (c.hubExists ? "" : " without a hub");
    Race r(2.0, c.hubExists);
    r.Tap(KeyCode::Escape);
    GameObject* b = r.w.scene().Find(c.button);
    ASSERT_NE(b, nullptr) << what;
    // A restart arrives in a scene of the same name, so the load count is what shows that a load
    // took place.
    const std::uint64_t loads = r.w.engine.sceneLoadCount();
    ASSERT_TRUE(b->GetComponent<Button>()->Press());
    SceneFader& fader = SceneFader::Of(r.w.engine);
    // Without a hub the press is accepted but starts no fade, and the full paused state must
    // remain, the stopped clock included.
    if (!c.arrivesIn) {
      EXPECT_FALSE(fader.busy()) << what;
      ExpectPaused(r, what);
      continue;
    }
    EXPECT_FLOAT_EQ(r.time().timeScale(), 1.0f) << what << ": a fade stands still at 0";
    EXPECT_EQ(fader.target(), c.arrivesIn) << what;
    // Escape on the way out neither resumes nor pauses: the race stays still under the fade,
    // and the fade is never stopped.
    r.Tap(KeyCode::Escape);
    EXPECT_FLOAT_EQ(r.time().timeScale(), 1.0f) << what;
    EXPECT_EQ(r.Pauses(), std::vector<bool>{true}) << what;
    // The clock runs again for the fade, so the time scale no longer marks the race as paused;
    // this flag must stay set until the scene is gone.
    EXPECT_TRUE(r.w.manager()->b_Pause) << what;
    // At most 300 frames, 5 s, so a fade that never ends fails the next check instead of hanging
    // the test.
    for (int i = 0; i < 300 && r.w.engine.sceneLoadCount() == loads; ++i) r.w.engine.RunFrame(kFrame);
    ASSERT_EQ(r.w.engine.sceneLoadCount(), loads + 1) << what;
    EXPECT_EQ(r.w.scene().name(), c.arrivesIn) << what;
    EXPECT_FLOAT_EQ(r.time().timeScale(), 1.0f) << what;
  }
}

TEST(Pause, TheMenuAnswersTheArrowsEnterAndThePointer) {
  Race r;
  auto* ui = r.w.scene().CreateObject("UiDriver")->AddComponent<testing_support::UiDriver>();
  r.Tap(KeyCode::Escape);
  ASSERT_TRUE(r.pause().isPaused());
  GameObject* resume = r.w.scene().Find("Pause_Resume");
  GameObject* restart = r.w.scene().Find("Pause_Restart");
  ASSERT_EQ(r.selected(), resume);
  r.Tap(KeyCode::DownArrow);
  EXPECT_EQ(r.selected(), restart);
  r.Tap(KeyCode::UpArrow);
  EXPECT_EQ(r.selected(), resume);
  r.Tap(KeyCode::Return);
  EXPECT_FALSE(r.pause().isPaused()) << "Enter pressed Resume";

  r.Tap(KeyCode::Escape);
  ASSERT_TRUE(r.pause().isPaused());
  Input& in = r.w.engine.input();
  // Presses and releases at the same point in separate frames, so the engine sees the pointer both
  // down and up.
  const auto click = [&](Vector2 at) {
    in.SetPointer(at, true);
    r.w.engine.RunFrame(kFrame);
    in.SetPointer(at, false);
    r.w.engine.RunFrame(kFrame);
  };
  click({40.0f, 40.0f});  // the dimmed screen beside the panel
  EXPECT_TRUE(r.pause().isPaused());
  const auto rect = ui->layout.RectOf(*resume);
  ASSERT_TRUE(rect.has_value());
  click(rect->center());
  EXPECT_FALSE(r.pause().isPaused()) << "a click on Resume";
}

}  // namespace
