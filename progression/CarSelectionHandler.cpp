/*
 * Runs the garage: shows one car of the catalogue at a time, sells or selects it, turns the
 * turntable and offers free gold once a visit. SetCars is the centre: opening, browsing and a
 * purchase lead there, and it fills the texts, stars, bars and buttons and shows the model for
 * currentCarIndex. Ownership and the selected car are read from the preferences again on each
 * redraw, so a change has to be stored before SetCars is called. Update runs the offer's countdown
 * first, and while the prompt or the bonus card shows it returns before the drag and key steps.
 */
#include "progression/CarSelectionHandler.h"

#include <cstdint>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/EventSystem.h"
#include "progression/BonusCard.h"
#include "progression/MainMenuHandler.h"
#include "progression/RewardLedger.h"
#include "progression/MenuFocus.h"
#include "progression/RotationHandler.h"
#include "progression/SoundManager.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/PrefsStore.h"
#include "saves/Saturating.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

namespace {

std::string Store(std::string_view key) { return LocalizationManager::LocalizeWord("Store_Menu", key); }

// An unset reference is skipped here and in the two helpers below, so a scene may leave out a
// panel, button or label.
void Show(const Ref<GameObject>& o, bool shown) {
  if (GameObject* g = o.get()) g->SetActive(shown);
}

void ShowButton(const Ref<Button>& b, bool shown) {
  if (Button* button = b.get()) button->gameObject().SetActive(shown);
}

void SetText(const Ref<Text>& t, std::string text) {
  if (Text* label = t.get()) label->text = std::move(text);
}

// Asks for the whole chain of parents, so a pop-up left on inside a closed panel does not count as
// shown.
bool Shown(const Ref<GameObject>& o) {
  const GameObject* g = o.get();
  return g && g->activeInHierarchy();
}

}  // namespace

// ---- Opening and closing --------------------------------------------------------------------

void CarSelectionHandler::Awake() {
  if (Button* area = turntableArea.get()) {
    const Ref<CarSelectionHandler> self = this;
    // The area reports a press on itself here; DragTable reads the flag in its next run and clears
    // it.
    area->onRefusedPointerDown.AddListener([self] {
      if (CarSelectionHandler* h = self.get()) h->pressedOnArea_ = true;
    });
  }
}

void CarSelectionHandler::OnEnable() {
  SaveStore& save = SaveStore::Of(engine());
  // The offer comes sooner with each visit: a stored 30 waits 30 seconds now and leaves 20 for the
  // next time. At zero or below, the first Update can make the offer.
  const int timer = save.Load(keys::CarAdTimer, keys::CarAdTimerDefault);
  adPopTimer = static_cast<float>(timer);
  save.Save(keys::CarAdTimer, SaturatingAdd(timer, -10));
  isAdCalled = false;
  offeredThisVisit_ = false;
  const int size = carsList ? static_cast<int>(carsList->Cars.size()) : 0;
  SetCars(SelectedCarIndex(PrefsStore::Of(engine()), size, log()));
}

void CarSelectionHandler::OnDisable() {
  CancelInvoke("HideRefusal");
  Show(refusalLine, false);
  Show(freeGoldPrompt, false);
  // Closing the card forfeits the gold; otherwise its countdown could still pay out after the
  // garage has closed. activeSelf holds even when a parent is already off.
  if (BonusCard* card = bonusCard.get(); card && card->gameObject().activeSelf()) card->Close();
  dragging_ = keyTurning_ = pressedOnArea_ = false;
  // A visit can end in mid-drag, while the handler is switched off, so it is switched on again
  // here.
  if (RotationHandler* r = rotationHandler.get()) r->SetEnabled(true);
  // The seat shows the player's car again (its model was built when it was last shown).
  const int size = carsList ? static_cast<int>(carsList->Cars.size()) : 0;
  ShowModel(SelectedCarIndex(PrefsStore::Of(engine()), size, log()));
}

// ---- Showing a car --------------------------------------------------------------------------

const CarDatas* CarSelectionHandler::Entry(int i) const {
  // The range check for the catalogue: no catalogue, -1 or an index equal to the size gives null,
  // which callers have to test. The sign is checked before the cast to an unsigned index.
  if (!carsList || i < 0 || i >= static_cast<int>(carsList->Cars.size())) return nullptr;
  return &carsList->Cars[static_cast<std::size_t>(i)];
}

bool CarSelectionHandler::IsOwned(int i) const {
  const CarDatas* e = Entry(i);
  if (!e) return false;
  // A free car is owned with nothing stored. For the others the stored value must be exactly 1,
  // the value Buy writes.
  return e->isFreeCar || PrefsStore::Of(engine()).GetInt(keys::CarLocked(i), keys::CarLockedDefault) == 1;
}

void CarSelectionHandler::SetCars(int _carIndex) {
  const CarDatas* found = Entry(_carIndex);
  // An unknown index leaves the garage as it was, because currentCarIndex changes only after this
  // check.
  if (!found) {
    log().Warn("The garage has no car " + std::to_string(_carIndex) + " (the catalogue holds " +
               std::to_string(carsList ? carsList->Cars.size() : 0) + ")");
    return;
  }
  const CarDatas& e = *found;
  const int i = _carIndex;
  PrefsStore& prefs = PrefsStore::Of(engine());

  // 1. Name, type, caption.
  currentCarIndex = i;
  SetText(carNameText, LocalizationManager::LocalizeWord("Car Menu", e.carName));
  SetText(carTypeText, Store(CarsTypeName(e.carType)));
  SetText(carSpecialText, e.specialQualityString);
  Show(newCarPopUp, false);

  // 2. Ownership.
  const bool owned = IsOwned(i);
  Show(unlockInfoGroup, true);
  SetText(unlockInfoText, owned ? Store("Unlocked") : SpecialStringConverter(e));

  // 3. Rating and stat bars.
  for (std::size_t j = 0; j < reputationStars.size(); ++j) Show(reputationStars[j], static_cast<int>(j) < e.reputationStars);
  // Bars beyond the car's own stats go to zero; otherwise they would keep the values of the car
  // shown before.
  for (std::size_t j = 0; j < carStats.size(); ++j)
    if (Slider* bar = carStats[j].get()) bar->SetValue(j < e.carStats.size() ? static_cast<float>(e.carStats[j]) : 0.0f);

  if (owned) {
    // 4. Select, and the new-car pop-up the first time.
    ShowButton(selectBtn, true);
    ShowButton(goldBuyBtn, false);
    ShowButton(diamondBuyBtn, false);
    const bool selected = i == prefs.GetInt(keys::SelectedCar, keys::SelectedCarDefault);
    SetText(selectBtnText, Store(selected ? "Selected" : "Select"));
    // The player's present car shows a Select button that takes no press, so the same choice is
    // not stored and reported again.
    if (Button* b = selectBtn.get()) b->interactable = !selected;
    SaveStore& save = SaveStore::Of(engine());
    if (save.Load(keys::NewCar(i), keys::NewCarDefault)) {
      Show(newCarPopUp, true);
      // Cleared as soon as the pop-up shows, so it appears once for each time the flag is set; the
      // next SetCars hides it.
      save.Save(keys::NewCar(i), false);
    }
  } else {
    // 5. The buy buttons of the ways it is sold.
    ShowButton(selectBtn, false);
    ShowBuyButtons(e);
  }

  // 6. The model and the badge.
  ShowModel(i);
  mainType = e.carType;
  SetTypeData();
}

void CarSelectionHandler::ShowBuyButtons(const CarDatas& e) {
  ShowButton(goldBuyBtn, e.isGoldUnlockable);
  ShowButton(diamondBuyBtn, e.isDiamondUnlockable);
  if (e.isGoldUnlockable) SetText(goldBuyBtnText, std::to_string(e.goldCost));
  if (e.isDiamondUnlockable) SetText(diamondBuyBtnText, std::to_string(e.diamondCost));
}

void CarSelectionHandler::ShowModel(int i) {
  // An index without a model gives null: the seat is then emptied and currentCar is null too.
  GameObject* next = i >= 0 && i < static_cast<int>(allCarsList.size()) ? allCarsList[static_cast<std::size_t>(i)].get() : nullptr;
  if (GameObject* shown = currentCar.get(); shown && shown != next) shown->SetActive(false);
  // Every other model is put away too: the seat may have shown the player's car while closed.
  for (const auto& model : allCarsList)
    if (GameObject* m = model.get(); m && m != next && m->activeSelf()) m->SetActive(false);
  if (next) next->SetActive(true);
  currentCar = next;
}

void CarSelectionHandler::SetTypeData() {
  const int t = static_cast<int>(mainType);
  // A type outside the range leaves the badge as it was instead of indexing past the sprites and
  // colors.
  if (t < 0 || t >= CarsTypeCount) return;
  if (Image* badge = carTypeImage.get()) {
    badge->sprite = carTypeSprites[static_cast<std::size_t>(t)];
    badge->color = carTypeColors[static_cast<std::size_t>(t)];
  }
  SetText(carTypeMainText, Store(CarsTypeName(mainType)));
}

// The hint by the ways the car is offered (gold, level, diamond). A car offered only for gold,
// or only for diamonds, says how to get it, and one offered no way at all (a reward brings it)
// reads "Locked": a car that is not owned never reads "Unlocked".
std::string CarSelectionHandler::SpecialStringConverter(const CarDatas& _carData) {
  // Rows 2 and 6 hold this same pointer, which lets the test further down compare addresses
  // instead of text.
  constexpr const char* kLevelHint = "Beat Level 3 Or Buy With Gold Or Gem";
  // Indexed by gold * 4 + level * 2 + diamond.
  constexpr const char* kHints[8] = {
      "Locked",                  // no way offered
      "Unlock With Gems",        // diamonds
      kLevelHint,                // level
      "Unlock With Gems",        // level, diamonds
      "Unlock With Gold Coins",  // gold
      "Unlock With Gold Coins",  // gold, diamonds
      kLevelHint,                // gold, level
      "Unlock With Gold Or Gems",  // gold, level, diamonds
  };
  // Gold and level without diamonds make 4 + 2 = 6, the level hint; diamonds alone make 1.
  const int row = (_carData.isGoldUnlockable ? 4 : 0) + (_carData.isLevelUnlockable ? 2 : 0) + (_carData.isDiamondUnlockable ? 1 : 0);
  const std::string text = Store(kHints[row]);
  // The 3 in the level hint stands for the car's own level: with levelUnlock 7, "Beat Level 3"
  // becomes "Beat Level 7". A translation without a 3 is returned as it is.
  if (kHints[row] != kLevelHint || text.find('3') == std::string::npos) return text;
  return LocalizationManager::PutNumber(text, '3', std::to_string(_carData.levelUnlock));
}

// ---- Browsing -------------------------------------------------------------------------------

void CarSelectionHandler::ShowNextCar() {
  // Stepping car by car stops at the ends: with 10 models, index 9 stays where it is. The limit is
  // the number of models; SetCars then checks the index against the catalogue.
  if (currentCarIndex < static_cast<int>(allCarsList.size()) - 1) SetCars(currentCarIndex + 1);
}

void CarSelectionHandler::ShowPrevCar() {
  if (currentCarIndex > 0) SetCars(currentCarIndex - 1);
}

void CarSelectionHandler::NextCarType() {
  // Types go round, unlike single cars: after the last type comes 0. carTypeInitials gives the car
  // to show for the type.
  carTypeIndex = carTypeIndex >= CarsTypeCount - 1 ? 0 : carTypeIndex + 1;
  SetCars(carTypeInitials[static_cast<std::size_t>(carTypeIndex)]);
}

void CarSelectionHandler::PrevCarType() {
  carTypeIndex = carTypeIndex <= 0 ? CarsTypeCount - 1 : carTypeIndex - 1;
  SetCars(carTypeInitials[static_cast<std::size_t>(carTypeIndex)]);
}

void CarSelectionHandler::SetTutorialCar() {
  currentCarIndex = 0;
  ShowButton(selectBtn, false);
  ShowButton(diamondBuyBtn, false);
  SetCars(0);
}

// ---- Selecting and buying -------------------------------------------------------------------

void CarSelectionHandler::SelectCar() {
  // Only an owned car can be the player's: the button shows for owned cars alone, and a press
  // that reaches here otherwise (a script) is refused.
  if (!IsOwned(currentCarIndex)) return;
  if (SoundManager* sm = SoundManager::Instance.get()) SoundManager::Play(sm->carSelectedSnd);
  // SetCars compares with this value to tell the selected car from the others, so a later redraw
  // keeps the button switched off.
  PrefsStore::Of(engine()).SetInt(keys::SelectedCar, currentCarIndex);
  SetText(selectBtnText, Store("Selected"));
  if (Button* b = selectBtn.get()) b->interactable = false;
  events().Emit("select", {{"car", std::int64_t{currentCarIndex}}});
}

void CarSelectionHandler::BuyCarViaGold() { Buy(false); }
void CarSelectionHandler::BuyCarViaDiamond() { Buy(true); }

// Both currencies take this one path, and false means that nothing was paid. The checks run from
// offer and ownership to balance, and payment comes only after they have passed.
bool CarSelectionHandler::Buy(bool diamonds) {
  const CarDatas* e = Entry(currentCarIndex);
  MainMenuHandler* hub = MainMenuHandler::Instance.get();
  // The balances are read from the hub, so without one nothing can be bought.
  if (!e || !hub) return false;
  const bool offered = diamonds ? e->isDiamondUnlockable : e->isGoldUnlockable;
  // A car already owned is never paid for twice.
  if (!offered || IsOwned(currentCarIndex)) return false;
  const int cost = diamonds ? e->diamondCost : e->goldCost;
  const int balance = diamonds ? hub->totalDiamondCoins : hub->totalGoldCoins;
  // An exact balance is enough: 500 buys a car that costs 500, while 499 is refused.
  if (balance < cost) {
    Refuse(diamonds ? "Not enough diamonds" : "Not enough gold");
    return false;
  }
  if (SoundManager* sm = SoundManager::Instance.get()) SoundManager::Play(diamonds ? sm->diamondBuySnd : sm->purchaseSnd);
  // The price and the car in one pay-out: a game that ends half-way has paid for nothing or
  // owns what it paid for.
  Payout p;
  (diamonds ? p.diamonds : p.gold) = -cost;
  // This is the flag IsOwned reads, so the SetCars below draws the car as owned, with Select in
  // place of the buy buttons.
  p.prefsInts.emplace_back(keys::CarLocked(currentCarIndex), 1);
  ledger::Credit(engine(), p);
  events().Emit("purchase", {{"car", std::int64_t{currentCarIndex}},
                             {"currency", std::string(diamonds ? "diamond" : "gold")},
                             {"cost", std::int64_t{cost}},
                             {"balance", std::int64_t{diamonds ? hub->totalDiamondCoins : hub->totalGoldCoins}}});
  // A refusal from an earlier press would otherwise stay beside the car just bought until its
  // timer ran out.
  CancelInvoke("HideRefusal");
  Show(refusalLine, false);
  SetCars(currentCarIndex);
  // The buy button that had the focus is gone: Select takes it.
  if (Button* b = selectBtn.get(); b && b->IsInteractable())
    if (EventSystem* es = EventSystem::Current(scene())) es->SetSelectedGameObject(&b->gameObject());
  return true;
}

void CarSelectionHandler::Refuse(const char* key) {
  SetText(refusalText, Store(key));
  Show(refusalLine, true);
  // The earlier timer is dropped first. Otherwise a refusal shown one second before that timer
  // ends would vanish after a second instead of after refusalSeconds.
  CancelInvoke("HideRefusal");
  Invoke("HideRefusal", refusalSeconds, [this] { Show(refusalLine, false); });
}

// ---- The free gold offer --------------------------------------------------------------------

void CarSelectionHandler::OfferFreeGold() {
  // Set before the prompt is looked up: without a prompt, Update would otherwise come back here
  // every frame.
  offeredThisVisit_ = true;
  GameObject* prompt = freeGoldPrompt.get();
  if (!prompt) return;
  prompt->SetActive(true);
  FocusFirstButton(scene(), prompt);
}

void CarSelectionHandler::TakeFreeGold() {
  // A press that arrives while the prompt is hidden must not start the card.
  if (!Shown(freeGoldPrompt)) return;
  Show(freeGoldPrompt, false);
  BonusCard* card = bonusCard.get();
  // Without a card the prompt just closes and no gold is given.
  if (!card) return FocusGarage();
  const Ref<CarSelectionHandler> self = this;
  const int gold = freeGold;
  // The amount was copied above, so the grant pays what freeGold held when the player accepted.
  // The gold goes to the hub even if this handler is gone by then; only the focus needs the
  // handler, which is why it is reached through the Ref.
  card->Show(
      [self, gold] {
        if (MainMenuHandler* hub = MainMenuHandler::Instance.get()) hub->UpdateGoldCoins(gold);
        if (SoundManager* sm = SoundManager::Instance.get()) SoundManager::Play(sm->rewardSound);
        if (CarSelectionHandler* h = self.get()) h->FocusGarage();
      },
      [self] {
        if (CarSelectionHandler* h = self.get()) h->FocusGarage();
      });
}

void CarSelectionHandler::DeclineFreeGold() {
  if (!Shown(freeGoldPrompt)) return;
  Show(freeGoldPrompt, false);
  FocusGarage();
}

bool CarSelectionHandler::PopUpShows() const {
  const BonusCard* card = bonusCard.get();
  return Shown(freeGoldPrompt) || (card && card->gameObject().activeInHierarchy());
}

// Closes one pop-up a call, the card before the prompt. False means that neither was open, so the
// caller can still use the key itself.
bool CarSelectionHandler::Back() {
  if (BonusCard* card = bonusCard.get(); card && card->gameObject().activeInHierarchy()) {
    card->Close();
    return true;
  }
  if (Shown(freeGoldPrompt)) {
    DeclineFreeGold();
    return true;
  }
  return false;
}

void CarSelectionHandler::FocusGarage() {
  // OnDisable can lead here through the card's forfeit; the check keeps the focus from going to a
  // garage that is off.
  if (gameObject().activeInHierarchy()) FocusFirstButton(scene(), &gameObject());
}

// ---- Every frame ----------------------------------------------------------------------------

void CarSelectionHandler::Update() {
  // 1. The developer key grants car 9.
  if (engine().config().developerKeys && input().GetKeyDown(KeyCode::U)) {
    PrefsStore::Of(engine()).SetInt(keys::CarLocked(9), 1);
    log().Info("Car 9 granted");
  }
  // 2. The prompt countdown; once it has run out, the offer, once a visit.
  if (!isAdCalled) {
    if (adPopTimer > 0.0f) adPopTimer -= time().deltaTime();
    if (adPopTimer <= 0.0f) isAdCalled = true;
  }
  // If a pop-up already shows when the timer runs out, the offer waits until it has closed.
  if (isAdCalled && !offeredThisVisit_ && !PopUpShows()) OfferFreeGold();
  if (PopUpShows()) {
    // A drag cut short by a pop-up is dropped, so it does not go on when the pop-up closes, and
    // the handler it had switched off comes back on.
    dragging_ = keyTurning_ = pressedOnArea_ = false;
    if (RotationHandler* r = rotationHandler.get()) r->SetEnabled(true);
    return;
  }
  // 3. The turntable, by the pointer and by keys; then the browsing keys.
  DragTable();
  TurnByKeys();
  BrowseByKeys();
}

// The drag and the keys both turn the holder here, by one dragStep a call. They switch the
// RotationHandler off first, so the two do not turn the car at the same time.
void CarSelectionHandler::TurnTable(const Vector3& axis) {
  if (GameObject* holder = cameraHolder.get()) holder->transform().Rotate(axis * dragStep);
  if (RotationHandler* r = rotationHandler.get()) r->dir = axis;
}

void CarSelectionHandler::DragTable() {
  const Input& in = input();
  const Vector3 pointer(in.pointerPosition(), 0.0f);
  if (in.pointerDown()) {
    dragStart = pointer;
    // Only a press on the open floor round the car turns it, not one on a panel or a button.
    const Button* area = turntableArea.get();
    // With no area set, a press anywhere starts a drag.
    dragging_ = !area || pressedOnArea_;
  }
  // The flag counts for one run only: if it were kept, a later press on a button could turn the
  // car.
  pressedOnArea_ = false;
  if (dragging_ && in.pointerHeld() && pointer != dragStart) {
    if (RotationHandler* r = rotationHandler.get()) r->SetEnabled(false);
    // Moving right from x 400 to 410 gives -10 and so posDir. dragStart follows the pointer, so
    // only the latest move decides, and reversing in mid-drag turns the car back at once.
    TurnTable(dragStart.x - pointer.x < 0.0f ? posDir : negDir);
    dragStart = pointer;
  }
  // The second test ends a drag whose release was not reported; without it the handler would stay
  // off.
  if (in.pointerUp() || (dragging_ && !in.pointerHeld())) {
    if (dragging_)
      if (RotationHandler* r = rotationHandler.get()) r->SetEnabled(true);
    dragging_ = false;
  }
}

void CarSelectionHandler::TurnByKeys() {
  const Input& in = input();
  const bool left = in.GetKey(KeyCode::Q) || in.GetKey(KeyCode::Joystick1Button13);
  const bool right = in.GetKey(KeyCode::E) || in.GetKey(KeyCode::Joystick1Button14);
  // Keys for both directions held together cancel out and count as not turning.
  const bool turning = left != right;
  if (turning) {
    if (RotationHandler* r = rotationHandler.get()) r->SetEnabled(false);
    TurnTable(right ? posDir : negDir);
  } else if (keyTurning_ && !dragging_) {
    // Reached only in the first frame after the keys are let go. If a drag is still on, the
    // handler stays off and DragTable switches it on when the drag ends.
    if (RotationHandler* r = rotationHandler.get()) r->SetEnabled(true);
  }
  keyTurning_ = turning;
}

// One key acts a frame, in this order, so two keys pressed together do not redraw the garage
// twice.
void CarSelectionHandler::BrowseByKeys() {
  const Input& in = input();
  if (in.GetKeyDown(KeyCode::PageDown) || in.GetKeyDown(KeyCode::Joystick1Button19)) NextCarType();
  else if (in.GetKeyDown(KeyCode::PageUp) || in.GetKeyDown(KeyCode::Joystick1Button18)) PrevCarType();
  else if (in.GetKeyDown(KeyCode::Period)) ShowNextCar();
  else if (in.GetKeyDown(KeyCode::Comma)) ShowPrevCar();
}

}  // namespace game
