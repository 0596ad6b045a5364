/*
 * Turns a rank index into its name, clamping it first: -3 gives "Noob" and 9 gives "Ultra
 * Instinct".
 */
#include "saves/Rank.h"

#include <algorithm>
#include <array>

namespace game {

std::string_view RankName(int index) {
  static constexpr std::array<std::string_view, RankCount> kNames{
      "Noob", "Pro", "Hacker", "Legend", "Ultra Legend", "Unbeatable", "Ultra Instinct"};
  return kNames[static_cast<std::size_t>(std::clamp(index, 0, RankCount - 1))];
}

}  // namespace game
