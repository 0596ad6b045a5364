#pragma once
// The on-screen driving buttons. InitMobileInputs sits on the canvas "Canvas_MobileButtons" and
// knows the car the buttons drive (the player's car hands itself over when it reads its
// bindings); each MobileButtons sits on one ui button and presses the car's virtual buttons on
// pointer down and releases them on pointer up. A button may have several roles.
#include "platform/core/Component.h"

namespace game {

class CarController;

class InitMobileInputs : public platform::Component {
 public:
  platform::Ref<CarController> carController;

  void F_InitMobileButtons(CarController* car);
};

class MobileButtons : public platform::Component {
 public:
  platform::Ref<InitMobileInputs> grpInputs;
  platform::Ref<CarController> carController;
  bool btn_Left = false;
  bool btn_Right = false;
  bool btn_Accelerate = false;
  bool btn_Break = false;
  bool btn_Respawn = false;

  void OnPointerDown();
  void OnPointerUp();

 protected:
  void Start() override;
};

}  // namespace game
