#pragma once
// GemSubRewardButton: a day of the diamond pass; claiming it gives 120 diamonds as one pay-out
// (SubscriptionDayButton.h).
#include "progression/SubscriptionDayButton.h"

namespace game {

class GemSubRewardButton : public SubscriptionDayButton {
 public:
  static constexpr int kDiamondsADay = 120;

  const SubscriptionPass& pass() const override { return kGemsPass; }

 protected:
  Payout Reward() const override;
  void DescribeReward(platform::EventStream::Fields& fields) const override;
};

}  // namespace game
