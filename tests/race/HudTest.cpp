// The race HUD's behaviour in the real first track: the speedometer, the pause keys, and the
// on-screen driving buttons that wait for the mouse.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "race/CarController.h"
#include "race/Game_Manager.h"
#include "race/KMH.h"
#include "race/LapCounter.h"
#include "race/MobileButtons.h"
#include "race/ShowOnPointer.h"
#include "tests/support/RaceFixture.h"

using namespace platform;
using namespace game;
using testing_support::RaceWorld;

namespace {

constexpr double kFrame = 1.0 / 60.0;

Text* SpeedText(RaceWorld& w) {
  GameObject* o = w.scene().Find("Txt_KMH");
  return o ? o->GetComponent<Text>() : nullptr;
}

// Presses and releases a key over two frames.
void Tap(RaceWorld& w, KeyCode key) {
  w.engine.input().SetKey(key, true);
  w.engine.RunFrame(kFrame);
  w.engine.input().SetKey(key, false);
  w.engine.RunFrame(kFrame);
}

}  // namespace

TEST(Speedometer, ShowsThePlayersSpeedAsAWholeNumber) {
  RaceWorld w;
  w.Load();
  w.engine.RunFrame(kFrame);  // the set-up builds the grid
  Text* text = SpeedText(w);
  ASSERT_NE(text, nullptr);
  CarController* player = w.car(1);
  ASSERT_NE(player, nullptr);
  struct Case {
    Vector3 velocity;
    const char* shows;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 5.0f}, "KMH: 220"},    // the speedometer's own reference
      {{0.0f, 0.0f, 3.0f}, "KMH: 132"},    // the speed cap
      {{3.0f, 0.0f, 4.0f}, "KMH: 220"},    // the speed, whatever the direction
      {{0.0f, 0.0f, 0.01f}, "KMH: 0"},     // 0.44 rounds down
      {{0.0f, 0.0f, 0.0125f}, "KMH: 1"},   // 0.55 rounds up
      {{0.0f, 0.0f, 0.0f}, "KMH: 0"},
  };
  for (const Case& c : cases) {
    player->rb->SetVelocity(c.velocity);
    w.engine.RunFrame(0.0);  // a frame without a physics tick: the velocity stays as set
    EXPECT_EQ(text->text, c.shows) << c.velocity.x << "," << c.velocity.z;
  }
  // An opponent's speed is not the player's.
  w.car(2)->rb->SetVelocity({0.0f, 0.0f, 5.0f});
  w.engine.RunFrame(0.0);
  EXPECT_EQ(text->text, "KMH: 0");
}

TEST(Speedometer, AnRShowsWhileThePlayersCarMovesBackward) {
  RaceWorld w;
  w.Load();
  w.engine.RunFrame(kFrame);  // the set-up builds the grid
  const KMH* meter = w.scene().FindObjectOfType<KMH>();
  ASSERT_NE(meter, nullptr);
  GameObject* mark = meter->reverseMark.get();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->name(), "Txt_Reverse");
  EXPECT_EQ(mark->GetComponent<Text>()->text, "R");
  CarController* player = w.car(1);
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(mark->activeSelf());
  struct Step {
    float forward;  // m/s along the car's heading
    bool shows;
  };
  // One drive, step by step: the mark comes below -0.3 m/s and goes at -0.05 or above.
  const Step steps[] = {
      {0.0f, false},   {-0.2f, false},  // a car rocking at rest
      {-0.31f, true},  {-0.2f, true},   // reversing, then easing off: still backward
      {-1.0f, true},   {-0.04f, false},  // stopped
      {-0.2f, false},  {0.5f, false},   // rocking back, then forward
      {-0.5f, true},   {0.5f, false},   // back, and forward again
  };
  for (const Step& st : steps) {
    player->rb->SetVelocity(player->transform().forward() * st.forward);
    w.engine.RunFrame(0.0);  // a frame without a physics tick: the velocity stays as set
    EXPECT_EQ(mark->activeSelf(), st.shows) << st.forward;
  }
  // Backward sideways is not backward: only the speed along the heading counts.
  player->rb->SetVelocity(player->transform().right() * -2.0f);
  w.engine.RunFrame(0.0);
  EXPECT_FALSE(mark->activeSelf());
  // An opponent reversing is not the player.
  w.car(2)->rb->SetVelocity(w.car(2)->transform().forward() * -1.0f);
  w.engine.RunFrame(0.0);
  EXPECT_FALSE(mark->activeSelf());
}

TEST(PauseKeys, PAndThePadStartButtonToggleTheWholeRace) {
  struct Case {
    const char* what;
    KeyCode key;
  };
  for (const Case& c : {Case{"P", KeyCode::P}, Case{"pad 1 start", KeyCode::Joystick1Button9}}) {
    RaceWorld w;
    w.Load();
    w.RunUntil(1.0);
    Tap(w, c.key);
    EXPECT_TRUE(w.manager()->b_Pause) << c.what;
    EXPECT_TRUE(w.lapCounter()->b_Pause) << c.what;
    EXPECT_TRUE(w.car(1)->b_Pause) << c.what;
    Tap(w, c.key);
    EXPECT_FALSE(w.manager()->b_Pause) << c.what;
    EXPECT_FALSE(w.lapCounter()->b_Pause) << c.what;
    EXPECT_FALSE(w.car(1)->b_Pause) << c.what;
  }
}

TEST(PauseKeys, RefusedWithAMenuCanvasOrOnceThePlayerHasFinished) {
  {
    RaceWorld w;
    w.Load();
    w.RunUntil(1.0);
    w.scene().CreateObject("Canvas_MainMenu");
    Tap(w, KeyCode::P);
    EXPECT_FALSE(w.manager()->b_Pause);
  }
  {
    RaceWorld w;
    w.Load();
    w.RunUntil(1.0);
    w.manager()->isRaceFinished = true;
    Tap(w, KeyCode::P);
    EXPECT_FALSE(w.manager()->b_Pause);
    EXPECT_FALSE(w.lapCounter()->b_Pause);
  }
}

TEST(MobileButtons, HiddenUntilTheMouseIsUsedYetWiredToThePlayersCar) {
  RaceWorld w;
  w.Load();
  w.RunUntil(0.5);
  GameObject* canvasObj = w.scene().Find("Canvas_MobileButtons");
  ASSERT_NE(canvasObj, nullptr);  // found by name while hidden: the player's car hands itself over
  Canvas* canvas = canvasObj->GetComponent<Canvas>();
  EXPECT_FALSE(canvas->enabled());
  EXPECT_EQ(canvasObj->GetComponent<InitMobileInputs>()->carController.get(), w.car(1));

  // Driving with the keyboard, and a pointer that only trembles, leave them hidden.
  Input& in = w.engine.input();
  in.SetPointer({400.0f, 300.0f}, false);
  w.engine.RunFrames(2);
  Tap(w, KeyCode::UpArrow);
  in.SetPointer({404.0f, 303.0f}, false);
  w.engine.RunFrames(2);
  EXPECT_FALSE(canvas->enabled());

  // A real move shows them for good.
  in.SetPointer({480.0f, 300.0f}, false);
  w.engine.RunFrames(2);
  EXPECT_TRUE(canvas->enabled());
  in.SetPointer({400.0f, 300.0f}, false);
  w.engine.RunFrames(2);
  EXPECT_TRUE(canvas->enabled());

  // A press shows them too, without any move.
  RaceWorld w2;
  w2.Load();
  w2.RunUntil(0.5);
  w2.engine.input().SetPointer({0.0f, 0.0f}, true);
  w2.engine.RunFrames(2);
  EXPECT_TRUE(w2.scene().Find("Canvas_MobileButtons")->GetComponent<Canvas>()->enabled());
}
