/*
 * Keeps one power's saved values, its captions and its paid operations in step. An upgrade or
 * purchase reloads the saved values, checks that it can go ahead, credits one ledger pay-out and
 * only then copies the new values into the fields. Paid then emits the event, plays the sound,
 * redraws and starts the effect. Refresh draws from the fields and runs each frame, so a changed
 * field shows without a further call.
 */
#include "progression/PowerUpInfo.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/events/EventStream.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "powers/PowerPickUp.h"
#include "progression/MainMenuHandler.h"
#include "progression/PowerUpPopup.h"
#include "progression/RewardLedger.h"
#include "progression/SoundManager.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/PowerKeys.h"
#include "saves/PrefsStore.h"
#include "saves/Saturating.h"
#include "saves/SaveStore.h"
#include "saves/SavedIndex.h"

using namespace platform;

namespace game {

namespace {

constexpr int kFullProgress = 100;  // percent

void SetText(const Ref<Text>& t, std::string text) {
  if (Text* label = t.get()) label->text = std::move(text);
}

std::string Word(std::string_view key) { return LocalizationManager::LocalizeWord("Power Menu", key); }

}  // namespace

void ShowSprite(Image* image, const PowerUpSprite& picture) {
  if (!image) return;
  image->sprite = picture.sprite;
  image->color = picture.color;
}

void ShowForAWhile(Component& owner, const Ref<GameObject>& line, float seconds) {
  GameObject* shown = line.get();
  if (!shown) return;
  shown->SetActive(true);
  // A second refusal restarts the wait; without the cancel, the earlier call would hide the line
  // too soon.
  owner.CancelInvoke("HideRefusal");
  owner.Invoke("HideRefusal", seconds, [line] {
    if (GameObject* l = line.get()) l->SetActive(false);
  });
}

// ---- Saved values ---------------------------------------------------------------------------

int PowerUpInfo::Steps() const {
  // The smallest of the two table sizes and maxUpdateCount wins, so a step below the result is a
  // valid index in both tables: 6 times, 5 costs and a maxUpdateCount of 6 give 5. A negative
  // maxUpdateCount gives 0.
  const int tables = static_cast<int>(std::min(upgradeTime.size(), upgradeCost.size()));
  return std::max(0, std::min(maxUpdateCount, tables));
}

void PowerUpInfo::Load() {
  const PrefsStore& prefs = PrefsStore::Of(engine());
  currentTime = ReadClamped(prefs, keys::PowerTime(powerName), defaultTime, 0, kMaxPowerSeconds, &log());
  // The field serves as its own default, so the scene's value stands until something has been
  // saved.
  upgradeCount = ReadClamped(prefs, keys::PowerUpgradeCount(powerName), upgradeCount, 0, kFullProgress, &log());
  if (!savedPowerName.empty())
    totalNumber = ReadClamped(prefs, savedPowerName, keys::PowerCountDefault, 0, std::numeric_limits<int>::max(), &log());
  currentUpdateCount = ReadIndex(prefs, keys::PowerCurrentUpateCount(powerName), 0, Steps(), log());
}

void PowerUpInfo::OnEnable() {
  Load();
  Refresh();
}

// ---- What the tile shows --------------------------------------------------------------------

bool PowerUpInfo::HasNextStep() const { return currentUpdateCount >= 0 && currentUpdateCount + 1 < Steps(); }

int PowerUpInfo::NextStepCost() const {
  // With 5 steps, step 3 is priced by entry 4, and step 4 has no successor and costs 0.
  // HasNextStep guards the index.
  return HasNextStep() ? upgradeCost[static_cast<std::size_t>(currentUpdateCount + 1)] : 0;
}

std::string PowerUpInfo::TimeCaption() const { return std::to_string(currentTime) + "s"; }
std::string PowerUpInfo::UnitsCaption() const { return "x" + std::to_string(totalNumber); }

std::string PowerUpInfo::ValueCaption() const {
  return upgradeCount >= kFullProgress ? std::string("99") : std::to_string(upgradeCount);
}

std::string PowerUpInfo::ProgressCaption(bool withMark) const {
  if (upgradeCount >= kFullProgress) return Word("Max") + (withMark ? "!" : "");
  return std::to_string(upgradeCount) + "/100";
}

std::string PowerUpInfo::UpgradeCaption() const { return HasNextStep() ? std::to_string(NextStepCost()) : Word("Max"); }

void PowerUpInfo::Refresh() {
  SetText(valueText, ValueCaption());
  SetText(otherValueText, ProgressCaption(true));
  // Below 100 percent the images keep the pictures they already have.
  if (upgradeCount >= kFullProgress) {
    ShowSprite(sliderImage.get(), sliderMaxSprite);
    ShowSprite(valueImage.get(), valueMaxSprite);
  }
  SetText(totalNumberText, UnitsCaption());
  SetText(totalTimeText, TimeCaption());
  // Set without notifying, since a redraw in each frame must not fire the slider's change
  // handlers.
  if (Slider* s = valueSlider.get()) s->SetValueWithoutNotify(static_cast<float>(upgradeCount));
  SetText(buyText, std::to_string(buyCost));
  SetText(updateText, UpgradeCaption());
  if (Button* b = upgradeButton.get()) b->interactable = HasNextStep();
  if (GameObject* coin = upgradeCoin.get(); coin && coin->activeSelf() != HasNextStep()) coin->SetActive(HasNextStep());
}

void PowerUpInfo::Update() { Refresh(); }

// ---- Paying ---------------------------------------------------------------------------------

int PowerUpInfo::Gold() const {
  if (const MainMenuHandler* hub = MainMenuHandler::Instance.get()) return hub->totalGoldCoins;
  return SaveStore::Of(engine()).Load(keys::GoldCoins, keys::GoldCoinsDefault);
}

// A balance equal to the cost is enough. On false the refusal line has already been requested, so
// callers simply return.
bool PowerUpInfo::Afford(int cost) {
  if (Gold() >= cost) return true;
  ShowForAWhile(*this, refusalLine, refusalSeconds);
  return false;
}

void PowerUpInfo::ShowEffect(const Ref<GameObject>& effect) {
  if (GameObject* e = effect.get()) {
    // Hidden and shown again, so that it plays from its start.
    e->SetActive(false);
    e->SetActive(true);
  }
  // Both effects share this one delayed call, and it hides both. An upgrade effect started at 0 s
  // and a purchase effect at 0.6 s therefore disappear together at 1.6 s.
  CancelInvoke("DeactivateEffect");
  Invoke("DeactivateEffect", 1.0f, [this] { DeactivateEffect(); });
}

void PowerUpInfo::DeactivateEffect() {
  if (GameObject* e = upgradeEffect.get()) e->SetActive(false);
  if (GameObject* e = buyEffect.get()) e->SetActive(false);
}

bool PowerUpInfo::UpgradePower() {
  Load();
  if (!HasNextStep()) return false;
  const int step = currentUpdateCount + 1;
  const int cost = upgradeCost[static_cast<std::size_t>(step)];
  if (!Afford(cost)) return false;
  // Clamped to the same range Load accepts, so the time credited here and the time read back later
  // agree.
  const int time = std::clamp(upgradeTime[static_cast<std::size_t>(step)], 0, kMaxPowerSeconds);
  // Each upgrade adds an equal whole share: a maxUpdateCount of 5 adds 20, so 20 percent reaches
  // 100 after four upgrades, and 6 adds 16 because the division drops the remainder. The divisor
  // is at least 1, which rules out a division by zero, and the sum is capped at 100.
  const int progress = std::min(kFullProgress, SaturatingAdd(upgradeCount, kFullProgress / std::max(1, maxUpdateCount)));

  Payout p;
  p.gold = -cost;
  p.prefsInts = {{keys::PowerTime(powerName), time},
                 {keys::PowerUpgradeCount(powerName), progress},
                 {keys::PowerCurrentUpateCount(powerName), step}};
  ledger::Credit(engine(), p);
  // The fields must change before Paid runs, because Paid redraws the tile from them.
  currentUpdateCount = step;
  currentTime = time;
  upgradeCount = progress;
  Paid("upgrade", {{"step", std::int64_t{step}}, {"time", std::int64_t{time}}, {"cost", std::int64_t{cost}}}, &SoundManager::upgradeSnd,
       upgradeEffect);
  return true;
}

bool PowerUpInfo::BuyPower() {
  Load();
  // The key is tested first, so a tile without a count key returns without showing the refusal
  // line.
  if (savedPowerName.empty() || !Afford(buyCost)) return false;
  // At the largest int the count stays where it is instead of overflowing.
  const int count = SaturatingAdd(totalNumber, 1);
  Payout p;
  p.gold = -buyCost;
  p.prefsInts = {{savedPowerName, count}};
  ledger::Credit(engine(), p);
  totalNumber = count;
  Paid("purchase", {{"count", std::int64_t{count}}, {"cost", std::int64_t{buyCost}}}, &SoundManager::purchaseSnd, buyEffect);
  return true;
}

// Call this after the credit, since Gold() is read here for the report. The power goes in front
// and the gold at the end, so an upgrade lists power, step, time, cost, gold. `sound` is a pointer
// to a member, which lets callers name a sound before it is known whether a SoundManager exists.
void PowerUpInfo::Paid(std::string event, EventStream::Fields fields, Ref<AudioSource> SoundManager::*sound, const Ref<GameObject>& effect) {
  fields.insert(fields.begin(), {"power", powerName});
  fields.emplace_back("gold", std::int64_t{Gold()});
  events().Emit(std::move(event), std::move(fields));
  if (SoundManager* sm = SoundManager::Instance.get()) SoundManager::Play(sm->*sound);
  Refresh();
  ShowEffect(effect);
}

// Does not go through Paid, so its event has no gold field and this method plays no sound. Without
// a count key it returns before the credit, and `alsoInSave` is not passed on.
void PowerUpInfo::AdReward(const std::function<void(SaveStore&)>& alsoInSave) {
  Load();
  if (savedPowerName.empty()) return;
  const int count = SaturatingAdd(totalNumber, 1);
  Payout p;
  p.prefsInts = {{savedPowerName, count}};
  ledger::Credit(engine(), p, alsoInSave);
  totalNumber = count;
  events().Emit("reward", {{"power", powerName}, {"count", std::int64_t{count}}});
  Refresh();
  ShowEffect(buyEffect);
}

void PowerUpInfo::OpenInfoPanel() {
  SoundManager::Click();
  if (PowerUpPopup* panel = popupInfo.get()) panel->ShowPopUp(this);
}

}  // namespace game
