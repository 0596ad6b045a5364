#include "opponents/TriggersAI.h"

#include "opponents/CarAI.h"
#include "platform/core/Scene.h"
#include "race/CarController.h"
#include "race/Game_Manager.h"

using namespace platform;

namespace game {

void TriggersAI::Start() {
  GameObject* gmObj = scene().Find("Game_Manager");
  Game_Manager* gm = gmObj ? gmObj->GetComponent<Game_Manager>() : nullptr;
  if (!gm) return;
  // Only the active volumes tagged as such take part, as when the list was first built.
  auto take = WhileActive(*this, [this, manager = Ref<Game_Manager>(gm)] {
    if (Game_Manager* m = manager.get(); m && CompareTag("TriggerAI")) InitTriggersAI(m->list_Cars);
  });
  if (gm->b_initDone) take();
  gm->onCarsListed.AddListener(take);
}

void TriggersAI::InitTriggersAI(const std::vector<Ref<CarController>>& carAI) {
  for (const auto& c : carAI)
    if (CarController* cc = c.get())
      if (CarAI* ai = cc->GetComponent<CarAI>()) l_Cars.emplace_back(ai);
}

void TriggersAI::OnTriggerEnter(GameObject& other) {
  if (!other.CompareTag("Car")) return;
  const int roll = random().Range(0, 101);
  for (std::size_t i = 0; i < l_Cars.size() && i < l_allowRandomValue.size(); ++i) {
    CarAI* ai = l_Cars[i].get();
    if (!ai || &ai->gameObject() != &other || !ai->enabled()) continue;
    // The three lists go together; a shorter one leaves the car as it is.
    if (i >= successRate_BestTargetPos.size() || i >= l_targetsValues.size()) continue;
    if (roll > successRate_BestTargetPos[i]) continue;
    ai->allowRandomValues = l_allowRandomValue[i];
    if (GameObject* t = ai->Target.get()) t->transform().SetLocalPosition({l_targetsValues[i], 0.0f, 0.0f});
  }
}

}  // namespace game
