#pragma once
// Levels: the 24 levels of the game and the race scene each one plays.
//
//   1 RaceTrack1_1 ... 4 RaceTrack1_4      the living room
//   5 RaceTrack2_1 ... 8 RaceTrack2_4      the kitchen
//   9 RaceTrack3_1 ... 12 RaceTrack3_4     the bedroom
//  13 RaceTrack4_1 ... 16 RaceTrack4_4     the attic
//  17 to 24                                 time trials on tracks of those rooms
// Any other number gives level 1's scene.
#include <string>

namespace game {

inline constexpr int LevelCount = 24;
// The last level that the hub's Play button offers; levels after it are reached from the map.
inline constexpr int LastOfferedLevel = 16;

// The scene of level `_no`; "RaceTrack1_1" for a number outside 1 to 24.
std::string LevelNumberToNameConverter(int _no);
// The level that `scene` plays (1 to 24), or 0 for a scene that is no level.
int LevelOfScene(const std::string& scene);
// Levels 17 to 24 are time trials.
inline bool IsTimeTrialLevel(int level) { return level > LastOfferedLevel && level <= LevelCount; }

}  // namespace game
