#pragma once
// SaveStore: the save store (typed values: int, bool, float, date-time, a chest record and a list
// of chest records), one of the two stores of the player's profile. Keys and their defaults are in
// Keys.h.
//
// Game code reaches it with SaveStore::Of(engine()). A profile opened by the app (OpenProfile)
// keeps it in "save.db"; without one the first call registers an in-memory store. Every Save is
// durable when it returns; Begin() groups several into one transaction. A Load of a value saved
// with another type returns the default and logs one line.
//
// Date-time defaults relative to now (FromNow, "now - 25 h") are computed from the engine's local
// clock at the moment of the read, and only when the key is absent.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/clock/DateTime.h"
#include "platform/storage/KvStore.h"
#include "saves/ChestInfo.h"
#include "saves/Keys.h"

namespace platform {
class Engine;
}

namespace game {

class SaveStore {
 public:
  using Clock = std::function<platform::DateTime()>;

  SaveStore(std::unique_ptr<platform::KvStore> store, Clock now);

  // The store registered in the engine's services, or a new in-memory one registered now.
  static SaveStore& Of(platform::Engine& engine);
  static void Register(platform::Engine& engine, std::shared_ptr<SaveStore> store);
  // "Now" as the engine's local clock tells it at each call (LocalClock::Of).
  static Clock ClockOf(platform::Engine& engine);

  int Load(std::string_view key, int def) const;
  bool Load(std::string_view key, bool def) const;
  float Load(std::string_view key, float def) const;
  platform::DateTime Load(std::string_view key, platform::DateTime def) const;
  platform::DateTime Load(std::string_view key, FromNow def) const;
  ChestInfo Load(std::string_view key, const ChestInfo& def) const;
  std::vector<ChestInfo> Load(std::string_view key, const std::vector<ChestInfo>& def) const;
  // A text would silently become a bool.
  void Load(std::string_view key, const char* def) const = delete;

  void Save(std::string_view key, int value);
  void Save(std::string_view key, bool value);
  void Save(std::string_view key, float value);
  void Save(std::string_view key, platform::DateTime value);
  void Save(std::string_view key, const ChestInfo& value);
  void Save(std::string_view key, const std::vector<ChestInfo>& value);
  void Save(std::string_view key, const char* value) = delete;

  bool KeyExists(std::string_view key) const;
  platform::DateTime Now() const { return now_(); }

  platform::KvStore::Transaction Begin() { return store_->Begin(); }
  platform::KvStore& kv() { return *store_; }
  const platform::KvStore& kv() const { return *store_; }

 private:
  std::unique_ptr<platform::KvStore> store_;
  Clock now_;
};

}  // namespace game
