/*
 * Carries a finished race over to its result screen. Start hooks a listener to each LapCounter in
 * the scene, the listener hands the position to PlayerFinished, and a delayed sequence then shows
 * the canvas and starts its WinningRewardHandler. The rank travels in the static
 * WinningRewardHandler::playerRank, which is set while that sequence still waits.
 */
#include "progression/MainMenuController.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/SceneFader.h"
#include "progression/LevelAnalytics.h"
#include "progression/WinningRewardHandler.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"
#include "saves/Keys.h"
#include "saves/SaveStore.h"

namespace game {

void MainMenuController::Start() {
  const platform::Ref<MainMenuController> self = this;
  // The listener holds a Ref, not a bare `this`, and looks it up at each finish. With no active
  // controller only the rank is stored: no canvas and no jingle.
  for (LapCounter* laps : LapCounter::AllIn(scene()))
    laps->onPlayerFinished.AddListener([self](int position) {
      MainMenuController* me = self.get();
      if (me && me->gameObject().activeInHierarchy()) me->PlayerFinished(position);
      else WinningRewardHandler::playerRank = position;
    });
}

void MainMenuController::PlayerFinished(int position) {
  ShowResultCanvas();
  WinningRewardHandler::playerRank = position;
  platform::AudioSource* jingle = position == 1 ? winSound.get() : loseSound.get();
  if (jingle) jingle->Play();
}

void MainMenuController::ShowResultCanvas() { StartSequence("ShowResultCanvas", ShowResultCanvasAfterDelay()); }

platform::Sequence MainMenuController::ShowResultCanvasAfterDelay() {
  co_await platform::WaitForSeconds(resultCanvasDelay);
  platform::GameObject* canvas = resultCanvas.get();
  // The canvas is switched on before its WinningRewardHandler is asked to run, and a scene without
  // a canvas still has its sounds stopped.
  if (canvas) canvas->SetActive(true);
  if (Game_Manager* gm = Game_Manager::instance.get()) gm->StopAllSound();
  // The canvas is visible: its result sequence starts (once per race).
  if (canvas)
    if (auto* results = canvas->GetComponentInChildren<WinningRewardHandler>()) results->ShowFinalCanvas();
}

void MainMenuController::BackToMenu() {
  SaveStore::Of(engine()).Save(keys::ReturnedFromLevel, true);
  if (!engine().HasScene("MainMenu"))
    log().Warn("There is no \"MainMenu\" scene to go back to");
  else
    platform::SceneFader::Of(engine()).FadeToScene("MainMenu", platform::Vector4(0.0f, 0.0f, 0.0f, 1.0f), 1.0f);
}

void MainMenuController::RestartLevel() {
  if (LevelAnalytics* analytics = LevelAnalytics::Instance.get()) analytics->RestartLevel();
  platform::SceneFader::Of(engine()).FadeToScene(scene().name(), platform::Vector4(0.0f, 0.0f, 0.0f, 1.0f), 1.0f);
}

}  // namespace game
