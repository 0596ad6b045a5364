/*
 * Respawns a car once its roof trigger has been in contact for two seconds of unpaused time. An
 * enter event starts a named sequence, and an exit event stops sequences by rebuilding the same
 * names from the counter, so prefix and numbering must agree in both places.
 */
#include "race/CheckCarOnHisBack.h"

#include <string>

#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/time/Time.h"
#include "platform/physics/BoxCollider.h"
#include "race/CarController.h"

using namespace platform;

namespace game {

namespace {
const char* const kTimer = "CarOnBackTimer";
}

void CheckCarOnHisBack::Start() { boxCollider = GetComponent<BoxCollider>(); }

void CheckCarOnHisBack::OnTriggerEnter(GameObject& other) {
  const std::string& tag = other.tag();
  if (tag == "TriggerStart" || tag == "TriggerAI" || tag == "PowerUp") return;
  BoxCollider* box = boxCollider.get();
  if (!box || !box->enabled() || !box->gameObject().activeInHierarchy()) return;
  // Each touch runs its own timer; leaving stops them all.
  StartSequence(kTimer + std::to_string(timers_++), CarOnBackTimer());
}

void CheckCarOnHisBack::OnTriggerExit(GameObject& other) {
  if (other.tag() == "PowerUp") return;
  StopTimers();
}

void CheckCarOnHisBack::StopTimers() {
  for (int i = 0; i < timers_; ++i) StopSequence(kTimer + std::to_string(i));
  timers_ = 0;
}

Sequence CheckCarOnHisBack::CarOnBackTimer() {
  float timer = 0.0f;
  while (timer < kSecondsOnRoof) {
    co_await NextFrame();
    const CarController* cc = carController.get();
    // Time counts only while neither this component nor the car is paused. MoveTowards stops
    // exactly at the limit, which ends the loop.
    if (!b_Pause && !(cc && cc->b_Pause)) timer = math::MoveTowards(timer, kSecondsOnRoof, time().deltaTime());
  }
  if (CarController* cc = carController.get()) cc->RespawnTheCar("roof");
}

}  // namespace game
