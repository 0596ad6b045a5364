#pragma once
// Profile: the folder that holds a player's saved progress, "prefs.db" (PrefsStore) and "save.db"
// (SaveStore).
//
// One game at a time. Each store loads its whole file at open and writes through from its cache,
// so two games on one profile would each write back values the other had changed: the later
// write wins and the other game's update is lost. A profile is therefore locked for as long as
// the engine that opened it lives (an flock lock on "toyrace.lock" in the folder, which the
// kernel drops however the game ends), and a second game is refused: it does not wait, and it
// does not run on a copy whose progress would be thrown away.
#include <string>

#include "platform/storage/KvStore.h"

namespace platform {
class Engine;
}

namespace game {

inline constexpr const char* kProfileLockFile = "toyrace.lock";

enum class ProfileOpen { Opened, InUse };

// Locks `dir` (creating it when missing), then opens (or creates) both stores in it and registers
// them in the engine's services, replacing any registered before (so call it at start-up, before
// anything holds a store). A store that cannot be opened runs from memory, as the log says; so do
// both when the lock file itself cannot be made. When another game holds the profile nothing is
// opened or registered and InUse is returned.
ProfileOpen OpenProfile(platform::Engine& engine, const std::string& dir, platform::Synchronous mode);

}  // namespace game
