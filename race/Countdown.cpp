/*
 * Counts down through a list of texts and releases the race on the last one. Start sets Timer to
 * the number of texts, and Update lowers it, acting only when its whole part changes. Nothing runs
 * until b_ActivateCountdown is set from outside.
 */
#include "race/Countdown.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "race/Game_Manager.h"
#include "saves/LocalizationManager.h"

using namespace platform;

namespace game {

void Countdown::Start() {
  Timer = static_cast<float>(list_Txt.size());
  _audio = GetComponent<AudioSource>();
  if (!gameManager)
    if (GameObject* gm = scene().Find("Game_Manager")) gameManager = gm->GetComponent<Game_Manager>();
}

void Countdown::Pause() {
  b_Pause = !b_Pause;
  if (AudioSource* a = _audio.get()) {
    if (b_Pause)
      a->Pause();
    else
      a->UnPause();
  }
}

void Countdown::CallRaceStart() {
  // Timer stays below 1 for many frames, so Update calls this repeatedly; only the first call may
  // pass.
  if (raceStartCalled_) return;
  raceStartCalled_ = true;
  if (Game_Manager* gm = gameManager.get()) gm->RaceStart();
}

void Countdown::Update() {
  if (b_Pause || !b_ActivateCountdown || Timer <= 0.0f) return;
  const int count = static_cast<int>(list_Txt.size());
  Timer -= time().deltaTime() / 1.2f;
  const int whole = static_cast<int>(std::floor(std::fmod(Timer, 60.0f)));
  _seconds = std::to_string(whole);
  Text* txt = txt_Countdown.get();
  if (_seconds != LastTimer && Timer >= 0.0f) {
    const int n = whole;
    _tmpINt = n;
    // With 4 texts, Timer 3.9 gives n = 3 and index 0, and 0.5 gives index 3. Timer still at 4.0
    // gives index -1.
    const int index = count - 1 - n;
    if (index < 0 || index >= count) return;  // the count has not moved yet: nothing to show
    if (txt) txt->text = LocalizationManager::LocalizeWord("Power Menu", list_Txt[static_cast<std::size_t>(index)]);
    events().Emit("countdown", {{"text", list_Txt[static_cast<std::size_t>(index)]}});
    if (AudioSource* a = _audio.get())
      if (static_cast<std::size_t>(index) < list_Audio.size() && list_Audio[static_cast<std::size_t>(index)]) {
        a->clip = list_Audio[static_cast<std::size_t>(index)];
        a->Play();
      }
  } else if (_seconds != LastTimer) {
    // Timer is below zero here, so the last text is blanked once; the check at the top then ends
    // further updates.
    if (txt && !txt->text.empty()) txt->text = "";
  }
  // The race starts when the count drops below its last step (the frame that shows the last text),
  // whatever the text showed.
  if (Timer < 1.0f) CallRaceStart();
  LastTimer = _seconds;
}

}  // namespace game
