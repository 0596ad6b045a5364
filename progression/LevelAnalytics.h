#pragma once
// LevelAnalytics: the race scene's progress report (progression/AnalyticsRecorder.h says where
// the events go: the event stream, the analytics file, and a server only when one is set).
//
// One per race scene (Instance). When the race scene starts it counts an attempt (PrefsStore
// "Level<n>Attempts" + 1, stored back) and reports the start; the result sequence then calls
// LevelVictory (a win: the attempts go back to 0), LevelComplete (a win, once its rewards are on
// the screen) or LevelFailed (any other finish). The events, with n the level number:
//   start     level_start {levelindexstart: n} + progression Start "Level<n>"
//   complete  level_complete {levelindexcomplete: n} + progression Complete "Level<n>"
//   failed    level_failed {levelindexfailed: n} + progression Fail "Level<n>"
// and for a time trial timetrial_start / timetrial_complete / timetrial_failed with
// timetrialindexstart / ...complete / ...failed and "TimeTrial<n>". RestartLevel reports nothing.
//
// The tutorial (TutorialEvent) and the story's intro (FirstInteraction) report through the same
// calls: tutorial_events {stepindex: 0..6} at the tutorial race's start and each lesson's end,
// first_interaction {interaction: "tutorial"} when the intro starts.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Engine;
}

namespace game {

class LevelAnalytics : public platform::Component {
 public:
  static platform::Ref<LevelAnalytics> Instance;
  static constexpr int kTutorialSteps = 7;  // stepindex 0 (the race's start) to 6

  bool isTimeLevel = false;  // the race is a time trial
  int levelIndex = 1;        // the level number used in the reports

  void LevelVictory();
  void LevelFailed();
  void LevelComplete();
  void RestartLevel();

  // "Level5" or "TimeTrial5".
  std::string ProgressionName() const;

  static void TutorialEvent(platform::Engine& engine, int stepIndex);
  static void FirstInteraction(platform::Engine& engine);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Report(const char* what, const char* status);
};

}  // namespace game
