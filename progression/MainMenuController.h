#pragma once
// MainMenuController: a track scene's result canvas and the win and lose jingles. When the player
// finishes, the result canvas appears two seconds later and every car's motor falls silent.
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
  // The player finished in `position`: the result canvas, the rank for the rewards, the jingle.
  void PlayerFinished(int position);

 protected:
  void Start() override;

 private:
  platform::Sequence ShowResultCanvasAfterDelay();
};

}  // namespace game
