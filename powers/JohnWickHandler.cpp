/*
 * Brings the agent's car onto the track for a saved length of time and takes it away again.
 * CallJohnWick passes through ActivateJW to a sequence that places the car, swaps the race music
 * for his theme, waits, and then undoes both. The sequence clears the shared isAnyPowerActive flag
 * at its end but does not set it at its start.
 */
#include "powers/JohnWickHandler.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"
#include "powers/NitrosHandler.h"
#include "powers/PowerPickUp.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"
#include "saves/PrefsStore.h"

using namespace platform;

namespace game {

void JohnWickHandler::Start() {
  johnWickActiveTime = static_cast<float>(SavedPowerTime(PrefsStore::Of(engine()), PowerPickUp::PowerType::CallJW));
}

// Only the countdown value runs here; reaching 0 ends nothing, since the sequence's own wait
// decides when the agent leaves.
void JohnWickHandler::Update() {
  if (!isJohnWickActive) return;
  activeTimer -= time().deltaTime();
  if (activeTimer < 0.0f) activeTimer = 0.0f;
}

void JohnWickHandler::CallJohnWick(const Vector3& _position, const Vector3& _rotation, float _progressDistance) {
  ActivateJW(_position, _rotation, _progressDistance);
}

void JohnWickHandler::ActivateJW(const Vector3& _position, const Vector3&, float _progressDistance) {
  // A call while the agent is out starts his time again from here.
  StopSequence("CallJohnWick");
  // The stopped run never gets to its closing steps, so the new one takes over a car that is still
  // out and music that is still paused, and closes for both.
  StartSequence("CallJohnWick", CallJohnWickSequence(_position, _progressDistance));
}

// The position is taken by value because the sequence outlives the call that passed it in.
Sequence JohnWickHandler::CallJohnWickSequence(Vector3 position, float progress) {
  isJohnWickActive = true;
  activeTimer = johnWickActiveTime;
  NitrosHandler* powers = scene().FindObjectOfType<NitrosHandler>();
  if (GameObject* car = johnWickCar.get()) {
    CarController* cc = car->GetComponent<CarController>();
    car->transform().SetPosition(position);
    car->SetActive(true);
    if (powers) {
      if (AudioSource* music = powers->mainBgSnd.get()) music->Pause();
      if (AudioSource* theme = powers->johnwickSnd.get()) theme->Play();
    }
    scene().InstantiateFor(entryEffect, position, math::Identity(), kEffectSeconds);
    CarPathFollow* follow = car->GetComponent<CarPathFollow>();
    // The route marker and progressDistance have to move with the car, or it would steer for the
    // place where it last drove. Without a linked marker it is looked up by name: player number 5
    // gives "P5_Target".
    if (follow) {
      if (GameObject* marker = follow->target.get()) marker->transform().SetPosition(position);
      else if (cc)
        if (GameObject* m = scene().Find("P" + std::to_string(cc->playerNumber) + "_Target")) m->transform().SetPosition(position);
      follow->progressDistance = progress;
    }
    // The called position is not the final one: if a checkpoint is found, the car is put
    // kPlaceHeight above it and takes its facing.
    if (cc)
      if (GameObject* cp = cc->FindClosestCheckpoint()) {
        const Vector3 at = cp->transform().position() + Vector3(0.0f, kPlaceHeight, 0.0f);
        const Quaternion facing = cp->transform().rotation();
        if (RigidBody* body = car->GetComponent<RigidBody>()) {
          body->SetPosition(at);
          body->SetRotation(facing);
          // Speed left from an earlier appearance would otherwise carry the car off its new place.
          body->SetVelocity(Vector3(0.0f));
          body->SetAngularVelocity(Vector3(0.0f));
        }
        car->transform().SetPositionAndRotation(at, facing);
      }
  }
  co_await WaitForSeconds(johnWickActiveTime);
  // Looked up again, as the object found before the wait may be gone by now.
  powers = scene().FindObjectOfType<NitrosHandler>();
  if (powers) {
    if (AudioSource* music = powers->mainBgSnd.get()) music->UnPause();
    if (AudioSource* theme = powers->johnwickSnd.get()) theme->Stop();
    powers->isAnyPowerActive = false;
  }
  isJohnWickActive = false;
  activeTimer = 0.0f;
  if (GameObject* car = johnWickCar.get()) {
    scene().InstantiateFor(entryEffect, car->transform().position(), math::Identity(), kEffectSeconds);
    car->SetActive(false);
  }
}

}  // namespace game
