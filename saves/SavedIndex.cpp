#include "saves/SavedIndex.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/storage/KvStore.h"
#include "saves/PrefsStore.h"
#include "saves/SaveStore.h"

namespace game {

namespace {

int Checked(const platform::KvStore& kv, std::string_view key, int value, int def, int count, platform::Log& log) {
  if (count <= 0) return def;
  if (value >= 0 && value < count) return value;
  kv.WarnOnce(key,
              "Saved \"" + std::string(key) + "\" = " + std::to_string(value) + " is outside 0.." +
                  std::to_string(count - 1) + "; using " + std::to_string(def),
              &log);
  return def;
}

}  // namespace

int ReadIndex(const PrefsStore& store, std::string_view key, int def, int count, platform::Log& log) {
  return Checked(store.kv(), key, store.GetInt(key, def), def, count, log);
}

int ReadIndex(const SaveStore& store, std::string_view key, int def, int count, platform::Log& log) {
  return Checked(store.kv(), key, store.Load(key, def), def, count, log);
}

}  // namespace game
