/*
 * Scales each frame's turn by deltaTime, so frame rate doesn't change speed.
 */
#include "progression/RotationHandler.h"

#include "platform/core/Transform.h"
#include "platform/time/Time.h"

namespace game {

void RotationHandler::Update() { transform().Rotate(dir * (speed * time().deltaTime())); }

}  // namespace game
