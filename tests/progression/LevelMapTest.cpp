/*
 * Checks how the hub's level map turns saved progress into button states, and what pressing a
 * level leads to. Progress goes into the preferences or the save before the hub opens, and the
 * tests then read the buttons' public state. Pressing a button fills the info panel, whose Play
 * button either loads the race scene or is refused. Those outcomes are read from the scene name
 * and from the level_start and level_refused events.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "saves/Keys.h"
#include "tests/progression/HubFixture.h"

using namespace platform;
using namespace game;
using hub_test::Hub;

namespace {

// A null reference counts as off, so a false result does not prove that the object exists. Only
// the object's own flag is read, so a mark can be on while a parent is hidden.
bool On(const Ref<GameObject>& o) { return o && o->activeSelf(); }
bool On(Component* c) { return c && c->gameObject().activeSelf(); }

// Adds each bool as 0 or 1. The result says how many items are on, not which ones.
int StarsShown(const LevelSelectButton& b) {
  int n = 0;
  for (const auto& s : b.starsGroup) n += On(s);
  return n;
}

// Call this before Open. The star count is written unchecked, which lets a test save a damaged
// value such as 9 or -2.
void Win(Hub& hub, int level, int stars = 3) {
  hub.prefs().SetInt(keys::LevelWon(level), 1);
  hub.prefs().SetInt(keys::Stars(level), stars);
}

}  // namespace

TEST(LevelMap, FreshInstallLocksEveryLevelButTheFirstWhichCarriesTheFocus) {
  Hub hub;
  hub.Open();
  for (int level = 1; level <= LevelCount; ++level) {
    SCOPED_TRACE(level);
    LevelSelectButton* b = hub.Level(level);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->isLocked, level != 1);
    EXPECT_FALSE(b->isWon);
    EXPECT_EQ(On(b->focusEffect), level == 1);
    EXPECT_EQ(StarsShown(*b), 0);
    // Colour 1 belongs to the open first level, colour 0 to the locked ones.
    EXPECT_EQ(b->bgImage->color, b->bgColors[level == 1 ? 1 : 0]);
    EXPECT_EQ(b->levelRealName, LevelNumberToNameConverter(level));
    // Boss and special levels show their badge, the others their number.
    const bool badge = b->isBossLevel || b->isSpecialLevel;
    EXPECT_EQ(On(b->bossImage.get()), badge);
    EXPECT_EQ(On(b->levelNumberText.get()), !badge);
    EXPECT_FALSE(On(b->lockObject));  // a locked special level shows the locked badge, not the mark
  }
  EXPECT_TRUE(hub.Level(4)->isBossLevel && hub.Level(8)->isBossLevel && hub.Level(12)->isBossLevel && hub.Level(16)->isBossLevel);
  EXPECT_TRUE(hub.Level(18)->isSpecialLevel && hub.Level(21)->isSpecialLevel);
}

TEST(LevelMap, AWonLevelShowsItsStarsAndTheRaisedNumberOrBadge) {
  struct Case {
    int level;
    int stars;  // as saved
    int shown;  // star items shown: 0 to k
  };
  // Level 3 is a plain level, 4 a boss; a damaged count reads as the nearer end of 0-3.
  const Case cases[] = {{3, 0, 1}, {3, 1, 2}, {3, 2, 3}, {3, 3, 4}, {4, 3, 4}, {3, 9, 4}, {4, -2, 1}};
  // The items shown are the saved count held to 0-3, plus one, because item 0 is on for any won
  // level: 2 gives 3, 9 is held to 3 and gives 4, -2 is held to 0 and gives 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " stars " << c.stars);
    Hub hub;
    for (int l = 1; l < c.level; ++l) Win(hub, l);
    Win(hub, c.level, c.stars);
    // Moves the focus on to the next level, so the level under test must have lost it.
    hub.prefs().SetInt(keys::CurrentLevel, c.level + 1);
    hub.Open();
    LevelSelectButton* b = hub.Level(c.level);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isWon);
    EXPECT_FALSE(b->isLocked);
    EXPECT_EQ(StarsShown(*b), c.shown);
    // Together with the count above, this proves that the items light from index 0 without gaps
    // and that the rest are off.
    for (int i = 0; i < c.shown; ++i) EXPECT_TRUE(On(b->starsGroup[static_cast<std::size_t>(i)])) << i;
    if (b->isBossLevel) {
      EXPECT_TRUE(On(b->raisedBossImage.get()));
      EXPECT_FALSE(On(b->bossImage.get()));
    } else {
      EXPECT_TRUE(On(b->raisedNumberText.get()));
      EXPECT_FALSE(On(b->levelNumberText.get()));
      EXPECT_EQ(b->raisedNumberText->text, std::to_string(c.level));
    }
    EXPECT_FALSE(On(b->focusEffect));
    EXPECT_TRUE(On(hub.Level(c.level + 1)->focusEffect));
    EXPECT_FALSE(hub.Level(c.level + 1)->isLocked);
    const bool damaged = c.stars < 0 || c.stars > 3;
    // A count outside 0-3 must leave its key in the log, and a valid one must not. The quotes make
    // the match cover the whole key, not part of a longer one.
    EXPECT_EQ(hub.engine.log().Contains("\"" + keys::Stars(c.level) + "\""), damaged);
  }
}

TEST(LevelMap, LockTextsCarryTheButtonsLevelNumber) {
  // The flag picks the special level's wording. The number is printed as given, so it has to be
  // that of the level to beat: the panel of level 13 names 12.
  EXPECT_EQ(LevelInfoPanel::LockText(false, "12"), "Beat Level 12 To Unlock");
  EXPECT_EQ(LevelInfoPanel::LockText(true, "5"), "Complete Level 5 With 3 Stars");
  // On the map: a locked level's panel shows its lock and cannot be played.
  struct Case {
    int level;
    const char* text;
  };
  for (const Case& c : {Case{13, "Beat Level 12 To Unlock"}, Case{18, "Complete Level 17 With 3 Stars"}}) {
    SCOPED_TRACE(c.level);
    Hub hub;
    hub.Open();
    LevelSelectButton* b = hub.Level(c.level);
    b->GetComponent<Button>()->Press();
    LevelInfoPanel* panel = hub.Panel();
    ASSERT_TRUE(panel->gameObject().activeInHierarchy());
    EXPECT_EQ(panel->lockTextInfo->text, c.text);
    EXPECT_FALSE(panel->playButton->interactable);
    EXPECT_EQ(panel->playButton->GetComponent<Image>()->sprite, panel->playButtonSprite[0]);
    for (const auto& o : panel->lockObjects) EXPECT_TRUE(On(o));
    EXPECT_EQ(On(panel->specialReward), b->isSpecialStage);
    EXPECT_EQ(panel->titleText->text, b->levelName);
    EXPECT_EQ(panel->infoText->text, b->levelInfo);
    EXPECT_EQ(panel->currentLevelButton.get(), b);
  }
}

TEST(LevelMap, ALockedLevelIsRefusedAndTheHubStays) {
  Hub hub;
  hub.Open();
  LevelSelectButton* b = hub.Level(5);
  ASSERT_TRUE(b->isLocked);
  // Calls the button directly, past the panel and its disabled Play, so the refusal has to come
  // from the button itself.
  b->StartGame();
  // The wait is as long as the one after a successful Play, so a wrongly started load would show
  // here.
  EXPECT_EQ(hub.SceneAfter(3.0), "MainMenu");
  // Stops the test unless there is exactly one event, since the next lines index the first.
  ASSERT_EQ(hub.EventsNamed("level_refused").size(), 1u);
  EXPECT_EQ(hub.EventsNamed("level_refused")[0]->Int("level"), 5);
  EXPECT_EQ(hub.EventsNamed("level_refused")[0]->Text("reason"), "locked");
  EXPECT_TRUE(hub.EventsNamed("level_start").empty());
}

TEST(LevelMap, AnUnlockedLevelsPlayFadesToItsScene) {
  Hub hub;
  // Only the wins are written, not the current level: beating level 8 is enough to unlock 9.
  for (int l = 1; l <= 8; ++l) Win(hub, l);
  hub.Open();
  hub.Level(9)->GetComponent<Button>()->Press();
  LevelInfoPanel* panel = hub.Panel();
  EXPECT_TRUE(panel->playButton->interactable);
  EXPECT_EQ(panel->lockTextInfo->text, "");
  for (const auto& o : panel->lockObjects) EXPECT_FALSE(On(o));
  // The panel takes the focus: Play is selected and Enter presses it.
  EXPECT_EQ(EventSystem::Current(hub.scene())->currentSelectedGameObject().get(), &panel->playButton->gameObject());
  panel->playButton->Press();
  EXPECT_EQ(hub.SceneAfter(3.0), "RaceTrack3_1");
  ASSERT_EQ(hub.EventsNamed("level_start").size(), 1u);
  EXPECT_EQ(hub.EventsNamed("level_start")[0]->Int("level"), 9);
  EXPECT_EQ(hub.EventsNamed("level_start")[0]->Text("scene"), "RaceTrack3_1");
}

TEST(LevelMap, ASpecialLevelRefusesACarThatIsNotAllowedAndTakesOneThatIs) {
  Hub hub;
  // Three stars on level 17 clear both locks of level 18, which leaves the car as the only ground
  // for refusal.
  for (int l = 1; l <= 17; ++l) Win(hub, l);
  hub.prefs().SetInt(keys::SelectedCar, 7);
  hub.Open();
  LevelSelectButton* b = hub.Level(18);
  ASSERT_TRUE(b->isSpecialLevel);
  ASSERT_EQ(b->allowedSpecialCars, (std::vector<int>{1, 3}));
  EXPECT_FALSE(b->isLocked);
  EXPECT_FALSE(b->isSpecialLocked);
  EXPECT_FALSE(On(b->lockObject));
  b->GetComponent<Button>()->Press();
  LevelInfoPanel* panel = hub.Panel();
  // Play stays enabled with the wrong car, because the car is checked on the press.
  ASSERT_TRUE(panel->playButton->interactable);
  panel->playButton->Press();
  ASSERT_TRUE(On(panel->errorPopup));
  EXPECT_EQ(panel->errorPopupText->text, b->specialLevelError);
  EXPECT_EQ(hub.SceneAfter(2.0), "MainMenu");
  ASSERT_EQ(hub.EventsNamed("level_refused").size(), 1u);
  EXPECT_EQ(hub.EventsNamed("level_refused")[0]->Text("reason"), "car");
  // OK closes the pop-up; with car 3 the race loads.
  panel->errorCloseBtn->Press();
  EXPECT_FALSE(On(panel->errorPopup));
  // The car changes while the panel is open, and the next press must already see it.
  hub.prefs().SetInt(keys::SelectedCar, 3);
  panel->playButton->Press();
  EXPECT_EQ(hub.SceneAfter(3.0), "RaceTrack1_3_TimeTrial");
}

TEST(LevelMap, ASpecialLevelShowsItsLockMarkUntilTheLevelBeforeHasThreeStars) {
  for (int stars : {2, 3}) {
    SCOPED_TRACE(stars);
    Hub hub;
    for (int l = 1; l <= 20; ++l) Win(hub, l, l == 20 ? stars : 3);
    hub.Open();
    LevelSelectButton* b = hub.Level(21);
    // The two locks are separate: winning level 20 clears isLocked, but with 2 stars
    // isSpecialLocked stays set until the third is earned.
    EXPECT_FALSE(b->isLocked);
    EXPECT_EQ(b->isSpecialLocked, stars < 3);
    EXPECT_EQ(On(b->lockObject), stars < 3);
    EXPECT_EQ(StarsShown(*b), 0);  // a special level shows no stars
  }
}

TEST(LevelMap, ThePanelHoldsTheFocusAndTheTutorialKeepsThePlayerOnIt) {
  struct Case {
    int tutorial;
    bool tutorialRace;  // the game has its tutorial race
    bool closeLocked;
  };
  for (const Case& c : {Case{1, true, true}, Case{2, true, true}, Case{3, true, false}, Case{5, true, false},
                        Case{1, false, false}, Case{2, false, false}}) {
    SCOPED_TRACE(std::to_string(c.tutorial) + (c.tutorialRace ? " with the tutorial race" : " without it"));
    Hub hub;
    // An empty scene under this name is enough for the game to count as having its tutorial race.
    // Without it, steps 1 and 2 do not lock the close button.
    if (c.tutorialRace) hub.engine.RegisterScene(kTutorialScene, [](platform::Scene&) {});
    hub.save().Save(keys::TutorialIndex, c.tutorial);
    hub.Open();
    LevelSelectButton* b = hub.Level(1);
    b->GetComponent<Button>()->Press();
    LevelInfoPanel* panel = hub.Panel();
    // Behind the panel nothing takes the focus.
    EXPECT_FALSE(hub.Level(2)->GetComponent<Button>()->interactable);
    EXPECT_FALSE(hub.Object("Level_Back")->GetComponent<Button>()->interactable);
    EXPECT_TRUE(panel->closeBtn->interactable);
    // The close button starts enabled in every case and is locked only a moment later, so time has
    // to pass between the two checks.
    hub.engine.RunUntil(hub.engine.time().timeSinceLevelLoad() + 0.3);
    EXPECT_EQ(panel->closeBtn->interactable, !c.closeLocked);
    // Escape closes the panel unless the tutorial keeps it; closed, the map takes presses again.
    hub.Tap(KeyCode::Escape);
    EXPECT_EQ(panel->gameObject().activeSelf(), c.closeLocked);
    if (!c.closeLocked) {
      EXPECT_TRUE(hub.Level(2)->GetComponent<Button>()->interactable);
      // The focus returns to the button that opened the panel, and Escape closes the panel alone,
      // leaving the map on screen.
      EXPECT_EQ(EventSystem::Current(hub.scene())->currentSelectedGameObject().get(), &b->gameObject());
      EXPECT_TRUE(hub.handler()->isLevelCanvasShown);
    }
  }
}
