#pragma once
// Rank: the names of the player's rank index "RANK" (0 "Noob" to 6 "Ultra Instinct").
#include <string_view>

namespace game {

inline constexpr int RankCount = 7;

// The name of rank `index`; an index outside 0-6 gives the nearest valid name.
std::string_view RankName(int index);

}  // namespace game
