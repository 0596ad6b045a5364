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

std::string LocalizationManager::PutNumber(std::string_view text, char digit, std::string_view number) {
  std::string out;
  for (char c : text) {
    if (c == digit) out += number;
    else out.push_back(c);
  }
  return out;
}

void LocalizationManager::SetLookup(Lookup l) { lookup() = std::move(l); }

int& LocalizationManager::selected() {
  static int index = 3;
  return index;
}

int LocalizationManager::SelectedLocale() { return selected(); }

bool LocalizationManager::SelectLocale(int index) {
  if (index < 0 || index >= kLocaleCount) return false;
  selected() = index;
  LocaleChanged().Invoke(index);
  return true;
}

platform::Signal<int>& LocalizationManager::LocaleChanged() {
  static platform::Signal<int> changed;
  return changed;
}

}  // namespace game
