// The garage in the game's window, opened with the keys from the hub's main screen: its screenshot
// is kept for review under build/tests/screenshots, and it shows the car's panel at the left and
// the player's red car on the turntable beside it, clear of the panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/GameRun.h"
#include "tests/app/windowed/Screenshots.h"

namespace {

using windowed_test::Picture;

// Pixels of the car's red paint (lit or in shade) inside a box (y down from the top): redder than
// the rug's coral ring, which has far more green and blue in it.
int Paint(const Picture& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* c = p.At(x, y);
      n += c[0] >= 90 && c[1] * 3 < c[0] && c[2] * 3 < c[0] ? 1 : 0;
    }
  return n;
}

// Pixels of the panels' warm frame.
int Frame(const Picture& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* c = p.At(x, y);
      n += c[0] >= 230 && c[1] >= 170 && c[1] <= 215 && c[2] >= 50 && c[2] <= 110 ? 1 : 0;
    }
  return n;
}

}  // namespace

TEST(GarageShot, TheGarageShowsTheCarsPanelAndTheCarBesideIt) {
  const std::string dir = testing_app::GameFolder("garage-shot");
  const std::filesystem::path shot = windowed_test::ShotFolder() / "garage.png";
  std::filesystem::remove(shot);
  // The hub is in at about 2.2 s; Cars is two steps down from Play; the garage's cover has gone
  // a second after the press, by 5 s (300 frames of 1/60 s).
  std::ofstream(dir + "/keys.txt") << "scene MainMenu\n1 tap DownArrow\n1.3 tap DownArrow\n1.6 tap Return\n";
  const std::string args = "--size 1280x720 --input " + dir + "/keys.txt --frames 330 --screenshot " + shot.string() + " --profile " +
                           dir + "/profile";
  ASSERT_EQ(windowed_test::RunGamesTogether({args}, {dir + "/garage.log"}), 0);
  const Picture p = windowed_test::Load(shot.string());
  ASSERT_EQ(p.width, 1280) << testing_app::ReadFile(dir + "/garage.log");

  // The panel: its frame round the left side and its dark glass over the room.
  EXPECT_GT(Frame(p, 20, 115, 470, 685), 3000) << "the panel's frame";
  const windowed_test::Region glass = windowed_test::Look(p, 40, 300, 200, 590);
  EXPECT_GT(glass.dark, 160 * 290 * 3 / 4) << "the panel's dark glass";
  // The car: red paint right of the panel, none of it under the panel.
  EXPECT_GT(Paint(p, 680, 290, 1060, 460), 6000) << "the car on the turntable";
  EXPECT_LT(Paint(p, 40, 300, 440, 590), 50);
}
