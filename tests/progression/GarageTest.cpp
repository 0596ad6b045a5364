// The hub's garage: what it shows of a car, browsing, buying and selecting (and what survives a
// restart), the prompt countdown and its bonus card, turning the turntable, and the keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "content/Catalogue.h"
#include "content/GarageScreen.h"
#include "platform/ui/EventSystem.h"
#include "progression/BonusCard.h"
#include "progression/RotationHandler.h"
#include "progression/SoundManager.h"
#include "saves/Keys.h"
#include "tests/support/CatalogueCars.h"
#include "saves/LocalizationManager.h"
#include "tests/progression/HubFixture.h"

using namespace platform;
using namespace game;
using hub_test::Hub;

namespace {

bool Active(const Ref<GameObject>& o) { return o.get() && o->activeInHierarchy(); }
bool Active(const Ref<Button>& b) { return b.get() && b->gameObject().activeInHierarchy(); }

GameObject* Selected(Hub& hub) {
  EventSystem* es = EventSystem::Current(hub.scene());
  return es ? es->currentSelectedGameObject().get() : nullptr;
}

// A fresh folder for a profile that outlives one engine.
std::string ProfileFolder(const std::string& name) {
  const char* base = std::getenv("TOYRACE_TEST_TMP");
  const auto dir = std::filesystem::path(base && *base ? base : "/tmp") / ("garage-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// A small catalogue with one car of each way of selling: free, 5000 gold, 40 diamonds, 1500 gold
// or 30 diamonds, and level 7 only.
std::shared_ptr<const CarsList> SmallCatalogue() {
  auto list = std::make_shared<CarsList>();
  auto add = [&](bool free, bool gold, bool diamond, bool level) {
    CarDatas d;
    d.carIndex = static_cast<int>(list->Cars.size());
    d.carName = "Test Car " + std::to_string(d.carIndex);
    d.carType = d.carIndex == 4 ? CarsType::Sweet : CarsType::Antique;
    d.specialQualityString = "Caption " + std::to_string(d.carIndex);
    d.carStats = {10 * d.carIndex, 20, 30, 40, 100};
    d.reputationStars = d.carIndex;
    d.isFreeCar = free;
    d.isGoldUnlockable = gold;
    d.isDiamondUnlockable = diamond;
    d.isLevelUnlockable = level;
    d.levelUnlock = 7;
    d.goldCost = d.carIndex == 1 ? 5000 : 1500;
    d.diamondCost = d.carIndex == 2 ? 40 : 30;
    list->Cars.push_back(d);
  };
  add(true, false, false, false);
  add(false, true, false, false);
  add(false, false, true, false);
  add(false, true, true, false);
  add(false, false, false, true);
  return list;
}

// The garage opened on the small catalogue, showing its car `car`.
CarSelectionHandler* GarageOnSmallCatalogue(Hub& hub, int car) {
  hub.Open();
  CarSelectionHandler* g = hub.garage();
  g->carsList = SmallCatalogue();
  hub.OpenGarage();
  g->SetCars(car);
  return g;
}

// The table's turn about the vertical axis from `before` to now, in degrees (-180 to 180).
float TurnSince(Hub& hub, const Quaternion& before) {
  const Quaternion now = hub.Object("Turntable")->transform().rotation();
  const Vector3 a = before * math::Forward, b = now * math::Forward;
  return std::atan2(a.z * b.x - a.x * b.z, a.x * b.x + a.z * b.z) * 180.0f / 3.14159265f;
}

}  // namespace

TEST(GarageOpening, AFreshProfileShowsCarZeroOwnedAndSelectedAndItsPopUpOnce) {
  Hub hub;
  hub.Open();
  hub.Object("Cars_Button")->GetComponent<Button>()->Press();
  hub.engine.RunFrames(1);
  CarSelectionHandler* g = hub.garage();
  ASSERT_TRUE(g && g->isActiveAndEnabled());
  ASSERT_EQ(hub.EventsNamed("screen").size(), 1u);
  EXPECT_EQ(hub.EventsNamed("screen")[0]->Text("screen"), "cars");
  // The garage's camera frames the car instead of the main screen's.
  EXPECT_FALSE(hub.handler()->mainCamera->activeSelf());
  EXPECT_TRUE(hub.handler()->carSelectionCamera->activeSelf());

  const CarDatas& car0 = content::MakeCarCatalogue()->Cars[0];
  EXPECT_EQ(g->currentCarIndex, 0);
  EXPECT_EQ(g->carNameText->text, car0.carName);
  EXPECT_EQ(g->carTypeText->text, "Antique");
  EXPECT_EQ(g->carTypeMainText->text, "Antique");
  EXPECT_EQ(g->carTypeImage->sprite, g->carTypeSprites[0]);
  EXPECT_EQ(g->unlockInfoText->text, "Unlocked");
  EXPECT_TRUE(Active(g->selectBtn));
  EXPECT_EQ(g->selectBtnText->text, "Selected");
  EXPECT_FALSE(g->selectBtn->interactable);
  EXPECT_FALSE(Active(g->goldBuyBtn));
  EXPECT_FALSE(Active(g->diamondBuyBtn));
  EXPECT_TRUE(Active(g->newCarPopUp));
  EXPECT_FALSE(hub.save().Load(keys::NewCar(0), true));
  for (std::size_t j = 0; j < 5; ++j) {
    EXPECT_EQ(Active(g->reputationStars[j]), static_cast<int>(j) < car0.reputationStars) << j;
    EXPECT_FLOAT_EQ(g->carStats[j]->value(), static_cast<float>(car0.carStats[j])) << j;
  }
  // The focus is on the next car's arrow, so Enter browses at once.
  EXPECT_EQ(Selected(hub), hub.Object("Car_Next"));

  // Opened again: the pop-up has been seen.
  hub.CloseGarage();
  EXPECT_TRUE(hub.handler()->mainCamera->activeSelf());
  hub.OpenGarage();
  EXPECT_EQ(g->currentCarIndex, 0);
  EXPECT_FALSE(Active(g->newCarPopUp));
}

TEST(GarageOpening, ASavedCarPastTheCatalogueOpensOnCarZeroWithALogLine) {
  for (int saved : {3, 500, -2}) {
    SCOPED_TRACE(saved);
    Hub hub;
    hub.prefs().SetInt(keys::SelectedCar, saved);
    hub.Open();
    hub.OpenGarage();
    const bool bad = saved < 0 || saved >= static_cast<int>(content::MakeCarCatalogue()->Cars.size());
    EXPECT_EQ(hub.garage()->currentCarIndex, bad ? 0 : saved);
    EXPECT_EQ(hub.garage()->carNameText->text, content::MakeCarCatalogue()->Cars[bad ? 0u : static_cast<std::size_t>(saved)].carName);
    EXPECT_TRUE(hub.Shown("Showroom_Model_" + std::to_string(bad ? 0 : saved)));
    EXPECT_EQ(hub.engine.log().Contains("\"SelectedCar\""), bad);
    EXPECT_EQ(hub.prefs().GetInt(keys::SelectedCar), saved) << "the saved value is left for the player to change";
  }
}

TEST(GarageOpening, EachOpeningStartsThePromptCountdownTenSecondsShorter) {
  Hub hub;
  hub.Open();
  // 60 at first, then the value left by the last opening: 50, 40, ... -10 are written in turn.
  for (int visit = 0; visit < 7; ++visit) {
    hub.OpenGarage();
    EXPECT_EQ(hub.save().Load(keys::CarAdTimer, 0), 50 - 10 * visit) << visit;
    hub.CloseGarage();
  }
  EXPECT_EQ(hub.save().Load(keys::CarAdTimer, 0), -10);
  // A damaged key at the int's end stops there instead of wrapping round to a huge countdown.
  hub.save().Save(keys::CarAdTimer, std::numeric_limits<int>::min() + 3);
  hub.OpenGarage();
  EXPECT_EQ(hub.save().Load(keys::CarAdTimer, 0), std::numeric_limits<int>::min());
}

TEST(GarageBrowsing, CarByCarStopsAtBothEndsAndBuildsOnlyTheCarsShown) {
  Hub hub;
  hub.Open();
  hub.OpenGarage();
  CarSelectionHandler* g = hub.garage();
  const int last = static_cast<int>(g->allCarsList.size()) - 1;
  ASSERT_EQ(last + 1, static_cast<int>(content::MakeCarCatalogue()->Cars.size()));
  g->ShowPrevCar();
  EXPECT_EQ(g->currentCarIndex, 0);
  g->ShowNextCar();
  // The next car stands on the table at once, built in the same frame.
  GameObject* one = g->allCarsList[1].get();
  EXPECT_EQ(g->currentCar.get(), one);
  EXPECT_TRUE(one->activeInHierarchy());
  EXPECT_GE(hub_test::DrawnParts(*one), 7);  // body, accent, trim, four wheels, shadow
  EXPECT_FALSE(g->allCarsList[0]->activeSelf());
  // Cars never shown are never built.
  for (int i = 2; i <= last; ++i) {
    GameObject* model = g->allCarsList[static_cast<std::size_t>(i)].get();
    EXPECT_FALSE(model->GetComponent<content::ShowroomModel>()->built()) << i;
    EXPECT_EQ(model->transform().childCount(), 0u) << i;
  }
  for (int i = 0; i < last + 3; ++i) g->ShowNextCar();
  EXPECT_EQ(g->currentCarIndex, last);
  g->ShowPrevCar();
  EXPECT_EQ(g->currentCarIndex, last - 1);

  // Closed, the table shows the player's car again, and only it.
  hub.CloseGarage();
  for (int i = 0; i <= last; ++i) EXPECT_EQ(g->allCarsList[static_cast<std::size_t>(i)]->activeInHierarchy(), i == 0) << i;

  // The menu's walkthrough shows car 0 from anywhere.
  hub.OpenGarage();
  g->SetCars(2);
  g->SetTutorialCar();
  EXPECT_EQ(g->currentCarIndex, 0);
  EXPECT_TRUE(Active(g->selectBtn));
  EXPECT_TRUE(g->allCarsList[0]->activeInHierarchy());
  hub.CloseGarage();

  // The browsing stops at the last display model, even with a catalogue that holds more.
  hub.OpenGarage();
  g->allCarsList.resize(3);
  for (int i = 0; i < 5; ++i) g->ShowNextCar();
  EXPECT_EQ(g->currentCarIndex, 2);
}

TEST(GarageBrowsing, TypeBrowsingJumpsToEachTypesFirstCarAndWrapsBothWays) {
  Hub hub;
  hub.Open();
  hub.OpenGarage();
  CarSelectionHandler* g = hub.garage();
  for (std::size_t t = 0; t < content::kTypeFirstIndex.size(); ++t) EXPECT_EQ(g->carTypeInitials[t], content::kTypeFirstIndex[t]) << t;
  const int size = static_cast<int>(g->carsList->Cars.size());
  const int lastTypeFirst = content::kTypeFirstIndex[9];

  // Back from type 0 to type 9: its first car, once the catalogue holds it.
  g->PrevCarType();
  EXPECT_EQ(g->carTypeIndex, 9);
  if (size > lastTypeFirst) {
    EXPECT_EQ(g->currentCarIndex, lastTypeFirst);
    EXPECT_EQ(g->mainType, CarsType::Sweet);
  } else {
    EXPECT_EQ(g->currentCarIndex, 0) << "a type past a short catalogue shows nothing new";
  }
  // On from type 9 to type 0: car 0.
  g->NextCarType();
  EXPECT_EQ(g->carTypeIndex, 0);
  EXPECT_EQ(g->currentCarIndex, 0);

  // Browsing car by car leaves the type browser where it was.
  g->ShowNextCar();
  g->ShowNextCar();
  EXPECT_EQ(g->carTypeIndex, 0);
  g->NextCarType();
  EXPECT_EQ(g->carTypeIndex, 1);
  EXPECT_EQ(g->currentCarIndex, size > content::kTypeFirstIndex[1] ? content::kTypeFirstIndex[1] : 2);

  // From a car of the last type reached car by car, the next type is the one after the type
  // browser's own position, not after the car's.
  g->carsList = SmallCatalogue();
  g->NextCarType();
  EXPECT_EQ(g->carTypeIndex, 2);
  g->SetCars(4);
  EXPECT_EQ(g->mainType, CarsType::Sweet);
  g->NextCarType();
  EXPECT_EQ(g->carTypeIndex, 3);
}

TEST(GarageCars, WhatEachCarOffersFollowsItsOwnershipAndItsWaysOfSelling) {
  struct Case {
    int car;
    bool granted;  // "CarLocked" + car = 1, as a chest writes
    bool select, gold, diamond;
    const char* hint;
    const char* goldText;
    const char* diamondText;
  };
  const Case cases[] = {
      {0, false, true, false, false, "Unlocked", "", ""},
      {1, false, false, true, false, "Unlock With Gold Coins", "5000", ""},
      {2, false, false, false, true, "Unlock With Gems", "", "40"},
      {3, false, false, true, true, "Unlock With Gold Coins", "1500", "30"},
      {4, false, false, false, false, "Beat Level 7 Or Buy With Gold Or Gem", "", ""},
      {4, true, true, false, false, "Unlocked", "", ""},
      {2, true, true, false, false, "Unlocked", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "car " << c.car << (c.granted ? " granted" : ""));
    Hub hub;
    if (c.granted) hub.prefs().SetInt(keys::CarLocked(c.car), 1);
    CarSelectionHandler* g = GarageOnSmallCatalogue(hub, c.car);
    EXPECT_EQ(g->currentCarIndex, c.car);
    EXPECT_EQ(g->carNameText->text, "Test Car " + std::to_string(c.car));
    EXPECT_EQ(g->carSpecialText->text, "Caption " + std::to_string(c.car));
    EXPECT_EQ(g->unlockInfoText->text, c.hint);
    EXPECT_TRUE(Active(g->unlockInfoGroup));
    EXPECT_EQ(Active(g->selectBtn), c.select);
    EXPECT_EQ(Active(g->goldBuyBtn), c.gold);
    EXPECT_EQ(Active(g->diamondBuyBtn), c.diamond);
    if (c.gold) {
      EXPECT_EQ(g->goldBuyBtnText->text, c.goldText);
    }
    if (c.diamond) {
      EXPECT_EQ(g->diamondBuyBtnText->text, c.diamondText);
    }
    if (c.select) {
      EXPECT_EQ(g->selectBtnText->text, c.car == 0 ? "Selected" : "Select");
      EXPECT_EQ(g->selectBtn->interactable, c.car != 0);
    }
    // An owned car's pop-up, the first time it shows (car 0's showed as the garage opened).
    EXPECT_EQ(Active(g->newCarPopUp), c.select && c.car != 0);
    EXPECT_EQ(g->carStats[0]->value(), 10.0f * static_cast<float>(c.car));
    for (std::size_t j = 0; j < 5; ++j) EXPECT_EQ(Active(g->reputationStars[j]), static_cast<int>(j) < c.car) << j;
    // The buttons it offers stand centred under the car.
    hub.engine.RunFrames(1);
    float sum = 0.0f;
    for (const Ref<Button>& b : {g->selectBtn, g->goldBuyBtn, g->diamondBuyBtn})
      if (Active(b)) sum += b->GetComponent<RectTransform>()->anchoredPosition.x;
    EXPECT_FLOAT_EQ(sum, 0.0f);
    EXPECT_EQ(g->mainType, c.car == 4 ? CarsType::Sweet : CarsType::Antique);
    EXPECT_EQ(g->carTypeImage->sprite, g->carTypeSprites[c.car == 4 ? 9 : 0]);
  }
}

TEST(GarageCars, TheUnlockHintForEveryWayOfSellingPutsTheLevelInPlaceOfEveryThree) {
  struct Case {
    bool gold, level, diamond;
    const char* hint;
  };
  // A car not owned never reads "Unlocked": one sold for gold only, or diamonds only, says how,
  // and one sold no way at all (a reward brings it) reads "Locked".
  const Case cases[] = {
      {false, false, false, "Locked"},
      {false, false, true, "Unlock With Gems"},
      {false, true, false, "Beat Level 12 Or Buy With Gold Or Gem"},
      {false, true, true, "Unlock With Gems"},
      {true, false, false, "Unlock With Gold Coins"},
      {true, false, true, "Unlock With Gold Coins"},
      {true, true, false, "Beat Level 12 Or Buy With Gold Or Gem"},
      {true, true, true, "Unlock With Gold Or Gems"},
  };
  CarDatas car;
  car.levelUnlock = 12;
  for (const Case& c : cases) {
    car.isGoldUnlockable = c.gold;
    car.isLevelUnlockable = c.level;
    car.isDiamondUnlockable = c.diamond;
    EXPECT_EQ(CarSelectionHandler::SpecialStringConverter(car), c.hint) << c.gold << c.level << c.diamond;
  }
  // A translation: every 3 in it is the level; one without a 3 is shown as it is.
  car.isGoldUnlockable = car.isDiamondUnlockable = false;
  car.isLevelUnlockable = true;
  for (const auto& [translation, shown] : {std::pair<std::string, std::string>{"Niveau 3 (3 étoiles)", "Niveau 12 (12 étoiles)"},
                                          {"Gagne le niveau", "Gagne le niveau"}}) {
    LocalizationManager::SetLookup([t = translation](std::string_view table, std::string_view key) -> std::optional<std::string> {
      if (table == "Store_Menu" && key == "Beat Level 3 Or Buy With Gold Or Gem") return t;
      return std::nullopt;
    });
    EXPECT_EQ(CarSelectionHandler::SpecialStringConverter(car), shown);
  }
  LocalizationManager::SetLookup({});
}

TEST(GarageBuying, AShortBalanceBuysNothingAndSaysSo) {
  struct Case {
    int car;
    bool diamonds;
    int balance;
    const char* line;
  };
  for (const Case& c : {Case{1, false, 2500, "Not enough gold"}, Case{2, true, 39, "Not enough diamonds"}}) {
    SCOPED_TRACE(c.car);
    Hub hub;
    hub.save().Save(c.diamonds ? keys::DiamondCoins : keys::GoldCoins, c.balance);
    CarSelectionHandler* g = GarageOnSmallCatalogue(hub, c.car);
    SoundManager* sm = SoundManager::Instance.get();
    const int sounds = sm->purchaseSnd->playCount() + sm->diamondBuySnd->playCount();
    (c.diamonds ? g->diamondBuyBtn : g->goldBuyBtn)->Press();
    EXPECT_EQ(hub.prefs().GetInt(keys::CarLocked(c.car)), 0);
    EXPECT_EQ(c.diamonds ? hub.handler()->totalDiamondCoins : hub.handler()->totalGoldCoins, c.balance);
    EXPECT_EQ(hub.save().Load(c.diamonds ? keys::DiamondCoins : keys::GoldCoins, 0), c.balance);
    EXPECT_EQ(c.diamonds ? hub.handler()->totalGoldCoins : hub.handler()->totalDiamondCoins, c.diamonds ? 2500 : 100);
    EXPECT_TRUE(hub.EventsNamed("purchase").empty());
    EXPECT_EQ(sm->purchaseSnd->playCount() + sm->diamondBuySnd->playCount(), sounds);
    EXPECT_FALSE(Active(g->selectBtn));
    // The line says why, for two seconds.
    EXPECT_TRUE(Active(g->refusalLine));
    EXPECT_EQ(g->refusalText->text, c.line);
    hub.engine.RunUntil(hub.engine.time().time() + 2.1);
    EXPECT_FALSE(Active(g->refusalLine));
  }
}

TEST(GarageBuying, BuyingTakesThePriceOnceAndShowsTheNewCar) {
  struct Case {
    int car;
    bool diamonds;
    int before, after;
  };
  // 6000 gold for a 5000 car leaves 1000; 100 diamonds for a 40 one leaves 60; the car sold both
  // ways takes only the currency pressed.
  for (const Case& c : {Case{1, false, 6000, 1000}, Case{2, true, 100, 60}, Case{3, true, 100, 70}}) {
    SCOPED_TRACE(c.car);
    Hub hub;
    hub.save().Save(keys::GoldCoins, c.diamonds ? 2500 : c.before);
    CarSelectionHandler* g = GarageOnSmallCatalogue(hub, c.car);
    SoundManager* sm = SoundManager::Instance.get();
    const Ref<AudioSource> sound = c.diamonds ? sm->diamondBuySnd : sm->purchaseSnd;
    const int played = sound->playCount();
    (c.diamonds ? g->diamondBuyBtn : g->goldBuyBtn)->Press();
    EXPECT_EQ(hub.prefs().GetInt(keys::CarLocked(c.car)), 1);
    const int balance = c.diamonds ? hub.handler()->totalDiamondCoins : hub.handler()->totalGoldCoins;
    EXPECT_EQ(balance, c.after);
    EXPECT_EQ(hub.save().Load(c.diamonds ? keys::DiamondCoins : keys::GoldCoins, 0), c.after);
    EXPECT_EQ(c.diamonds ? hub.handler()->totalGoldCoins : hub.handler()->totalDiamondCoins, c.diamonds ? 2500 : 100);
    EXPECT_EQ(sound->playCount(), played + 1);
    ASSERT_EQ(hub.EventsNamed("purchase").size(), 1u);
    const Event& e = *hub.EventsNamed("purchase")[0];
    EXPECT_EQ(e.Int("car"), c.car);
    EXPECT_EQ(e.Text("currency"), c.diamonds ? "diamond" : "gold");
    EXPECT_EQ(e.Int("cost"), c.before - c.after);
    EXPECT_EQ(e.Int("balance"), c.after);
    // Shown again as owned, with its pop-up, and Select takes the focus from the buy button.
    EXPECT_EQ(g->unlockInfoText->text, "Unlocked");
    EXPECT_TRUE(Active(g->selectBtn));
    EXPECT_FALSE(Active(g->goldBuyBtn) || Active(g->diamondBuyBtn));
    EXPECT_TRUE(Active(g->newCarPopUp));
    EXPECT_EQ(Selected(hub), &g->selectBtn->gameObject());
    // A second purchase of an owned car takes nothing.
    g->BuyCarViaGold();
    g->BuyCarViaDiamond();
    EXPECT_EQ(c.diamonds ? hub.handler()->totalDiamondCoins : hub.handler()->totalGoldCoins, c.after);
    EXPECT_EQ(hub.EventsNamed("purchase").size(), 1u);
  }
}

TEST(GarageBuying, ACarThatIsNotOwnedCannotBeSelected) {
  Hub hub;
  CarSelectionHandler* g = GarageOnSmallCatalogue(hub, 1);
  g->SelectCar();
  EXPECT_EQ(hub.prefs().GetInt(keys::SelectedCar, -1), -1);
  EXPECT_TRUE(hub.EventsNamed("select").empty());
}

TEST(GarageBuying, ABoughtAndSelectedCarIsThePlayersAfterARestart) {
  const std::string profile = ProfileFolder("restart");
  // The catalogue's first car sold for gold.
  const auto catalogue = content::MakeCarCatalogue();
  const int car = testing_support::FirstCarSoldForGold();
  ASSERT_LT(car, static_cast<int>(catalogue->Cars.size()));
  const CarDatas& entry = catalogue->Cars[static_cast<std::size_t>(car)];
  {
    Hub hub({}, profile);
    hub.save().Save(keys::GoldCoins, entry.goldCost + 700);
    hub.Open();
    hub.OpenGarage();
    CarSelectionHandler* g = hub.garage();
    for (int i = 0; i < car; ++i) g->ShowNextCar();
    g->goldBuyBtn->Press();
    SoundManager* sm = SoundManager::Instance.get();
    const int played = sm->carSelectedSnd->playCount();
    g->selectBtn->Press();
    EXPECT_EQ(sm->carSelectedSnd->playCount(), played + 1);
    EXPECT_EQ(g->selectBtnText->text, "Selected");
    EXPECT_FALSE(g->selectBtn->interactable);
    ASSERT_EQ(hub.EventsNamed("select").size(), 1u);
    EXPECT_EQ(hub.EventsNamed("select")[0]->Int("car"), car);
  }
  Hub again({}, profile);
  EXPECT_EQ(again.prefs().GetInt(keys::SelectedCar), car);
  EXPECT_EQ(again.prefs().GetInt(keys::CarLocked(car)), 1);
  EXPECT_EQ(again.save().Load(keys::GoldCoins, 0), 700);
  again.Open();
  // The main screen's table shows it, and the garage opens on it, owned and selected.
  EXPECT_TRUE(again.Shown("Showroom_Model_" + std::to_string(car)));
  EXPECT_FALSE(again.Shown("Showroom_Model_0"));
  again.OpenGarage();
  CarSelectionHandler* g = again.garage();
  EXPECT_EQ(g->currentCarIndex, car);
  EXPECT_EQ(g->selectBtnText->text, "Selected");
  EXPECT_FALSE(Active(g->goldBuyBtn));
  EXPECT_FALSE(Active(g->newCarPopUp)) << "its pop-up showed when it was bought";
}

TEST(GarageKeys, TheDeveloperKeyUGrantsCarNineOnlyWithTheDeveloperKeysOn) {
  for (bool dev : {false, true}) {
    SCOPED_TRACE(dev);
    EngineConfig config;
    config.developerKeys = dev;
    Hub hub(config);
    hub.Open();
    hub.Tap(KeyCode::U);
    EXPECT_EQ(hub.prefs().GetInt(keys::CarLocked(9)), 0) << "only in the garage";
    hub.OpenGarage();
    hub.Tap(KeyCode::U);
    EXPECT_EQ(hub.prefs().GetInt(keys::CarLocked(9)), dev ? 1 : 0);
  }
}

TEST(GarageFreeGold, TheRunOutCountdownOffersTheBonusCardOnceAVisitAndItPaysWhenItEnds) {
  Hub hub;
  hub.save().Save(keys::CarAdTimer, 2);
  hub.Open();
  hub.OpenGarage();
  CarSelectionHandler* g = hub.garage();
  EXPECT_FALSE(g->isAdCalled);
  hub.engine.RunUntil(hub.engine.time().time() + 1.8);
  EXPECT_FALSE(Active(g->freeGoldPrompt));
  hub.engine.RunUntil(hub.engine.time().time() + 0.3);
  EXPECT_TRUE(g->isAdCalled);
  ASSERT_TRUE(Active(g->freeGoldPrompt));
  EXPECT_EQ(Selected(hub), hub.Object("FreeGold_Take"));
  hub.Object("FreeGold_Take")->GetComponent<Button>()->Press();
  EXPECT_FALSE(Active(g->freeGoldPrompt));
  ASSERT_TRUE(g->bonusCard->showing());
  hub.engine.RunUntil(hub.engine.time().time() + 2.9);
  EXPECT_EQ(hub.handler()->totalGoldCoins, 2500) << "paid when the card's three seconds end";
  hub.engine.RunUntil(hub.engine.time().time() + 0.2);
  EXPECT_FALSE(g->bonusCard->showing());
  EXPECT_EQ(hub.handler()->totalGoldCoins, 2600);
  EXPECT_EQ(hub.save().Load(keys::GoldCoins, 0), 2600);
  EXPECT_EQ(Selected(hub), hub.Object("Car_Next")) << "the garage has the focus back";
  // Once a visit.
  hub.engine.RunUntil(hub.engine.time().time() + 3.0);
  EXPECT_FALSE(Active(g->freeGoldPrompt));

  // The next visit's countdown (-8) has run out at once. Escape on the offer declines it and
  // leaves the garage open; the next visit's card, closed, pays nothing.
  hub.CloseGarage();
  hub.OpenGarage();
  hub.engine.RunFrames(1);
  ASSERT_TRUE(Active(g->freeGoldPrompt));
  hub.Tap(KeyCode::Escape);
  EXPECT_FALSE(Active(g->freeGoldPrompt));
  EXPECT_TRUE(hub.handler()->isCarCanvasActive);
  hub.CloseGarage();
  hub.OpenGarage();
  hub.engine.RunFrames(1);
  hub.Object("FreeGold_Take")->GetComponent<Button>()->Press();
  ASSERT_TRUE(g->bonusCard->showing());
  hub.Tap(KeyCode::Escape);
  EXPECT_FALSE(g->bonusCard->showing());
  EXPECT_TRUE(hub.handler()->isCarCanvasActive);
  hub.engine.RunUntil(hub.engine.time().time() + 4.0);
  EXPECT_EQ(hub.handler()->totalGoldCoins, 2600);
  // A card showing as the garage closes is forfeit too.
  hub.CloseGarage();
  hub.OpenGarage();
  hub.engine.RunFrames(1);
  hub.Object("FreeGold_Take")->GetComponent<Button>()->Press();
  hub.CloseGarage();
  EXPECT_FALSE(g->bonusCard->gameObject().activeSelf());
  hub.engine.RunUntil(hub.engine.time().time() + 4.0);
  EXPECT_EQ(hub.handler()->totalGoldCoins, 2600);
}

TEST(GarageTurntable, ADragTurnsTheTableTwoDegreesAFrameTheWayThePointerMoves) {
  Hub hub({}, {}, true);
  hub.Open();
  hub.OpenGarage();
  CarSelectionHandler* g = hub.garage();
  RotationHandler* spin = g->rotationHandler.get();
  ASSERT_TRUE(spin);
  EXPECT_FLOAT_EQ(spin->speed, 10.0f);
  // By itself: 10 degrees a second (and the opening's cover is gone).
  Quaternion before = hub.Object("Turntable")->transform().rotation();
  hub.engine.RunUntil(hub.engine.time().time() + 1.2);
  EXPECT_NEAR(TurnSince(hub, before), 12.0f, 0.3f);

  struct Case {
    Vector2 press;
    float step;  // pixels the pointer moves right each frame (negative: left)
    float turn;  // degrees the drag turns the table over its five frames
  };
  // On the open floor right of the panel, 5 frames of moving: 10 degrees either way, whatever
  // the distance; on the car's panel, no drag at all.
  const Case cases[] = {{{800.0f, 300.0f}, 30.0f, 10.0f}, {{800.0f, 300.0f}, -4.0f, -10.0f}, {{240.0f, 300.0f}, 30.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.press.x << " " << c.step);
    hub.engine.input().SetPointer(c.press, true);
    hub.engine.RunFrames(1);
    before = hub.Object("Turntable")->transform().rotation();
    Vector2 at = c.press;
    for (int f = 0; f < 5; ++f) {
      at.x += c.step;
      hub.engine.input().SetPointer(at, true);
      hub.engine.RunFrames(1);
    }
    // The first moving frame still has the table's own sixth of a degree in it.
    if (c.turn != 0.0f) {
      EXPECT_NEAR(TurnSince(hub, before), c.turn, 0.2f);
      EXPECT_FALSE(spin->enabled());
      EXPECT_EQ(spin->dir, c.turn > 0.0f ? g->posDir : g->negDir);
    } else {
      EXPECT_NEAR(std::fabs(TurnSince(hub, before)), 5.0f * 10.0f / 60.0f, 0.05f) << "only the table's own turn";
      EXPECT_TRUE(spin->enabled());
    }
    hub.engine.input().SetPointer(at, false);
    hub.engine.RunFrames(1);
    EXPECT_TRUE(spin->enabled()) << "let go, the table turns by itself again";
  }
  // It carries on the way the last drag went.
  EXPECT_EQ(spin->dir, g->negDir);
  before = hub.Object("Turntable")->transform().rotation();
  hub.engine.RunUntil(hub.engine.time().time() + 1.0);
  EXPECT_NEAR(TurnSince(hub, before), -10.0f, 0.3f);
}

TEST(GarageTurntable, QAndEAndAPadsShouldersTurnTheTableAsTheDragDoes) {
  struct Case {
    KeyCode key;
    float turn;
  };
  for (const Case& c : {Case{KeyCode::E, 20.0f}, Case{KeyCode::Q, -20.0f}, Case{KeyCode::Joystick1Button14, 20.0f},
                        Case{KeyCode::Joystick1Button13, -20.0f}}) {
    SCOPED_TRACE(KeyCodeName(c.key));
    Hub hub;
    hub.Open();
    hub.OpenGarage();
    CarSelectionHandler* g = hub.garage();
    hub.engine.input().SetKey(c.key, true);
    hub.engine.RunFrames(1);
    const Quaternion before = hub.Object("Turntable")->transform().rotation();
    hub.engine.RunFrames(10);
    EXPECT_NEAR(TurnSince(hub, before), c.turn, 0.01f);
    EXPECT_FALSE(g->rotationHandler->enabled());
    hub.engine.input().SetKey(c.key, false);
    hub.engine.RunFrames(2);
    EXPECT_TRUE(g->rotationHandler->enabled());
    EXPECT_EQ(g->rotationHandler->dir, c.turn > 0.0f ? g->posDir : g->negDir);
  }
}

TEST(GarageKeys, TheArrowsEnterAndTheBrowsingKeysWorkTheGarageAndEscapeLeavesIt) {
  Hub hub({}, {}, true);
  hub.Open();
  // From Play: down to Levels, down to Cars, Enter.
  hub.Tap(KeyCode::DownArrow);
  hub.Tap(KeyCode::DownArrow);
  EXPECT_EQ(Selected(hub), hub.Object("Cars_Button"));
  hub.Tap(KeyCode::Return);
  ASSERT_TRUE(hub.handler()->isCarCanvasActive);
  CarSelectionHandler* g = hub.garage();
  hub.Tap(KeyCode::Return);  // the next car's arrow has the focus
  EXPECT_EQ(g->currentCarIndex, 1);
  hub.Tap(KeyCode::Period);
  EXPECT_EQ(g->currentCarIndex, 2);
  hub.Tap(KeyCode::Comma);
  hub.Tap(KeyCode::Comma);
  EXPECT_EQ(g->currentCarIndex, 0);
  hub.Tap(KeyCode::PageDown);
  EXPECT_EQ(g->carTypeIndex, 1);
  hub.Tap(KeyCode::PageUp);
  hub.Tap(KeyCode::Joystick1Button18);
  EXPECT_EQ(g->carTypeIndex, 9);
  hub.Tap(KeyCode::Joystick1Button19);
  EXPECT_EQ(g->carTypeIndex, 0);
  EXPECT_EQ(g->currentCarIndex, 0);
  // Down from the arrow reaches what can be done with the car; left, the previous car's arrow.
  hub.Tap(KeyCode::Period);
  hub.Tap(KeyCode::DownArrow);
  EXPECT_EQ(Selected(hub), &g->selectBtn->gameObject());
  hub.Tap(KeyCode::Return);
  EXPECT_EQ(hub.prefs().GetInt(keys::SelectedCar), 1);
  hub.Tap(KeyCode::Escape);
  EXPECT_FALSE(hub.handler()->isCarCanvasActive);
  EXPECT_TRUE(hub.handler()->mainCanvas->activeSelf());
  EXPECT_TRUE(hub.Shown("Showroom_Model_1"));
  EXPECT_FALSE(hub.Shown("Showroom_Model_0"));
}
