// The transforms and allies of the race's power controls: bull, horse, tank, police, the agent's
// car and the child.
#include "powers/NitrosHandler.h"

namespace game {

void NitrosHandler::BindAllies() {}
void NitrosHandler::ActivateBullPower() {}
void NitrosHandler::ActivateHorsePower() {}
void NitrosHandler::ActivateTank() {}
void NitrosHandler::CallPolice() {}
void NitrosHandler::CallJohnWick() {}
void NitrosHandler::ActivateCallTheKid() {}
void NitrosHandler::DeactivateKid() { isKidActive = false; }

}  // namespace game
