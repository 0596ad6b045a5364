#pragma once
// HubShell: the parts of the hub scene that belong to the game's shell rather than to its menus:
// the no-connection panel with its NoNetworkHandler, and the racing core's hub initialisers
// (the track tables with their default time-trial leaderboards, the page choice after a race
// and the car-selection references).
#include "platform/core/Scene.h"

namespace content {

void BuildHubShell(platform::Scene& scene);

}  // namespace content
