/*
 * Turns a finished bonus card into one rewardEvent: the card's callback only raises
 * isrewardReceived, and Update then returns the focus and fires the event.
 */
#include "progression/RewardAdCaller.h"

#include "platform/core/Scene.h"
#include "progression/BonusCard.h"

using namespace platform;

namespace game {

void RewardAdCaller::UserChoseToWatchAd() {
  BonusCard* card = bonusCard.get();
  if (!card || card->showing()) return;
  focus_.Take(scene(), nullptr);
  const Ref<RewardAdCaller> self = this;
  card->Show(
      [self] {
        if (RewardAdCaller* c = self.get()) c->isrewardReceived = true;
      },
      [self] {
        if (RewardAdCaller* c = self.get()) c->GiveFocusBack();
      });
}

void RewardAdCaller::Update() {
  if (!isrewardReceived) return;
  // Lowered before the event, so a flag raised while listeners run survives to the next frame.
  isrewardReceived = false;
  GiveFocusBack();
  rewardEvent.Invoke();
}

void RewardAdCaller::GiveFocusBack() { focus_.GiveBack(scene(), &transform().root()->gameObject()); }

}  // namespace game
