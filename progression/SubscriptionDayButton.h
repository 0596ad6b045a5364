#pragma once
// SubscriptionDayButton: one day of a pass's calendar, the part the car pass's day
// (CarSubRewardButton) and the diamond pass's day (GemSubRewardButton) share.
//
// Each time it becomes active it writes its captions ("Day n", "Claim") and shows the day as the
// saves have it:
// - a day before the newest one, or the newest one once claimed: cleared (Cleared: not
//   interactable, the cleared look; mainCanvas hides 2 s later);
// - the newest unlocked day, not claimed yet: available (AvaliableNow: the available look, the
//   button takes presses);
// - a day still to come: not interactable.
// A day not claimed before the next one unlocks shows as cleared, without its reward.
//
// ClaimReward pays the day once. It checks the saves first (the day must be the newest and not
// claimed: a second press, or the same day after a restart, pays nothing), then credits the
// day's reward and the claimed mark (SubscriptionPass::claimedDay) as ONE pay-out of the ledger,
// in one transaction of the save store, emits "reward" {pass, day, car | diamonds}, plays the
// hub's reward sound and shows the day cleared. onClaimed is heard after that.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"
#include "platform/events/EventStream.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/RewardLedger.h"
#include "progression/SubscriptionHandler.h"

namespace game {

class SubscriptionDayButton : public platform::Component {
 public:
  platform::Ref<platform::GameObject> mainCanvas;  // hidden 2 s after the day shows cleared
  int index = 0;                                   // the day, 1-15
  platform::Ref<platform::Button> clickBtn;
  platform::Ref<platform::GameObject> clearedCanvas;
  platform::Ref<platform::GameObject> activeCanvas;
  platform::Ref<platform::Text> dayText;
  platform::Ref<platform::Text> claimText;

  // Ours.
  float closeDelay = 2.0f;  // s from the cleared look to mainCanvas hidden: the player sees the day go
  platform::Signal<> onClaimed;

  void ClaimReward();
  void Cleared();
  void AvaliableNow();
  void ClosePopUp();
  // Shows the day as the saves have it (see above).
  void ShowDay();

  virtual const SubscriptionPass& pass() const = 0;

 protected:
  void OnEnable() override;
  // The day's reward; an empty pay-out when there is nothing to give.
  virtual Payout Reward() const = 0;
  // What the "reward" event says was given.
  virtual void DescribeReward(platform::EventStream::Fields& fields) const = 0;
};

}  // namespace game
