#pragma once
// PrefsStore: the preferences store (ints, floats and strings), one of the two stores of the
// player's profile. Keys and their defaults are in Keys.h and PowerKeys.h.
//
// Game code reaches it with PrefsStore::Of(engine()). A profile opened by the app (OpenProfile)
// keeps it in "prefs.db"; without one (tests, scenes run on their own) the first call registers an
// in-memory store.
// Every write is durable when it returns; Begin() groups several writes into one transaction.
// A read of a value of another type (or an int beyond the int range) returns the default and logs
// one line.
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/KvStore.h"
#include "saves/Profile.h"  // OpenProfile, which the app calls with this header

namespace platform {
class Engine;
}

namespace game {

class PrefsStore {
 public:
  explicit PrefsStore(std::unique_ptr<platform::KvStore> store);

  // The store registered in the engine's services, or a new in-memory one registered now.
  static PrefsStore& Of(platform::Engine& engine);
  static void Register(platform::Engine& engine, std::shared_ptr<PrefsStore> store);

  int GetInt(std::string_view key, int def = 0) const;
  void SetInt(std::string_view key, int value);
  float GetFloat(std::string_view key, float def = 0.0f) const;
  void SetFloat(std::string_view key, float value);
  // Empty (or `def`) when absent.
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;

  platform::KvStore::Transaction Begin() { return store_->Begin(); }
  platform::KvStore& kv() { return *store_; }
  const platform::KvStore& kv() const { return *store_; }

 private:
  std::unique_ptr<platform::KvStore> store_;
};

}  // namespace game
