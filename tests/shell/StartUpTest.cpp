// The game's start: the first-run choices, the language, the kill switch and where it goes next,
// on the real start scene with stand-in hub and intro scenes.
#include <gtest/gtest.h>

#include <string>

#include "content/StartScene.h"
#include "platform/core/Engine.h"
#include "platform/core/QualityLevel.h"
#include "platform/core/Scene.h"
#include "platform/system/Device.h"
#include "platform/ui/SceneFader.h"
#include "platform/storage/Record.h"
#include "progression/RewardLedger.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "saves/SaveStore.h"

using namespace platform;
using namespace game;

namespace {

struct Machine {
  int memory = 8000;
  std::string language = "en";
  bool network = false;
};

// An engine on a machine of that kind, with the start scene and stand-ins for where it leads.
void Prepare(Engine& e, const Machine& m, bool withIntro = false) {
  Device& d = Device::Of(e);
  d.memoryMegabytes = m.memory;
  d.language = m.language;
  d.fixedReachability = m.network;
  content::RegisterStartScene(e);
  e.RegisterScene("MainMenu", [](Scene&) {});
  if (withIntro) e.RegisterScene("IntroScene", [](Scene&) {});
}

// Runs frames until a scene other than the start scene is loaded, or `seconds` have passed.
std::string RunStart(Engine& e, double seconds = 6.0) {
  e.LoadScene(content::kStartScene);
  for (int i = 0; i < static_cast<int>(seconds * 60) && !e.quitRequested(); ++i) {
    e.RunFrame(1.0 / 60.0);
    if (e.activeScene()->name() != content::kStartScene) break;
  }
  return e.activeScene() ? e.activeScene()->name() : "";
}

}  // namespace

TEST(StartUp, FirstRunQualityFollowsTheMachinesMemory) {
  struct Case {
    int memory;
    int saved;
    int level;
  };
  for (const Case& c : {Case{6000, 1, 0}, Case{5000, 2, 1}, Case{5001, 1, 0}, Case{2001, 2, 1}, Case{2000, 3, 2}, Case{512, 3, 2}}) {
    Engine e;
    Prepare(e, {c.memory});
    RunStart(e);
    const SaveStore& save = SaveStore::Of(e);
    EXPECT_EQ(save.Load(keys::QualitySettings, 0), c.saved) << c.memory << " MB";
    EXPECT_EQ(QualityLevel::Of(e).level(), c.level) << c.memory << " MB";
    EXPECT_FALSE(save.Load(keys::FirstTimeOpen, true));
  }
}

TEST(StartUp, ALaterRunLeavesTheQualityAlone) {
  Engine e;
  Prepare(e, {512});
  SaveStore& save = SaveStore::Of(e);
  save.Save(keys::FirstTimeOpen, false);
  save.Save(keys::QualitySettings, 1);
  QualityLevel::Of(e).SetQualityLevel(0, false);
  RunStart(e);
  EXPECT_EQ(save.Load(keys::QualitySettings, 0), 1);
  EXPECT_EQ(QualityLevel::Of(e).level(), 0);
}

TEST(StartUp, TheLanguageIsTheSavedOneElseTheMachines) {
  struct Case {
    const char* language;
    int saved;  // -1: none saved
    int expected;
  };
  const Case cases[] = {
      {"pt", -1, 11}, {"en", -1, 3}, {"ar", -1, 0}, {"zh", -1, 1}, {"tr", -1, 14},
      {"pl", -1, 3},   // a language the game has no index for reads as English
      {"", -1, 3},     // no locale set at all
      {"pt", 5, 5},    // the player's choice wins over the machine's language
      {"pt", 42, 11},  // a damaged value reads as the machine's language
      {"de", -2, 5},
  };
  for (const Case& c : cases) {
    Engine e;
    Prepare(e, {8000, c.language});
    if (c.saved != -1) SaveStore::Of(e).Save(keys::Locale, c.saved);
    RunStart(e);
    EXPECT_EQ(SaveStore::Of(e).Load(keys::Locale, -1), c.expected) << c.language << " saved " << c.saved;
  }
}

TEST(StartUp, EveryStartClearsTheRunsFlags) {
  Engine e;
  Prepare(e, {});
  SaveStore& save = SaveStore::Of(e);
  save.Save(keys::ReturnedFromLevel, true);
  save.Save(keys::IapPopUp, true);
  RunStart(e);
  EXPECT_FALSE(save.Load(keys::ReturnedFromLevel, true));
  EXPECT_FALSE(save.Load(keys::IapPopUp, true));
}

TEST(StartUp, GoesToTheHubAndToTheIntroOnlyOnAFirstRunThatHasOne) {
  struct Case {
    int tutorialIndex;  // 0: not saved (reads as 1)
    bool intro;
    const char* expected;
    double earliest;  // seconds before the new scene can be there
  };
  const Case cases[] = {
      {0, false, "MainMenu", 1.0},  // no intro yet: the hub
      {0, true, "IntroScene", 2.5},  // 1.5 s, then the fade's first second
      {1, true, "IntroScene", 2.5},
      {3, true, "MainMenu", 1.0},
      {5, true, "MainMenu", 1.0},
  };
  for (const Case& c : cases) {
    Engine e;
    Prepare(e, {}, c.intro);
    if (c.tutorialIndex) SaveStore::Of(e).Save(keys::TutorialIndex, c.tutorialIndex);
    EXPECT_EQ(RunStart(e), c.expected) << c.tutorialIndex;
    EXPECT_GE(e.time().time() + 1e-6, c.earliest) << c.tutorialIndex;
    EXPECT_LT(e.time().time(), c.earliest + 0.2) << c.tutorialIndex;
  }
}

TEST(StartUp, TheKillSwitchEndsTheGameOnlineAndOffline) {
  for (bool network : {true, false}) {
    Engine e;
    Prepare(e, {8000, "en", network});
    SaveStore::Of(e).Save(keys::DisableGame, true);
    EXPECT_EQ(RunStart(e), content::kStartScene) << network;
    EXPECT_TRUE(e.quitRequested()) << network;
    EXPECT_FALSE(SceneFader::Of(e).busy()) << "no scene change was asked for";
  }
  Engine e;
  Prepare(e, {8000, "en", true});
  EXPECT_EQ(RunStart(e), "MainMenu");
  EXPECT_FALSE(e.quitRequested());
}

TEST(StartUp, ARewardTheLastGameLeftHalfSavedIsFinishedOnce) {
  Engine e;
  Prepare(e, {});
  PrefsStore& prefs = PrefsStore::Of(e);
  SaveStore& save = SaveStore::Of(e);
  // A pay-out of gold and skill points whose preferences half never reached the file: put the
  // preferences back as they were before it and mark its note not done.
  const int appliedBefore = prefs.GetInt(ledger::PayoutApplied);
  Payout p;
  p.xp = 40;
  p.gold = 300;
  ledger::Credit(e, p);
  prefs.SetInt(keys::SkillValue, 0);
  prefs.SetInt(keys::SkillLevel, 0);
  prefs.SetInt(ledger::PayoutApplied, appliedBefore);
  Record note = save.kv().GetRecord(ledger::PendingPayout);
  save.kv().SetRecord(ledger::PendingPayout, note.SetBool("done", false));

  RunStart(e);
  EXPECT_EQ(prefs.GetInt(keys::SkillValue), 40);
  EXPECT_EQ(save.Load(keys::GoldCoins, 0), keys::GoldCoinsDefault + 300) << "the gold is not paid twice";
  EXPECT_FALSE(ledger::SettlePending(e));
}
