// The hub's store: the gold packs, the chests bought and handed out, the lucky car chest, the
// free coins, the daily deals' rotation on world time and their timers, the promotional pop-up,
// the detail pop-up of what is not for sale, the sections, the keys and the texts' room.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/Catalogue.h"
#include "platform/clock/LocalClock.h"
#include "platform/text/FontSet.h"
#include "platform/text/ShapeText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "progression/BonusCard.h"
#include "progression/CurrencyText.h"
#include "progression/DailyIapHandler.h"
#include "progression/IapButtonHandler.h"
#include "progression/IapChestHandler.h"
#include "progression/IapPopUp.h"
#include "progression/IapSuccessCanvas.h"
#include "progression/PromoAdPrompt.h"
#include "progression/RandomAdReward.h"
#include "progression/SoundManager.h"
#include "progression/WorldTimeAPI.h"
#include "saves/Keys.h"
#include "saves/PowerKeys.h"
#include "tests/progression/HubFixture.h"
#include "tests/support/TextBox.h"

using namespace platform;
using namespace game;
using hub_test::Hub;

namespace {

// Makes an empty folder for a saved profile, under TOYRACE_TEST_TMP or, when that is unset or
// empty, under /tmp. The process id in the name keeps test processes that run side by side apart.
// A second call with the same name wipes what the first one held, so a test that reopens a profile
// must keep the returned path and not ask for it again.
std::string ProfileFolder(const std::string& name) {
  const char* base = std::getenv("TOYRACE_TEST_TMP");
  const auto dir = std::filesystem::path(base && *base ? base : "/tmp") / ("store-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// World time starts at noon while the device clock in Store starts at 10:00 the same day, so a
// value taken from the wrong clock is two hours out and shows up in the checks.
const DateTime kDay0(2024, 3, 1, 12, 0, 0);

// The hub with its store, a device clock that stands still until moved, and world time when a
// visit asks for it.
class Store {
 public:
  // With `keys`, the arrows, Enter and Escape reach the menus as in a scripted run.
  explicit Store(const std::string& profile = {}, bool keys = false) : hub({}, profile, keys) { LocalClock::Register(hub.engine, clock); }

  // Loads the hub: a new visit, with world time `world` (none: no world time at all).
  void Visit(std::optional<DateTime> world) {
    // Registered before the hub opens, so that a request made while it loads meets this visit's
    // answer. The null service matters on a later visit of the same Store, where the one from the
    // visit before would otherwise still be registered.
    if (world) WorldTimeService::Register(hub.engine, CannedWorldTime::At(*world));
    else WorldTimeService::Register(hub.engine, nullptr);
    hub.Open();
    // The hub's world time, when its scene does not hold one of its own.
    if (!WorldTimeAPI::Instance) hub.scene().CreateObject("WorldTimeAPI")->AddComponent<WorldTimeAPI>();
    hub.engine.RunFrames(1);
  }
  // ShowShopCanvas is a toggle, used here to open and in CloseShop to close. The test on
  // isShopCanvasActive makes both calls harmless when the store is already in the wanted state.
  void OpenShop() {
    if (!hub.handler()->isShopCanvasActive) hub.handler()->ShowShopCanvas();
    hub.engine.RunFrames(2);
  }
  void CloseShop() {
    if (hub.handler()->isShopCanvasActive) hub.handler()->ShowShopCanvas();
    hub.engine.RunFrames(1);
  }
  // Counts 60 frames to a second and adds one, so that a delay of just that length has run out:
  // 3.0 seconds give 181 frames. The cast drops a part of a frame.
  void Run(double seconds) { hub.engine.RunFrames(static_cast<int>(seconds * 60.0) + 1); }

  // Null when there is no such object or it has no Button. Press and Choose turn that into false;
  // a test that uses the result directly relies on the object being there.
  Button* ButtonOf(const std::string& name) {
    GameObject* o = hub.Object(name);
    return o ? o->GetComponent<Button>() : nullptr;
  }
  // Presses the button as a click or Enter would; false when it does not take presses.
  bool Press(const std::string& name) {
    Button* b = ButtonOf(name);
    // The answer is kept before the frame runs. The frame runs even when the press was not taken,
    // so the caller looks at a settled screen either way.
    const bool took = b && b->Press();
    hub.engine.RunFrames(1);
    return took;
  }
  // Selects the button, as the arrows would, and presses it, as Enter would.
  bool Choose(const std::string& name) {
    // For tests that check where the focus returns: the pop-up can give it back to the item only
    // if the item held it when the pop-up opened.
    Button* b = ButtonOf(name);
    if (!b) return false;
    EventSystem::Current(hub.scene())->SetSelectedGameObject(&b->gameObject());
    return Press(name);
  }
  IapButtonHandler* Item(const std::string& id) {
    GameObject* o = hub.Object("Shop_Item_" + id);
    return o ? o->GetComponent<IapButtonHandler>() : nullptr;
  }
  Text* TextOf(const std::string& name) {
    GameObject* o = hub.Object(name);
    return o ? o->GetComponent<Text>() : nullptr;
  }
  DailyIapHandler* daily() { return hub.Object("Canvas_Shop")->GetComponent<DailyIapHandler>(); }
  IapChestHandler* chests() { return hub.Object("Canvas_ShopChest")->GetComponent<IapChestHandler>(); }
  RandomAdReward* freeCoins() { return hub.Object("Shop_Item_FreeCoins")->GetComponent<RandomAdReward>(); }
  // Null both when the scene has no event system and when nothing is selected.
  GameObject* Selected() {
    EventSystem* es = EventSystem::Current(hub.scene());
    return es ? es->currentSelectedGameObject().get() : nullptr;
  }
  // The deals shown now, by their index.
  std::vector<int> ShownDeals() {
    // Twelve deals in four groups of three: group g holds 3g to 3g + 2, so group 2 is 6, 7, 8. The
    // indexes come out in rising order, which lets the tests compare whole lists.
    std::vector<int> shown;
    for (int i = 0; i < 12; ++i)
      if (hub.Shown("Shop_Item_Deal" + std::to_string(i))) shown.push_back(i);
    return shown;
  }
  bool PromoShown() { return hub.Shown("Canvas_ShopPromo"); }

  // The balances are read from the save and not from the hub's running totals, so they tell what
  // would be there after a restart. The counts of powers are kept in the prefs instead.
  int gold() { return hub.save().Load(keys::GoldCoins, keys::GoldCoinsDefault); }
  int diamonds() { return hub.save().Load(keys::DiamondCoins, keys::DiamondCoinsDefault); }
  int power(int index) { return hub.prefs().GetInt(keys::PowerCountKeyByIndex(index), keys::PowerCountDefault); }

  // Declared before the hub, so it is built first and destroyed last, and it exists when the
  // constructor's body registers it. Tests move it with Set.
  std::shared_ptr<FixedLocalClock> clock = std::make_shared<FixedLocalClock>(DateTime(2024, 3, 1, 10, 0, 0));
  Hub hub;
};

// Reads the list of cars an event carries: "30,58" gives 30 and 58, and an empty string gives no
// cars. Entries must be numbers; an empty one between two commas makes std::stoi throw.
std::vector<int> Cars(const std::string& list) {
  std::vector<int> cars;
  std::size_t at = 0;
  while (at < list.size()) {
    const std::size_t comma = list.find(',', at);
    // After the last comma find gives npos, and npos - at is still far longer than the string, so
    // substr stops at its end.
    cars.push_back(std::stoi(list.substr(at, comma - at)));
    // Setting the position to the size ends the loop when no comma is left. With a comma as the
    // last character the position also lands on the size, so no empty entry is read.
    at = comma == std::string::npos ? list.size() : comma + 1;
  }
  return cars;
}

}  // namespace

// ---- Gold packs ---------------------------------------------------------------------------------

TEST(StoreGoldPacks, APackSpendsItsDiamondsForItsGoldOrOffersADiamondPack) {
  struct Case {
    const char* pack;
    int diamonds;       // held before
    bool bought;
    const char* text;   // the confirmation, when bought
  };
  // The amounts sit on the edge of the price: 12 diamonds buy the 1,500 pack and 11 do not, 499
  // buy the 100,000 pack and 498 do not. The 100 pack costs nothing, so it sells with no diamonds
  // held.
  const Case cases[] = {
      {"1500Gold", 12, true, "BROUGHT - 1,500 Coins"},
      {"1500Gold", 11, false, ""},
      {"100Gold", 0, true, "BROUGHT - 100 Coins"},
      {"5000Gold", 48, true, "BROUGHT - 5,000 Coins"},
      {"100000Gold", 499, true, "BROUGHT - 100,000 Coins"},
      {"100000Gold", 498, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pack) + " with " + std::to_string(c.diamonds) + " diamonds");
    // A new Store for each case, because events pile up over a run and the counts below expect
    // just one purchase.
    Store st;
    // Written before the visit, so the hub loads with this balance. The handler keeps totals of
    // its own, which are compared with the save further down.
    st.hub.save().Save(keys::DiamondCoins, c.diamonds);
    st.Visit(kDay0);
    st.OpenShop();
    const IapButtonHandler::GoldPack* pack = nullptr;
    // Price and gold come from the game's own table, so the checks below follow a change of price,
    // though the amounts held in the cases would then no longer sit on the edge. The names are
    // compared as strings, not as pointers.
    for (const auto& p : IapButtonHandler::GoldPacks())
      if (std::string(p.product) == c.pack) pack = &p;
    ASSERT_NE(pack, nullptr);
    // The button takes the press even when the diamonds are short: the answer to too few is a
    // pop-up and not a dead button.
    ASSERT_TRUE(st.Press(std::string("Shop_Item_") + c.pack + "_Button"));
    const auto purchases = st.hub.EventsNamed("purchase");
    const SoundManager* sm = SoundManager::Instance.get();
    if (c.bought) {
      // A pack with a price has the diamond sound and the free one the plain purchase sound.
      EXPECT_TRUE((pack->diamonds > 0 ? sm->diamondBuySnd : sm->purchaseSnd)->isPlaying());
      EXPECT_EQ(st.diamonds(), c.diamonds - pack->diamonds);
      EXPECT_EQ(st.gold(), keys::GoldCoinsDefault + pack->gold);
      // The total the handler holds must move with the save, or the hub would show one amount and
      // store another.
      EXPECT_EQ(st.hub.handler()->totalGoldCoins, st.gold());
      EXPECT_TRUE(st.hub.Shown("Canvas_ShopSuccess"));
      EXPECT_EQ(st.TextOf("ShopSuccess_Text")->text, c.text);
      ASSERT_EQ(purchases.size(), 1u);
      EXPECT_EQ(purchases[0]->Text("item"), c.pack);
      EXPECT_EQ(purchases[0]->Int("diamonds_spent"), pack->diamonds);
      EXPECT_EQ(purchases[0]->Int("gold"), pack->gold);
      // One pay-out: the gold and the diamonds together.
      EXPECT_EQ(st.hub.EventsNamed("credit").size(), 1u);
      EXPECT_FALSE(st.hub.Shown("Canvas_ShopPopUp"));
    } else {
      EXPECT_FALSE(sm->diamondBuySnd->isPlaying());
      EXPECT_EQ(st.diamonds(), c.diamonds);
      EXPECT_EQ(st.gold(), keys::GoldCoinsDefault);
      EXPECT_TRUE(purchases.empty());
      EXPECT_TRUE(st.hub.EventsNamed("credit").empty());
      EXPECT_FALSE(st.hub.Shown("Canvas_ShopSuccess"));
      // The diamond pack that covers the price, which says where diamonds come from.
      EXPECT_TRUE(st.hub.Shown("Canvas_ShopPopUp"));
      // The pack on offer is chosen by the price and not by what is missing. With 498 of 499
      // diamonds only one is short, yet the 500 pack shows; with 11 of 12 it is the 80 pack.
      const std::string want = pack->diamonds <= 80 ? "80 Diamonds" : "500 Diamonds";
      EXPECT_EQ(st.TextOf("ShopPopUp_Title")->text, want);
      EXPECT_TRUE(st.hub.Shown("ShopPopUp_Info"));
      // rfind with position 0 can match only at the very start, so this asks whether the text
      // begins with the words. The same form is used for other prefixes below.
      EXPECT_EQ(st.TextOf("ShopPopUp_Info_Text")->text.rfind("Not for sale", 0), 0u);
    }
  }
}

// ---- Chests -------------------------------------------------------------------------------------

TEST(StoreChests, RolledContentsStayInTheirRangesAndGiveOnlyCarsNotOwned) {
  Store st;
  st.Visit(kDay0);
  IapChestHandler* chests = st.chests();
  // Every lucky car but 11 and 12 is owned already.
  for (int c : chests->luckyCarIndexs)
    if (c != 11 && c != 12) st.hub.prefs().SetInt(keys::CarLocked(c), 1);
  // The sets gather what turned up over all rolls. The range checks hold roll by roll, but that
  // each power and each diamond amount can come up shows only at the end.
  std::set<int> luckyPowers, epicPowers, epicDiamonds;
  // Enough rolls to meet every value. If ten powers are equally likely, the chance that a given
  // one is missed in 300 rolls is 0.9 to the power 300, about 2 in 100 million million.
  for (int i = 0; i < 300; ++i) {
    // Rolling only makes up the contents and credits nothing. That is why two free cars are enough
    // for 300 rolls that each hold a car.
    const ChestInfo lucky = chests->RollLuckyChest();
    EXPECT_GE(lucky.goldCoins, 100);
    EXPECT_LE(lucky.goldCoins, 990);
    // Lucky gold is a number from 10 to 99 times ten, and epic gold the same times a hundred: 100
    // to 990 and 1,000 to 9,900.
    EXPECT_EQ(lucky.goldCoins % 10, 0);
    EXPECT_EQ(lucky.diamondCoins, 0);
    luckyPowers.insert(lucky.powerValue);
    // Has to stop the test when it fails, since the next line reads the first car and an empty
    // list has none.
    ASSERT_EQ(lucky.carValue.size(), 1u);
    EXPECT_TRUE(lucky.carValue[0] == 11 || lucky.carValue[0] == 12) << lucky.carValue[0];
    const ChestInfo epic = chests->RollEpicChest();
    EXPECT_GE(epic.goldCoins, 1000);
    EXPECT_LE(epic.goldCoins, 9900);
    EXPECT_EQ(epic.goldCoins % 100, 0);
    epicDiamonds.insert(epic.diamondCoins);
    epicPowers.insert(epic.powerValue);
    ASSERT_EQ(epic.carValue.size(), 1u);
    // Checks only that the car comes from the epic pool. The rule that an owned car is not given
    // is tested on the lucky pool, where all but two were marked.
    EXPECT_TRUE(std::find(chests->epicCarIndexes.begin(), chests->epicCarIndexes.end(), epic.carValue[0]) != chests->epicCarIndexes.end());
  }
  EXPECT_EQ(luckyPowers, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(epicPowers, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(epicDiamonds, (std::set<int>{0, 5, 10, 15, 20, 25}));
  // With the whole pool owned there is no car.
  st.hub.prefs().SetInt(keys::CarLocked(11), 1);
  // The marks are made after the rolls above and still count for the next one, so a roll looks at
  // ownership anew each time.
  st.hub.prefs().SetInt(keys::CarLocked(12), 1);
  EXPECT_TRUE(chests->RollLuckyChest().carValue.empty());
}

// The contents are credited with the price at the buy: a game that ends before the hand-out
// keeps them all.
TEST(StoreChests, AChestBoughtHoldsItsContentsWhenTheGameEndsRightAfterTheBuy) {
  struct Case {
    const char* item;
    const char* kind;
    int price;
  };
  for (const Case c : {Case{"LuckyChest", "lucky", 10}, Case{"EpicChest", "epic", 60}}) {
    SCOPED_TRACE(c.item);
    // The same path goes to both Stores below, and the second one finds what the first one saved.
    // The item's name keeps the two chests' profiles apart.
    const std::string profile = ProfileFolder(c.item);
    // Kept outside the block because it must outlive the first Store, whose events go with it.
    platform::Event chest;
    {
      Store st(profile);
      // Enough for either chest: 60 are left after the lucky one and 10 after the epic one, before
      // the contents add theirs.
      st.hub.save().Save(keys::DiamondCoins, 70);
      st.Visit(kDay0);
      st.OpenShop();
      ASSERT_TRUE(st.Press(std::string("Shop_Item_") + c.item + "_Button"));
      const auto purchases = st.hub.EventsNamed("purchase");
      const auto chests = st.hub.EventsNamed("chest");
      ASSERT_EQ(purchases.size(), 1u);
      ASSERT_EQ(chests.size(), 1u);
      EXPECT_EQ(purchases[0]->Text("item"), c.item);
      EXPECT_EQ(purchases[0]->Int("diamonds_spent"), c.price);
      EXPECT_EQ(chests[0]->Text("kind"), c.kind);
      EXPECT_EQ(purchases[0]->Int("gold"), chests[0]->Int("gold"));
      // Price and contents go through one credit, so there is no moment at which the game could
      // end with the diamonds gone and the contents not yet there.
      EXPECT_EQ(st.hub.EventsNamed("credit").size(), 1u);
      // A copy of the event and not its pointer, for use once this Store is gone.
      chest = *chests[0];
      // The confirmation shows; the hand-out has not begun.
      EXPECT_EQ(st.TextOf("ShopSuccess_Text")->text, std::string("BROUGHT - ") + (c.price == 10 ? "Lucky Chest" : "Epic Chest"));
      EXPECT_FALSE(st.hub.Shown("Canvas_ShopChest"));
    }  // the game ends here
    // No hub visit is made here. The values are read straight from the profile, so nothing that
    // runs on a visit could have paid them late.
    Store again(profile);
    const int power = static_cast<int>(chest.Int("power"));
    // The power number picks a prefs key two lines down, so a number below 1 stops the test here.
    ASSERT_GE(power, 1);
    // For an epic chest with 25 diamonds in it: 70 - 60 + 25 = 35. A lucky chest holds none and
    // leaves 60.
    EXPECT_EQ(again.diamonds(), 70 - c.price + static_cast<int>(chest.Int("diamonds")));
    EXPECT_EQ(again.gold(), keys::GoldCoinsDefault + static_cast<int>(chest.Int("gold")));
    EXPECT_EQ(again.power(power), keys::PowerCountDefault + 1);
    EXPECT_EQ(again.hub.save().Load(keys::PowerAlarm, 0), 1);
    const std::vector<int> cars = Cars(chest.Text("cars"));
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(again.hub.prefs().GetInt(keys::CarLocked(cars[0]), 0), 1);
    // The alarm counts the new cars: one here, and two where the lucky car chest gives two.
    EXPECT_EQ(again.hub.save().Load(keys::CarAlarm, 0), 1);
  }
}

TEST(StoreChests, TooFewDiamondsBuyNoChest) {
  // Each balance is one diamond short of the chest's price, 10 and 60.
  for (const auto& [item, held] : {std::pair{"LuckyChest", 9}, std::pair{"EpicChest", 59}}) {
    SCOPED_TRACE(item);
    Store st;
    st.hub.save().Save(keys::DiamondCoins, held);
    st.Visit(kDay0);
    st.OpenShop();
    st.Press(std::string("Shop_Item_") + item + "_Button");
    EXPECT_TRUE(st.hub.Shown(std::string("Shop_Item_") + item + "_Refusal"));
    EXPECT_EQ(st.TextOf(std::string("Shop_Item_") + item + "_Refusal_Text")->text, "Not enough diamonds");
    // The refusal takes itself away, with no tap, before these three seconds are over.
    st.Run(3.0);
    EXPECT_FALSE(st.hub.Shown(std::string("Shop_Item_") + item + "_Refusal"));
    EXPECT_EQ(st.diamonds(), held);
    EXPECT_EQ(st.gold(), keys::GoldCoinsDefault);
    EXPECT_TRUE(st.hub.EventsNamed("chest").empty());
    EXPECT_TRUE(st.hub.EventsNamed("credit").empty());
    EXPECT_FALSE(st.hub.Shown("Canvas_ShopSuccess"));
    EXPECT_FALSE(st.hub.Shown("Canvas_ShopChest"));
  }
}

// The hand-out only shows what was credited: one tap a step, a step worth nothing passed over.
TEST(StoreChests, TheHandOutShowsOneStepATapAndPassesOverAStepWorthNothing) {
  struct Case {
    const char* name;
    bool lucky;
    ChestInfo contents;
    std::vector<std::string> shown;  // the reward line as the panel opens, then after each tap; "" closed
  };
  // Fixed contents in place of a roll, so that the exact lines can be listed. The order is gold,
  // diamonds, power, cars.
  auto chest = [](int gold, int diamonds, int power, std::vector<int> cars) {
    ChestInfo c;
    c.goldCoins = gold;
    c.diamondCoins = diamonds;
    c.powerValue = power;
    c.carValue = std::move(cars);
    return c;
  };
  // An epic chest goes gold, diamonds, power, car; a lucky one has no diamond step. A tap that
  // meets no diamonds or an unknown power leaves the old line up, so 2,300 gold shows twice in the
  // first case and 990 twice in the last. A missing car does not cost a tap: the panel closes at
  // once.
  const Case cases[] = {
      {"epic, no diamonds", false, chest(2300, 0, 4, {12}), {"+gold 2300", "+gold 2300", "+1 Slowdown", "+1 Car", ""}},
      {"epic, all of it", false, chest(1000, 25, 10, {13}), {"+gold 1000", "+diamond 25", "+1 Call JohnWick", "+1 Car", ""}},
      {"epic, no car", false, chest(9900, 5, 1, {}), {"+gold 9900", "+diamond 5", "+1 Fireball", ""}},
      {"lucky", true, chest(540, 0, 7, {14}), {"+gold 540", "+1 Tank Power", "+1 Car", ""}},
      {"lucky, no car", true, chest(100, 0, 2, {}), {"+gold 100", "+1 Freezeball", ""}},
      {"lucky, a power out of range", true, chest(990, 0, 11, {15}), {"+gold 990", "+gold 990", "+1 Car", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store st;
    st.Visit(kDay0);
    st.OpenShop();
    IapChestHandler* chests = st.chests();
    // Goes past the button and its roll and hands the contents in directly. The price is passed
    // along as the item would have charged it.
    chests->BuyChest(c.lucky, c.lucky ? 10 : 60, c.contents);
    // Taken after the buy and before the panel opens, so any payment made by the showing itself
    // would change them.
    const int gold = st.gold();
    const int diamonds = st.diamonds();
    // The hand-out waits about two seconds after the buy. Here it must still be hidden after 1.9,
    // and the 0.2 that follow carry the run past the mark.
    st.Run(1.9);
    EXPECT_FALSE(st.hub.Shown("Canvas_ShopChest"));
    st.Run(0.2);
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      SCOPED_TRACE("view " + std::to_string(i));
      if (i > 0) st.Press("ShopChest_Next");
      // An empty line in the case stands for a closed panel, and there is then no reward text to
      // compare.
      if (c.shown[i].empty()) {
        EXPECT_FALSE(st.hub.Shown("Canvas_ShopChest"));
        continue;
      }
      ASSERT_TRUE(st.hub.Shown("Canvas_ShopChest"));
      EXPECT_EQ(st.TextOf("ShopChest_Reward")->text, c.shown[i]);
      EXPECT_TRUE(SoundManager::Instance->rewardSound->isPlaying());
    }
    // Showing paid nothing more.
    EXPECT_EQ(st.gold(), gold);
    EXPECT_EQ(st.diamonds(), diamonds);
    EXPECT_EQ(st.hub.EventsNamed("credit").size(), 1u);
  }
}

TEST(StoreChests, TheLuckyCarChestGivesTheLockedCarsItCanFindOneATap) {
  Store st;
  st.Visit(kDay0);
  st.OpenShop();
  IapChestHandler* chests = st.chests();
  for (int c : chests->carChestIndexes)
    if (c != 30 && c != 58) st.hub.prefs().SetInt(keys::CarLocked(c), 1);
  // Five are asked for but only 30 and 58 are still locked, so two are given. The chest hands out
  // what it finds and does not fill up with owned cars.
  chests->OpenLuckyCarChest(5);
  // Both cars are credited at once, before anything shows.
  ASSERT_EQ(chests->luckyCarIndex.size(), 2u);
  EXPECT_EQ(st.hub.prefs().GetInt(keys::CarLocked(30), 0), 1);
  EXPECT_EQ(st.hub.prefs().GetInt(keys::CarLocked(58), 0), 1);
  EXPECT_EQ(st.hub.save().Load(keys::CarAlarm, 0), 2);
  const auto events = st.hub.EventsNamed("chest");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->Text("kind"), "lucky_car");
  // The event lists the cars in the order they were drawn, the same order as luckyCarIndex. The
  // panel below runs through that list from the back.
  EXPECT_EQ(Cars(events[0]->Text("cars")), chests->luckyCarIndex);
  EXPECT_FALSE(st.hub.Shown("Canvas_ShopCar"));
  st.Run(2.1);
  ASSERT_TRUE(st.hub.Shown("Canvas_ShopCar"));
  const auto catalogue = content::MakeCarCatalogue();
  // A car's number is its place in the catalogue, so it can be used as the index for its name.
  auto name = [&](int car) { return "+Unlocked\n" + catalogue->Cars[static_cast<std::size_t>(car)].carName; };
  // The last drawn first.
  EXPECT_EQ(st.TextOf("ShopCar_Name")->text, name(chests->luckyCarIndex[1]));
  st.Press("ShopCar_Next");
  EXPECT_EQ(st.TextOf("ShopCar_Name")->text, name(chests->luckyCarIndex[0]));
  st.Press("ShopCar_Next");
  EXPECT_FALSE(st.hub.Shown("Canvas_ShopCar"));

  // Nothing left to give: nothing shows and nothing is paid.
  chests->OpenLuckyCarChest(5);
  st.Run(2.5);
  EXPECT_FALSE(st.hub.Shown("Canvas_ShopCar"));
  // Still the one event from the first opening: with no locked car left, the second opening
  // reports nothing either.
  EXPECT_EQ(st.hub.EventsNamed("chest").size(), 1u);
  EXPECT_EQ(st.hub.save().Load(keys::CarAlarm, 0), 2);
}

TEST(StoreChests, TheLuckyCarChestComesThroughTheBonusCardAndClosingTheCardForfeitsIt) {
  Store st;
  st.Visit(kDay0);
  st.OpenShop();
  ASSERT_TRUE(st.Choose("Shop_Item_LuckyCarChest_Button"));
  ASSERT_TRUE(st.hub.Shown("Canvas_ShopBonus"));
  st.Press("ShopBonus_Close");
  // Longer than the bonus card lasts when left alone, about three seconds as used below. A reward
  // still pending after the close would have come by now.
  st.Run(4.0);
  EXPECT_TRUE(st.hub.EventsNamed("chest").empty());
  EXPECT_EQ(st.Selected(), &st.ButtonOf("Shop_Item_LuckyCarChest_Button")->gameObject());

  ASSERT_TRUE(st.Press("Shop_Item_LuckyCarChest_Button"));
  // This time the card runs to its end, and only then is the chest opened.
  st.Run(3.1);
  const auto events = st.hub.EventsNamed("chest");
  ASSERT_EQ(events.size(), 1u);
  const std::vector<int> cars = Cars(events[0]->Text("cars"));
  // How many cars come is drawn, so the test allows one to five and checks each of them as owned.
  EXPECT_GE(cars.size(), 1u);
  EXPECT_LE(cars.size(), 5u);
  for (int c : cars) EXPECT_EQ(st.hub.prefs().GetInt(keys::CarLocked(c), 0), 1);
  // The cars are credited when the card ends, and the panel that shows them follows about two
  // seconds later.
  st.Run(2.1);
  EXPECT_TRUE(st.hub.Shown("Canvas_ShopCar"));
}

// ---- Free coins ---------------------------------------------------------------------------------

TEST(StoreFreeCoins, ClaimedAtTenTheyAreOfferedAgainOnlyAfterNineTheNextDay) {
  Store st;
  st.Visit(kDay0);
  st.OpenShop();
  RandomAdReward* coins = st.freeCoins();
  // Read once, before the claim. The item's line, the gold paid and the reward event are all held
  // against this one amount.
  const int amount = coins->currentReward;
  EXPECT_TRUE(std::find(coins->rewardAmounts.begin(), coins->rewardAmounts.end(), amount) != coins->rewardAmounts.end());
  EXPECT_EQ(st.TextOf("Shop_Item_FreeCoins_Line")->text, FormatCurrency(amount));
  ASSERT_TRUE(st.Press("Shop_Item_FreeCoins_Button"));
  ASSERT_TRUE(st.hub.Shown("Canvas_FreeCoins"));
  ASSERT_TRUE(st.Press("FreeCoins_Bonus"));
  st.Run(3.1);
  // One pay-out: the gold and the claim's time.
  EXPECT_EQ(st.gold(), keys::GoldCoinsDefault + amount);
  // The claim is stamped with the device clock, 10:00, and not with world time, which stands at
  // noon.
  EXPECT_EQ(st.hub.save().Load(keys::FreeCoinReward, DateTime()), DateTime(2024, 3, 1, 10, 0, 0));
  EXPECT_EQ(st.hub.EventsNamed("credit").size(), 1u);
  const auto rewards = st.hub.EventsNamed("reward");
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0]->Int("free_coins"), amount);
  EXPECT_TRUE(SoundManager::Instance->rewardSound->isPlaying());
  EXPECT_TRUE(st.hub.Shown("FreeCoins_Claimed"));
  EXPECT_FALSE(st.hub.Shown("FreeCoins_Bonus"));
  // The claimed panel stays up for about two seconds and then closes with no tap.
  st.Run(2.1);
  EXPECT_FALSE(st.hub.Shown("Canvas_FreeCoins"));
  EXPECT_FALSE(st.ButtonOf("Shop_Item_FreeCoins_Button")->interactable);
  // A second grant (a card that somehow ran twice) pays nothing.
  coins->RewardUser();
  EXPECT_EQ(st.gold(), keys::GoldCoinsDefault + amount);

  struct Case {
    DateTime at;
    bool offered;
  };
  const Case later[] = {
      {DateTime(2024, 3, 2, 8, 59, 0), false},
      {DateTime(2024, 3, 2, 9, 0, 0), false},  // 23 hours exactly: not more
      {DateTime(2024, 3, 2, 9, 0, 1), true},
  };
  for (const Case& c : later) {
    SCOPED_TRACE(c.at.ToIsoString());
    // The clock only moves here. Closing and opening the store is what makes the item look at the
    // time again.
    st.clock->Set(c.at);
    st.CloseShop();
    st.OpenShop();
    EXPECT_EQ(st.ButtonOf("Shop_Item_FreeCoins_Button")->interactable, c.offered);
    EXPECT_EQ(coins->Offered(), c.offered);
    if (!c.offered) {
      EXPECT_EQ(st.TextOf("Shop_Item_FreeCoins_Line")->text.rfind("Again in", 0), 0u);
    }
  }
}

TEST(StoreFreeCoins, ClosingTheBonusCardForfeitsTheCoinsAndKeepsThemOnOffer) {
  Store st;
  st.Visit(kDay0);
  st.OpenShop();
  const int amount = st.freeCoins()->currentReward;
  st.Press("Shop_Item_FreeCoins_Button");
  st.Press("FreeCoins_Bonus");
  st.Press("ShopBonus_Close");
  // Past the card's three seconds, so a reward that had survived the close would have been paid.
  st.Run(4.0);
  EXPECT_EQ(st.gold(), keys::GoldCoinsDefault);
  EXPECT_TRUE(st.hub.EventsNamed("reward").empty());
  // No claim time may be saved, as it would start the wait of 23 hours for coins that were never
  // paid.
  EXPECT_FALSE(st.hub.save().KeyExists(keys::FreeCoinReward));
  EXPECT_TRUE(st.hub.Shown("Canvas_FreeCoins"));
  // The same amount stays on offer, so closing the card is no way to draw a better one.
  EXPECT_EQ(st.freeCoins()->currentReward, amount);
  EXPECT_EQ(st.Selected(), &st.ButtonOf("FreeCoins_Bonus")->gameObject());
}

// ---- Daily deals --------------------------------------------------------------------------------

TEST(StoreDeals, TheTimerShowsTheHoursOfTheDayAndTheMinutesLeft) {
  struct Case {
    TimeSpan left;
    const char* text;
  };
  // The hours are those within the day, with whole days dropped: 47 hours read as 23 and 48 as 0.
  // Seconds are cut off and not rounded, so 59 seconds read as no minutes. A time already past
  // reads as zero.
  const Case cases[] = {
      {TimeSpan::FromHours(47), "23h 0m"},
      {TimeSpan::FromMinutes(90), "1h 30m"},
      {TimeSpan::FromHours(48), "0h 0m"},
      {TimeSpan::FromMinutes(23 * 60 + 59), "23h 59m"},
      {TimeSpan::FromSeconds(59), "0h 0m"},
      {TimeSpan::FromMinutes(-5), "0h 0m"},  // past its expiry
  };
  for (const Case& c : cases) EXPECT_EQ(IapButtonHandler::TimerText(c.left), c.text) << c.left.TotalMinutes();

  // On the card, against world time (the device's clock is elsewhere).
  Store st;
  // Nine days ahead: a timer that ran on the device clock would find these deals expired.
  st.clock->Set(kDay0 + TimeSpan::FromDays(9));
  // Chosen one hour ago is within the two days, so the group stays and the expiry times saved next
  // are used as they are.
  st.hub.save().Save(keys::DailyIapLoadDate, kDay0 - TimeSpan::FromHours(1));
  // Half a minute more: the frames of the visit take a little of it.
  st.hub.save().Save(keys::IapDaily(0), kDay0 + TimeSpan::FromMinutes(90) + TimeSpan::FromSeconds(30));
  st.hub.save().Save(keys::IapDaily(1), kDay0 + TimeSpan::FromHours(47) + TimeSpan::FromSeconds(30));
  st.Visit(kDay0);
  st.OpenShop();
  ASSERT_EQ(st.ShownDeals(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(st.TextOf("Shop_Item_Deal0_Line")->text, "1h 30m");
  EXPECT_EQ(st.TextOf("Shop_Item_Deal1_Line")->text, "23h 0m");
  // One minute on, 1 hour 29 minutes and a little under 30 seconds are left, and the seconds are
  // cut off.
  st.Run(60.0);
  EXPECT_EQ(st.TextOf("Shop_Item_Deal0_Line")->text, "1h 29m");
}

// The rotation: first visit group 0 without a promotion; a device clock set forward changes
// nothing; two world days later group 1 with its promotion, once a run.
TEST(StoreDeals, TheGroupsRotateEveryTwoWorldDaysAndThePromotionShowsOnceARun) {
  struct Visit {
    const char* what;
    TimeSpan world;       // after day 0
    TimeSpan device;      // after day 0
    bool newRun;          // the game started again (the start-up clears "IapPopUp")
    bool reloadHub;       // a new hub visit; else the store is closed and opened again
    std::vector<int> deals;
    int promoted;         // the deal whose promotion shows; -1 none
  };
  const TimeSpan day = TimeSpan::FromDays(1);
  // The rows build on each other in one Store, so their order matters. Group 0 is chosen at day 0
  // and stays through day 1; at two full days group 1 comes. It stays at 49 and 50 hours, then
  // days 4 and 6 bring groups 2 and 3, and day 8 wraps round to 0. A promotion needs a new run,
  // and the first choice of a group has none.
  const Visit visits[] = {
      {"first visit", TimeSpan(0), TimeSpan(0), true, true, {0, 1, 2}, -1},
      {"device clock five days on", TimeSpan::FromHours(1), TimeSpan::FromDays(5), true, true, {0, 1, 2}, 0},
      {"a world day later", day, TimeSpan::FromDays(5), true, true, {0, 1, 2}, 0},
      {"two world days later", TimeSpan::FromDays(2), day, true, true, {3, 4, 5}, 3},
      {"the store again", TimeSpan::FromHours(49), day, false, false, {3, 4, 5}, -1},
      {"the hub again", TimeSpan::FromHours(50), day, false, true, {3, 4, 5}, -1},
      {"four world days", TimeSpan::FromDays(4), day, true, true, {6, 7, 8}, 6},
      {"six world days", TimeSpan::FromDays(6), day, true, true, {9, 10, 11}, 9},
      {"eight world days: the first group again", TimeSpan::FromDays(8), day, true, true, {0, 1, 2}, 0},
  };
  Store st;
  // The test's own reckoning of the date the game should have saved, kept from row to row.
  std::optional<DateTime> chosen;  // when the current group was chosen
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.what);
    st.clock->Set(kDay0 + v.device);
    // Clears by hand the flag that keeps the promotion to once a run. Rows without a new run leave
    // it set, and no promotion shows in them.
    if (v.newRun) st.hub.save().Save(keys::IapPopUp, false);
    if (v.reloadHub) {
      st.Visit(kDay0 + v.world);
    } else {
      // Registering a new answer does not alter the time the hub already received. With no reload
      // to ask again, the reply is handed to the WorldTimeAPI that is still running.
      WorldTimeService::Register(st.hub.engine, CannedWorldTime::At(kDay0 + v.world));
      ASSERT_TRUE(WorldTimeAPI::Instance->Receive(WorldTimeService::Of(st.hub.engine)->Request()->reply));
      // OpenShop does nothing while the store is open, so without this the row would test no
      // opening at all.
      st.CloseShop();
    }
    st.OpenShop();
    EXPECT_EQ(st.ShownDeals(), v.deals);
    EXPECT_EQ(st.PromoShown(), v.promoted >= 0);
    if (v.promoted >= 0) {
      EXPECT_TRUE(st.hub.Shown("ShopPromo_" + std::to_string(v.promoted)));
    }
    // The dates saved are world time.
    const DateTime world = kDay0 + v.world;
    // Moves on only when two full days have passed: day 2 replaces day 0, 49 and 50 hours keep day
    // 2, and day 4 replaces it.
    if (!chosen || world - *chosen >= TimeSpan::FromDays(2)) chosen = world;
    const DateTime loaded = st.hub.save().Load(keys::DailyIapLoadDate, DateTime());
    // The saved date may lie up to a second late, for the frames that run between the visit and
    // the choice, but not before it.
    EXPECT_LE(loaded - *chosen, TimeSpan::FromSeconds(1)) << loaded.ToIsoString();
    EXPECT_GE(loaded - *chosen, TimeSpan(0)) << loaded.ToIsoString();
    // The deals of a group expire two days after it was chosen, so their timers run out when the
    // next group is due.
    for (int d : v.deals) EXPECT_EQ(st.hub.save().Load(keys::IapDaily(d), DateTime()), loaded + TimeSpan::FromDays(2));
    // Takes the promotion out of the way of the next row. Where none was promoted, -1 becomes 0 to
    // make a proper name, and the result of the press is not looked at.
    st.Press("ShopPromo_" + std::to_string(std::max(v.promoted, 0)) + "_Close");
  }
}

TEST(StoreDeals, WithoutWorldTimeTheDealsSaySoAndShowOnceItComes) {
  Store st;
  st.Visit(std::nullopt);
  st.OpenShop();
  EXPECT_TRUE(st.ShownDeals().empty());
  ASSERT_TRUE(st.hub.Shown("Shop_Deals_Wait"));
  EXPECT_EQ(st.TextOf("Shop_Deals_Wait")->text, "Daily deals need the world time");
  // A month on the device clock must not stand in for the missing world time, neither to show the
  // deals nor to save a date.
  st.clock->Set(kDay0 + TimeSpan::FromDays(30));
  st.Run(3.0);
  EXPECT_TRUE(st.ShownDeals().empty());
  EXPECT_FALSE(st.hub.save().KeyExists(keys::DailyIapLoadDate));
  // The world time comes in while the store is open: within a second the deals show.
  ASSERT_TRUE(WorldTimeAPI::Instance->Receive(CannedWorldTime::At(kDay0)->Request()->reply));
  st.Run(1.1);
  EXPECT_EQ(st.ShownDeals(), (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(st.hub.Shown("Shop_Deals_Wait"));
  EXPECT_LE(st.hub.save().Load(keys::DailyIapLoadDate, DateTime()) - kDay0, TimeSpan::FromSeconds(5));
}

TEST(StoreDeals, ADamagedSavedGroupOrDateReadsAsWhatTheGameCanUse) {
  struct Case {
    const char* what;
    int group;              // "CurrentActiveItem"
    TimeSpan loadedBefore;  // "DailyIapLoadDate" this long before world time now
    std::vector<int> deals;
  };
  // Groups run from 0 to 3, and a number outside reads as 0. With 9 and a rotation due, it is
  // first read as 0 and then moved on by one, which gives 3, 4, 5. A load date in the future keeps
  // its group, here 1, and only the date is replaced.
  const Case cases[] = {
      {"group 2, in time", 2, TimeSpan::FromHours(3), {6, 7, 8}},
      {"group -1", -1, TimeSpan::FromHours(3), {0, 1, 2}},
      {"group 4", 4, TimeSpan::FromHours(3), {0, 1, 2}},
      {"group INT_MAX", INT_MAX, TimeSpan::FromHours(3), {0, 1, 2}},
      {"group 9, due to rotate", 9, TimeSpan::FromDays(3), {3, 4, 5}},
      {"a load date a year ahead", 1, -TimeSpan::FromDays(365), {3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store st;
    st.hub.save().Save(keys::CurrentActiveItem, c.group);
    // Taking away the negative span puts the date a year after the world's now.
    st.hub.save().Save(keys::DailyIapLoadDate, kDay0 - c.loadedBefore);
    st.Visit(kDay0);
    st.OpenShop();
    EXPECT_EQ(st.ShownDeals(), c.deals);
    if (c.loadedBefore < TimeSpan(0)) {
      // Taken as chosen now: the timers run from now, and the deals rotate two days on.
      EXPECT_LE(st.hub.save().Load(keys::DailyIapLoadDate, DateTime()) - kDay0, TimeSpan::FromSeconds(1));
      // Two days less the few frames already run are 47 hours 59 minutes, and without the whole
      // day that reads as 23h 59m.
      EXPECT_EQ(st.TextOf("Shop_Item_Deal3_Line")->text, "23h 59m");
    }
  }
  // A load date that is not a date-time: the group is chosen now, as on a first visit.
  Store st;
  // A plain number stored where a date-time is expected.
  st.hub.save().Save(keys::DailyIapLoadDate, 7);
  st.Visit(kDay0);
  st.OpenShop();
  EXPECT_EQ(st.ShownDeals(), (std::vector<int>{0, 1, 2}));
  // No promotion, which tells this case from a group that was chosen earlier and is only shown
  // again.
  EXPECT_FALSE(st.PromoShown());
  EXPECT_LE(st.hub.save().Load(keys::DailyIapLoadDate, DateTime()) - kDay0, TimeSpan::FromSeconds(1));
}

// ---- The detail pop-up --------------------------------------------------------------------------

TEST(StorePopUp, AnOfferShowsItsLinesSaysItIsNotForSaleAndItsConfirmSellsNothing) {
  struct Case {
    const char* item;
    const char* title;
    std::vector<std::string> lines;
    const char* info;
  };
  const Case cases[] = {
      {"Gems1200", "1,200 Diamonds", {"+1,200 Diamonds"}, "Not for sale: diamonds come from races, chests,"},
      {"Deal1", "Power Pack", {"+5 Fireball", "+5 Nitros", "+5 Freezeball"}, "Not for sale: this deal is here to look at."},
      {"Deal0", "Car Pass", {"A new car every day", "15 days"}, "Not for sale: this deal is here to look at."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Store st;
    st.Visit(kDay0);
    st.OpenShop();
    const std::string button = std::string("Shop_Item_") + c.item + "_Button";
    ASSERT_TRUE(st.Choose(button));
    ASSERT_TRUE(st.hub.Shown("Canvas_ShopPopUp"));
    EXPECT_EQ(st.TextOf("ShopPopUp_Title")->text, c.title);
    // The pop-up has three rows, and those an offer does not fill are hidden: 1,200 diamonds use
    // the first, the Car Pass two, the Power Pack all three.
    for (std::size_t i = 0; i < 3; ++i) {
      const std::string row = "ShopPopUp_Row" + std::to_string(i);
      EXPECT_EQ(st.hub.Shown(row), i < c.lines.size()) << row;
      if (i < c.lines.size()) {
        EXPECT_EQ(st.TextOf(row + "_Text")->text, c.lines[i]);
      }
    }
    // Only the beginning is compared, as the text may go on after the part given in the case.
    EXPECT_EQ(st.TextOf("ShopPopUp_Info_Text")->text.substr(0, std::string(c.info).size()), c.info);
    EXPECT_EQ(st.TextOf("ShopPopUp_Confirm_Text")->text, "OK");
    // The focus moves into the pop-up, so that Enter answers it and not the item behind.
    EXPECT_EQ(st.Selected(), &st.ButtonOf("ShopPopUp_Confirm")->gameObject());
    ASSERT_TRUE(st.Press("ShopPopUp_Confirm"));
    EXPECT_FALSE(st.hub.Shown("Canvas_ShopPopUp"));
    EXPECT_EQ(st.diamonds(), keys::DiamondCoinsDefault);
    EXPECT_EQ(st.gold(), keys::GoldCoinsDefault);
    EXPECT_TRUE(st.hub.EventsNamed("purchase").empty());
    EXPECT_TRUE(st.hub.EventsNamed("credit").empty());
    // The focus is back on the item.
    EXPECT_EQ(st.Selected(), &st.ButtonOf(button)->gameObject());
  }
}

// ---- Sections, keys, texts ----------------------------------------------------------------------

TEST(StoreScreen, TheMainScreensButtonOpensTheStoreOnItsFirstItem) {
  Store st;
  st.Visit(kDay0);
  ASSERT_TRUE(st.Press("Shop_Button"));
  st.hub.engine.RunFrames(1);
  EXPECT_TRUE(st.hub.handler()->isShopCanvasActive);
  EXPECT_FALSE(st.hub.Shown("Canvas_Main"));
  const auto screens = st.hub.EventsNamed("screen");
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.back()->Text("screen"), "shop");
  EXPECT_EQ(st.Selected(), &st.ButtonOf("Shop_Item_FreeCoins_Button")->gameObject());
  // With the free coins taken, the first gold pack; the promotion of the second visit takes
  // the focus and gives it back there.
  st.hub.save().Save(keys::FreeCoinReward, st.clock->Now());
  st.CloseShop();
  st.OpenShop();
  ASSERT_TRUE(st.PromoShown());
  EXPECT_EQ(st.Selected(), &st.ButtonOf("ShopPromo_0_See")->gameObject());
  st.hub.Tap(KeyCode::Escape);
  EXPECT_FALSE(st.PromoShown());
  EXPECT_EQ(st.Selected(), &st.ButtonOf("Shop_Item_100Gold_Button")->gameObject());
}

TEST(StoreScreen, EachSectionButtonScrollsToItsSectionAndLightsItsOwnHighlight) {
  Store st;
  st.Visit(kDay0);
  st.OpenShop();
  const char* sections[4] = {"Shop_Section_Gold", "Shop_Section_Chests", "Shop_Section_Deals", "Shop_Section_Diamonds"};
  ScrollRect* row = st.hub.Object("Shop_Row")->GetComponent<ScrollRect>();
  // Not in order, so that each press really moves the row; going last to 0 also shows that it
  // scrolls back to the start.
  for (int k : {3, 1, 2, 0}) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(st.Press("Shop_Tab_" + std::to_string(k)));
    // Looks at all four tabs, so a highlight left on from the tab before is caught as well.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(st.hub.Shown("Shop_Tab_" + std::to_string(j) + "_Highlight"), j == k) << j;
    UiLayout layout;
    // Rectangles hold for the moment they were computed, so the layout is made anew after the
    // press has scrolled the row.
    layout.Compute(st.hub.scene(), Vector2(1280.0f, 720.0f));
    const Rect view = *layout.RectOf(*st.hub.Object("Shop_Row"));
    const Rect section = *layout.RectOf(*st.hub.Object(sections[k]));
    if (k == 0) {
      EXPECT_FLOAT_EQ(row->horizontalNormalizedPosition(), 0.0f);
    }
    if (k == 3) {
      EXPECT_FLOAT_EQ(row->horizontalNormalizedPosition(), 1.0f);
    }
    // The section's start is near the view's left edge; the last section ends at its right.
    if (k < 3) {
      EXPECT_GE(section.min.x, view.min.x - 0.5f);
    }
    if (k == 1 || k == 2) {
      EXPECT_LE(section.min.x, view.min.x + 60.0f);
    }
    if (k == 3) {
      // The row cannot scroll past its end, so the last section lines up with the right edge and
      // its start may lie anywhere in the view.
      EXPECT_NEAR(section.max().x, view.max().x, 0.5f);
    }
  }
}

// The arrows walk the row, which scrolls to keep the selection in view; Enter buys and moves on
// through the pop-ups, each taking the focus and giving it back.
TEST(StoreScreen, TheArrowsAndEnterBuyAChestAndSeeItHandedOut) {
  Store st({}, true);
  st.Visit(kDay0);
  st.OpenShop();
  ASSERT_EQ(st.Selected(), &st.ButtonOf("Shop_Item_FreeCoins_Button")->gameObject());
  // The items in the order the right arrow reaches them, starting from the free coins. The list
  // ends on the epic chest because that is what Enter buys next.
  const char* row[] = {"100Gold", "1500Gold", "5000Gold", "15000Gold", "35000Gold", "60000Gold", "100000Gold", "LuckyChest", "EpicChest"};
  for (const char* item : row) {
    SCOPED_TRACE(item);
    st.hub.Tap(KeyCode::RightArrow);
    const std::string button = std::string("Shop_Item_") + item + "_Button";
    ASSERT_EQ(st.Selected(), &st.ButtonOf(button)->gameObject());
    UiLayout layout;
    layout.Compute(st.hub.scene(), Vector2(1280.0f, 720.0f));
    // Measured after each step, as the row may have scrolled. Half a pixel is allowed at either
    // side of the 1280.
    const Rect r = *layout.RectOf(*st.hub.Object(button));
    EXPECT_GE(r.min.x, -0.5f);
    EXPECT_LE(r.max().x, 1280.5f);
  }
  st.hub.Tap(KeyCode::Return);
  ASSERT_TRUE(st.hub.Shown("Canvas_ShopSuccess"));
  // The contents are credited with the price, so any diamonds from the chest are already in the
  // balance while the confirmation shows.
  EXPECT_EQ(st.diamonds(), keys::DiamondCoinsDefault - 60 + static_cast<int>(st.hub.EventsNamed("chest")[0]->Int("diamonds")));
  EXPECT_EQ(st.Selected(), &st.ButtonOf("ShopSuccess_OK")->gameObject());
  st.hub.Tap(KeyCode::Return);
  EXPECT_FALSE(st.hub.Shown("Canvas_ShopSuccess"));
  EXPECT_EQ(st.Selected(), &st.ButtonOf("Shop_Item_EpicChest_Button")->gameObject());
  st.Run(2.0);
  ASSERT_TRUE(st.hub.Shown("Canvas_ShopChest"));
  EXPECT_EQ(st.Selected(), &st.ButtonOf("ShopChest_Next")->gameObject());
  // An epic chest takes at most four taps, for diamonds, power, car and the close. The limit of
  // six ends the loop if the panel should stay open, and the next check then fails.
  for (int tap = 0; tap < 6 && st.hub.Shown("Canvas_ShopChest"); ++tap) st.hub.Tap(KeyCode::Return);
  EXPECT_FALSE(st.hub.Shown("Canvas_ShopChest"));
  EXPECT_EQ(st.Selected(), &st.ButtonOf("Shop_Item_EpicChest_Button")->gameObject());
  st.hub.Tap(KeyCode::Escape);
  EXPECT_FALSE(st.hub.handler()->isShopCanvasActive);
}

TEST(StoreScreen, EscapeClosesTheTopmostPopUpFirstThenTheStore) {
  struct Case {
    const char* what;
    const char* shown;   // the pop-up Escape closes
    std::vector<const char*> presses;
  };
  // The presses lead to the pop-up one after the other. In the last case two panels lie on top of
  // each other, and Escape may close only the card.
  const Case cases[] = {
      {"detail pop-up", "Canvas_ShopPopUp", {"Shop_Item_Gems80_Button"}},
      {"confirmation", "Canvas_ShopSuccess", {"Shop_Item_100Gold_Button"}},
      {"free coins", "Canvas_FreeCoins", {"Shop_Item_FreeCoins_Button"}},
      {"bonus card over the free coins", "Canvas_ShopBonus", {"Shop_Item_FreeCoins_Button", "FreeCoins_Bonus"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store st;
    st.Visit(kDay0);
    st.OpenShop();
    for (const char* b : c.presses) ASSERT_TRUE(st.Press(b)) << b;
    ASSERT_TRUE(st.hub.Shown(c.shown));
    st.hub.Tap(KeyCode::Escape);
    EXPECT_FALSE(st.hub.Shown(c.shown));
    EXPECT_TRUE(st.hub.handler()->isShopCanvasActive);
  }
  // The chest panel, then the store.
  Store st;
  // Just the price of the lucky chest bought below.
  st.hub.save().Save(keys::DiamondCoins, 10);
  st.Visit(kDay0);
  st.OpenShop();
  st.Press("Shop_Item_LuckyChest_Button");
  st.Run(2.1);
  ASSERT_TRUE(st.hub.Shown("Canvas_ShopChest"));
  // The confirmation is gone by the time the hand-out shows, though its OK was not pressed, so one
  // Escape is enough for the panel.
  EXPECT_FALSE(st.hub.Shown("Canvas_ShopSuccess"));
  st.hub.Tap(KeyCode::Escape);
  EXPECT_FALSE(st.hub.Shown("Canvas_ShopChest"));
  EXPECT_TRUE(st.hub.handler()->isShopCanvasActive);
  st.hub.Tap(KeyCode::Escape);
  EXPECT_FALSE(st.hub.handler()->isShopCanvasActive);
  EXPECT_TRUE(st.hub.Shown("Canvas_Main"));
}

TEST(StoreScreen, ClosingTheStoreClosesItsPopUpsAndDropsAWaitingHandOut) {
  Store st;
  st.hub.save().Save(keys::DiamondCoins, 60);
  st.Visit(kDay0);
  st.OpenShop();
  st.Press("Shop_Item_EpicChest_Button");
  // Closed while the hand-out still waits its two seconds; the three seconds after this would have
  // shown it.
  st.CloseShop();
  st.Run(3.0);
  for (const char* screen : {"Canvas_ShopChest", "Canvas_ShopSuccess", "Canvas_ShopPopUp", "Canvas_ShopPromo", "Canvas_FreeCoins"})
    EXPECT_FALSE(st.hub.Shown(screen)) << screen;
  // What was bought is there.
  ASSERT_EQ(st.hub.EventsNamed("chest").size(), 1u);
  // Dropping the hand-out loses nothing, because the gold was credited at the buy.
  EXPECT_EQ(st.gold(), keys::GoldCoinsDefault + static_cast<int>(st.hub.EventsNamed("chest")[0]->Int("gold")));
}

// Every text of the store fits its box at 1280 x 720, in every state that fills one.
TEST(StoreScreen, EveryTextFitsItsBox) {
  FontSet fonts;
  ASSERT_TRUE(fonts.ok());
  Store st;
  // Enough for the 100,000 gold pack below, which costs 499.
  st.hub.save().Save(keys::DiamondCoins, 1000);
  st.Visit(kDay0);
  st.OpenShop();
  int checked = 0;
  // Lays the screen out as it is now and measures the texts that belong to the store. It is called
  // again after each change, as a text is only tested in the state that fills it.
  auto check = [&](const std::string& state) {
    SCOPED_TRACE(state);
    UiLayout layout;
    layout.Compute(st.hub.scene(), Vector2(1280.0f, 720.0f));
    for (const UiElement& e : layout.elements()) {
      const Text* t = e.object->GetComponent<Text>();
      const Canvas* canvas = layout.canvases()[static_cast<std::size_t>(e.canvas)].canvas;
      const std::string& on = canvas->gameObject().name();
      // The store's canvases share the prefix Canvas_Shop. The free coins panel has a name of its
      // own, and the store's button is picked out by its object's name, whatever canvas it is on.
      const bool ours = on.rfind("Canvas_Shop", 0) == 0 || on == "Canvas_FreeCoins" || e.object->name().rfind("Shop_Button", 0) == 0;
      if (!t || t->text.empty() || !ours) continue;
      testing_support::ExpectTextFitsItsBox(fonts, layout, e, *t);
      ++checked;
    }
  };
  check("the store");
  for (const char* item : {"Gems80", "Gems6500", "Deal1", "Deal5", "Deal7", "Deal9"}) {
    IapButtonHandler* offer = st.Item(item);
    ASSERT_NE(offer, nullptr) << item;
    // Opened by a direct call and not a press, since on a first visit only deals 0 to 2 are shown
    // and 5, 7 and 9 belong to later groups.
    offer->OpenBuyCanvas();
    st.hub.engine.RunFrames(1);
    check(std::string("pop-up ") + item);
    st.Press("ShopPopUp_Close");
  }
  st.Press("Shop_Item_100000Gold_Button");
  check("confirmation");
  st.Press("ShopSuccess_OK");
  for (int power = 1; power <= 10; ++power) {
    ChestInfo c;
    // The largest gold and diamond amounts an epic roll gives, for the longest lines. The price
    // passed below is 0, so ten chests do not run down the diamonds.
    c.goldCoins = 9900;
    c.diamondCoins = 25;
    c.powerValue = power;
    st.chests()->BuyChest(false, 0, c);
    st.Run(2.1);
    // The panel opens on the gold; the first tap brings the diamonds and the second the power that
    // is to be measured.
    st.Press("ShopChest_Next");
    st.Press("ShopChest_Next");
    check("power " + std::to_string(power));
    // Closed by hand, so that the next round starts from a closed panel.
    st.chests()->CloseChestCanvas();
  }
  // The longest name among the lucky car chest's cars.
  IapChestHandler* chests = st.chests();
  const auto catalogue = content::MakeCarCatalogue();
  // Longest by the number of characters, which stands in for the widest. The pool must not be
  // empty, as the search starts from its first car.
  int longest = chests->carChestIndexes.front();
  for (int c : chests->carChestIndexes)
    if (catalogue->Cars[static_cast<std::size_t>(c)].carName.size() > catalogue->Cars[static_cast<std::size_t>(longest)].carName.size()) longest = c;
  // With every other car owned, the chest has only the longest name left to give.
  for (int c : chests->carChestIndexes)
    if (c != longest) st.hub.prefs().SetInt(keys::CarLocked(c), 1);
  chests->OpenLuckyCarChest(1);
  st.Run(2.1);
  check("car panel");
  chests->CloseCarCanvas();
  st.Press("Shop_Item_FreeCoins_Button");
  check("free coins");
  st.Press("FreeCoins_Bonus");
  check("bonus card");
  // Lets the card run out, so that the claimed state is on screen for the next check.
  st.Run(3.1);
  check("free coins claimed");
  st.Run(2.1);
  check("free coins again tomorrow");
  st.Press("Shop_Tab_3");
  check("the diamonds");
  // Guards against a filter that lets no text through, which would let the whole test pass without
  // measuring anything.
  EXPECT_GT(checked, 0);
}
