/*
 * Adds experience points to the saved level and carries what is left over into the next one.
 */
#include "saves/SkillPoints.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "saves/Keys.h"
#include "saves/PrefsStore.h"

namespace game {

namespace {
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
}

int SkillThreshold(int level) {
  // Worked out in 64 bits, as 50 times a huge saved level would overflow an int.
  const std::int64_t t = 100 + 50 * static_cast<std::int64_t>(std::max(level, 0));
  return static_cast<int>(std::min(t, kIntMax));
}

SkillProgress AddSkillPoints(PrefsStore& prefs, int points) {
  SkillProgress p;
  p.level = prefs.GetInt(keys::SkillLevel, keys::SkillLevelDefault);
  std::int64_t value = static_cast<std::int64_t>(prefs.GetInt(keys::SkillValue, keys::SkillValueDefault)) +
                       std::max(points, 0);
  const int threshold = SkillThreshold(p.level);
  if (value >= threshold) {
    // At level 1 with 140 points, adding 30 makes 170; the threshold is 150, so level 2 starts
    // with 20. From level 0, 400 points give level 1 with 300, and the surplus waits for the next
    // addition.
    value -= threshold;
    if (p.level < std::numeric_limits<int>::max()) ++p.level;
  }
  p.value = static_cast<int>(std::min(value, kIntMax));
  auto tx = prefs.Begin();
  prefs.SetInt(keys::SkillLevel, p.level);
  prefs.SetInt(keys::SkillValue, p.value);
  tx.Commit();
  return p;
}

}  // namespace game
