#pragma once
// KMH: the speedometer on the race HUD. Every frame it shows the speed of the race manager's car in
// slot 0 (the player) as "KMH: " and a whole number (CarController::Zev_KMH: 5 units a second
// reads 220). Without the manager, its car or the text it changes nothing.
//
// Beside the reading, `reverseMark` (an "R") shows while the car moves backward: it comes once the
// car's forward velocity (CarController::_localVelovity) falls below `reverseBelow` and goes once
// it rises to `reverseEndsAt` or above. The gap between the two keeps a car rocking at rest, or
// easing through the threshold, from making the mark flicker.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Text;
}

namespace game {

class Game_Manager;

class KMH : public platform::Component {
 public:
  platform::Ref<Game_Manager> gManager;
  platform::Ref<platform::Text> txtP1;
  platform::Ref<platform::Text> txtP2;  // a second player's; not used in a one-player race
  platform::Ref<platform::GameObject> reverseMark;
  float reverseBelow = -0.3f;    // m/s: a deliberate reverse, well past the wobble of a car at rest
  float reverseEndsAt = -0.05f;  // m/s: stopped, or moving forward again

  bool reversing() const { return reversing_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  int shown_ = -1;  // the number on the text now, so an unchanged speed is not written again
  bool reversing_ = false;
};

}  // namespace game
