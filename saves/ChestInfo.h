#pragma once
// ChestInfo: one stored chest, as saved in "ListOfChest" (a list of records, field by field under
// these names, so a field added later leaves older saves readable).
#include <vector>

#include "platform/clock/DateTime.h"

namespace game {

struct ChestInfo {
  int chestIndex = 0;                 // 1-based position in the stored list; renumbered after an opening
  platform::DateTime achievedTime;    // creation time + 1 day (kept, not consulted when opening)
  int goldCoins = 0;
  int diamondCoins = 0;
  int powerValue = 0;                 // power index 1-10 (PowerKeys.h), 0 for none
  std::vector<int> carValue;          // catalogue indices of the cars inside
  bool isChestOpened = false;         // the stored chest is ready to be opened

  bool operator==(const ChestInfo&) const = default;
};

}  // namespace game
