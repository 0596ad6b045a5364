#include "progression/LevelAnalytics.h"

#include <string>

#include "platform/core/Engine.h"

namespace game {

platform::Ref<LevelAnalytics> LevelAnalytics::Instance;

void LevelAnalytics::Awake() { Instance = this; }

void LevelAnalytics::Report(const char* what) {
  engine().log().Debug(std::string("analytics: ") + what + " Level" + std::to_string(levelIndex) +
                      (isTimeLevel ? " (time trial)" : ""));
}

void LevelAnalytics::LevelVictory() { Report("LevelVictory"); }
void LevelAnalytics::LevelFailed() { Report("LevelFailed"); }
void LevelAnalytics::LevelComplete() { Report("LevelComplete"); }
void LevelAnalytics::RestartLevel() {}

}  // namespace game
