#pragma once
// LevelRewards: the reward table of the 24 levels, as the level designer tuned it.
#include <memory>

#include "progression/RewardCollection.h"

namespace content {

// The table, made once and shared by every race scene.
std::shared_ptr<const game::RewardCollection> LevelRewards();

// The levels whose result doubles the skill points: the last race of the rooms (16) and the last
// time trial (24).
bool IsFinalLevel(int level);

}  // namespace content
