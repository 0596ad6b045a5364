// The car's power states: freeze, fire, slow-down, the bull and horse charges and the tank.
#include "race/CarController.h"

namespace game {

std::string_view CarController::PowerStateName(PowerState s) {
  switch (s) {
    case PowerState::Frozen: return "frozen";
    case PowerState::Burning: return "burning";
    case PowerState::Slowed: return "slowed";
    case PowerState::Bull: return "bull";
    case PowerState::Horse: return "horse";
    case PowerState::Tank: return "tank";
    case PowerState::Caught: return "caught";
    case PowerState::Grabbed: return "grabbed";
  }
  return "";
}

void CarController::CallFreezeCar(float) {}
void CarController::CallFireCar(float) {}
void CarController::CallSlowDown(float) {}
void CarController::CallActivateBullPower(float) {}
void CarController::CallActivateHorsePower(float) {}
void CarController::CallActivateTanker(platform::TemplateRef, float) {}
int CarController::BeginPowerState(PowerState, const StateValues&) { return 1; }
void CarController::UpdatePowerState(int, const StateValues&) {}
void CarController::EndPowerState(int) {}
bool CarController::HasPowerState(PowerState) const { return false; }
float CarController::BaseMaxSpeed() const { return MaxSpeed; }
void CarController::SetBaseMaxSpeed(float v) { MaxSpeed = v; }
void CarController::HideCar() {}
void CarController::ShowCar() {}

}  // namespace game
