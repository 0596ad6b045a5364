#pragma once
// LocalizationManager: the game's texts looked up by table and key ("Power Menu", "Stage
// Cleared"). Every screen asks it for what it shows; the keys are the English texts, so until a
// language's tables are loaded a lookup gives the key itself, which is the English text.
//
// A language system installs its lookup with SetLookup; it may return nothing for a key it does
// not have, and the English key is shown then. The lookup is engine-wide and outlives scenes.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Signal.h"

namespace game {

class LocalizationManager {
 public:
  using Lookup = std::function<std::optional<std::string>(std::string_view table, std::string_view key)>;

  // The text of `key` in `table` in the player's language; the key itself without a translation.
  static std::string LocalizeWord(std::string_view table, std::string_view key);
  // A translated text with a number put in: every `digit` of `text` becomes `number` (the texts
  // carry the number of their English key, "Beat Level 3 ...", in place of the one to show).
  static std::string PutNumber(std::string_view text, char digit, std::string_view number);
  // Installs (or, with an empty function, removes) the lookup of the loaded language.
  static void SetLookup(Lookup lookup);

  // The number of languages in the locale list, and the index of the selected one (0 Arabic,
  // 1 Chinese, 2 Dutch, 3 English, ... 14 Turkish).
  static constexpr int kLocaleCount = 15;
  static int SelectedLocale();
  // Selects the language at `index` of the locale list and tells every listener of
  // LocaleChanged, so that texts bound to a table entry show it in the new language. An index
  // outside the list is ignored (false).
  static bool SelectLocale(int index);
  static platform::Signal<int>& LocaleChanged();

 private:
  static Lookup& lookup();
  static int& selected();
};

}  // namespace game
