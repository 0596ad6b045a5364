#pragma once
// StartScene: the scene the game opens on, "Startup": the title on a dark screen while the
// start-up (Initialization, RemoteConfig) runs, then the fade into the hub.
#include "platform/core/Engine.h"

namespace content {

inline constexpr const char* kStartScene = "Startup";

void RegisterStartScene(platform::Engine& engine);

}  // namespace content
