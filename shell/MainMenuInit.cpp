/*
 * Runs one sequence at creation that turns two saved preferences into the hub's first view: they
 * choose the page number, then the focus, and the game mode alone decides which widgets show. The
 * race mark is read before it is cleared, so one return from a race steers one opening of the hub.
 */
#include "shell/MainMenuInit.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/sequence/Sequence.h"
#include "platform/ui/EventSystem.h"
#include "race/Menu_Manager.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"

using namespace platform;

namespace game {

namespace {
void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void MainMenuInit::Awake() { StartSequence("Zev_Init", Zev_Init()); }

void MainMenuInit::Focus(const Ref<GameObject>& widget) {
  if (EventSystem* es = eventSystem.get()) es->SetSelectedGameObject(widget.get());
}

Sequence MainMenuInit::Zev_Init() {
  // Until this wait ends nothing has been opened, and openedPage_ still reads -1.
  co_await WaitForEndOfFrame();
  if (championshipM) {
    championshipM->currentTrack = 0;
    championshipM->scores.clear();
  }
  PrefsStore& prefs = PrefsStore::Of(engine());
  const bool onTrack = prefs.GetInt(keys::WeAreOnTrack, keys::WeAreOnTrackDefault) == 1;
  const std::string mode = prefs.GetString(keys::Which_GameMode);
  int page = 0;
  if (!onTrack) {
    engine().log().Debug("Start On hub Menu");
    Focus(firstSelectedHub);
  } else if (mode == keys::GameModeOnline) {
    Focus(firstSelectedHub);
  } else if (mode == "Championship") {
    // Unlike the other branches, this one sets no focus.
    page = 11;
  } else {
    page = 2;
    Focus(firstSelectedRaceReturn);
  }
  openedPage_ = page;
  if (Menu_Manager* pages = menuManager.get()) pages->GoToPage(page);
  // From here a new start of the hub takes the first branch, unless something sets the mark to 1
  // again.
  prefs.SetInt(keys::WeAreOnTrack, 0);
  const bool timeTrial = mode == "TimeTrial";
  Show(leaderboard, timeTrial);
  Show(leaderboardShadow, timeTrial);
  Show(difficulty_01, !timeTrial);
  Show(difficulty_02, !timeTrial);
  Show(difficulty_03, !timeTrial);
  Show(difficulty_04, !timeTrial);
  co_await NextFrame();
}

}  // namespace game
