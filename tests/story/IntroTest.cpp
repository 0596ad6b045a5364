// The story's intro: when the cut-scene starts (by itself at 10 s or at a car's contact), the slow
// motion before it, the music's fade, the children's lines and the way on to the tutorial race.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/IntroScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/time/Time.h"
#include "platform/ui/SceneFader.h"
#include "platform/ui/Text.h"
#include "story/DialogueHandler.h"
#include "story/TimelineActivator.h"
#include "story/VideoPlayback.h"

using namespace platform;
using namespace game;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The activator with its contact reachable, as a car's trigger volume would deliver it.
struct TouchedActivator : TimelineActivator {
  void Touch(GameObject& other) { OnTriggerEnter(other); }
};

// A tiny intro: the activator, a hidden cut-scene, the music at full volume and a toy car.
struct Intro {
  Engine e{EngineConfig{1, true}};
  TouchedActivator* activator = nullptr;
  GameObject* timeline = nullptr;
  AudioSource* music = nullptr;
  GameObject* car = nullptr;
  int firstInteractions = 0;
  double showRealTime = -1.0;  // real s since start-up when the cut-scene showed

  explicit Intro(double physicsStep = 0.02) {
    e.log().SetQuiet(true);
    e.events().AddListener([this](const Event& ev) {
      if (ev.name == "analytics" && ev.Text("name") == "first_interaction") ++firstInteractions;
    });
    e.RegisterScene("Intro", [this](Scene& s) {
      timeline = s.CreateObject("Timeline");
      timeline->SetActive(false);
      music = s.CreateObject("Music")->AddComponent<AudioSource>();
      car = s.CreateObject("OldCar");
      car->SetTag("Car");
      activator = s.CreateObject("TimelineActivator")->AddComponent<TouchedActivator>();
      activator->timeline = timeline;
      activator->bgMusic = music;
    });
    e.time().SetFixedDeltaTime(physicsStep);
    e.LoadScene("Intro");
  }
  double Now() { return e.time().realtimeSinceStartup(); }
  // Runs frames until `realSeconds` since start-up, noting when the cut-scene shows.
  void RunTo(double realSeconds) {
    while (Now() + kFrame / 2 < realSeconds) {
      e.RunFrame(kFrame);
      if (showRealTime < 0 && timeline->activeSelf()) showRealTime = Now();
    }
  }
};

}  // namespace

TEST(Intro, TheCutSceneStartsOnceByItselfOrAtTheFirstCarContact) {
  struct Case {
    const char* what;
    double touchAt;     // real s; < 0: no contact before the 10 s call
    double lateTouch;   // real s of a contact after the start
    double showAt;      // contact (or 10 s) + 0.5 s game time + 2 s real
  };
  // At time scale 1 game and real time agree until the slow motion: start + 0.5 + 2.
  for (const Case& c : {Case{"by itself", -1.0, 14.0, 12.5}, Case{"at a contact", 3.0, 10.5, 5.5}}) {
    Intro in;
    if (c.touchAt >= 0) {
      in.RunTo(c.touchAt);
      in.activator->Touch(*in.car);
      EXPECT_TRUE(in.activator->triggered()) << c.what;
    }
    in.RunTo(9.9);
    EXPECT_EQ(in.activator->triggered(), c.touchAt >= 0) << c.what;
    in.RunTo(c.lateTouch);
    ASSERT_GT(in.showRealTime, 0.0) << c.what;
    EXPECT_NEAR(in.showRealTime, c.showAt, 2 * kFrame) << c.what;
    in.activator->Touch(*in.car);
    // A second start would slow the game again half a second later.
    for (int i = 0; i < 6 * 60; ++i) {
      in.e.RunFrame(kFrame);
      ASSERT_FALSE(in.activator->slowed()) << c.what << " restarted at " << in.Now() << " s";
    }
    EXPECT_EQ(in.firstInteractions, 1) << c.what;
  }
}

TEST(Intro, TheSlowMotionEasesTowardsAThirdAndTheCutSceneRestoresTheScenesOwnStep) {
  // 0.02 s is the engine's step; a scene run at 0.01 s must get 0.01 s back, not the usual 0.02.
  for (double step : {0.02, 0.01}) {
    Intro in(step);
    in.RunTo(3.0);
    in.activator->Touch(*in.car);
    in.RunTo(3.6);  // 0.5 s of game time later: slowed
    ASSERT_TRUE(in.activator->slowed());
    float last = in.e.time().timeScale();
    while (in.activator->slowed()) {
      in.e.RunFrame(kFrame);
      if (!in.activator->slowed()) break;
      const float scale = in.e.time().timeScale();
      EXPECT_LE(scale, last) << "eases down, never back up";
      EXPECT_GE(scale, TimelineActivator::kSlowTimeScale);
      EXPECT_NEAR(in.e.time().fixedDeltaTime(), step * scale, 1e-6);
      EXPECT_FLOAT_EQ(in.music->pitch, 0.5f);
      last = scale;
    }
    EXPECT_NEAR(last, 0.3f, 0.02f) << "two real seconds bring it close to 0.3";
    EXPECT_TRUE(in.timeline->activeSelf());
    EXPECT_FLOAT_EQ(in.e.time().timeScale(), 1.0f);
    EXPECT_NEAR(in.e.time().fixedDeltaTime(), step, 1e-9) << step;
    in.RunTo(in.Now() + 1.0);
    EXPECT_FLOAT_EQ(in.music->pitch, 0.5f) << "the pitch stays down after the slow motion";
  }
}

TEST(Intro, TheMusicFadesATwelfthASecondAndIsSilentSixSecondsAfterTheCutScene) {
  Intro in;
  in.RunTo(3.0);
  in.activator->Touch(*in.car);
  in.RunTo(5.5 + kFrame);
  ASSERT_GT(in.showRealTime, 0.0);
  EXPECT_TRUE(in.activator->musicFading());
  in.RunTo(in.showRealTime + 3.0);
  EXPECT_NEAR(in.music->volume, 1.0f - 3.0f / 12.0f, 0.01f);
  in.RunTo(in.showRealTime + 5.9);
  EXPECT_GT(in.music->volume, 0.45f) << "not silent before six seconds";
  in.RunTo(in.showRealTime + 6.1);
  EXPECT_EQ(in.music->volume, 0.0f);
}

TEST(Intro, EscapeLiftsTheSlowMotionBackToFullSpeedWithItsStep) {
  Intro in;
  in.RunTo(3.0);
  in.activator->Touch(*in.car);
  in.RunTo(5.0);
  const float before = in.e.time().timeScale();
  ASSERT_LT(before, 0.5f);
  in.e.input().SetKey(KeyCode::Escape, true);
  in.e.RunFrame(kFrame);
  // Back to 1, then this frame's easing step, by the frame's game time at the old scale:
  // 1 - 0.7 x (before / 60 x 10), about 0.96.
  const float scale = in.e.time().timeScale();
  EXPECT_NEAR(scale, 1.0f - 0.7f * (before * 10.0f / 60.0f), 0.002f);
  EXPECT_NEAR(in.e.time().fixedDeltaTime(), 0.02 * scale, 1e-6);
}

namespace {

// The dialogue's object, hidden until the test shows it, with its three bubbles and texts.
struct Dialogue {
  Engine e{EngineConfig{1, true}};
  GameObject* holder = nullptr;
  DialogueHandler* handler = nullptr;
  GameObject* box[3] = {};
  Text* text[3] = {};

  Dialogue() {
    e.log().SetQuiet(true);
    e.RegisterScene("Intro", [this](Scene& s) {
      for (int i = 0; i < 3; ++i) {
        box[i] = s.CreateObject("DialogueBox" + std::to_string(i + 1));
        text[i] = s.CreateObject("DialogueText", &box[i]->transform())->AddComponent<Text>();
        box[i]->SetActive(i == 2);  // the third bubble is up, to see that the end hides it
      }
      holder = s.CreateObject("Dialogue");
      handler = holder->AddComponent<DialogueHandler>();
      handler->dialogueText1 = text[0];
      handler->dialogueText2 = text[1];
      handler->dialogueText3 = text[2];
      handler->dialogueBox1 = box[0];
      handler->dialogueBox2 = box[1];
      handler->dialogueBox3 = box[2];
      holder->SetActive(false);
    });
    e.LoadScene("Intro");
  }
};

}  // namespace

TEST(Intro, TheLinesShowInTheirBubblesAtTheirTimesAndEndAfterSixteenAndAHalfSeconds) {
  Dialogue d;
  d.e.time().SetTimeScale(0.3f);  // the lines keep real time whatever the game's pace
  d.e.RunFrames(30);
  d.holder->SetActive(true);
  const double start = d.e.time().realtimeSinceStartup();
  const auto& line = d.handler->dialogueString;
  struct Case {
    double at;  // real s after activation, between two steps
    bool box1, box2, box3;
    std::string text1, text2;
    bool done;
  };
  const Case cases[] = {
      {0.25, true, false, true, "", "", false},       {2.0, true, false, true, line[0], "", false},
      {6.0, true, false, true, line[1], "", false},   {8.5, false, false, true, line[1], "", false},
      {9.25, false, true, true, line[1], "", false},  {11.0, false, true, true, line[1], line[2], false},
      {13.5, false, false, true, line[1], line[2], false}, {14.25, true, false, true, "", line[2], false},
      {15.5, true, false, true, line[3], line[2], false},  {16.4, true, false, true, line[3], line[2], false},
      {16.6, false, false, false, line[3], line[2], true},
  };
  for (const Case& c : cases) {
    while (d.e.time().realtimeSinceStartup() - start < c.at) d.e.RunFrame(kFrame);
    EXPECT_EQ(d.box[0]->activeSelf(), c.box1) << c.at << " s";
    EXPECT_EQ(d.box[1]->activeSelf(), c.box2) << c.at << " s";
    EXPECT_EQ(d.box[2]->activeSelf(), c.box3) << c.at << " s";
    EXPECT_EQ(d.text[0]->text, c.text1) << c.at << " s";
    EXPECT_EQ(d.text[1]->text, c.text2) << c.at << " s";
    EXPECT_EQ(d.handler->dialogueDone(), c.done) << c.at << " s";
  }
}

TEST(Intro, EndIntroFadesToTheTutorialRaceAndSaysSoWhenItIsMissing) {
  {
    Dialogue d;
    EXPECT_FALSE(d.handler->EndIntro()) << "no tutorial race yet";
    EXPECT_TRUE(d.e.log().Contains("RaceTrack1_Tutorial 1"));
  }
  Dialogue d;
  d.e.RegisterScene("RaceTrack1_Tutorial 1", [](Scene&) {});
  ASSERT_TRUE(d.handler->EndIntro());
  EXPECT_EQ(SceneFader::Of(d.e).target(), "RaceTrack1_Tutorial 1");
  d.e.RunFrames(4 * 60);
  EXPECT_EQ(d.e.activeScene()->name(), "RaceTrack1_Tutorial 1");
}

TEST(Intro, TheVideoEndsAtItsLastFrameOnce) {
  Engine e{EngineConfig{1, true}};
  e.log().SetQuiet(true);
  VideoPlayback* video = nullptr;
  std::int64_t frame = 0;
  e.RegisterScene("Video", [&](Scene& s) {
    video = s.CreateObject("Video")->AddComponent<VideoPlayback>();
    video->frameSource = [&frame] { return VideoPlayback::Frames{frame, 10}; };
  });
  e.LoadScene("Video");
  frame = 8;
  e.RunFrames(3);
  EXPECT_FALSE(video->ended());
  frame = 9;
  e.RunFrames(3);
  EXPECT_TRUE(video->ended());
  int lines = 0;
  for (const std::string& l : e.log().lines()) lines += l.find("Video Ended") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

namespace {

// The intro preview scene with a stand-in tutorial race to go on to.
struct IntroPreview {
  Engine e{EngineConfig{1, true}};
  IntroPreview() {
    e.log().SetQuiet(true);
    content::RegisterIntroScene(e);
    e.RegisterScene(DialogueHandler::kTutorialScene, [](Scene&) {});
    e.LoadScene(content::kIntroPreviewScene);
  }
  std::string Current() { return e.activeScene()->name(); }
};

}  // namespace

TEST(Intro, ThePreviewGoesOnToTheTutorialRaceAfterItsLastLineOrAtEscape) {
  {
    // 10 s, 0.5 s slowed to about 0.6 s of real time, 2 s, 16.5 s of lines: about 29 s.
    IntroPreview p;
    p.e.RunFrames(28 * 60);
    EXPECT_EQ(p.Current(), content::kIntroPreviewScene) << "still on its lines";
    p.e.RunFrames(4 * 60);
    EXPECT_EQ(p.Current(), DialogueHandler::kTutorialScene);
  }
  // Skipped in the middle of the slow motion (10.5 s to 12.5 s): the fade-out, in slowed game
  // time, outlasts it, so the race still starts at full speed with its own step.
  IntroPreview p;
  p.e.RunFrames(11 * 60);
  ASSERT_LT(p.e.time().timeScale(), 0.9f);
  p.e.input().SetKey(KeyCode::Escape, true);
  p.e.RunFrames(4 * 60);
  EXPECT_EQ(p.Current(), DialogueHandler::kTutorialScene);
  EXPECT_FLOAT_EQ(p.e.time().timeScale(), 1.0f);
  EXPECT_NEAR(p.e.time().fixedDeltaTime(), 0.02, 1e-9);
}
