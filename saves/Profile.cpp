#include "saves/Profile.h"

#include <filesystem>

#include "platform/clock/LocalClock.h"
#include "platform/core/Engine.h"
#include "saves/PrefsStore.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

void OpenProfile(Engine& engine, const std::string& dir, Synchronous mode) {
  const std::filesystem::path folder(dir);
  KvStoreOptions options;
  options.synchronous = mode;
  options.clock = &LocalClock::Of(engine);
  PrefsStore::Register(engine, std::make_shared<PrefsStore>(
                                   KvStore::Open((folder / "prefs.db").string(), options, engine.log())));
  SaveStore::Register(engine, std::make_shared<SaveStore>(
                                  KvStore::Open((folder / "save.db").string(), options, engine.log()),
                                  SaveStore::ClockOf(engine)));
}

}  // namespace game
