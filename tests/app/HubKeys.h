#pragma once
// The player's keys on the hub, written as lines of an --input script: the way from the main
// screen to the extras column's screens, and Enter pressed in turn.
#include <string>

namespace testing_app {

// From the main screen (Play selected) to the top of the extras column and `down` buttons down
// it (0 chests, 1 powers, 2 shop, 3 lucky wheel), then Enter; from `t` seconds on.
inline std::string ToExtras(int down, double& t) {
  std::string s = std::to_string(t) + " tap LeftArrow\n";
  for (int i = 0; i < 6; ++i) s += std::to_string(t += 0.15) + " tap UpArrow\n";
  for (int i = 0; i < down; ++i) s += std::to_string(t += 0.15) + " tap DownArrow\n";
  s += std::to_string(t += 0.3) + " tap Return\n";
  t += 1.5;  // the screen's cover
  return s;
}

// Enter `times` times, `gap` seconds apart.
inline std::string Enters(int times, double gap, double& t) {
  std::string s;
  for (int i = 0; i < times; ++i) s += std::to_string(t += gap) + " tap Return\n";
  return s;
}

}  // namespace testing_app
