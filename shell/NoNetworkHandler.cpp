/*
 * Schedules one delayed reachability test when the hub starts, and separately runs a per-frame
 * countdown that gates a one-way flag.
 */
#include "shell/NoNetworkHandler.h"

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/system/Device.h"
#include "saves/Keys.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

Ref<NoNetworkHandler> NoNetworkHandler::Instance;

void NoNetworkHandler::Awake() { Instance = this; }

void NoNetworkHandler::Start() {
  // Read once: an index of 5 schedules the check, 4 does not, and a later rise goes unnoticed
  // until the next Start.
  if (SaveStore::Of(engine()).Load(keys::TutorialIndex, keys::TutorialIndexDefault) > 4)
    Invoke("Check", 3.0f, [this] { Check(); });
}

void NoNetworkHandler::Check() {
  if (!Device::Of(engine()).NetworkReachable()) OpenFailedCanvas();
}

void NoNetworkHandler::OpenFailedCanvas() {
  if (GameObject* panel = failedCanvas.get()) panel->SetActive(true);
}

void NoNetworkHandler::Update() {
  // The last step may land below zero, so Showad tests for <= 0.
  if (!isWatchedAd && menuAdDelay > 0.0f) menuAdDelay -= time().deltaTime();
}

void NoNetworkHandler::Showad() {
  if (!isWatchedAd && menuAdDelay <= 0.0f) isWatchedAd = true;
}

}  // namespace game
