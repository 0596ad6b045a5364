#include "powers/PowerUpActivator.h"

namespace game {

void PowerUpActivator::ActivatePower() {
  if (counter >= static_cast<int>(powerPoints.size())) return;
  if (platform::GameObject* group = powerPoints[static_cast<std::size_t>(counter)].get()) group->SetActive(true);
  ++counter;
}

}  // namespace game
