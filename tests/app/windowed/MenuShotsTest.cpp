// The game's menus in its window, a screenshot of each kept for review under
// build/tests/screenshots: the hub as a fresh profile opens on it, its level map, and the
// result board of a won race.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/GameRun.h"
#include "tests/app/windowed/Screenshots.h"

namespace {

using windowed_test::Amber;
using windowed_test::Differing;
using windowed_test::Load;
using windowed_test::Picture;

}  // namespace

TEST(MenuShots, TheHubItsLevelMapAndTheResultBoard) {
  const std::string dir = testing_app::GameFolder("menu-shots");
  const std::filesystem::path shots = windowed_test::ShotFolder();
  std::ofstream(dir + "/map.txt") << "scene MainMenu\n1 tap DownArrow\n1.5 tap Return\n";
  // A fresh profile's first visit brings the daily calendar 2 s after the hub's start: Enter
  // presses its Close, and the focus goes back to Play.
  std::ofstream(dir + "/hub.txt") << "scene MainMenu\n2.5 tap Return\n";
  struct Run {
    const char* name;
    std::string args;
  };
  // Frames of 1/60 s: the hub is in at about 2.2 s, the map (a second's cover after the press)
  // by 3 s; the autopilot wins level 1 at 42.2 s and the board has its buttons by 50.5 s.
  const Run runs[] = {
      {"hub", "--input " + dir + "/hub.txt --frames 240"},
      {"levels", "--input " + dir + "/map.txt --frames 420"},
      {"results", "--scene RaceTrack1_1 --autopilot --frames 3060"},
  };
  std::vector<std::string> args, logs;
  for (const Run& r : runs) {
    const std::string shot = (shots / (std::string("menu_") + r.name + ".png")).string();
    std::filesystem::remove(shot);
    args.push_back("--size 1280x720 " + r.args + " --screenshot " + shot + " --profile " + dir + "/profile-" + r.name);
    logs.push_back(dir + "/" + r.name + ".log");
  }
  ASSERT_EQ(windowed_test::RunGamesTogether(args, logs), 0);
  Picture pictures[3];
  for (int i = 0; i < 3; ++i) {
    pictures[i] = Load((shots / (std::string("menu_") + runs[i].name + ".png")).string());
    ASSERT_EQ(pictures[i].width, 1280) << runs[i].name << ": " << testing_app::ReadFile(dir + "/" + runs[i].name + ".log");
  }
  const Picture& hub = pictures[0];
  const Picture& levels = pictures[1];
  const Picture& results = pictures[2];
  // The hub: its title at the top and the focus ring round Play, its first button, at the right.
  EXPECT_GT(Amber(hub, 420, 30, 860, 140), 4000) << "the hub's title";
  EXPECT_GT(Amber(hub, 920, 360, 1260, 500), 1500) << "the focus ring round Play";
  // The level map over the dimmed room: another picture, its title and the ring round level 1.
  EXPECT_GT(Differing(hub, levels), 1280 * 720 / 3);
  EXPECT_GT(Amber(levels, 500, 20, 780, 110), 2000) << "the map's title";
  EXPECT_GT(Amber(levels, 60, 250, 240, 430), 1500) << "the focus ring round level 1";
  // The result board of a win: the three gold stars under its title, and the ring round Claim.
  EXPECT_GT(Amber(results, 440, 130, 840, 260), 5000) << "three lit stars (two come to about 4000)";
  EXPECT_GT(Amber(results, 260, 570, 520, 660), 1000) << "the focus ring round Claim";
}
