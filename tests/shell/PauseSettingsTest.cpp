// The settings screen from the race's pause menu: its button shows it over the menu with the
// selection on it, its Back hides it, and resuming the race hides it too.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "race/Game_Manager.h"
#include "shell/KeyRebinding.h"
#include "shell/PauseHandler.h"
#include "tests/support/RaceFixture.h"

using namespace platform;
using testing_support::RaceWorld;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct PausedRace {
  PausedRace() {
    w.Load();
    w.RunUntil(1.0);
    Tap(KeyCode::Escape);
  }
  void Tap(KeyCode key) {
    w.engine.input().SetKey(key, true);
    w.engine.RunFrame(kFrame);
    w.engine.input().SetKey(key, false);
    w.engine.RunFrame(kFrame);
  }
  void Press(const char* name) {
    GameObject* o = w.scene().Find(name);
    ASSERT_NE(o, nullptr) << name;
    o->GetComponent<Button>()->Press();
    w.engine.RunFrame(kFrame);
  }
  game::PauseHandler& pause() { return *w.scene().Find("PauseHandler")->GetComponent<game::PauseHandler>(); }
  GameObject* settings() { return pause().settingCanvas.get(); }
  GameObject* selected() { return w.manager()->eventSystem->currentSelectedGameObject().get(); }

  RaceWorld w;
};

TEST(PauseSettings, TheMenusButtonShowsTheSettingsAndBackHidesThem) {
  PausedRace r;
  ASSERT_TRUE(r.pause().isPaused());
  ASSERT_NE(r.settings(), nullptr);
  EXPECT_FALSE(r.settings()->activeSelf());
  r.Press("Pause_Settings");
  EXPECT_TRUE(r.settings()->activeSelf());
  EXPECT_EQ(r.selected(), r.w.scene().Find("Settings_Language")) << "the keys and the pad start on the screen's first control";
  r.Press("Settings_Back");
  EXPECT_FALSE(r.settings()->activeSelf());
  EXPECT_TRUE(r.pause().isPaused()) << "back in the pause menu";
}

TEST(PauseSettings, ResumingTheRaceHidesTheSettings) {
  PausedRace r;
  r.Press("Pause_Settings");
  ASSERT_TRUE(r.settings()->activeSelf());
  r.Tap(KeyCode::Escape);
  EXPECT_FALSE(r.pause().isPaused());
  EXPECT_FALSE(r.settings()->activeSelf());
  // Paused again, the menu's button opens them at once (not a second press to undo a stale state).
  r.Tap(KeyCode::Escape);
  r.Press("Pause_Settings");
  EXPECT_TRUE(r.settings()->activeSelf());
}

// Escape while the controls page waits for a key cancels that wait and nothing else: the race
// stays paused with the settings shown.
TEST(PauseSettings, EscapeDuringARebindingCancelsItAndKeepsTheRacePaused) {
  PausedRace r;
  r.Press("Pause_Settings");
  game::KeyRebinding* rebinding = r.settings()->GetComponentInChildren<game::KeyRebinding>(true);
  ASSERT_NE(rebinding, nullptr);
  r.Press("Settings_Controls");
  rebinding->Capture(0);
  r.w.engine.RunFrame(kFrame);
  ASSERT_TRUE(rebinding->capturing());
  r.Tap(KeyCode::Escape);
  EXPECT_FALSE(rebinding->capturing());
  EXPECT_TRUE(r.pause().isPaused());
  EXPECT_TRUE(r.settings()->activeSelf());
}

}  // namespace
