#include "saves/LocalizationManager.h"

#include <utility>

namespace game {

LocalizationManager::Lookup& LocalizationManager::lookup() {
  static Lookup installed;
  return installed;
}

std::string LocalizationManager::LocalizeWord(std::string_view table, std::string_view key) {
  if (const Lookup& l = lookup())
    if (std::optional<std::string> found = l(table, key)) return *found;
  return std::string(key);
}

void LocalizationManager::SetLookup(Lookup l) { lookup() = std::move(l); }

}  // namespace game
