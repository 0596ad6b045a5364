#pragma once
// LevelAnalytics: the race scene's progress report (a level won, failed, completed, restarted).
// The game keeps no online analytics; each report is one line in the game's log, so a player or
// a tester can see what would be reported.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class LevelAnalytics : public platform::Component {
 public:
  static platform::Ref<LevelAnalytics> Instance;

  bool isTimeLevel = false;  // the race is a time trial
  int levelIndex = 1;        // the level number used in the reports

  void LevelVictory();
  void LevelFailed();
  void LevelComplete();
  void RestartLevel();

 protected:
  void Awake() override;

 private:
  void Report(const char* what);
};

}  // namespace game
