#pragma once
// CarSubRewardButton: a day of the car pass; claiming it gives rewardCarIndex's car ("CarLocked"
// + the car = 1, "CarAlarm" + 1) as one pay-out (SubscriptionDayButton.h).
#include "progression/SubscriptionDayButton.h"

namespace game {

class CarSubRewardButton : public SubscriptionDayButton {
 public:
  int rewardCarIndex = 0;  // the catalogue number of the day's car

  const SubscriptionPass& pass() const override { return kCarsPass; }

 protected:
  // Nothing for a number outside the catalogue.
  Payout Reward() const override;
  void DescribeReward(platform::EventStream::Fields& fields) const override;
};

}  // namespace game
