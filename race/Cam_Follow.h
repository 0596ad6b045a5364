#pragma once
// Cam_Follow: the chase camera of a player's car (tag "CarCamera"). The race manager points it at
// the player's car; the pause broadcast toggles it. Its following and smoothing are added to this
// class with the windowed game's camera.
#include "platform/core/Component.h"

namespace game {

class CarController;

class Cam_Follow : public platform::Component {
 public:
  platform::Ref<platform::GameObject> target;  // the car's camera target
  bool b_Pause = false;
  int splitScreen = 0;

  // `target` = the car's camera target; splitscreen 0 is full screen.
  void InitCamera(CarController* car, int splitscreen);
  void Pause() { b_Pause = !b_Pause; }
};

}  // namespace game
