#pragma once
// Scenes: registers every scene of the game with the engine, by name.
#include <string>

#include "platform/core/Engine.h"

namespace content {

// The folder of the game's data files: $TOYRACE_DATA when set, else content/data in the source
// tree (what tests and benchmarks read; the game's executable reads the copy beside itself,
// app/DataFolder.h).
std::string DataDir();

// Registers the track scenes described in <dataDir>/tracks/*.json. A track file that cannot be read
// is reported with one log line and left out. Returns the number of scenes registered.
int RegisterScenes(platform::Engine& engine, const std::string& dataDir = DataDir());

}  // namespace content
