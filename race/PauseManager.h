#pragma once
// PauseManager: the pause broadcast of keyboard and pad play. It toggles the pause of every race
// component at once: the countdown and the race manager, each car and its computer driver, the
// chase cameras, the particle systems and the lap counter. The race's pause (the shell's pause
// handler, which stops the clock) runs it once as the race pauses and once as it resumes, so
// these flags say "paused" exactly while the race is; nothing else toggles it.
#include "platform/core/Component.h"

namespace game {

class PauseManager : public platform::Component {
 public:
  void PauseGame();
};

}  // namespace game
