#pragma once
// Saturating: adding to a saved count or balance. A value read from a save file can be anything up
// to the type's end, so a sum stops at the type's least or greatest value instead of wrapping round
// (a wrapped count would turn a player's stock of powers or coins negative, and signed overflow
// is undefined behaviour besides).
#include <cstdint>
#include <limits>

namespace game {

constexpr int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

constexpr std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace game
