#pragma once
// The ghost of the player's best lap on the time-trial tracks (scenes named "..._TimeTrial"):
// a "GhostCar" object with its recorder and player, and a pale model of the player's car for it
// to drive. Other tracks get nothing.
#include <string>

namespace platform {
class Scene;
}

namespace content {

bool IsTimeTrialScene(const std::string& sceneName);
void AddGhostCar(platform::Scene& scene);

}  // namespace content
