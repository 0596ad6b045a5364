#include "progression/MainMenuController.h"

#include "race/Game_Manager.h"

namespace game {

void MainMenuController::ShowResultCanvas() { StartSequence("ShowResultCanvas", ShowResultCanvasAfterDelay()); }

platform::Sequence MainMenuController::ShowResultCanvasAfterDelay() {
  co_await platform::WaitForSeconds(resultCanvasDelay);
  if (platform::GameObject* canvas = resultCanvas.get()) canvas->SetActive(true);
  if (Game_Manager* gm = Game_Manager::instance.get()) gm->StopAllSound();
}

}  // namespace game
