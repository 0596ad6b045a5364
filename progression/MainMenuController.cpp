#include "progression/MainMenuController.h"

#include "platform/core/Scene.h"
#include "progression/WinningRewardHandler.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"

namespace game {

void MainMenuController::Start() {
  const platform::Ref<MainMenuController> self = this;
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
  if (platform::GameObject* canvas = resultCanvas.get()) canvas->SetActive(true);
  if (Game_Manager* gm = Game_Manager::instance.get()) gm->StopAllSound();
}

}  // namespace game
