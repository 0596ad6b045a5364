#pragma once
// MainMenuController: a track scene's result canvas and the win and lose jingles. When the player
// finishes, the result canvas appears two seconds later, every car's motor falls silent and the
// result sequence of the canvas's WinningRewardHandler starts. The result screen's buttons lead
// back to the hub (BackToMenu) or to the same race again (RestartLevel), both through the
// fading scene change.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace game {

class MainMenuController : public platform::Component {
 public:
  platform::Ref<platform::GameObject> resultCanvas;
  platform::Ref<platform::AudioSource> winSound;
  platform::Ref<platform::AudioSource> loseSound;
  float resultCanvasDelay = 2.0f;  // seconds of game time

  void ShowResultCanvas();
  // "ReturnedFromLevel" = true (the hub opens its level map), then the fade to "MainMenu".
  void BackToMenu();
  // The level report's restart, then the fade to this scene again.
  void RestartLevel();
  // The player finished in `position`: the result canvas, the rank for the rewards, the jingle.
  void PlayerFinished(int position);

 protected:
  void Start() override;

 private:
  platform::Sequence ShowResultCanvasAfterDelay();
};

}  // namespace game
