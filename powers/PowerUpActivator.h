#pragma once
// PowerUpActivator: lays out the track's power items lap by lap, one per track scene.
//
// The scene holds the wave groups (`powerPoints`, inactive at first). Each time the player's car
// crosses the start line with laps to go (the lap counter announces it; the first call
// comes at the crossing just after the start, so the first group lies on lap 1), the items still
// on the road are removed and the next group is shown. Collected items are inactive and stay as
// they are. Once every group has been shown, further crossings change nothing.
#include <vector>

#include "platform/core/Component.h"

namespace game {

class PowerUpActivator : public platform::Component {
 public:
  std::vector<platform::Ref<platform::GameObject>> powerPoints;  // one wave group per lap
  int counter = 0;                                               // the next group to show

  void ActivatePower();

 protected:
  void Start() override;
};

}  // namespace game
