/*
 * Offers a drawn amount of gold once per waiting period and pays it out. Refresh draws the amount
 * into currentReward, OpenPanel shows it, and RewardUser pays that same amount and schedules
 * ClosePanel, which refreshes the item. The saved claim time decides whether the coins are on
 * offer, while a currentReward above zero means an amount is drawn and not yet paid.
 */
#include "progression/RandomAdReward.h"

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/CurrencyText.h"
#include "progression/IapButtonHandler.h"
#include "progression/MenuFocus.h"
#include "progression/RewardLedger.h"
#include "progression/SoundManager.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

namespace {

void SetShown(const Ref<GameObject>& o, bool shown) {
  if (GameObject* g = o.get()) g->SetActive(shown);
}

}  // namespace

void RandomAdReward::OnEnable() { Refresh(); }

bool RandomAdReward::Offered() const {
  const SaveStore& save = SaveStore::Of(engine());
  const DateTime last = save.Load(keys::FreeCoinReward, keys::FreeCoinRewardDefault);
  // Strictly more: at exactly 23 hours the coins are not yet on offer. A clock set back before the
  // last claim gives a negative span, which also counts as not offered.
  return save.Now() - last > TimeSpan::FromHours(claimHours);
}

void RandomAdReward::Refresh() {
  const bool offered = Offered();
  if (Button* b = clickBtn.get()) b->interactable = offered;
  if (offered) {
    // Draws only when no amount is held, so showing the item again does not reroll it.
    if (currentReward <= 0) currentReward = rewardAmounts[static_cast<std::size_t>(random().Range(0, static_cast<int>(rewardAmounts.size())))];
    const std::string amount = FormatCurrency(currentReward);
    if (Text* t = coinText.get()) t->text = amount;
    if (Text* t = panelCoinText.get()) t->text = amount;
    return;
  }
  // Cleared while waiting, so the next offer draws a new amount.
  currentReward = 0;
  if (Text* t = coinText.get()) {
    const SaveStore& save = SaveStore::Of(engine());
    const DateTime next = save.Load(keys::FreeCoinReward, keys::FreeCoinRewardDefault) + TimeSpan::FromHours(claimHours);
    // After a claim at 10:00 with 23 hours to wait, next is 09:00 the following day, and at 12:00
    // the timer text is made from 21 hours.
    t->text = LocalizationManager::LocalizeWord("Store_Menu", "Again in") + " " + IapButtonHandler::TimerText(next - save.Now());
  }
}

void RandomAdReward::OpenPanel() {
  GameObject* panel = popCanvas.get();
  if (!panel || panel->activeSelf() || !Offered() || currentReward <= 0) return;
  // Undoes what RewardUser left on the panel after an earlier claim.
  SetShown(adBtn, true);
  SetShown(extraText, false);
  SetShown(coinEffect, false);
  if (Text* t = panelCoinText.get()) t->text = FormatCurrency(currentReward);
  focus_.Open(scene(), panel);
}

void RandomAdReward::ClosePanel() {
  // A panel closed by hand must not be closed again by the timer of its claim.
  CancelInvoke("AfterClaim");
  SetShown(coinEffect, false);
  if (focus_.Close(scene(), popCanvas.get())) Refresh();
}

void RandomAdReward::RewardUser() {
  // Claimed already, or the offer ran out under the card: nothing twice.
  if (currentReward <= 0 || !Offered()) {
    log().Info("The free coins are not on offer now; nothing is paid");
    return;
  }
  // The amount is copied and zeroed before paying, so a repeated call stops at the check above.
  const int gold = currentReward;
  currentReward = 0;
  Payout p;
  p.gold = gold;
  // The claim time is written inside Credit's save transaction, so the gold and the start of the
  // new wait are stored together.
  ledger::Credit(engine(), p, [](SaveStore& s) { s.Save(keys::FreeCoinReward, s.Now()); });
  events().Emit("reward", {{"free_coins", std::int64_t{gold}}});
  if (SoundManager* sm = SoundManager::Instance.get()) SoundManager::Play(sm->rewardSound);
  SetShown(coinEffect, true);
  SetShown(adBtn, false);
  SetShown(extraText, true);
  if (Button* b = clickBtn.get()) b->interactable = false;
  // adBtn may have held the focus and has just been hidden, so the focus moves to a button that
  // still shows.
  if (GameObject* panel = popCanvas.get(); panel && panel->activeSelf()) FocusFirstButton(scene(), panel);
  CancelInvoke("AfterClaim");
  const Ref<RandomAdReward> self = this;
  // The component may be gone when the delay ends, so the call goes through a Ref and checks it.
  Invoke("AfterClaim", closeDelay, [self] {
    if (RandomAdReward* r = self.get()) r->ClosePanel();
  });
}

bool RandomAdReward::showing() const {
  const GameObject* panel = popCanvas.get();
  return panel && panel->activeInHierarchy();
}

}  // namespace game
