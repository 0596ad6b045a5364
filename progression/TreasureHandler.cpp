/*
 * Credits race rewards and chests, then walks the player through them step by step.
 * PayLevelRewards or OpenStoredChest fills the pay-out from rewardData and credits it through the
 * ledger; GiveRewards and GetReward then only move rewardCount from one step to the next. At the
 * chest step the choices go through OpenChest, where chestStored_ and chestPaid_ decide whether a
 * list entry is removed and whether anything is still owed. isRewardViewed gates taps between
 * steps. The same class serves the race's result screen and the hub's canvas, told apart by
 * isInLevel.
 */
#include "progression/TreasureHandler.h"

#include <cstdio>
#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/clock/LocalClock.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SceneFader.h"
#include "platform/ui/Text.h"
#include "progression/BonusCard.h"
#include "progression/MenuFocus.h"
#include "progression/RewardLedger.h"
#include "progression/ShowIf.h"
#include "progression/SoundManager.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/Saturating.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

namespace {

// Steps run from 0 to 7 in the order StepValue lists them; the last shows the chest's cars.
constexpr int kLastStep = 7;
// Steps after this one show the chest's contents, so they are reached only once it is opened or
// when a stored chest starts there.
constexpr int kChestStep = 3;
constexpr std::size_t kMaxStoredChests = 4;

std::string L(std::string_view table, std::string_view key) { return LocalizationManager::LocalizeWord(table, key); }

// The same contents (the place in the list, the ready mark and the time aside).
bool SameContents(const ChestInfo& a, const ChestInfo& b) {
  return a.goldCoins == b.goldCoins && a.diamondCoins == b.diamondCoins && a.powerValue == b.powerValue &&
         a.carValue == b.carValue;
}

std::string JoinedNumbers(const std::vector<int>& values) {
  std::string out;
  for (int v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
  return out;
}

// Pads to two digits, so 5 gives "05"; a negative value loses its sign.
std::string TwoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v < 0 ? -v : v);
  return buf;
}

}  // namespace

// Finds a chest by its number and contents, or returns -1. Numbers start at 1, so chest 2 is first
// looked for at list[1]; a number below 1 is sent past the end to fail that test. The second pass
// handles a list whose positions no longer agree with the numbers its entries carry.
int FindStoredChest(const std::vector<ChestInfo>& list, const ChestInfo& chest) {
  const std::size_t at = chest.chestIndex >= 1 ? static_cast<std::size_t>(chest.chestIndex - 1) : list.size();
  if (at < list.size() && SameContents(list[at], chest)) return static_cast<int>(at);
  for (std::size_t k = 0; k < list.size(); ++k)
    if (list[k].chestIndex == chest.chestIndex && SameContents(list[k], chest)) return static_cast<int>(k);
  return -1;
}

// One-time set-up, called from each entry point that may run first. A repeated run would clear
// isChestDirectOpen, which PayLevelRewards may have set before Start is called.
void TreasureHandler::Begin() {
  if (started_) return;
  started_ = true;
  isChestDirectOpen = false;
  ledger::SettlePending(engine());
  RefreshBalances();
  adWatchedTimer = SaveStore::Of(engine()).Load(keys::AdChestTimer, keys::AdChestTimerDefault);
}

void TreasureHandler::Start() { Begin(); }

void TreasureHandler::RefreshBalances() {
  const SaveStore& save = SaveStore::Of(engine());
  totalGoldCoins = save.Load(keys::GoldCoins, keys::GoldCoinsDefault);
  totalDiamondCoins = save.Load(keys::DiamondCoins, keys::DiamondCoinsDefault);
}

// Turns a saved record into values that can be paid: negative amounts become 0, a power outside 1
// to 10 becomes 0 and negative car numbers are dropped. chestCars counts the cars kept, so {4, -1,
// 7} shows as 2.
RewardData TreasureHandler::ChestDataToRewardData(const ChestInfo& record) {
  RewardData r;
  r.chestCoins = record.goldCoins > 0 ? record.goldCoins : 0;
  r.chestDiamonds = record.diamondCoins > 0 ? record.diamondCoins : 0;
  r.chestPower = record.powerValue >= 1 && record.powerValue <= 10 ? record.powerValue : 0;
  for (int car : record.carValue)
    if (car >= 0) r.carTypes.push_back(car);
  r.chestCars = static_cast<int>(r.carTypes.size());
  return r;
}

void TreasureHandler::GetPower(int _powerIndex) {
  Payout p;
  p.power = _powerIndex;
  // An index outside 1 to 10 makes the pay-out empty, so no serial number is used for it.
  if (!p.empty()) ledger::Credit(engine(), p);
}

void TreasureHandler::PayLevelRewards() {
  Begin();
  if (levelPaid_) return;
  // Set for the object's lifetime, so a second call pays nothing. The new level is not part of the
  // pay-out; it is only shown as a step.
  levelPaid_ = true;
  Payout p;
  p.xp = rewardData.xp;
  p.gold = rewardData.goldCoins;
  // Stays empty when the race gave no chest or the chest is paid at once; otherwise it adds the
  // chest to the list within the same save transaction as the gold.
  std::function<void(SaveStore&)> keepChest;
  if (rewardData.chest > 0) KeepOrPayChest(p, keepChest);
  ledger::Credit(engine(), p, keepChest);
  RefreshBalances();
}

// Decides what becomes of a new chest: with fewer than four stored it prepares an entry to append,
// otherwise it adds the contents to p. Nothing is saved here, yet the flags already say stored or
// paid, so the caller must pass both p and keepChest to Credit.
void TreasureHandler::KeepOrPayChest(Payout& p, std::function<void(SaveStore&)>& keepChest) {
  SaveStore& save = SaveStore::Of(engine());
  const std::vector<ChestInfo> list = save.Load(keys::ListOfChest, std::vector<ChestInfo>{});
  if (list.size() < kMaxStoredChests) {
    storedChest_ = ChestInfo{};
    // Numbered by its place after appending: with 2 chests stored, this one is number 3.
    storedChest_.chestIndex = static_cast<int>(list.size()) + 1;
    storedChest_.achievedTime = save.Now() + TimeSpan::FromDays(1);
    storedChest_.goldCoins = rewardData.chestCoins;
    storedChest_.diamondCoins = rewardData.chestDiamonds;
    storedChest_.powerValue = rewardData.chestPower;
    storedChest_.carValue = rewardData.carTypes;
    chestStored_ = true;
    // The chest is captured by value and the list is loaded again inside the transaction, so the
    // append works on what the store holds at that moment.
    keepChest = [chest = storedChest_](SaveStore& s) {
      std::vector<ChestInfo> l = s.Load(keys::ListOfChest, std::vector<ChestInfo>{});
      l.push_back(chest);
      s.Save(keys::ListOfChest, l);
    };
    return;
  }
  // No room to keep it: it opens with the claim, and the chest step only shows it.
  p.gold = SaturatingAdd(p.gold, rewardData.chestCoins);
  // Saturating addition keeps a very large sum at the limit instead of overflowing.
  p.diamonds = SaturatingAdd(p.diamonds, rewardData.chestDiamonds);
  // Assigned, not added: both callers arrive with no power or cars in the pay-out.
  p.power = rewardData.chestPower;
  p.cars = rewardData.carTypes;
  chestPaid_ = true;
  // Makes the chest step offer only its direct Open button, which moves the display on without
  // paying again.
  isChestDirectOpen = true;
  log().Info("Four chests are stored already: this race's chest opens now");
}

// Opens a chest from the saved list and shows its contents. Returns false, with no event and no
// step shown, when the chest is no longer stored.
bool TreasureHandler::OpenStoredChest(const ChestInfo& record) {
  Begin();
  // A step of an earlier chest still on its way is not this chest's.
  CancelInvoke("GiveRewards");
  CancelInvoke("ShowBackButton");
  rewardData = ChestDataToRewardData(record);
  if (record.powerValue != 0 && rewardData.chestPower == 0)
    log().Warn("Stored chest " + std::to_string(record.chestIndex) + " names power " + std::to_string(record.powerValue) +
               ", which does not exist: it holds no power");
  // Starts at the chest's gold, skipping the race's steps and the choice of how to open it.
  rewardCount = 4;
  isRewardViewed = false;
  // rewardData now describes a chest, so a later PayLevelRewards must not pay it out as race
  // rewards.
  levelPaid_ = true;
  // Keeps the record as given, not the cleaned copy, because FindStoredChest compares it with the
  // saved contents.
  storedChest_ = record;
  chestStored_ = true;
  chestPaid_ = false;
  if (!OpenChest(nullptr)) return false;
  events().Emit("chest", {{"slot", std::int64_t{record.chestIndex}},
                          {"gold", std::int64_t{rewardData.chestCoins}},
                          {"diamonds", std::int64_t{rewardData.chestDiamonds}},
                          {"power", std::int64_t{rewardData.chestPower}},
                          {"cars", JoinedNumbers(rewardData.carTypes)}});
  GiveRewards();
  return true;
}

// Pays the current chest once and takes it out of the list if it was stored. Returns false,
// changing nothing, when it was paid already or is no longer listed. Callers pass alsoInSave for
// whatever must commit with it, such as the price.
bool TreasureHandler::OpenChest(const std::function<void(SaveStore&)>& alsoInSave) {
  if (chestPaid_) return false;
  SaveStore& save = SaveStore::Of(engine());
  if (chestStored_) {
    // The chest must still be in the list: one taken out already is not paid again.
    const std::vector<ChestInfo> list = save.Load(keys::ListOfChest, std::vector<ChestInfo>{});
    if (FindStoredChest(list, storedChest_) < 0) {
      log().Warn("The chest to open is no longer stored; nothing is paid");
      return false;
    }
  }
  Payout p;
  p.gold = rewardData.chestCoins;
  p.diamonds = rewardData.chestDiamonds;
  p.power = rewardData.chestPower;
  p.cars = rewardData.carTypes;
  const bool stored = chestStored_;
  const ChestInfo chest = storedChest_;
  ledger::Credit(engine(), p, [&](SaveStore& s) {
    if (stored) {
      std::vector<ChestInfo> l = s.Load(keys::ListOfChest, std::vector<ChestInfo>{});
      // Searched again on the list loaded inside the transaction, since the position found above
      // belongs to an earlier copy.
      if (const int at = FindStoredChest(l, chest); at >= 0) l.erase(l.begin() + at);
      // Closes the gap in the numbering: when chest 2 of 4 is taken, chests 3 and 4 become 2 and
      // 3, matching their positions again.
      for (std::size_t k = 0; k < l.size(); ++k) l[k].chestIndex = static_cast<int>(k) + 1;
      s.Save(keys::ListOfChest, l);
    }
    if (alsoInSave) alsoInSave(s);
  });
  // The flags change only after the credit. A second call then stops at chestPaid_, and SkipChest
  // sees that nothing is owed.
  chestStored_ = false;
  chestPaid_ = true;
  RefreshBalances();
  return true;
}

// What a step has to show; 0 or less makes GiveRewards pass over it. An unknown step also gives 0.
int TreasureHandler::StepValue(int step) const {
  switch (step) {
    case 0: return rewardData.xp;
    case 1: return rewardData.goldCoins;
    case 2: return rewardData.newLevel;
    case 3: return rewardData.chest;
    case 4: return rewardData.chestCoins;
    case 5: return rewardData.chestDiamonds;
    case 6: return rewardData.chestPower;
    case 7: return rewardData.chestCars;
    default: return 0;
  }
}

void TreasureHandler::ShowContinue(bool show) {
  SetActiveIf(continueButton, show);
  if (show) FocusFirstButton(scene(), continueButton.get());
}

// Shows the step at rewardCount, or the next one that has a value. With XP paid, no gold and no
// new level, step 1 passes over 2 and lands on the chest at 3.
void TreasureHandler::GiveRewards() {
  Begin();
  // A step worth nothing is passed over: no tap could move past it, since it is never marked as
  // viewed. Without a chest the chest's own steps are passed over too, straight to the end.
  while (rewardCount >= 0 && rewardCount <= kLastStep && StepValue(rewardCount) <= 0) {
    // Nothing left to show: either there is no chest, so its contents are skipped, or the final
    // step has no cars. The count goes to the last step so that the next tap in GetReward leaves
    // the screen.
    if (rewardCount == kChestStep || rewardCount == kLastStep) {
      rewardCount = kLastStep;
      isRewardViewed = true;
      ShowContinue(true);
      return;
    }
    ++rewardCount;
  }
  if (rewardCount < 0 || rewardCount > kLastStep) return;
  const int step = rewardCount;
  const int value = StepValue(step);
  ShowStep(step, value);
  if (step != kChestStep) {
    isRewardViewed = true;
    ShowContinue(true);
    return;
  }
  // The chest: its choices, and the keep-for-later choice a little later (not for a chest that
  // could not be kept, whose contents came with the claim: its Open leads on to the hub).
  isRewardViewed = false;
  ShowContinue(false);
  SetActiveIf(extraGlowObject, true);
  if (!isChestDirectOpen) {
    // The delayed call holds a reference it checks, not a bare pointer, in case the handler is
    // gone when it runs.
    const Ref<TreasureHandler> self = this;
    Invoke("ShowBackButton", 2.0f, [self] {
      if (TreasureHandler* t = self.get()) t->ShowBackButton();
    });
  }
  SetActiveIf(directOpenButton, isChestDirectOpen);
  SetActiveIf(optionButtons, !isChestDirectOpen);
  FocusFirstButton(scene(), isChestDirectOpen ? directOpenButton.get() : optionButtons.get());
}

void TreasureHandler::ShowStep(int step, int value) {
  if (isInLevel) {
    if (AudioSource* snd = rewardSnd.get()) snd->Play();
  } else if (SoundManager* sounds = SoundManager::Instance.get()) {
    SoundManager::Play(sounds->rewardSound);
  }
  const RewardSprite* picture = nullptr;
  // Index into rewardSprites for each step. Both gold steps share entry 1; the -1 belongs to step
  // 6, which takes the other branch and picks from powerSprites by its value, so power 3 uses
  // powerSprites[2].
  const int sprite[] = {0, 1, 2, 3, 1, 4, -1, 5};
  if (step == 6) {
    if (value >= 1 && static_cast<std::size_t>(value) <= powerSprites.size())
      picture = &powerSprites[static_cast<std::size_t>(value - 1)];
  } else if (static_cast<std::size_t>(sprite[step]) < rewardSprites.size()) {
    picture = &rewardSprites[static_cast<std::size_t>(sprite[step])];
  }
  if (Image* image = rewardImage.get()) {
    // Hidden and shown again, so that its appearing replays.
    image->gameObject().SetActive(false);
    image->gameObject().SetActive(true);
    // Without a picture the image keeps its previous sprite and colour, while the mark below is
    // emptied.
    if (picture) {
      image->sprite = picture->sprite;
      image->color = picture->color;
    }
  }
  if (Text* mark = rewardMarkText.get()) mark->text = picture ? picture->mark : std::string();
  std::string text;
  const std::string n = std::to_string(value);
  switch (step) {
    case 0: text = "+XP " + n; break;
    case 1:
    case 4: text = "+" + L("Store_Menu", "Gold") + " " + n; break;
    case 2: text = L("Power Menu", "Level Unlocked") + " " + n; break;
    case 3: text = "+ " + L("Store_Menu", "Chest"); break;
    case 5: text = "+" + L("Store_Menu", "Gems") + " " + n; break;
    case 6: text = "+1 " + L("Store_Menu", "Power"); break;
    case 7: text = "+" + n + " " + L("Store_Menu", "Cars"); break;
    default: break;
  }
  if (Text* name = rewardNameText.get()) name->text = text;
  events().Emit("reward", {{"step", std::int64_t{step}}, {"value", std::int64_t{value}}});
}

void TreasureHandler::GetReward() {
  // Up to step 6 a tap counts only once the current step is viewed. Clearing the flag at once
  // means a second tap during the short delay cannot skip a reward.
  if (isRewardViewed && rewardCount <= 6) {
    isRewardViewed = false;
    ++rewardCount;
    const Ref<TreasureHandler> self = this;
    Invoke("GiveRewards", 0.1f, [self] {
      if (TreasureHandler* t = self.get()) t->GiveRewards();
    });
  } else if (rewardCount == kLastStep) {
    // After the last step the result screen goes back to the menu scene, while the hub just hides
    // its canvas.
    if (isInLevel)
      LoadNextLevel();
    else
      CloseCanvas();
  }
}

void TreasureHandler::ShowBackButton() { SetActiveIf(backButton, true); }

// Leaves the chest step for the contents once the chest is paid. The pending back button is
// cancelled first, or it could appear over the steps that follow.
void TreasureHandler::AfterChestOpened() {
  CancelInvoke("ShowBackButton");
  SetActiveIf(directOpenButton, false);
  SetActiveIf(optionButtons, false);
  SetActiveIf(backButton, false);
  isRewardViewed = false;
  ++rewardCount;
  const Ref<TreasureHandler> self = this;
  Invoke("GiveRewards", 0.1f, [self] {
    if (TreasureHandler* t = self.get()) t->GiveRewards();
  });
}

void TreasureHandler::CheckIsWatchAdAvaliable() {
  if (!isAdWatchable || rewardCount != kChestStep) return;
  BonusCard* card = rewardAdCaller.get();
  if (!card) return;
  // The choices wait behind the card; closing it brings them back.
  SetActiveIf(optionButtons, false);
  SetActiveIf(backButton, false);
  const Ref<TreasureHandler> self = this;
  card->Show([self] { if (TreasureHandler* t = self.get()) t->WatchAdToOpen(); },
             [self] {
               TreasureHandler* t = self.get();
               // Closing the card matters only while the choice is still open; if the chest was
               // paid or the display moved on, the buttons must stay hidden.
               if (!t || t->rewardCount != kChestStep || t->chestPaid_) return;
               SetActiveIf(t->optionButtons, true);
               // If the two-second wait is still running, it will bring the button itself.
               if (!t->IsInvoking("ShowBackButton")) t->ShowBackButton();
               FocusFirstButton(t->scene(), t->optionButtons.get());
             });
}

void TreasureHandler::WatchAdToOpen() {
  if (!isAdWatchable || rewardCount != kChestStep) return;
  // Computed once, so the saved timer and the one Update counts down from are the same.
  const DateTime next = SaveStore::Of(engine()).Now() + TimeSpan::FromHours(1);
  // The timer is written in the chest's own transaction, so the chest cannot be paid without the
  // wait starting. If the opening fails, neither changes.
  if (!chestPaid_ && !OpenChest([next](SaveStore& s) { s.Save(keys::AdChestTimer, next); })) return;
  isAdWatchable = false;
  adWatchedTimer = next;
  AfterChestOpened();
}

void TreasureHandler::DiamondOpenChest() {
  if (rewardCount != kChestStep || chestPaid_) return;
  const int cost = diamondOpenCost;
  // Checked before anything is written; a balance equal to the cost is enough.
  if (ledger::DiamondBalance(engine()) < cost) return;
  Engine& e = engine();
  // The price is taken inside the transaction that pays the chest, so neither can be saved without
  // the other.
  if (!OpenChest([&e, cost](SaveStore&) { ledger::AddDiamonds(e, -cost); })) return;
  AfterChestOpened();
}

void TreasureHandler::DirectOpenChest() {
  if (rewardCount != kChestStep) return;
  // A chest credited with the claim only moves the display on; one still unpaid is opened here
  // first.
  if (!chestPaid_ && !OpenChest(nullptr)) return;
  AfterChestOpened();
}

void TreasureHandler::SkipChest() {
  // The chest of a claim waits in "ListOfChest" already, or (no room) was credited with the
  // claim; one that is neither (a pay-out shown without the claim) is kept or credited now.
  if (rewardData.chest > 0 && !chestStored_ && !chestPaid_) {
    // A fresh pay-out holding only the chest, since the race's XP and gold are PayLevelRewards'
    // business.
    Payout p;
    std::function<void(SaveStore&)> keepChest;
    KeepOrPayChest(p, keepChest);
    ledger::Credit(engine(), p, keepChest);
  }
  LoadNextLevel();
}

void TreasureHandler::LoadNextLevel() {
  // Saved before the fade is requested, so the mark is in the store by the time the menu scene
  // loads.
  SaveStore::Of(engine()).Save(keys::ReturnedFromLevel, true);
  if (!engine().HasScene("MainMenu"))
    log().Warn("There is no \"MainMenu\" scene to go back to");
  else
    SceneFader::Of(engine()).FadeToScene("MainMenu", Vector4(0.0f, 0.0f, 0.0f, 1.0f), 1.0f);  // refused while a fade runs
}

void TreasureHandler::CloseCanvas() {
  SetActiveIf(treasureRewardCanvas, false);
  // Raised after the canvas is hidden, so listeners find it closed.
  onCanvasClosed.Invoke();
}

void TreasureHandler::OnDisable() {
  if (isInLevel) return;
  // A step still waiting must not play its sound or send its event once the hub's canvas is
  // hidden.
  CancelInvoke("GiveRewards");
}

// Keeps the ad button in step with its timer, on the result screen only. The remaining time is
// worked out afresh each frame from the stored end time, so the button comes back by itself when
// the wait is over.
void TreasureHandler::Update() {
  if (!isInLevel) return;
  const TimeSpan remaining = adWatchedTimer - SaveStore::Of(engine()).Now();
  Button* button = adButton.get();
  Text* label = adButtonText.get();
  Text* timer = adButtonTimerText.get();
  if (remaining > TimeSpan(0)) {
    // WatchAdToOpen and the card test this flag too, so the wait holds even for a call that does
    // not come from the button.
    isAdWatchable = false;
    if (button) button->interactable = false;
    if (label) label->color = Vector4(1.0f, 1.0f, 1.0f, 0.35f);
    if (timer) timer->text = L("Store_Menu", "Wait") + " " + TwoDigits(remaining.Minutes()) + ":" + TwoDigits(remaining.Seconds());
  } else {
    isAdWatchable = true;
    if (button) button->interactable = true;
    if (label) label->color = Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    if (timer) timer->text.clear();
  }
}

}  // namespace game
