/*
 * Polls for a pause press each frame, drops it where pausing does not apply, and otherwise makes
 * one PauseGame call.
 */
#include "race/PauseInput.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "race/Game_Manager.h"
#include "race/PauseManager.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"

using namespace platform;

namespace game {

void PauseInput::Start() {
  // Read once the race manager has written the default bindings (it wakes first).
  const PrefsStore& prefs = PrefsStore::Of(engine());
  // Keys count players from 1 and the array from 0, so p = 2 fills padPause_[1]. A binding changed
  // after Start is not picked up here.
  for (int p = 1; p <= 2; ++p) padPause_[p - 1] = prefs.GetString(keys::Binding(p, "Pad", "Pause"));
}

bool PauseInput::PauseAsked() const {
  const Input& in = input();
  if (in.GetKeyDown(KeyCode::P)) return true;
  for (const std::string& name : padPause_)
    if (!name.empty() && in.GetButtonDown(name)) return true;
  return false;
}

void PauseInput::Update() {
  if (!PauseAsked()) return;
  Scene& s = scene();
  if (s.Find("Canvas_MainMenu")) return;
  if (PrefsStore::Of(engine()).GetString(keys::Which_GameMode) == keys::GameModeOnline) return;
  // Without a race manager this test is passed over and the pause still goes ahead.
  if (Game_Manager* gm = Game_Manager::instance.get(); gm && gm->isRaceFinished) return;
  if (GameObject* obj = s.Find("PauseManager"))
    if (PauseManager* pm = obj->GetComponent<PauseManager>()) pm->PauseGame();
}

}  // namespace game
