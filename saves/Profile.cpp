#include "saves/Profile.h"

#include <filesystem>
#include <memory>

#include "platform/clock/LocalClock.h"
#include "platform/core/Engine.h"
#include "platform/files/FolderLock.h"
#include "saves/GhostStore.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

namespace {

// This game has no online races: a race started with the online mode saved leaves the grid
// empty, as the race manager keeps online races for a lobby this game does not have. The saved
// mode is put back to a single race, as every race's own start writes it.
void IgnoreOnlineMode(PrefsStore& prefs, Log& log) {
  if (prefs.GetString(keys::Which_GameMode) != keys::GameModeOnline) return;
  log.Warn("Saved game mode \"" + std::string(keys::GameModeOnline) + "\" is not played in this game; using \"" +
           std::string(keys::GameModeArcade) + "\"");
  prefs.SetString(keys::Which_GameMode, keys::GameModeArcade);
}

}  // namespace

ProfileOpen OpenProfile(Engine& engine, const std::string& dir, Synchronous mode) {
  FolderLock::Failure failure{};
  std::string why;
  if (auto lock = FolderLock::Acquire(dir, kProfileLockFile, failure, why))
    engine.services().Set<FolderLock>(std::make_shared<FolderLock>(std::move(*lock)));
  else if (failure == FolderLock::Failure::InUse)
    return ProfileOpen::InUse;
  else
    engine.log().Warn("Profile not locked: " + why);

  const std::filesystem::path folder(dir);
  KvStoreOptions options;
  options.synchronous = mode;
  options.clock = &LocalClock::Of(engine);
  PrefsStore::Register(engine, std::make_shared<PrefsStore>(
                                   KvStore::Open((folder / "prefs.db").string(), options, engine.log())));
  SaveStore::Register(engine, std::make_shared<SaveStore>(
                                  KvStore::Open((folder / "save.db").string(), options, engine.log()),
                                  SaveStore::ClockOf(engine)));
  GhostStore::Register(engine, std::make_shared<GhostStore>((folder / "ghosts").string(), engine.log()));
  IgnoreOnlineMode(PrefsStore::Of(engine), engine.log());
  return ProfileOpen::Opened;
}

}  // namespace game
