/*
 * Turns presses and releases of an on-screen button into calls on a car. F_InitMobileButtons
 * stores the car in the shared group; each button finds the group in Start and takes the car from
 * it when pressed.
 */
#include "race/MobileButtons.h"

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "race/CarController.h"

using namespace platform;

namespace game {

void InitMobileInputs::F_InitMobileButtons(CarController* car) { carController = car; }

void MobileButtons::Start() {
  if (!grpInputs)
    if (GameObject* canvas = scene().Find("Canvas_MobileButtons")) grpInputs = canvas->GetComponent<InitMobileInputs>();
  if (Button* button = GetComponent<Button>()) {
    button->onPointerDown.AddListener([this] { OnPointerDown(); });
    button->onPointerUp.AddListener([this] { OnPointerUp(); });
  }
}

void MobileButtons::OnPointerDown() {
  // Looked up on the press, not in Start, so the group may be given its car later.
  if (!carController)
    if (InitMobileInputs* group = grpInputs.get()) carController = group->carController;
  CarController* car = carController.get();
  if (!car) return;
  if (btn_Left) car->Btn_LeftActivate();
  if (btn_Right) car->Btn_RightActivate();
  if (btn_Accelerate) car->Btn_AccelerationActivate();
  if (btn_Break) car->Btn_BreakActivate();
  if (btn_Respawn) car->Btn_Respawn();
}

void MobileButtons::OnPointerUp() {
  // A release uses only the car already held, since without one no press took effect.
  CarController* car = carController.get();
  if (!car) return;
  if (btn_Left) car->Btn_LeftDeactivate();
  if (btn_Right) car->Btn_RightDeactivate();
  if (btn_Accelerate) car->Btn_AccelerationDeactivate();
  if (btn_Break) car->Btn_BreakDeactivate();
}

}  // namespace game
