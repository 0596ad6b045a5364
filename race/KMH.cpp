/*
 * Writes the first car's speed to the HUD text and switches the reverse mark, touching either only
 * when its state changes.
 */
#include "race/KMH.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "race/CarController.h"
#include "race/Game_Manager.h"

using namespace platform;

namespace game {

void KMH::Start() {
  if (!gManager) gManager = Game_Manager::instance;
}

void KMH::Update() {
  Game_Manager* gm = gManager.get();
  Text* text = txtP1.get();
  if (!gm || !text || gm->list_Cars.empty()) return;
  const CarController* car = gm->list_Cars[0].get();
  if (!car) return;
  const float forward = car->_localVelovity();
  // With the default limits, -0.1 lies between them and keeps the previous state.
  reversing_ = reversing_ ? forward < reverseEndsAt : forward < reverseBelow;
  if (GameObject* mark = reverseMark.get(); mark && mark->activeSelf() != reversing_) mark->SetActive(reversing_);
  const int kmh = static_cast<int>(car->Zev_KMH());
  // The cast drops the fraction, so 99.9 reads 99. An emptied text is refilled even at an
  // unchanged speed.
  if (kmh == shown_ && !text->text.empty()) return;
  shown_ = kmh;
  text->text = "KMH: " + std::to_string(kmh);
}

}  // namespace game
