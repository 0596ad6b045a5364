/*
 * Maps level numbers to race scenes and back through one ordered table, so the two directions
 * cannot disagree.
 */
#include "progression/Levels.h"

#include <array>
#include <string_view>

namespace game {

namespace {
// An entry's place is its level number minus one, so moving an entry changes the race that a
// number starts.
constexpr std::array<std::string_view, LevelCount> kScenes = {
    "RaceTrack1_1", "RaceTrack1_2", "RaceTrack1_3", "RaceTrack1_4",
    "RaceTrack2_1", "RaceTrack2_2", "RaceTrack2_3", "RaceTrack2_4",
    "RaceTrack3_1", "RaceTrack3_2", "RaceTrack3_3", "RaceTrack3_4",
    "RaceTrack4_1", "RaceTrack4_2", "RaceTrack4_3", "RaceTrack4_4",
    "RaceTrack1_2_TimeTrial", "RaceTrack1_3_TimeTrial", "RaceTrack2_1_TimeTrial", "RaceTrack2_4_TimeTrial",
    "RaceTrack3_2_TimeTrial", "RaceTrack3_3_TimeTrial", "RaceTrack4_2_TimeTrial", "RaceTrack4_4_TimeTrial",
};
}  // namespace

std::string LevelNumberToNameConverter(int _no) {
  // Replacing the number first keeps the index inside the table.
  if (_no < 1 || _no > LevelCount) _no = 1;
  return std::string(kScenes[static_cast<std::size_t>(_no - 1)]);
}

int LevelOfScene(const std::string& scene) {
  for (std::size_t i = 0; i < kScenes.size(); ++i)
    if (kScenes[i] == scene) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace game
