#include "saves/Profile.h"

#include <filesystem>
#include <memory>

#include "platform/clock/LocalClock.h"
#include "platform/core/Engine.h"
#include "platform/files/FolderLock.h"
#include "saves/PrefsStore.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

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
  return ProfileOpen::Opened;
}

}  // namespace game
