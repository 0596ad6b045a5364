// The attack powers of the race's power controls: fire ball, freeze ball, thunder and the tank's
// cannon.
#include "powers/NitrosHandler.h"

namespace game {

void NitrosHandler::ThrowFireBall() {}
void NitrosHandler::ThrowFreezeBall() {}
void NitrosHandler::ThorsAttack() {}
void NitrosHandler::TankThrowFireBall() {}
void NitrosHandler::StartThrowFireBall() { isFireballPressed = true; }

}  // namespace game
