/*
 * Runs the hub's menus in a headless engine and checks what a player would see, what is saved, and
 * which events and log lines come out. Most tests follow one order: make a fresh Hub, write the
 * saved values, call Open so that the scene starts from them, then call the menu handler or press
 * buttons and run frames until the result is due. Values saved after Open show only once something
 * reads them again, which the badge tests use on purpose. The new-item badge needs no hub, so its
 * test builds a small scene in an engine of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progression/NewItemIndication.h"
#include "progression/RankHandler.h"
#include "progression/SoundManager.h"
#include "saves/ChestInfo.h"
#include "saves/Keys.h"
#include "tests/progression/HubFixture.h"

using namespace platform;
using namespace game;
using hub_test::Hub;

namespace {

// Gives n chests numbered from 1, with their other fields left at their defaults; 0 gives an empty
// list. n must not be negative, since the cast to size_t would turn it into a huge size.
std::vector<ChestInfo> Chests(int n) {
  std::vector<ChestInfo> list(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) list[static_cast<std::size_t>(i)].chestIndex = i + 1;
  return list;
}

// Null both when the scene has no event system and when nothing has the focus, so callers check
// the result before they use it.
GameObject* Selected(Hub& hub) {
  EventSystem* es = EventSystem::Current(hub.scene());
  return es ? es->currentSelectedGameObject().get() : nullptr;
}

}  // namespace

TEST(HubStart, BackFromARaceOpensTheMapScrolledToTheOfferedLevelUnlessTheTutorialLeads) {
  struct Case {
    int tutorial;
    bool returned;
    int currentLevel;  // 0: absent
    bool wantMap;
    bool wantFlagAfter;
    float wantScroll;
  };
  // The expected scroll is (level - 1) / 16: level 5 gives 4 / 16 = 0.25 and level 16 gives 15 /
  // 16 = 0.9375. Where the map stays closed the scroll is not checked, and its 0 is only a filler.
  const Case cases[] = {
      {3, true, 5, true, false, 0.25f},
      {3, true, 16, true, false, 0.9375f},
      {5, true, 0, true, false, 0.0f},     // no "CurrentLevel": level 1, the map's start
      {4, true, 5, false, true, 0.0f},     // the menu walkthrough leads: the main screen stays
      {3, false, 5, false, false, 0.0f},   // started from the menu: the main screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tutorial " << c.tutorial << " returned " << c.returned << " level " << c.currentLevel);
    Hub hub;
    hub.save().Save(keys::TutorialIndex, c.tutorial);
    hub.save().Save(keys::ReturnedFromLevel, c.returned);
    // A 0 is not written, so that the key is really absent and the default for a missing level is
    // what gets tested.
    if (c.currentLevel) hub.prefs().SetInt(keys::CurrentLevel, c.currentLevel);
    hub.Open();
    MainMenuHandler* h = hub.handler();
    EXPECT_EQ(h->isLevelCanvasShown, c.wantMap);
    EXPECT_EQ(h->levelSelectCanvas->activeSelf(), c.wantMap);
    EXPECT_EQ(h->mainCanvas->activeSelf(), !c.wantMap);
    // The saved flag is used up when the map opens, but stays set while the tutorial holds the
    // main screen.
    EXPECT_EQ(hub.save().Load(keys::ReturnedFromLevel, false), c.wantFlagAfter);
    // The handler's own copy keeps the value read at the start, even when the saved flag has been
    // cleared.
    EXPECT_EQ(h->isReturnedFromLevel, c.returned);
    if (c.wantMap) {
      EXPECT_FLOAT_EQ(h->levelPanelSlider->horizontalNormalizedPosition(), c.wantScroll);
      ASSERT_EQ(hub.EventsNamed("screen").size(), 1u);
      EXPECT_EQ(hub.EventsNamed("screen")[0]->Text("screen"), "levels");
      // The offered level's button has the focus.
      auto* selected = Selected(hub) ? Selected(hub)->GetComponent<LevelSelectButton>() : nullptr;
      // Stops here on null, because the next line reads through the pointer.
      ASSERT_TRUE(selected);
      EXPECT_EQ(selected->ownLevel, c.currentLevel ? c.currentLevel : 1);
    } else {
      EXPECT_TRUE(hub.EventsNamed("screen").empty());
      EXPECT_EQ(Selected(hub), hub.Object("Play_Button"));
    }
  }
}

TEST(HubStart, ScreenTogglesCoverTheChangeForOneSecondAndReportIt) {
  Hub hub;
  hub.Open();
  MainMenuHandler* h = hub.handler();
  h->ShowLevelCanvas();
  // The canvases change places at once, under the fader; only the fader waits for time to pass.
  EXPECT_TRUE(h->isLevelCanvasShown);
  EXPECT_FALSE(h->mainCanvas->activeSelf());
  EXPECT_TRUE(h->faderImage->activeSelf());
  // RunUntil takes a time since the scene's load, so the wait is added to the current time. This
  // stop is 0.9 s after the toggle and the next about 1.1 s, on either side of the one second.
  hub.engine.RunUntil(hub.engine.time().timeSinceLevelLoad() + 0.9);
  EXPECT_TRUE(h->faderImage->activeSelf());
  hub.engine.RunUntil(hub.engine.time().timeSinceLevelLoad() + 0.2);
  EXPECT_FALSE(h->faderImage->activeSelf());
  // The same call closes the map when it is open, and covers the change with the fader again.
  h->ShowLevelCanvas();
  EXPECT_FALSE(h->isLevelCanvasShown);
  EXPECT_FALSE(h->levelSelectCanvas->activeSelf());
  EXPECT_TRUE(h->mainCanvas->activeSelf());
  EXPECT_TRUE(h->faderImage->activeSelf());
  const auto screens = hub.EventsNamed("screen");
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(std::get<bool>(*screens[0]->Find("open")), true);
  EXPECT_EQ(std::get<bool>(*screens[1]->Find("open")), false);
  // A screen this hub does not have yet (the settings) opens nothing and leaves the main screen up.
  h->ShowSettings();
  EXPECT_TRUE(h->mainCanvas->activeSelf());
}

TEST(HubStart, SkillDisplayShowsPointsOverTheLevelsThreshold) {
  Hub hub;
  // Both values are stored before Open so that the display is filled from them; at skill level 1
  // the threshold is 150.
  hub.prefs().SetInt(keys::SkillLevel, 1);
  hub.prefs().SetInt(keys::SkillValue, 40);
  hub.Open();
  MainMenuHandler* h = hub.handler();
  EXPECT_EQ(h->skillValueText->text, "40/150");
  EXPECT_EQ(h->skillLevelText->text, "1");
  EXPECT_FLOAT_EQ(h->skillSlider->maxValue(), 150.0f);
  EXPECT_FLOAT_EQ(h->skillSlider->value(), 40.0f);
  // The test stores no coins, so these two are the amounts a new profile starts with.
  EXPECT_EQ(h->totalGoldCoins, 2500);
  EXPECT_EQ(h->totalDiamondCoins, 100);
}

TEST(ChestBadge, ShowsTheStoredChestsASecondAfterStartAndAfterTheChestScreenCloses) {
  {
    // With no chests stored the badge must still be hidden at 1.5 s, well after the second is out.
    // The block ends this hub before the next one is made.
    Hub hub;
    hub.Open();
    hub.engine.RunUntil(1.5);
    EXPECT_FALSE(hub.handler()->chestAlarm->activeSelf());
  }
  Hub hub;
  hub.save().Save(keys::ListOfChest, Chests(3));
  hub.Open();
  MainMenuHandler* h = hub.handler();
  EXPECT_FALSE(h->chestAlarm->activeSelf());  // not before the second is out
  hub.engine.RunUntil(1.1);
  ASSERT_TRUE(h->chestAlarm->activeSelf());
  EXPECT_EQ(h->chestalarmText->text, "3");
  // The chest screen (a stand-in here) lies over the main screen; closing it with two chests
  // left shows 2, with none hides the badge.
  GameObject* screen = hub.scene().CreateObject("Test_Chest_Screen");
  screen->SetActive(false);
  h->chestCanvas = screen;
  h->ShowChestCanvas();
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_TRUE(h->mainCanvas->activeSelf());
  // Saved while the screen is open: closing it reads the list again at once, with no frame run and
  // no second's wait.
  hub.save().Save(keys::ListOfChest, Chests(2));
  h->ShowChestCanvas();
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_EQ(h->chestalarmText->text, "2");
  h->ShowChestCanvas();
  hub.save().Save(keys::ListOfChest, Chests(0));
  h->ShowChestCanvas();
  EXPECT_FALSE(h->chestAlarm->activeSelf());
}

TEST(ChestBadge, DeveloperKeyGStoresTestChestsUpToFourOnlyWithTheKeysOn) {
  for (bool dev : {false, true}) {
    SCOPED_TRACE(dev);
    EngineConfig config;
    config.developerKeys = dev;
    Hub hub(config);
    hub.save().Save(keys::ListOfChest, Chests(2));
    hub.Open();
    // Four taps on two stored chests would make six; with the keys on the list stops at four, and
    // with them off it stays at two.
    for (int i = 0; i < 4; ++i) hub.Tap(KeyCode::G);
    const auto list = hub.save().Load(keys::ListOfChest, std::vector<ChestInfo>{});
    ASSERT_EQ(list.size(), dev ? 4u : 2u);
    if (dev) {
      EXPECT_EQ(list[2].chestIndex, 3);
      EXPECT_EQ(list[3].chestIndex, 4);
      EXPECT_EQ(list[3].goldCoins, 1000);
      EXPECT_EQ(list[3].diamondCoins, 10);
      EXPECT_EQ(list[3].powerValue, 1);
      EXPECT_EQ(list[3].carValue, std::vector<int>{1});
      // The new chest's time lies ahead of the store's present time, not at it.
      EXPECT_GT(list[3].achievedTime, hub.save().Now());
    }
  }
}

TEST(ExitPanel, EscapeGoesBackAndOnTheMainScreenAsksBeforeQuitting) {
  Hub hub;
  hub.Open();
  MainMenuHandler* h = hub.handler();
  // The map closes on Escape; the main screen's Escape asks; no closes; yes quits.
  h->ShowLevelCanvas();
  hub.Tap(KeyCode::Escape);
  EXPECT_FALSE(h->isLevelCanvasShown);
  EXPECT_FALSE(h->exitPanel->activeSelf());
  hub.Tap(KeyCode::Escape);
  ASSERT_TRUE(h->exitPanel->activeSelf());
  // The focus starts on the answer that keeps the game running.
  EXPECT_EQ(Selected(hub), hub.Object("Exit_No"));
  hub.Object("Exit_No")->GetComponent<Button>()->Press();
  EXPECT_FALSE(h->exitPanel->activeSelf());
  EXPECT_FALSE(hub.engine.quitRequested());
  // The first of these two taps opens the panel and the second closes it, so Escape on the
  // question counts as no.
  hub.Tap(KeyCode::Escape);
  hub.Tap(KeyCode::Escape);
  EXPECT_FALSE(h->exitPanel->activeSelf());
  EXPECT_FALSE(hub.engine.quitRequested());
  hub.Tap(KeyCode::Escape);
  hub.Object("Exit_Yes")->GetComponent<Button>()->Press();
  // Quitting only raises a request on the engine, so the test can go on and read it.
  EXPECT_TRUE(hub.engine.quitRequested());
}

TEST(HubPlay, PlayFadesToTheOfferedLevelsScene) {
  struct Case {
    int currentLevel;  // 0: absent
    const char* scene;
  };
  // Levels 7 and 16 fit four levels to a track: 7 is six past the first, one whole track and two
  // more, hence track 2, level 3. 40 is beyond the table and falls back to the first level.
  for (const Case& c : {Case{0, "RaceTrack1_1"}, Case{7, "RaceTrack2_3"}, Case{16, "RaceTrack4_4"}, Case{40, "RaceTrack1_1"}}) {
    SCOPED_TRACE(c.currentLevel);
    Hub hub;
    if (c.currentLevel) hub.prefs().SetInt(keys::CurrentLevel, c.currentLevel);
    hub.Open();
    hub.Object("Play_Button")->GetComponent<Button>()->Press();
    // SceneAfter stops at the next scene load or after 120 frames; with no load it returns the
    // hub's own name and the comparison fails.
    EXPECT_EQ(hub.SceneAfter(2.0), c.scene);
    // The events are kept in the Hub, not in the scene, so they can still be read after the hub
    // scene is gone.
    ASSERT_EQ(hub.EventsNamed("level_start").size(), 1u);
    EXPECT_EQ(hub.EventsNamed("level_start")[0]->Text("scene"), c.scene);
  }
}

TEST(HubPlay, LevelNumbersOutsideTheTableGiveTheFirstLevel) {
  Hub hub;
  hub.Open();
  LevelSelectButton* b = hub.Level(1);
  ASSERT_TRUE(b);
  // 25 is the first number past the table, as 24 below still has a scene of its own. The handler
  // and the button each have a converter, and both must agree.
  for (int n : {0, 25, -1}) {
    EXPECT_EQ(hub.handler()->LevelNumberToNameConverter(n), "RaceTrack1_1") << n;
    EXPECT_EQ(b->LevelNumberToNameConverter(n), "RaceTrack1_1") << n;
  }
  EXPECT_EQ(b->LevelNumberToNameConverter(24), "RaceTrack4_4_TimeTrial");
}

TEST(NewItemBadge, ShowsTheCounterUntilTheResettingButtonClearsIt) {
  Engine engine;
  engine.RegisterScene("Badges", [](Scene& s) {
    GameObject* button = s.CreateObject("Garage_Button");
    GameObject* alarm = s.CreateObject("Car_Alarm", &button->transform());
    // The badge sits on the button and not on the alarm object, so hiding the alarm does not
    // switch off the component that has to show it again.
    auto* badge = button->AddComponent<NewItemIndication>();
    badge->itemName = std::string(keys::CarAlarm);
    badge->alarmObj = alarm;
    badge->countText = alarm->AddComponent<Text>();
  });
  SaveStore::Of(engine).Save(keys::CarAlarm, 3);
  ASSERT_TRUE(engine.LoadScene("Badges"));
  engine.RunFrames(1);
  auto* badge = engine.activeScene()->FindObjectOfType<NewItemIndication>();
  ASSERT_TRUE(badge);
  EXPECT_TRUE(badge->alarmObj->activeSelf());
  EXPECT_EQ(badge->countText->text, "3");
  EXPECT_EQ(badge->itemUnlocked, 3);
  // Shown again (the button's screen comes back): still 3.
  badge->gameObject().SetActive(false);
  badge->gameObject().SetActive(true);
  EXPECT_EQ(badge->countText->text, "3");
  badge->ResetItemUnlocked();
  EXPECT_FALSE(badge->alarmObj->activeSelf());
  // The default of -1 tells a stored 0 from a key that was removed.
  EXPECT_EQ(SaveStore::Of(engine).Load(keys::CarAlarm, -1), 0);
  // Hiding and showing makes the badge read the store again, which proves that the reset was saved
  // and not just drawn.
  badge->gameObject().SetActive(false);
  badge->gameObject().SetActive(true);
  EXPECT_FALSE(badge->alarmObj->activeSelf());
  // A damaged counter below zero shows no badge.
  SaveStore::Of(engine).Save(keys::CarAlarm, -4);
  badge->CheckItemUnlocked();
  EXPECT_FALSE(badge->alarmObj->activeSelf());
}

TEST(RankBadge, ShowsTheRanksNameAndReadsADamagedRankAsTheNearerEnd) {
  struct Case {
    int saved;  // -100: absent
    int rank;
    const char* name;
    bool logged;
  };
  const Case cases[] = {{-100, 0, "Noob", false}, {3, 3, "Legend", false}, {6, 6, "Ultra Instinct", false},
                        {-3, 0, "Noob", true},    {9, 6, "Ultra Instinct", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    Hub hub;
    // -100 marks the case where no rank is stored; it is never written.
    if (c.saved != -100) hub.prefs().SetInt(keys::RANK, c.saved);
    hub.Open();
    auto* badge = hub.scene().FindObjectOfType<RankHandler>();
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->rank, c.rank);
    EXPECT_EQ(badge->rankText->text, c.name);
    // The rank is the index into both lists, so a damaged value has to be brought into 0 to 6
    // first: -3 becomes 0 and 9 becomes 6.
    EXPECT_EQ(badge->rankImage->sprite, badge->rankSprites[static_cast<std::size_t>(c.rank)]);
    EXPECT_EQ(badge->rankImage->color, badge->rankColors[static_cast<std::size_t>(c.rank)]);
    // Shown again: read again, and a bad value is reported once only.
    badge->gameObject().SetActive(false);
    badge->gameObject().SetActive(true);
    int lines = 0;
    // Each line that names the key in quotes adds one, so a second report after the badge is shown
    // again would make the count 2.
    for (const auto& l : hub.engine.log().lines()) lines += l.find("\"RANK\"") != std::string::npos;
    EXPECT_EQ(lines, c.logged ? 1 : 0);
  }
}

TEST(HubSound, MenuButtonsClickAndTheHubsMusicPlays) {
  Hub hub;
  hub.Open();
  SoundManager* sm = SoundManager::Instance.get();
  ASSERT_TRUE(sm);
  EXPECT_TRUE(sm->menuMusic->isPlaying());
  EXPECT_EQ(sm->menuMusic->clip->name, "music_hub");
  const int before = sm->simpleClick->playCount();
  hub.Object("Levels_Button")->GetComponent<Button>()->Press();
  EXPECT_TRUE(hub.handler()->isLevelCanvasShown);
  hub.engine.RunFrames(1);
  // The map is already open, so Level only looks the button up, and the two clicks counted below
  // come from the two presses alone.
  hub.Level(3)->GetComponent<Button>()->Press();
  EXPECT_EQ(sm->simpleClick->playCount(), before + 2);
  for (const auto& source : {sm->rewardSound, sm->simpleClick, sm->purchaseSnd, sm->upgradeSnd, sm->diamondBuySnd, sm->carSelectedSnd,
                             sm->wheelStart, sm->wheelStop})
    EXPECT_TRUE(source);
}

TEST(HubShowroom, TheSelectedCarStandsOnTheTurntableAndABadIndexShowsTheFirstCar) {
  for (int saved : {2, 116, -1}) {
    SCOPED_TRACE(saved);
    Hub hub;
    hub.prefs().SetInt(keys::SelectedCar, saved);
    hub.Open();
    // 116 is the first index past the last car, so it and -1 must both show model 0, while 2 shows
    // its own.
    const bool bad = saved < 0 || saved >= 116;
    GameObject* model = hub.Object("Showroom_Model_" + std::to_string(bad ? 0 : saved));
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->activeInHierarchy());
    EXPECT_GE(hub_test::DrawnParts(*model), 7);  // body, accent, trim, four wheels, shadow
    // Nothing of a race car is in the hub.
    EXPECT_EQ(hub.scene().FindWithTag("Car"), nullptr);
    // The log must name the key for a bad index and must not for a good one.
    EXPECT_EQ(hub.engine.log().Contains("\"SelectedCar\""), bad);
    // The disc turns.
    const Quaternion before = hub.Object("Turntable")->transform().rotation();
    hub.engine.RunFrames(30);
    EXPECT_NE(hub.Object("Turntable")->transform().rotation(), before);
  }
}
