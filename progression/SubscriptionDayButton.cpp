/*
 * Draws one day of a pass from the saved counts and pays it on a claim. OnEnable and a refused
 * claim both go through ShowDay, which picks one of three looks from ReadSubscription. ClaimReward
 * reads the saves again, credits through the ledger, and only then changes the look and tells its
 * listeners.
 */
#include "progression/SubscriptionDayButton.h"

#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "progression/SoundManager.h"
#include "saves/LocalizationManager.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

namespace {

std::string Word(const char* key) { return LocalizationManager::LocalizeWord("Power Menu", key); }

void SetShown(const Ref<GameObject>& o, bool shown) {
  if (GameObject* g = o.get()) g->SetActive(shown);
}

}  // namespace

void SubscriptionDayButton::OnEnable() {
  if (Text* t = dayText.get()) t->text = Word("Day") + " " + std::to_string(index);
  if (Text* t = claimText.get()) t->text = Word("Claim");
  ShowDay();
}

void SubscriptionDayButton::ShowDay() {
  const SubscriptionState s = ReadSubscription(SaveStore::Of(engine()), pass(), log());
  // With 5 days unlocked and 4 claimed, days 1 to 4 are cleared, day 5 is available and day 6
  // onwards stays locked.
  if (index < s.days || (index == s.days && s.claimed >= index)) return Cleared();
  if (index == s.days) return AvaliableNow();
  if (Button* b = clickBtn.get()) b->interactable = false;
  SetShown(activeCanvas, false);
  SetShown(clearedCanvas, false);
}

void SubscriptionDayButton::AvaliableNow() {
  if (Button* b = clickBtn.get()) b->interactable = true;
  SetShown(clearedCanvas, false);
  SetShown(activeCanvas, true);
}

void SubscriptionDayButton::Cleared() {
  if (Button* b = clickBtn.get()) b->interactable = false;
  SetShown(activeCanvas, false);
  SetShown(clearedCanvas, true);
  // Dropping a wait already running restarts the delay, so repeated calls leave a single hide
  // pending.
  CancelInvoke("ClosePopUp");
  if (const GameObject* face = mainCanvas.get(); face && face->activeSelf())
    Invoke("ClosePopUp", closeDelay, [this] { ClosePopUp(); });
}

void SubscriptionDayButton::ClosePopUp() { SetShown(mainCanvas, false); }

void SubscriptionDayButton::ClaimReward() {
  SaveStore& save = SaveStore::Of(engine());
  const SubscriptionState s = ReadSubscription(save, pass(), log());
  // claimable() gives 0 for none, so without the first test a button with index 0 would match it.
  if (index < 1 || index != s.claimable()) {
    // Not this day's to give (claimed already, or no longer the newest): show it as it stands.
    ShowDay();
    return;
  }
  const Payout reward = Reward();
  // Returning before the credit leaves the day unclaimed.
  if (reward.empty()) {
    log().Warn("Day " + std::to_string(index) + " of the " + pass().title + " has nothing to give");
    return;
  }
  const std::string claimedKey(pass().claimedDay);
  const int day = index;
  ledger::Credit(engine(), reward, [&claimedKey, day](SaveStore& store) { store.Save(claimedKey, day); });
  EventStream::Fields fields{{"pass", std::string(pass().name)}, {"day", std::int64_t{day}}};
  DescribeReward(fields);
  events().Emit("reward", std::move(fields));
  if (SoundManager* sound = SoundManager::Instance.get()) SoundManager::Play(sound->rewardSound);
  Cleared();
  // Comes last, so listeners that read the saves find the day claimed.
  onClaimed.Invoke();
}

}  // namespace game
