/*
 * Gives game code typed access to one key-value store, narrowing the store's wider numbers to int
 * and float on the way out. Of looks in the engine's services first and registers an in-memory
 * instance when there is none, so later calls on that engine share it. The remaining methods pass
 * straight to store_, and GetInt adds a range check.
 */
#include "saves/PrefsStore.h"

#include <limits>

#include "platform/core/Engine.h"

using namespace platform;

namespace game {

PrefsStore::PrefsStore(std::unique_ptr<KvStore> store) : store_(std::move(store)) {}

PrefsStore& PrefsStore::Of(Engine& engine) {
  if (PrefsStore* p = engine.services().Get<PrefsStore>()) return *p;
  auto store = std::make_shared<PrefsStore>(KvStore::OpenInMemory(engine.log()));
  // Taken before the move below empties `store`. Moving a shared_ptr does not move the object, so
  // the reference stays good while the services hold it.
  PrefsStore& ref = *store;
  Register(engine, std::move(store));
  return ref;
}

void PrefsStore::Register(Engine& engine, std::shared_ptr<PrefsStore> store) {
  engine.services().Set<PrefsStore>(std::move(store));
}

int PrefsStore::GetInt(std::string_view key, int def) const {
  const std::int64_t v = store_->GetInt(key, def);
  // Compared in 64 bits, before the cast: a stored 3000000000 gives `def`, where a bare cast would
  // turn it into -1294967296.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    store_->WarnOnce(key, "Store \"" + store_->displayName() + "\": \"" + std::string(key) + "\" holds " +
                              std::to_string(v) + ", beyond the int range; the default is used");
    return def;
  }
  return static_cast<int>(v);
}

void PrefsStore::SetInt(std::string_view key, int value) { store_->SetInt(key, value); }

float PrefsStore::GetFloat(std::string_view key, float def) const {
  return static_cast<float>(store_->GetFloat(key, def));
}

void PrefsStore::SetFloat(std::string_view key, float value) { store_->SetFloat(key, value); }

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
  return store_->GetString(key, def);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) { store_->SetString(key, value); }

bool PrefsStore::HasKey(std::string_view key) const { return store_->Has(key); }

}  // namespace game
