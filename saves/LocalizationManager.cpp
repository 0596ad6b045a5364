#include "saves/LocalizationManager.h"

#include <array>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "saves/Keys.h"
#include "saves/SaveStore.h"

namespace game {

namespace {
// The locale list's order: Arabic, Chinese (Simplified), Dutch, English, French, German, Hindi,
// Indonesian, Italian, Japanese, Korean, Portuguese (Brazil), Russian, Spanish, Turkish.
constexpr std::array<std::string_view, LocalizationManager::kLocaleCount> kCodes = {
    "ar", "zh", "nl", "en", "fr", "de", "hi", "id", "it", "ja", "ko", "pt", "ru", "es", "tr"};
}  // namespace

LocalizationManager::Lookup& LocalizationManager::lookup() {
  static Lookup installed;
  return installed;
}

LocalizationManager::Loader& LocalizationManager::loader() {
  static Loader installed;
  return installed;
}

LocalizationManager::Watcher& LocalizationManager::watcher() {
  static Watcher installed;
  return installed;
}

std::string LocalizationManager::LocalizeWord(std::string_view table, std::string_view key) {
  if (const Watcher& w = watcher()) w(table, key);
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

void LocalizationManager::SetLoader(Loader l) { loader() = std::move(l); }

void LocalizationManager::SetWatcher(Watcher w) { watcher() = std::move(w); }

int& LocalizationManager::selected() {
  static int index = kEnglish;
  return index;
}

int LocalizationManager::SelectedLocale() { return selected(); }

std::string_view LocalizationManager::LocaleCode(int index) {
  return index >= 0 && index < kLocaleCount ? kCodes[static_cast<std::size_t>(index)] : std::string_view();
}

int LocalizationManager::LocaleIndexOf(std::string_view code) {
  for (int i = 0; i < kLocaleCount; ++i)
    if (kCodes[static_cast<std::size_t>(i)] == code) return i;
  return -1;
}

bool LocalizationManager::RightToLeft(int index) { return LocaleCode(index) == "ar"; }

bool LocalizationManager::SelectLocale(int index) {
  if (index < 0 || index >= kLocaleCount) return false;
  selected() = index;
  if (const Loader& l = loader()) SetLookup(l(index));
  LocaleChanged().Invoke(index);
  return true;
}

platform::Signal<int>& LocalizationManager::LocaleChanged() {
  static platform::Signal<int> changed;
  return changed;
}

void LocalizationManager::Start() {
  const int saved = SaveStore::Of(engine()).Load(keys::Locale, keys::LocaleDefault);
  // A damaged saved index keeps the language already selected.
  SelectLocale(saved);
  engine().log().Debug("LOADED");
}

void LocalizationManager::Update() {
  if (!engine().config().developerKeys || !input().GetKeyDown(platform::KeyCode::L)) return;
  engine().log().Info(PutNumber(LocalizeWord("Store_Menu", "Beat Level 3 Or Buy With Gold Or Gem"), '3', "8"));
}

}  // namespace game
