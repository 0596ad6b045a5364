#include "shell/Initialization.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/QualityLevel.h"
#include "platform/sequence/Sequence.h"
#include "platform/system/Device.h"
#include "platform/ui/SceneFader.h"
#include "progression/RewardLedger.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/SavedIndex.h"
#include "saves/SaveStore.h"
#include "shell/RemoteConfig.h"

using namespace platform;

namespace game {

namespace {
constexpr std::string_view kIntroScene = "IntroScene";
constexpr std::string_view kHubScene = "MainMenu";
}  // namespace

int Initialization::LanguageIndexOf(std::string_view language) {
  struct Entry {
    std::string_view code;
    int index;
  };
  // The language list's order: Arabic, Chinese, Dutch, English, French, German, Hindi,
  // Indonesian, Italian, Japanese, Korean, Portuguese, Russian, Spanish, Turkish. Hindi is chosen
  // in the settings only.
  static constexpr Entry kTable[] = {
      {"en", 3}, {"ar", 0},  {"zh", 1},  {"nl", 2},  {"fr", 4},  {"de", 5},  {"id", 7},
      {"it", 8}, {"ja", 9},  {"ko", 10}, {"pt", 11}, {"ru", 12}, {"es", 13}, {"tr", 14},
  };
  for (const Entry& e : kTable)
    if (e.code == language) return e.index;
  return 3;
}

int Initialization::GetDeviceLanguage() const { return LanguageIndexOf(Device::Of(engine()).language); }

void Initialization::OnEnable() {
  if (started_) return;
  started_ = true;
  StartSequence("StartUp", StartUp());
}

Sequence Initialization::StartUp() {
  Engine& e = engine();
  // The online services (sign-in, analytics) are local and ready from the first frame, so the
  // start-up has nothing to wait for and cannot hang on them.
  SaveStore& save = SaveStore::Of(e);
  // A reward whose second half a previous run did not write (the game ended between the two
  // stores' commits) is finished now, once.
  if (ledger::SettlePending(e)) e.log().Info("A reward the last game did not finish saving is saved now");
  {
    auto batch = save.Begin();
    save.Save(keys::ReturnedFromLevel, false);
    save.Save(keys::IapPopUp, false);
    batch.Commit();
  }
  if (save.Load(keys::FirstTimeOpen, keys::FirstTimeOpenDefault)) {
    const int memory = Device::Of(e).memoryMegabytes;
    int quality = 3;
    if (memory > 5000) quality = 1;
    else if (memory > 2000) quality = 2;
    save.Save(keys::QualitySettings, quality);
    QualityLevel::Of(e).SetQualityLevel(quality - 1, true);
    save.Save(keys::FirstTimeOpen, false);
    e.log().Debug("First start: " + std::to_string(memory) + " MB of memory, graphics quality " + std::to_string(quality));
  }
  e.log().Debug("analytics: game analytics started");

  // The language: the saved choice, else the machine's; an index outside the list reads as the
  // machine's language.
  const int deviceLanguage = GetDeviceLanguage();
  const int locale = ReadIndex(save, keys::Locale, deviceLanguage, kLocaleCount, e.log());
  save.Save(keys::Locale, locale);
  LocalizationManager::SelectLocale(locale);
  e.log().Debug("language index " + std::to_string(locale));

  const int tutorialIndex = save.Load(keys::TutorialIndex, keys::TutorialIndexDefault);

  if (Device::Of(e).NetworkReachable()) {
    while (remoteConfig && !remoteConfig->isDone) co_await NextFrame();
  }
  // The kill switch as last received: this run's answer is saved by the time isDone is set, and
  // a default answer, a failed fetch or no network leaves the operator's earlier word standing.
  if (save.Load(keys::DisableGame, keys::DisableGameDefault)) {
    e.log().Info("End Game");
    e.Quit();
    co_return;
  }

  if (tutorialIndex == 1 && e.HasScene(std::string(kIntroScene))) {
    co_await WaitForSeconds(1.5f);
    SceneFader::Of(e).FadeToScene(std::string(kIntroScene));
  } else {
    SceneFader::Of(e).FadeToScene(std::string(kHubScene));
  }
}

}  // namespace game
