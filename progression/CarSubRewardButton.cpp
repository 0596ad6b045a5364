/*
 * Pays the day's car when its number lies in the catalogue, else nothing, while the event field
 * carries the number as it stands.
 */
#include "progression/CarSubRewardButton.h"

#include <cstdint>

#include "saves/CarsType.h"

namespace game {

Payout CarSubRewardButton::Reward() const {
  Payout p;
  if (rewardCarIndex >= 0 && rewardCarIndex < CatalogueCarCount) p.cars = {rewardCarIndex};
  return p;
}

void CarSubRewardButton::DescribeReward(platform::EventStream::Fields& fields) const {
  fields.emplace_back("car", std::int64_t{rewardCarIndex});
}

}  // namespace game
