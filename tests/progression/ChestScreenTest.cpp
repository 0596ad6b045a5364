// The hub's chest screen: what its slots show of the stored chests, opening one into the hub's
// reward screen (paid once, at the opening), the renumbering, the payment choices of a chest not
// yet ready, the shared bonus cool-down, a damaged chest, a restart, the keys, and every text of
// the hub's pop-ups fitting its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/Catalogue.h"
#include "content/DailyRewardScreen.h"
#include "platform/clock/LocalClock.h"
#include "platform/log/Log.h"
#include "platform/text/FontSet.h"
#include "platform/text/ShapeText.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "progression/BonusCard.h"
#include "progression/ChestData.h"
#include "progression/DailyReward.h"
#include "progression/RewardLedger.h"
#include "progression/SoundManager.h"
#include "progression/TreasureHandler.h"
#include "saves/CarsList.h"
#include "saves/Keys.h"
#include "saves/PowerKeys.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/progression/HubFixture.h"

using namespace platform;
using namespace game;
using hub_test::Hub;

namespace {

const DateTime kNoon(2024, 3, 1, 12);

ChestInfo Chest(int index, int gold, int diamonds, int power, std::vector<int> cars) {
  ChestInfo c;
  c.chestIndex = index;
  c.achievedTime = kNoon + TimeSpan::FromDays(1);
  c.goldCoins = gold;
  c.diamondCoins = diamonds;
  c.powerValue = power;
  c.carValue = std::move(cars);
  return c;
}

// The chest the daily reward's day 4 brings: 200 gold, 5 diamonds, a fire ball and car 12.
ChestInfo Example(int index) { return Chest(index, 200, 5, 1, {12}); }

std::string CarName(int car) { return content::MakeCarCatalogue()->Cars[static_cast<std::size_t>(car)].carName; }

// The hub on a fixed clock at noon with `stored` in "ListOfChest".
struct ChestHub {
  explicit ChestHub(const std::vector<ChestInfo>& stored, EngineConfig config = {}, bool routeUi = false)
      : h(config, {}, routeUi) {
    LocalClock::Register(h.engine, clock);
    h.save().Save(keys::ListOfChest, stored);
  }

  // Opens the chest screen with its button, without running a frame.
  void OpenScreen() { h.Object("Chests_Button")->GetComponent<Button>()->Press(); }
  ChestData* Slot(int k) { return h.Object("Chest_Slot_" + std::to_string(k))->GetComponent<ChestData>(); }
  std::string TextOf(const std::string& name) { return h.Object(name)->GetComponent<Text>()->text; }
  void Press(const std::string& name) {
    h.Object(name)->GetComponent<Button>()->Press();
    h.engine.RunFrames(1);
  }
  // Continue, and the step it leads to 0.1 s later.
  void Continue() {
    Press("ChestReward_Continue");
    h.engine.RunFrames(10);
  }
  std::vector<ChestInfo> Stored() { return h.save().Load(keys::ListOfChest, std::vector<ChestInfo>{}); }
  int Gold() { return h.save().Load(keys::GoldCoins, keys::GoldCoinsDefault); }
  int Diamonds() { return h.save().Load(keys::DiamondCoins, keys::DiamondCoinsDefault); }
  std::vector<std::int64_t> Steps() {
    std::vector<std::int64_t> steps;
    for (const Event* e : h.EventsNamed("reward"))
      if (e->Find("step")) steps.push_back(e->Int("step"));
    return steps;
  }
  GameObject* Selected() {
    EventSystem* es = EventSystem::Current(h.scene());
    return es ? es->currentSelectedGameObject().get() : nullptr;
  }

  std::shared_ptr<FixedLocalClock> clock = std::make_shared<FixedLocalClock>(kNoon);
  Hub h;
};

// The four lines of slot k as shown: each line's text, or "-" when its row is hidden.
std::vector<std::string> Lines(ChestHub& c, int k) {
  std::vector<std::string> out;
  for (const char* line : {"Gold", "Diamonds", "Power", "Cars"}) {
    const std::string row = "Chest_Slot_" + std::to_string(k) + "_" + line;
    out.push_back(c.h.Shown(row) ? c.TextOf(row + "_Text") : "-");
  }
  return out;
}

}  // namespace

TEST(ChestScreen, EachSlotShowsItsChestsContentsAtAGlance) {
  struct Case {
    ChestInfo chest;
    std::vector<std::string> lines;  // gold, diamonds, power, cars; "-" for a hidden line
  };
  const Case cases[] = {
      {Example(1), {"+Gold 200", "+Gems 5", "+1 Fire Ball", CarName(12)}},
      {Chest(2, 0, 7, 10, {}), {"-", "+Gems 7", "+1 Secret Agent", "-"}},
      {Chest(3, 50, 0, 42, {3, 28}), {"+Gold 50", "-", "-", CarName(3)}},  // its picture says x2
      {Chest(4, -10, -1, 0, {-4}), {"-", "-", "-", "-"}},  // a damaged record: nothing worth showing
  };
  std::vector<ChestInfo> stored;
  for (const Case& c : cases) stored.push_back(c.chest);
  ChestHub c(stored);
  c.h.Open();
  c.OpenScreen();
  ASSERT_TRUE(c.h.handler()->isChestCanvasActive);
  EXPECT_FALSE(c.h.Shown("Chests_Empty"));
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(c.h.Shown("Chest_Slot_" + std::to_string(k)));
    EXPECT_EQ(c.TextOf("Chest_Slot_" + std::to_string(k) + "_Title"), "Chest " + std::to_string(k));
    EXPECT_EQ(Lines(c, k), cases[k - 1].lines);
    EXPECT_EQ(c.TextOf("Chest_Slot_" + std::to_string(k) + "_Cars_Mark"), k == 3 ? "x2" : "C");
    EXPECT_EQ(c.TextOf("Chest_Slot_" + std::to_string(k) + "_TimeLeft"), "Open Now");
    EXPECT_TRUE(c.h.Shown("Chest_Slot_" + std::to_string(k) + "_Open"));
    EXPECT_FALSE(c.h.Shown("Chest_Slot_" + std::to_string(k) + "_Options")) << "a stored chest opens for nothing";
  }
  EXPECT_EQ(c.Selected(), c.h.Object("Chest_Slot_1_Open")) << "the first chest's Open has the focus";

  // Its first frame marks every chest shown ready.
  c.h.engine.RunFrames(1);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_TRUE(c.Slot(k)->chestInfo.isChestOpened);
    EXPECT_TRUE(c.h.save().Load(keys::InfoChest(k), false));
  }

  // Fewer chests leave the other slots hidden; none shows the note, and Back has the focus.
  c.h.handler()->ShowChestCanvas();
  c.h.save().Save(keys::ListOfChest, std::vector<ChestInfo>{Example(1)});
  c.OpenScreen();
  EXPECT_TRUE(c.h.Shown("Chest_Slot_1"));
  EXPECT_FALSE(c.h.Shown("Chest_Slot_2"));
  c.h.handler()->ShowChestCanvas();
  c.h.save().Save(keys::ListOfChest, std::vector<ChestInfo>{});
  c.OpenScreen();
  EXPECT_FALSE(c.h.Shown("Chest_Slot_1"));
  EXPECT_TRUE(c.h.Shown("Chests_Empty"));
  EXPECT_EQ(c.Selected(), c.h.Object("Chests_Back"));
}

TEST(ChestScreen, OpeningTheExampleChestPaysItOnceAtTheOpeningAndShowsStepsFourToSeven) {
  ChestHub c({Example(1), Chest(2, 30, 0, 0, {})});
  c.h.Open();
  c.OpenScreen();
  c.h.engine.RunFrames(1);
  AudioSource* rewardSound = SoundManager::Instance->rewardSound.get();
  const int soundsBefore = rewardSound->playCount();
  const std::size_t eventsBefore = c.h.events.size();
  c.Press("Chest_Slot_1_Open");

  // Everything is credited at once, before the first tap.
  EXPECT_EQ(c.Gold(), 2500 + 200);
  EXPECT_EQ(c.Diamonds(), 100 + 5);
  EXPECT_EQ(c.h.handler()->totalGoldCoins, 2700);
  EXPECT_EQ(c.h.prefs().GetInt(keys::PowerCountKeyByIndex(1), keys::PowerCountDefault), 6);
  EXPECT_EQ(c.h.save().Load(keys::PowerAlarm, 0), 1);
  EXPECT_EQ(c.h.save().Load(keys::CarAlarm, 0), 1);
  EXPECT_EQ(c.h.prefs().GetInt(keys::CarLocked(12)), 1);
  EXPECT_EQ(c.Stored(), (std::vector<ChestInfo>{Chest(1, 30, 0, 0, {})})) << "the chest left, the other renumbered";
  // The "chest" event comes right after the credit, before the first step.
  std::vector<std::string> names;
  for (std::size_t i = eventsBefore; i < c.h.events.size(); ++i) names.push_back(c.h.events[i].name);
  ASSERT_EQ(names, (std::vector<std::string>{"credit", "chest", "reward"}));
  const Event& chest = c.h.events[eventsBefore + 1];
  EXPECT_EQ(chest.Int("slot"), 1);
  EXPECT_EQ(chest.Int("gold"), 200);
  EXPECT_EQ(chest.Int("diamonds"), 5);
  EXPECT_EQ(chest.Int("power"), 1);
  EXPECT_EQ(chest.Text("cars"), "12");

  EXPECT_TRUE(c.h.Shown("ChestReward"));
  EXPECT_FALSE(c.h.Shown("Chest_Slot_1")) << "the slots hide behind the reward screen";
  EXPECT_FALSE(c.h.Shown("Chest_Slot_2"));
  EXPECT_EQ(c.Steps(), (std::vector<std::int64_t>{4}));
  EXPECT_EQ(c.TextOf("ChestReward_Name"), "+Gold 200");
  for (int step = 5; step <= 7; ++step) c.Continue();
  EXPECT_EQ(c.Steps(), (std::vector<std::int64_t>{4, 5, 6, 7}));
  EXPECT_EQ(c.TextOf("ChestReward_Name"), "+1 Cars");
  EXPECT_EQ(rewardSound->playCount(), soundsBefore + 4) << "the hub's reward sound on each step";
  // The last tap closes the reward screen and the chest screen; the badge counts the one left.
  c.Press("ChestReward_Continue");
  EXPECT_FALSE(c.h.Shown("ChestReward"));
  EXPECT_FALSE(c.h.handler()->isChestCanvasActive);
  EXPECT_TRUE(c.h.Shown("Chest_Alarm"));
  EXPECT_EQ(c.h.handler()->chestalarmText->text, "1");
  EXPECT_EQ(c.Gold(), 2700) << "paid once";
  EXPECT_EQ(c.Diamonds(), 105);
  EXPECT_EQ(c.h.prefs().GetInt(keys::PowerCountKeyByIndex(1), keys::PowerCountDefault), 6);
  EXPECT_EQ(c.h.save().Load(keys::CarAlarm, 0), 1);
}

TEST(ChestScreen, LeavingInTheMiddleOfTheStepsLosesNothingAndShowsNoStrayStep) {
  ChestHub c({Example(1), Chest(2, 30, 0, 0, {})}, {}, true);
  c.h.Open();
  c.OpenScreen();
  c.h.engine.RunFrames(1);
  c.Press("Chest_Slot_1_Open");
  // Continue, then Escape before the next step comes: the screen closes with what was credited.
  c.h.Object("ChestReward_Continue")->GetComponent<Button>()->Press();
  c.h.Tap(KeyCode::Escape);
  EXPECT_FALSE(c.h.handler()->isChestCanvasActive);
  c.h.engine.RunFrames(30);
  EXPECT_EQ(c.Steps(), (std::vector<std::int64_t>{4})) << "no step shows on a closed screen";
  EXPECT_EQ(c.Gold(), 2700);
  EXPECT_EQ(c.h.prefs().GetInt(keys::CarLocked(12)), 1);
  // Back in, the screen shows the chest that is left, with no reward screen over it.
  c.OpenScreen();
  c.h.engine.RunFrames(1);
  EXPECT_FALSE(c.h.Shown("ChestReward"));
  EXPECT_TRUE(c.h.Shown("Chest_Slot_1"));
  EXPECT_FALSE(c.h.Shown("Chest_Slot_2"));
  EXPECT_EQ(Lines(c, 1)[0], "+Gold 30");
}

TEST(ChestScreen, ThreeStoredAndOneMoreMakeChestFourAndOpeningChestTwoRenumbersTheRest) {
  EngineConfig dev;
  dev.developerKeys = true;
  ChestHub c({Chest(1, 10, 0, 0, {}), Chest(2, 20, 0, 0, {}), Chest(3, 30, 0, 0, {})}, dev);
  c.h.Open();
  c.h.Tap(KeyCode::G);  // the hub's test chest: 1000 gold, 10 diamonds, power 1, car 1
  ASSERT_EQ(c.Stored().size(), 4u);
  EXPECT_EQ(c.Stored()[3].chestIndex, 4);
  c.OpenScreen();
  c.h.engine.RunFrames(1);
  EXPECT_EQ(c.TextOf("Chest_Slot_4_Title"), "Chest 4");
  EXPECT_EQ(Lines(c, 4)[0], "+Gold 1000");
  c.Press("Chest_Slot_2_Open");
  EXPECT_EQ(c.Gold(), 2520);
  const std::vector<ChestInfo> left = c.Stored();
  ASSERT_EQ(left.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(left[static_cast<std::size_t>(k)].chestIndex, k + 1);
  EXPECT_EQ(left[0].goldCoins, 10);
  EXPECT_EQ(left[1].goldCoins, 30);
  EXPECT_EQ(left[2].goldCoins, 1000);
  // The screen, shown again, has them in their new places.
  c.h.handler()->ShowChestCanvas();
  c.OpenScreen();
  EXPECT_EQ(c.TextOf("Chest_Slot_2_Title"), "Chest 2");
  EXPECT_EQ(Lines(c, 2)[0], "+Gold 30");
  EXPECT_FALSE(c.h.Shown("Chest_Slot_4"));
}

TEST(ChestScreen, EachChestOpensOnceEvenWhenTheSavedNumbersAreOff) {
  // A list whose numbers have a gap (a damaged save): slot 2 shows the second record as chest 2,
  // and opening it takes that record out.
  ChestHub c({Chest(1, 10, 0, 0, {}), Chest(3, 30, 0, 0, {})});
  c.h.Open();
  c.OpenScreen();
  c.h.engine.RunFrames(1);
  ChestData* first = c.Slot(1);
  c.Press("Chest_Slot_2_Open");
  EXPECT_EQ(c.Gold(), 2530);
  EXPECT_EQ(c.Stored(), (std::vector<ChestInfo>{Chest(1, 10, 0, 0, {})}));
  // A record opened already is not paid again: the first slot's, opened twice, pays once.
  c.h.handler()->ShowChestCanvas();
  c.OpenScreen();
  c.h.engine.RunFrames(1);
  first->OpenChest();
  EXPECT_EQ(c.Gold(), 2540);
  EXPECT_TRUE(c.Stored().empty());
  c.h.handler()->ShowChestCanvas();
  c.h.engine.RunFrames(1);
  first->OpenChest();
  EXPECT_EQ(c.Gold(), 2540);
  EXPECT_EQ(c.h.EventsNamed("chest").size(), 2u);
}

TEST(ChestScreen, MakingAChestReadyWithDiamondsNeedsTwentyAndNeverChargesAReadyOne) {
  struct Case {
    int diamonds;
    bool readyFirst;  // the slot has had its first frame (which marks the chest ready)
    int wantDiamonds;
    bool wantMarkSaved;
  };
  const Case cases[] = {
      {19, false, 19, false},
      {20, false, 0, true},
      {20, true, 20, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.diamonds << (k.readyFirst ? " ready" : " not ready"));
    ChestHub c({Example(1)});
    c.h.save().Save(keys::DiamondCoins, k.diamonds);
    c.h.Open();
    c.OpenScreen();
    if (k.readyFirst) c.h.engine.RunFrames(1);
    const std::int64_t serial = c.h.save().Load(ledger::PayoutSerial, 0);
    c.Slot(1)->OpenChestWithDiamond();
    EXPECT_EQ(c.Diamonds(), k.wantDiamonds);
    EXPECT_EQ(c.h.handler()->totalDiamondCoins, k.wantDiamonds);
    EXPECT_EQ(c.Stored()[0].isChestOpened, k.wantMarkSaved);
    EXPECT_EQ(c.h.save().Load(ledger::PayoutSerial, 0), serial + (k.wantMarkSaved ? 1 : 0)) << "one pay-out, or none";
  }
}

TEST(ChestScreen, TheBonusCoolDownShowsWaitOnEverySlotUntilTheHourIsOut) {
  // A chest opened with the bonus card on a race's reward screen leaves "AdChestTimer" an hour on.
  ChestHub c({Example(1), Example(2)});
  c.h.save().Save(keys::AdChestTimer, kNoon + TimeSpan::FromHours(1));
  c.h.Open();
  c.OpenScreen();
  struct Case {
    TimeSpan after;
    std::string timer;
  };
  const Case cases[] = {
      {TimeSpan(0), "wait 60:00"},
      {TimeSpan::FromSeconds(1), "wait 59:59"},
      {TimeSpan::FromMinutes(59) + TimeSpan::FromSeconds(55), "wait 00:05"},
      {TimeSpan::FromHours(1), ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.timer);
    c.clock->Set(kNoon + k.after);
    c.h.engine.RunFrames(1);
    const bool open = k.timer.empty();
    for (int slot = 1; slot <= 2; ++slot) {
      ChestData* s = c.Slot(slot);
      EXPECT_EQ(s->adButtonTimerText->text, k.timer);
      EXPECT_EQ(s->adButton->interactable, open);
      EXPECT_FLOAT_EQ(s->adButtonText->color.a, open ? 1.0f : 0.35f);
    }
  }

  // While it runs, the bonus choice of a chest not yet ready shows no card; once it has run out
  // the card's end makes the chest ready and starts the next hour.
  BonusCard* card = c.Slot(1)->rewardAd.get();
  for (const bool coolingDown : {true, false}) {
    SCOPED_TRACE(coolingDown ? "cooling down" : "run out");
    c.clock->Set(kNoon + (coolingDown ? TimeSpan::FromMinutes(30) : TimeSpan::FromHours(2)));
    c.h.handler()->ShowChestCanvas();
    c.OpenScreen();  // slot 1 holds its saved record again, not ready until its first frame
    c.Slot(1)->OpenChestWithAd();
    EXPECT_EQ(card->showing(), !coolingDown);
  }
  c.h.engine.RunFrames(3 * 60 + 6);
  EXPECT_FALSE(card->showing());
  EXPECT_EQ(c.h.save().Load(keys::AdChestTimer, DateTime()), kNoon + TimeSpan::FromHours(3));
  EXPECT_TRUE(c.Stored()[0].isChestOpened);
  EXPECT_EQ(c.Slot(1)->adButtonTimerText->text, "wait 60:00");
  EXPECT_EQ(c.Slot(2)->adButtonTimerText->text, "wait 60:00") << "one cool-down for every slot";
}

TEST(ChestScreen, APowerOutsideOneToTenIsNeitherShownNorPaid) {
  for (const int power : {42, 11, -1}) {
    SCOPED_TRACE(power);
    ChestHub c({Chest(1, 100, 0, power, {})});
    c.h.Open();
    c.OpenScreen();
    c.h.engine.RunFrames(1);
    EXPECT_EQ(Lines(c, 1), (std::vector<std::string>{"+Gold 100", "-", "-", "-"}));
    const std::size_t logged = c.h.engine.log().lines().size();
    c.Press("Chest_Slot_1_Open");
    EXPECT_EQ(c.Gold(), 2600);
    EXPECT_EQ(c.h.save().Load(keys::PowerAlarm, 0), 0);
    for (int p = 1; p <= 10; ++p) EXPECT_FALSE(c.h.prefs().HasKey(keys::PowerCountKeyByIndex(p))) << p;
    ASSERT_FALSE(c.h.EventsNamed("chest").empty());
    EXPECT_EQ(c.h.EventsNamed("chest").back()->Int("power"), 0);
    const auto& lines = c.h.engine.log().lines();
    EXPECT_TRUE(std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(logged), lines.end(),
                            [&](const std::string& l) { return l.find("power " + std::to_string(power)) != std::string::npos; }));
    // Gold is all it shows: the power's step and the empty cars' step are passed over.
    c.Continue();
    EXPECT_EQ(c.Steps(), (std::vector<std::int64_t>{4}));
    EXPECT_EQ(c.h.Object("ChestReward")->GetComponent<TreasureHandler>()->rewardCount, 7);
  }
}

TEST(ChestScreen, StoredChestsOutliveARestart) {
  testing_storage::TempDir dir;
  EngineConfig dev;
  dev.developerKeys = true;
  {
    Hub first(dev, dir.path().string());
    first.Open();
    first.Tap(KeyCode::G);
    first.Tap(KeyCode::G);
    ASSERT_EQ(first.save().Load(keys::ListOfChest, std::vector<ChestInfo>{}).size(), 2u);
  }
  Hub again({}, dir.path().string());
  again.Open();
  again.Object("Chests_Button")->GetComponent<Button>()->Press();
  for (int k = 1; k <= 2; ++k) {
    EXPECT_TRUE(again.Shown("Chest_Slot_" + std::to_string(k)));
    EXPECT_EQ(again.Object("Chest_Slot_" + std::to_string(k) + "_Gold_Text")->GetComponent<Text>()->text, "+Gold 1000");
  }
  EXPECT_FALSE(again.Shown("Chest_Slot_3"));
}

TEST(ChestScreen, TheArrowsEnterAndEscapeWorkTheScreen) {
  ChestHub c({Example(1), Chest(2, 30, 3, 0, {})}, {}, true);
  c.h.Open();
  c.OpenScreen();
  c.h.engine.RunFrames(1);
  EXPECT_EQ(c.Selected(), c.h.Object("Chest_Slot_1_Open"));
  c.h.Tap(KeyCode::RightArrow);
  EXPECT_EQ(c.Selected(), c.h.Object("Chest_Slot_2_Open"));
  c.h.Tap(KeyCode::Return);
  ASSERT_EQ(c.h.EventsNamed("chest").size(), 1u);
  EXPECT_EQ(c.h.EventsNamed("chest")[0]->Int("slot"), 2);
  EXPECT_EQ(c.Selected(), c.h.Object("ChestReward_Continue"));
  // Gold and diamonds are its steps; Enter moves on, and after the last one the hub's main
  // screen has the focus again.
  c.h.Tap(KeyCode::Return);
  c.h.engine.RunFrames(10);
  EXPECT_EQ(c.Steps(), (std::vector<std::int64_t>{4, 5}));
  c.h.Tap(KeyCode::Return);
  c.h.engine.RunFrames(10);
  c.h.Tap(KeyCode::Return);
  EXPECT_FALSE(c.h.handler()->isChestCanvasActive);
  EXPECT_EQ(c.Selected(), c.h.Object("Play_Button"));
  // Escape closes the screen, and on the main screen asks whether to quit.
  c.OpenScreen();
  c.h.engine.RunFrames(1);
  c.h.Tap(KeyCode::Escape);
  EXPECT_FALSE(c.h.handler()->isChestCanvasActive);
  EXPECT_FALSE(c.h.Shown("Canvas_Exit"));
}

namespace {

// The texts under `root` (shown now) that do not fit their boxes at 1280 x 720: wider than the
// box, or taller.
std::vector<std::string> Overflowing(Scene& scene, GameObject& root, FontSet& fonts) {
  UiLayout layout;
  layout.Compute(scene, {1280.0f, 720.0f});
  std::vector<std::string> out;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    for (Transform* child : o->transform().children()) stack.push_back(&child->gameObject());
    const Text* t = o->GetComponent<Text>();
    const auto rect = layout.RectOf(*o);
    if (!t || t->text.empty() || !rect) continue;
    const float px = t->fontSize * layout.ScaleOf(*o);
    const float width = ShapeText(fonts, t->text, px).advance;
    if (width > rect->size.x + 0.5f || px > rect->size.y + 0.5f)
      out.push_back(o->name() + " \"" + t->text + "\": " + std::to_string(width) + " x " + std::to_string(px) + " in " +
                    std::to_string(rect->size.x) + " x " + std::to_string(rect->size.y));
  }
  return out;
}

}  // namespace

TEST(HubPopUps, EveryTextOfTheChestScreenItsRewardScreenAndTheCalendarFits) {
  FontSet fonts;
  ASSERT_TRUE(fonts.ok()) << fonts.error();
  // The longest contents: four-digit amounts, the longest power names, the longest car name and
  // a second car.
  const auto& cars = content::MakeCarCatalogue()->Cars;
  const auto longest = std::max_element(cars.begin(), cars.end(), [](const CarDatas& a, const CarDatas& b) {
    return a.carName.size() < b.carName.size();
  });
  const int car = static_cast<int>(longest - cars.begin());
  ChestHub c({Chest(1, 9999, 999, 6, {car, 1}), Chest(2, 9999, 999, 10, {car}), Chest(3, 9999, 999, 5, {car}),
              Chest(4, 9999, 999, 2, {car})});
  c.h.save().Save(keys::AdChestTimer, kNoon + TimeSpan::FromHours(1));
  c.h.save().Save(keys::DailyReward, 0);
  c.h.Open();
  c.OpenScreen();
  c.h.engine.RunFrames(30);  // the panel has slid in
  GameObject& screen = *c.h.Object("Canvas_Chests");
  EXPECT_EQ(Overflowing(c.h.scene(), screen, fonts), std::vector<std::string>{});
  // The payment choices, hidden in play, and the note of an empty screen.
  c.h.Object("Chest_Slot_1_Options")->SetActive(true);
  c.h.Object("Chests_Empty")->SetActive(true);
  EXPECT_EQ(Overflowing(c.h.scene(), screen, fonts), std::vector<std::string>{});
  c.Press("Chest_Slot_1_Open");
  for (int step = 4; step <= 7; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(Overflowing(c.h.scene(), screen, fonts), std::vector<std::string>{});
    c.Continue();
  }
  c.Press("ChestReward_Continue");

  // The calendar (its check came while the chest screen was open), with every day's
  // announcement and both marks on every tile.
  c.h.scene().FindObjectOfType<DailyReward>()->CheckReward();
  c.h.engine.RunFrames(1);
  ASSERT_TRUE(c.h.Shown("Canvas_DailyReward"));
  GameObject& calendar = *c.h.Object("Canvas_DailyReward");
  for (int d = 1; d <= 7; ++d) {
    c.h.Object("Daily_Day_" + std::to_string(d) + "_Next")->SetActive(true);
    c.h.Object("Daily_Day_" + std::to_string(d) + "_Claimed")->SetActive(true);
  }
  for (const DailyRewardDay& day : content::DailyRewardDays()) {
    SCOPED_TRACE(day.text);
    c.h.Object("Daily_Reward_Text")->GetComponent<Text>()->text = day.text;
    EXPECT_EQ(Overflowing(c.h.scene(), calendar, fonts), std::vector<std::string>{});
  }
}
