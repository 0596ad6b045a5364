/*
 * Feeds one daily amount to the base class twice, as the pay-out and as the event's field.
 */
#include "progression/GemSubRewardButton.h"

#include <cstdint>

namespace game {

Payout GemSubRewardButton::Reward() const {
  Payout p;
  p.diamonds = kDiamondsADay;
  return p;
}

void GemSubRewardButton::DescribeReward(platform::EventStream::Fields& fields) const {
  fields.emplace_back("diamonds", std::int64_t{kDiamondsADay});
}

}  // namespace game
