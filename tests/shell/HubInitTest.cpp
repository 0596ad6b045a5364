// The hub's no-connection warning and the racing core's hub initialisers.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/system/Device.h"
#include "race/Menu_Manager.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "saves/SaveStore.h"
#include "shell/MainMenu.h"
#include "shell/MainMenuInit.h"
#include "shell/NoNetworkHandler.h"

using namespace platform;
using namespace game;

TEST(NoNetwork, ThePanelShowsThreeSecondsInOnlyAfterTheWalkthroughAndWithoutANetwork) {
  struct Case {
    int tutorialIndex;
    bool network;
    bool shown;
  };
  // The panel needs both conditions: with no network, index 4 still hides it and 5 shows it, and
  // with a network 5 hides it again.
  for (const Case& c : {Case{4, false, false}, Case{1, false, false}, Case{5, false, true}, Case{5, true, false}}) {
    Engine e;
    Device::Of(e).fixedReachability = c.network;
    SaveStore::Of(e).Save(keys::TutorialIndex, c.tutorialIndex);
    // The panel exists only once LoadScene has run the builder, so the builder hands it out
    // through this reference.
    Ref<GameObject> panel;
    e.RegisterScene("MainMenu", [&panel](Scene& s) {
      GameObject* p = s.CreateObject("NoNetwork_Panel");
      p->SetActive(false);
      panel = p;
      s.CreateObject("NoNetworkHandler")->AddComponent<NoNetworkHandler>()->failedCanvas = p;
    });
    e.LoadScene("MainMenu");
    e.RunFrames(170);  // 2.8 s
    EXPECT_FALSE(panel->activeSelf()) << c.tutorialIndex;
    // The two checks lie on either side of three seconds: at 60 frames a second, 190 frames are
    // about 3.2 s.
    e.RunFrames(20);
    EXPECT_EQ(panel->activeSelf(), c.shown) << c.tutorialIndex << " network " << c.network;
  }
}

TEST(RacingCoreHub, DefaultLeaderboardsAreWrittenOnceWithCommasKeptOutOfNames) {
  Engine e;
  PrefsStore& prefs = PrefsStore::Of(e);
  auto build = [](Scene& s) {
    auto* m = s.CreateObject("MainMenu")->AddComponent<MainMenu>();
    m->TableName = {"Living room", "Kitchen"};
    m->SceneName = {"RaceTrack1_1", "RaceTrack2_1"};
    m->UnlockOrLock = {true, false};
    MainMenu::_LeadName lead;
    lead.Names = {"A", "Bo,b"};
    lead.Score = {5, 61234};
    m->LeadName = {lead, {}};
  };
  e.RegisterScene("Hub", build);
  e.LoadScene("Hub");
  // Each row is written as name, score, an empty field and the score again. "Bo,b" becomes "Bob"
  // because a comma inside a name would shift the fields after it. The second table has no names
  // and gives an empty text.
  EXPECT_EQ(prefs.GetString("RaceTrack1_1_Lead"), "A,5,,5,Bob,61234,,61234,");
  EXPECT_EQ(prefs.GetString("RaceTrack2_1_Lead"), "");
  EXPECT_EQ(prefs.GetString("RaceTrack1_1_Lock"), "Unlocked");
  // A locked table gets no key at all, so a missing key is what stands for locked here.
  EXPECT_FALSE(prefs.HasKey("RaceTrack2_1_Lock"));
  EXPECT_EQ(prefs.GetInt(keys::LastTableLoaded, -1), 0);

  // A later start keeps what the races have written since.
  prefs.SetString("RaceTrack1_1_Lead", "Zoe,4000,,4000,");
  prefs.SetInt(keys::LastTableLoaded, 1);
  // Loading the scene again builds a new MainMenu with the same default names, which must not
  // replace the saved rows. It takes its current table from the saved 1.
  e.LoadScene("Hub");
  EXPECT_EQ(prefs.GetString("RaceTrack1_1_Lead"), "Zoe,4000,,4000,");
  EXPECT_EQ(e.activeScene()->FindObjectOfType<MainMenu>()->CurrentScene, 1);
}

TEST(RacingCoreHub, ThePageAfterARaceFollowsTheModePlayed) {
  struct Case {
    int onTrack;
    const char* mode;
    int page;
    bool leaderboard;
  };
  // With the flag at 0 the hub opens on page 0; at 1 the mode decides. Arcade and TimeTrial share
  // page 2, but only TimeTrial shows the leaderboard, and then the difficulty object is hidden.
  const Case cases[] = {
      {0, "Arcade", 0, false}, {1, "OnlineMultiPlayer", 0, false}, {1, "Championship", 11, false},
      {1, "Arcade", 2, false}, {1, "TimeTrial", 2, true},
  };
  for (const Case& c : cases) {
    Engine e;
    PrefsStore& prefs = PrefsStore::Of(e);
    prefs.SetInt(keys::WeAreOnTrack, c.onTrack);
    prefs.SetString(keys::Which_GameMode, c.mode);
    Ref<Menu_Manager> pages;
    Ref<GameObject> board, difficulty;
    e.RegisterScene("Hub", [&](Scene& s) {
      auto* mm = s.CreateObject("Pages")->AddComponent<Menu_Manager>();
      // Twelve pages make index 11, the highest one expected, exist.
      for (int i = 0; i < 12; ++i) mm->pages.push_back(s.CreateObject("Page" + std::to_string(i)));
      pages = mm;
      board = s.CreateObject("Leaderboard");
      difficulty = s.CreateObject("Difficulty1");
      auto* init = s.CreateObject("MainMenuInit")->AddComponent<MainMenuInit>();
      init->menuManager = mm;
      init->leaderboard = board;
      init->difficulty_01 = difficulty;
    });
    e.LoadScene("Hub");
    e.RunFrames(3);
    EXPECT_EQ(pages->currentPage, c.page) << c.mode << " " << c.onTrack;
    EXPECT_EQ(board->activeSelf(), c.leaderboard) << c.mode;
    EXPECT_EQ(difficulty->activeSelf(), !c.leaderboard) << c.mode;
    // The flag must be stored as 0 again, or the next visit to the hub would look like another
    // return from a race.
    EXPECT_EQ(prefs.GetInt(keys::WeAreOnTrack, -1), 0);
  }
}
