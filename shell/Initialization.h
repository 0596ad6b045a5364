#pragma once
// Initialization: the game's start. The start scene holds it and the RemoteConfig; when it is
// first enabled it runs the start-up once:
//   1. the online services are local and ready at once, so it never waits on them; a reward the
//      last game did not finish saving is finished (RewardLedger::SettlePending);
//   2. writes "ReturnedFromLevel" and "IapPopUp" false; on the first run picks the graphics
//      quality by the machine's memory (over 5000 MB: "QualitySettings" 1 and level 0; over
//      2000 MB: 2 and level 1; else 3 and level 2) and writes "FirstTimeOpen" false;
//   3. selects the player's language: the saved "Locale", or on the first run the index of the
//      machine's language (GetDeviceLanguage), and writes it back and selects it;
//   4. obeys the kill switch: with a network it first waits for the RemoteConfig to be done
//      (at most 3 s); then it reads the saved "DisableGame", the value last received; when set
//      it logs "End Game" and the game ends;
//   5. goes on to the story's intro on a first run ("TutorialIndex" 1, after 1.5 s) once the
//      game has one, and to the hub "MainMenu" otherwise, through the fader.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class RemoteConfig;

class Initialization : public platform::Component {
 public:
  platform::Ref<platform::GameObject> mainText;  // the start scene's caption; the start-up leaves it alone
  platform::Ref<RemoteConfig> remoteConfig;

  // The language index of the machine's language: 3 (English) for any language the game has no
  // index for.
  int GetDeviceLanguage() const;
  static int LanguageIndexOf(std::string_view language);

  // The number of languages (indices 0 to 14).
  static constexpr int kLocaleCount = 15;

 protected:
  void OnEnable() override;

 private:
  platform::Sequence StartUp();
  bool started_ = false;
};

}  // namespace game
