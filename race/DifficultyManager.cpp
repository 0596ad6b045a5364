/*
 * Range-checks the selected index before handing out a pointer into the vector, which resizing may
 * invalidate.
 */
#include "race/DifficultyManager.h"

namespace game {

const _difficulties* DifficultyManager::Selected() const {
  if (selectedDifficulty < 0 || selectedDifficulty >= static_cast<int>(difficulties.size())) return nullptr;
  return &difficulties[static_cast<std::size_t>(selectedDifficulty)];
}

}  // namespace game
