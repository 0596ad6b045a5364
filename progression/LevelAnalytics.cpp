/*
 * Turns the moments of a race into analytics records and keeps a count of attempts per level.
 * Start raises the stored count before it reports, and LevelVictory resets it without reporting
 * anything. Report builds the event and the progression record together, so the two agree on level
 * and kind.
 */
#include "progression/LevelAnalytics.h"

#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "progression/AnalyticsRecorder.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"

using namespace platform;

namespace game {

platform::Ref<LevelAnalytics> LevelAnalytics::Instance;

void LevelAnalytics::Awake() { Instance = this; }

void LevelAnalytics::Start() {
  PrefsStore& prefs = PrefsStore::Of(engine());
  const std::string key = keys::LevelAttempts(levelIndex);
  const int attempts = prefs.GetInt(key, 0);
  // Stops at INT32_MAX, because adding one there would overflow a signed int.
  prefs.SetInt(key, attempts < INT32_MAX ? attempts + 1 : attempts);
  Report("start", "Start");
}

std::string LevelAnalytics::ProgressionName() const {
  return (isTimeLevel ? "TimeTrial" : "Level") + std::to_string(levelIndex);
}

// The word in what ends both the event name and its parameter name, so a new value creates a new
// pair of names.
void LevelAnalytics::Report(const char* what, const char* status) {
  // "level_start" {"levelindexstart": 5}, "timetrial_failed" {"timetrialindexfailed": 2} ...
  const std::string kind = isTimeLevel ? "timetrial" : "level";
  RecordAnalytics(engine(), kind + "_" + what, {{kind + "index" + what, std::int64_t{levelIndex}}});
  RecordProgression(engine(), status, ProgressionName());
}

void LevelAnalytics::LevelVictory() { PrefsStore::Of(engine()).SetInt(keys::LevelAttempts(levelIndex), 0); }
void LevelAnalytics::LevelFailed() { Report("failed", "Fail"); }
void LevelAnalytics::LevelComplete() { Report("complete", "Complete"); }
void LevelAnalytics::RestartLevel() {}

// Static and handed the engine, so it works in a scene without an Instance.
void LevelAnalytics::TutorialEvent(Engine& engine, int stepIndex) {
  if (stepIndex < 0 || stepIndex >= kTutorialSteps) {
    engine.log().Warn("Analytics: tutorial step " + std::to_string(stepIndex) + " is not one of 0 to 6; not recorded");
    return;
  }
  RecordAnalytics(engine, "tutorial_events", {{"stepindex", std::int64_t{stepIndex}}});
}

void LevelAnalytics::FirstInteraction(Engine& engine) {
  RecordAnalytics(engine, "first_interaction", {{"interaction", std::string("tutorial")}});
}

}  // namespace game
