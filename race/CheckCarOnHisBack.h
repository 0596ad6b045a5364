#pragma once
// CheckCarOnHisBack: the upside-down detector on a car's roof. Its thin trigger box sits just
// above the roof; when the roof rests on the floor or against a wall for 2 seconds (paused time
// excluded), the car is respawned.
#include "platform/core/Component.h"

namespace platform {
class BoxCollider;
}

namespace game {

class CarController;

class CheckCarOnHisBack : public platform::Component {
 public:
  platform::Ref<CarController> carController;
  bool b_Pause = false;
  platform::Ref<platform::BoxCollider> boxCollider;

  static constexpr float kSecondsOnRoof = 2.0f;

  // Stops every running timer (the car leaves the road while respawning).
  void StopTimers();

 protected:
  void Start() override;
  void OnTriggerEnter(platform::GameObject& other) override;
  void OnTriggerExit(platform::GameObject& other) override;

 private:
  platform::Sequence CarOnBackTimer();
  int timers_ = 0;  // running timers, each under its own name
};

}  // namespace game
