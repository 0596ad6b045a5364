#pragma once
// PowerUpActivator: lays out the track's power pickups lap by lap. Each time the player's car
// starts a lap the next wave group is shown.
#include <vector>

#include "platform/core/Component.h"

namespace game {

class PowerUpActivator : public platform::Component {
 public:
  std::vector<platform::Ref<platform::GameObject>> powerPoints;  // one wave group per lap
  int counter = 0;

  // Shows the next wave group; nothing once every group has been shown. (Clearing the items
  // left on the road from the previous wave belongs with the pickups, once they exist.)
  void ActivatePower();
};

}  // namespace game
