/*
 * Turns a table and key into text through an installed lookup, and records which entry produced
 * each text. SelectLocale moves that record aside as the previous language's, installs the new
 * lookup and then signals the change. A listener can then pass its old text to Retranslated, which
 * finds the entry and looks it up again. The lookup, loader, watcher, selected index and record
 * are function-local statics shared by all instances.
 */
#include "saves/LocalizationManager.h"

#include <array>
#include <map>
#include <mutex>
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
// What the lookups gave, text by text, in the selected language and in the one before it, so
// that a language change can put the texts already shown into the new one. Races of a batch
// look texts up on several threads at once.
struct Given {
  std::string table, key;
};
struct Shown {
  std::mutex mutex;
  // The transparent comparator lets Retranslated search with a string_view without building a
  // string.
  std::map<std::string, Given, std::less<>> now, before;
};
Shown& shown() {
  static Shown s;
  return s;
}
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
  // Told before the lookup runs, so keys without a translation are reported too.
  if (const Watcher& w = watcher()) w(table, key);
  std::string text(key);
  if (const Lookup& l = lookup())
    if (std::optional<std::string> found = l(table, key)) text = std::move(*found);
  // The key shown as a fallback is recorded as well, so an untranslated text can still change with
  // the language.
  Remember(text, table, key);
  return text;
}

void LocalizationManager::Remember(const std::string& text, std::string_view table, std::string_view key) {
  if (text.empty()) return;
  Shown& s = shown();
  const std::lock_guard<std::mutex> lock(s.mutex);
  // The first entry to give a text keeps it: if two keys translate to the same word, Retranslated
  // follows the one looked up first.
  if (s.now.find(text) == s.now.end()) s.now.emplace(text, Given{std::string(table), std::string(key)});
}

std::optional<std::string> LocalizationManager::Retranslated(std::string_view text) {
  Given given;
  {
    Shown& s = shown();
    const std::lock_guard<std::mutex> lock(s.mutex);
    const auto found = s.before.find(text);
    if (found == s.before.end()) return std::nullopt;
    // Copied out so the lock can end with this block: LocalizeWord calls Remember, which locks the
    // same non-recursive mutex.
    given = found->second;
  }
  return LocalizeWord(given.table, given.key);
}

// Walks the source text only, so inserted digits are not replaced again: "Beat Level 3" with '3'
// and "13" gives "Beat Level 13".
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
  const bool changed = selected() != index;
  selected() = index;
  // Reselecting the current language must not rotate the record, or the previous language's texts
  // would be lost. Only one step back is kept: after English, French, German, `before` holds the
  // French texts.
  if (changed) {
    Shown& s = shown();
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.before = std::move(s.now);
    // A moved-from map has unspecified contents, so it is emptied explicitly.
    s.now.clear();
  }
  // Runs even when the index is unchanged, which loads the language at start-up if the saved one
  // is already selected. Without a loader the installed lookup stays.
  if (const Loader& l = loader()) SetLookup(l(index));
  // Comes last because listeners need the new index, the rotated record and the new lookup in
  // place.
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
