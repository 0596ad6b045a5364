#pragma once
// TriggersAI: a trigger volume along the track (tagged "TriggerAI") that re-places the steering
// targets of chosen cars as they drive through it. It learns the race's cars when the race manager
// announces its car list; its three per-slot lists come from the track.
#include <vector>

#include "platform/core/Component.h"

namespace game {

class CarAI;
class CarController;

class TriggersAI : public platform::Component {
 public:
  bool SeeInspector = false;
  std::vector<platform::Ref<CarAI>> l_Cars;
  std::vector<bool> l_allowRandomValue;
  std::vector<float> l_targetsValues;
  std::vector<int> successRate_BestTargetPos;

  // Appends the computer driver of every filled entry of the race's car list, in order.
  void InitTriggersAI(const std::vector<platform::Ref<CarController>>& carAI);

  void OnTriggerEnter(platform::GameObject& other) override;

 protected:
  void Start() override;
};

}  // namespace game
