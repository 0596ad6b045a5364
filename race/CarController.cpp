#include "race/CarController.h"

#include "opponents/CarAI.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "progression/Keys.h"
#include "progression/PrefsStore.h"
#include "race/Game_Manager.h"

using namespace platform;

namespace game {

void CarController::Awake() {
  Wheel_X_RefLocalPosition.clear();
  for (auto& w : Wheel_X_Rotate)
    if (GameObject* o = w.get()) Wheel_X_RefLocalPosition.push_back(o->transform().localPosition().y);
  const CarAI* ai = GetComponent<CarAI>();
  const bool computerDriven = ai && ai->enabled();
  if (!computerDriven || !ai->isNonPlayingCars) {
    if (GameObject* gmObj = scene().Find("Game_Manager"))
      if (Game_Manager* gm = gmObj->GetComponent<Game_Manager>()) {
        gameManager = gm;
        // Held until the countdown releases the cars; a car that wakes after the start drives at once.
        b_CountdownActivate = gm->b_UseCountdown && !gm->raceStarted();
      }
  }
  b_IsMine = true;
}

void CarController::Start() {
  if (b_InitInputWhenGameStart) UpdateCarInputs();
  rb = GetComponent<RigidBody>();
  if (CarAI* ai = GetComponent<CarAI>()) {
    carAI = ai;
    if (ai->enabled()) b_AutoAcceleration = true;
  }
  if (b_UseSlidingSystem) refEulerAngleVelocity = eulerAngleVelocity;
}

void CarController::UpdateCarInputs() {
  if (playerNumber == -1) return;
  PrefsStore& prefs = PrefsStore::Of(engine());
  auto pad = [&](const char* action) { return prefs.GetString(keys::Binding(playerNumber, "Pad", action)); };
  auto key = [&](const char* action) {
    return FindTheKeyCodeUpdate(prefs.GetString(keys::Binding(playerNumber, "Desktop", action)));
  };
  Input_Left = pad("Left");
  Input_Right = pad("Right");
  Input_Accelerator = pad("Acceleration");
  Input_Break = pad("Break");
  Respawn = pad("Respawn");
  key_Left = key("Left");
  key_Right = key("Right");
  key_Up = key("Acceleration");
  key_Down = key("Break");
  key_Respawn = key("Respawn");
}

KeyCode CarController::FindTheKeyCodeUpdate(const std::string& name) {
  for (KeyCode code : AllKeyCodes())
    if (KeyCodeName(code) == name) return code;
  return KeyCode::None;
}

void CarController::Btn_AccelerationActivate() {
  b_btn_Acce = true;
  b_btn_Break = false;
}
void CarController::Btn_AccelerationDeactivate() {
  b_btn_Acce = false;
  b_btn_Break = false;
}
void CarController::Btn_BreakActivate() { b_btn_Break = true; }
void CarController::Btn_BreakDeactivate() {
  b_btn_Acce = false;
  b_btn_Break = false;
}
void CarController::Btn_LeftActivate() {
  b_btn_Left = true;
  b_btn_Right = false;
}
void CarController::Btn_LeftDeactivate() { b_btn_Left = false; }
void CarController::Btn_RightActivate() {
  b_btn_Right = true;
  b_btn_Left = false;
}
void CarController::Btn_RightDeactivate() { b_btn_Right = false; }
void CarController::Btn_Respawn() {
  if (!raceIsFinished && !b_CountdownActivate && !b_CarIsRespawning) b_RespawnMobile = true;
}

void CarController::RespawnTheCar() {
  if (pauseRespwaning || b_CarIsRespawning) return;
  ++respawnRequests_;
}

void CarController::Pause() {
  RigidBody* body = rb.get();
  if (!b_Pause) {
    if (body) {
      tmpVelocity = body->velocity();
      body->SetKinematic(true);
    }
    pauseRespwaning = true;
    for (auto* s : {audio_.get(), objSkid_Sound.get(), obj_CarImpact_Sound.get()})
      if (s) s->Pause();
    b_Pause = true;
  } else {
    b_Pause = false;
    for (auto* s : {audio_.get(), objSkid_Sound.get(), obj_CarImpact_Sound.get()})
      if (s) s->UnPause();
    pauseRespwaning = false;
    if (body && !b_CarIsRespawning) {
      body->SetKinematic(false);
      body->SetVelocity(tmpVelocity);
    }
  }
}

float CarController::_localVelovity() const {
  const RigidBody* body = rb.get();
  if (!body) return 0.0f;
  return glm::dot(body->velocity(), transform().forward());
}

}  // namespace game
