#pragma once
// LocalizationManager: the game's texts looked up by table and key ("Power Menu", "Stage
// Cleared"). Every screen asks it for what it shows; the keys are the English texts, so until a
// language's tables are loaded a lookup gives the key itself, which is the English text.
//
// A language system installs its lookup with SetLookup; it may return nothing for a key it does
// not have, and the English key is shown then. The lookup is engine-wide and outlives scenes.
// With a loader installed (SetLoader), selecting a language loads it: the loader gives the
// lookup of the language at an index (shell/Languages.h reads the language files).
//
// As a component of the hub it is the language's start: it reads the saved "Locale" (3,
// English, when nothing is saved), selects it and logs "LOADED". With the developer keys on,
// L logs the car lock text with the number 8 put in, to check a language's placeholders.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Signal.h"

namespace game {

class LocalizationManager : public platform::Component {
 public:
  using Lookup = std::function<std::optional<std::string>(std::string_view table, std::string_view key)>;
  using Loader = std::function<Lookup(int index)>;
  using Watcher = std::function<void(std::string_view table, std::string_view key)>;

  // The text of `key` in `table` in the player's language; the key itself without a translation.
  static std::string LocalizeWord(std::string_view table, std::string_view key);
  // A translated text with a number put in: every `digit` of `text` becomes `number` (the texts
  // carry the number of their English key, "Beat Level 3 ...", in place of the one to show).
  static std::string PutNumber(std::string_view text, char digit, std::string_view number);
  // Installs (or, with an empty function, removes) the lookup of the loaded language.
  static void SetLookup(Lookup lookup);
  // Installs (or removes) what SelectLocale asks for the lookup of the language it selects.
  static void SetLoader(Loader loader);
  // Installs (or removes) a watcher told of every lookup: the key check gathers the keys the
  // screens ask for by building them.
  static void SetWatcher(Watcher watcher);

  // The number of languages in the locale list, and the index of the selected one (0 Arabic,
  // 1 Chinese, 2 Dutch, 3 English, ... 14 Turkish).
  static constexpr int kLocaleCount = 15;
  static constexpr int kEnglish = 3;
  static int SelectedLocale();
  // The language code of an index ("ar", "zh", ... "tr", the names of the language files);
  // empty outside the list.
  static std::string_view LocaleCode(int index);
  // The index of a language code; -1 for a code the list does not have.
  static int LocaleIndexOf(std::string_view code);
  // Whether the language at `index` is written right to left (Arabic).
  static bool RightToLeft(int index);
  // Selects the language at `index` of the locale list (loading it with the installed loader)
  // and tells every listener of LocaleChanged, so that texts bound to a table entry show it in
  // the new language. An index outside the list is ignored (false).
  static bool SelectLocale(int index);
  static platform::Signal<int>& LocaleChanged();
  // A text shown before the last language change, in the new language: when `shown` is exactly
  // what a lookup gave in the language before, the same table entry in the selected one; nothing
  // for any other text (a number, a name, a text put together from parts).
  static std::optional<std::string> Retranslated(std::string_view shown);

 protected:
  void Start() override;
  void Update() override;

 private:
  static Lookup& lookup();
  static Loader& loader();
  static Watcher& watcher();
  static int& selected();
  static void Remember(const std::string& shown, std::string_view table, std::string_view key);
};

}  // namespace game
