#pragma once
// RewardCollection: the level reward table, one LevelRewardData per level; entry k - 1 holds
// level k. The table itself is authored content (content/LevelRewards.cpp).
#include <vector>

#include "progression/LevelRewardData.h"

namespace game {

struct RewardCollection {
  std::vector<LevelRewardData> AllRewards;

  // The entry of level `level` (1-based), or null when the table has none: a race scene whose
  // level lies outside the table claims nothing rather than reading past its end.
  const LevelRewardData* ForLevel(int level) const {
    if (level < 1 || static_cast<std::size_t>(level) > AllRewards.size()) return nullptr;
    return &AllRewards[static_cast<std::size_t>(level - 1)];
  }
};

}  // namespace game
