#pragma once
// NitroContent: the nitro's boost and the speed effect it shows while it boosts
// (NitrosHandler::nitroExtraSpeed and wrapEffect).
//
// A screen canvas under the HUD ("Canvas_NitroLines") holding "NitroSpeedLines": pale blue
// streaks rushing in from the left and right edges of the screen, the way a cartoon shows wind
// at speed. The streaks stay hidden until the boost shows them, so the road is clear otherwise.
#include "platform/core/Scene.h"

namespace game {
class NitrosHandler;
}

namespace content {

void BuildNitroContent(platform::Scene& scene, game::NitrosHandler& powers);

}  // namespace content
