#pragma once
// Profile: the folder that holds a player's saved progress, "prefs.db" (PrefsStore) and "save.db"
// (SaveStore).
#include <string>

#include "platform/storage/KvStore.h"

namespace platform {
class Engine;
}

namespace game {

// Opens (or creates) both stores in `dir` and registers them in the engine's services, replacing
// any registered before (so call it at start-up, before anything holds a store). A store that
// cannot be opened runs from memory, as the log says.
void OpenProfile(platform::Engine& engine, const std::string& dir, platform::Synchronous mode);

}  // namespace game
