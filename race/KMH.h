#pragma once
// KMH: the speedometer on the race HUD. Every frame it shows the speed of the race manager's car in
// slot 0 (the player) as "KMH: " and a whole number (CarController::Zev_KMH: 5 units a second
// reads 220). Without the manager, its car or the text it changes nothing.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace game {

class Game_Manager;

class KMH : public platform::Component {
 public:
  platform::Ref<Game_Manager> gManager;
  platform::Ref<platform::Text> txtP1;
  platform::Ref<platform::Text> txtP2;  // a second player's; not used in a one-player race

 protected:
  void Start() override;
  void Update() override;

 private:
  int shown_ = -1;  // the number on the text now, so an unchanged speed is not written again
};

}  // namespace game
