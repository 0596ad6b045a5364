#pragma once
// LevelMapData: the authored values of the hub's 24 level buttons: each level's title and
// one-line description (keys of the "Power Menu" and "Long Sentence" tables, in English), the
// level it waits for, and which levels are boss races or special, car-restricted stages.
//
//   1-4    the living room      (4 is its boss race)
//   5-8    the kitchen          (8)
//   9-12   the bedroom          (12)
//  13-16   the attic            (16)
//  17-24   time trials on tracks of those rooms; 18 and 21 are special stages, open to a few
//          cars only and shown once the level before has three stars
// Every level waits for the one before it; level 1 is always open. Special stages sit among the
// time trials only: the hub's Play button offers levels up to 16 and never checks the car.
#include <string>
#include <vector>

namespace content {

struct LevelMapEntry {
  int level = 1;
  const char* room = "";   // the group the level sits in on the map ("Living Room" ...)
  const char* name = "";   // title key, table "Power Menu"
  const char* info = "";   // description key, table "Long Sentence"
  bool boss = false;
  bool special = false;
  std::vector<int> allowedCars;  // catalogue indices, special stages only
  const char* specialError = "";  // "Long Sentence" key of the pop-up when the car is not allowed
};

// The 24 levels, entry k - 1 for level k.
const std::vector<LevelMapEntry>& LevelMap();

}  // namespace content
