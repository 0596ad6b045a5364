#pragma once
// RewardScreen: the reward screen's common part, shared by the race's reward screen
// (ResultScreen.h) and the hub's chest reward screen (ChestScreen.h): over a scrim, a framed
// panel with its title, the glow shown with a chest, the step's picture with its mark, the step's
// text and the Continue button that moves on (TreasureHandler::GetReward), all named
// "<prefix>_...", and the TreasureHandler on `root` wired to them with the pictures of every step
// and of the ten powers. What only one of the two screens has (the race's chest choices, its
// sound and bonus card) its own builder adds.
#include <string>

#include "platform/core/Scene.h"
#include "platform/math/Math.h"

namespace platform {
class Button;
}

namespace game {
class TreasureHandler;
}

namespace content {

// The pictures' colours, shared with the result board's reward items.
namespace reward_colours {
inline const platform::Vector4 kXp{0.42f, 0.36f, 0.92f, 1.0f};     // skill points' violet
inline const platform::Vector4 kLevel{0.20f, 0.62f, 0.86f, 1.0f};  // the level's sky blue
inline const platform::Vector4 kChest{0.62f, 0.38f, 0.16f, 1.0f};  // a wooden chest
inline const platform::Vector4 kGem{0.25f, 0.85f, 0.90f, 1.0f};    // diamonds' cyan
inline const platform::Vector4 kCars{0.86f, 0.30f, 0.52f, 1.0f};   // a toy car's pink
}  // namespace reward_colours

struct RewardScreenParts {
  game::TreasureHandler* handler = nullptr;
  platform::Transform* panel = nullptr;     // the framed panel, for the screen's own buttons
  platform::Button* continueButton = nullptr;
};

// Builds the reward screen's common part under `root` (an object filling a screen canvas) and
// adds its TreasureHandler to `root`.
RewardScreenParts BuildRewardScreen(platform::Scene& scene, platform::GameObject* root, const std::string& prefix,
                                    const std::string& title);

}  // namespace content
