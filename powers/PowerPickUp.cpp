#include "powers/PowerPickUp.h"

#include <cstdint>
#include <string>

#include "opponents/CarAI.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/render/ParticleSystem.h"
#include "powers/NitrosHandler.h"
#include "race/CarController.h"
#include "saves/PrefsStore.h"
#include "saves/SavedIndex.h"

using namespace platform;

namespace game {

int SavedPowerTime(const PrefsStore& prefs, PowerPickUp::PowerType type) {
  return ReadClamped(prefs, KindOf(type).timeKey, KindOf(type).timeDefault, 0, kMaxPowerSeconds);
}

void PowerPickUp::Start() {
  nitrosHandler = scene().FindObjectOfType<NitrosHandler>();
  if (!isInAir) return;
  // A floating item shows its own glow instead of the effects it would leave on the ground.
  for (const Ref<ParticleSystem>& land : landParticles)
    if (ParticleSystem* p = land.get()) {
      p->Stop();
      p->Clear();
    }
  if (ParticleSystem* p = mainParticle.get()) p->Play();
}

void PowerPickUp::OnTriggerEnter(GameObject& other) {
  // Cars are heard once per body, however many colliders touch the item; and once collected the
  // item is inactive, so a second car in the same step finds nothing.
  if (!other.CompareTag("Car") || !gameObject().activeInHierarchy()) return;
  // Only the player's car collects: every car carries a computer driver, switched off on the
  // player's. Computer cars drive through.
  const CarAI* ai = other.GetComponent<CarAI>();
  if (!ai || ai->enabled()) return;
  if (!IsPowerType(static_cast<int>(power))) return;
  if (!nitrosHandler) nitrosHandler = scene().FindObjectOfType<NitrosHandler>();
  NitrosHandler* stock = nitrosHandler.get();
  if (!stock) return;  // nowhere to put it: the item stays for when there is

  stock->AddPower(power, 1);  // a stock at the int's end stays there (AddPower saturates)
  if (GameObject* effect = pickUpEffect.get()) {
    // The burst stays where the item was while the car drives on.
    effect->transform().SetParent(nullptr, true);
    effect->SetActive(true);
  }
  const CarController* car = other.GetComponent<CarController>();
  events().Emit("pickup", {{"car", std::int64_t{car ? car->playerNumber.get() : 1}}, {"power", std::string(KindOf(power).name)}});
  gameObject().SetActive(false);
}

}  // namespace game
