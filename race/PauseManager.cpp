/*
 * Finds race components by name or tag and flips each one's pause in a single pass. It keeps no
 * pause state of its own, so pausing and resuming are the same call, and objects or components
 * that are absent are skipped.
 */
#include "race/PauseManager.h"

#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "race/Cam_Follow.h"
#include "race/CarController.h"
#include "race/CarDriver.h"
#include "race/Countdown.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"

using namespace platform;

namespace game {

void PauseManager::PauseGame() {
  Scene& s = scene();
  if (GameObject* gmObj = s.Find("Game_Manager")) {
    if (Countdown* cd = gmObj->GetComponent<Countdown>()) cd->Pause();
    if (Game_Manager* gm = gmObj->GetComponent<Game_Manager>()) gm->Pause();
  }
  for (GameObject* car : s.FindGameObjectsWithTag("Car")) {
    if (CarController* cc = car->GetComponent<CarController>()) cc->Pause();
    if (CarDriver* ai = car->GetComponent<CarDriver>()) ai->Pause();
  }
  for (GameObject* cam : s.FindGameObjectsWithTag("CarCamera"))
    if (Cam_Follow* f = cam->GetComponent<Cam_Follow>()) f->Pause();
  // Decided for each system by its own state, so one that was already paused before this call
  // starts running again.
  for (GameObject* obj : s.FindGameObjectsWithTag("ParticleSystem"))
    for (ParticleSystem* ps : obj->GetComponents<ParticleSystem>()) ps->isPaused() ? ps->UnPause() : ps->Pause();
  if (GameObject* line = s.Find("StartLine_lapCounter"))
    if (LapCounter* lc = line->GetComponent<LapCounter>()) lc->b_Pause = !lc->b_Pause;
}

}  // namespace game
