#pragma once
// MainMenuInit: which page of the racing core's hub opens, by what was played last. When it is
// created it waits for the end of the frame, resets the championship's progress, then reads
// "WeAreOnTrack" (1 when a race scene was played) and "Which_GameMode": straight from the start
// it opens page 0 with the hub's first widget in focus; after an online race page 0 too; after a
// championship race page 11; after any other race page 2 with the race-return widget in focus.
// It clears "WeAreOnTrack", and shows the leaderboard (and hides the difficulty choices) after a
// time trial, the reverse otherwise.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class EventSystem;
}

namespace game {

class Menu_Manager;

// The championship's progress: the track it is on and the scores so far.
struct ChampionshipProgress {
  int currentTrack = 0;
  std::vector<int> scores;
};

class MainMenuInit : public platform::Component {
 public:
  platform::Ref<Menu_Manager> menuManager;
  platform::Ref<platform::EventSystem> eventSystem;
  platform::Ref<platform::GameObject> firstSelectedRaceReturn, firstSelectedHub, firstSelectedOther;
  platform::Ref<platform::GameObject> leaderboard, leaderboardShadow;
  platform::Ref<platform::GameObject> difficulty_01, difficulty_02, difficulty_03, difficulty_04;
  ChampionshipProgress* championshipM = nullptr;  // none in this game's hub

  // The page the sequence opened (-1 before it ran), for the hub and its tests.
  int openedPage() const { return openedPage_; }

 protected:
  void Awake() override;

 private:
  platform::Sequence Zev_Init();
  void Focus(const platform::Ref<platform::GameObject>& widget);
  int openedPage_ = -1;
};

}  // namespace game
