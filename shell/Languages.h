#pragma once
// Languages: the game's language files, content/data/lang/<code>.txt (saves/StringTables.h
// gives their format), loaded when a language is selected. Install puts an engine's language
// folder behind LocalizationManager::SelectLocale: selecting a language reads its file and
// installs its lookup; English shows its keys and reads nothing.
//
// Nothing about a language file stops the game: a missing or unreadable file, a broken line or a
// key given twice is one warning in the engine's log (the file, and the line where there is one),
// and every text it lacks shows its English key.
//
// The selected language is told to the engine's UI (platform UiLanguage: its tag for shaping and
// the CJK face, and right to left for Arabic, which mirrors the screens) at once and at every
// change, and the open scene's texts follow it. The engine keeps the installed Languages (Languages::Of); when the engine goes, the loader and
// the lookup go with it, so no language outlives the engine whose log it writes to.
#include <memory>
#include <string>

#include "saves/LocalizationManager.h"
#include "saves/StringTables.h"

namespace platform {
class Engine;
class Log;
}  // namespace platform

namespace game {

class Languages {
 public:
  // Reads the language files of `folder` from now on, writing warnings to `engine`'s log.
  static Languages& Install(platform::Engine& engine, std::string folder);
  // The engine's installed languages; nullptr when none are.
  static Languages* Of(platform::Engine& engine);

  Languages(platform::Engine& engine, std::string folder);
  ~Languages();
  Languages(const Languages&) = delete;
  Languages& operator=(const Languages&) = delete;

  // The lookup of the language at `index` (nothing for English): its file's tables.
  LocalizationManager::Lookup Load(int index) const;
  // The path of the language file of `index`.
  std::string FileOf(int index) const;
  // The shaping tag of the language at `index` ("zh-Hans" for Chinese, else its code).
  static std::string TagOf(int index);

 private:
  void TellTheUi(int index);
  // Puts the open scene's texts that are plain lookups into the language just selected (the
  // settings screen changes it with the screens in view); texts a screen puts together are
  // written again by the screen itself when it next shows them.
  void RetranslateShownTexts();

  platform::Engine& engine_;
  platform::Log& log_;
  std::string folder_;
  platform::Signal<int>::ListenerId listener_ = 0;
};

}  // namespace game
