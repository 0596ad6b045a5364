#pragma once
// BoySoundController: marks the child figure's voice object; it has no behaviour of its own.
#include "platform/core/Component.h"

namespace game {

class BoySoundController : public platform::Component {};

}  // namespace game
