// A normal run keeps the game's debug lines (what a computer driver or a power decided) off the
// terminal; --verbose shows them.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/GameRun.h"

TEST(DebugLines, ANormalRunPrintsNoneAndVerboseShowsThem) {
  // Race after race on one profile: the police squad's cycle of races comes round, and the race
  // that closes it writes "PoliceCalled in last try" when no call came in the cycle.
  constexpr int kRaces = 12;
  for (bool verbose : {false, true}) {
    const std::string dir = testing_app::GameFolder(verbose ? "debug-lines-verbose" : "debug-lines");
    int seen = 0;
    for (int race = 0; race < kRaces; ++race) {
      const testing_app::GameResult g = testing_app::RunGame(
          std::string("--headless --scene RaceTrack1_1 --autopilot --seconds 1 --profile ") + dir + "/profile" + (verbose ? " --verbose" : ""), dir);
      ASSERT_EQ(g.status, 0) << g.err;
      if (g.err.find("PoliceCalled in last try") != std::string::npos) ++seen;
      if (!verbose) {
        EXPECT_EQ(g.err, "") << "standard error of a normal headless run, race " << race;
      }
    }
    if (verbose) {
      EXPECT_GE(seen, 1) << "no debug line with --verbose in " << kRaces << " races";
    }
  }
}
