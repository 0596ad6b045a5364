// Every power fired from the wheel in the game's window, a screenshot of each effect saved and
// read back. The autopilot takes the wheel 5 s after the load, so the pack is ahead of the player's
// car and in the chase view; at 7 s the player holds Space to open the wheel, at 7.5 s presses
// the power's number, and the screenshot is a frame a little later (a second later for most).
// The ten games run at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/GameRun.h"
#include "tests/app/windowed/Screenshots.h"

namespace {

using windowed_test::DisplayPrefix;
using windowed_test::Load;
using windowed_test::Picture;

using Colour = std::function<bool(int r, int g, int b)>;

// Pixels of a colour inside a box (y down from the top).
int Count(const Picture& p, const Colour& is, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* c = p.At(x, y);
      n += is(c[0], c[1], c[2]) ? 1 : 0;
    }
  return n;
}

// Pixels that differ clearly between two pictures of the same size.
int Differing(const Picture& a, const Picture& b) {
  int n = 0;
  for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])));
    n += d > 48 ? 1 : 0;
  }
  return n;
}

struct Power {
  const char* name;
  const char* keys;  // the lines that use it, after the wheel has opened
  int frame;         // the frame of the screenshot, 1/60 s each
  // What the effect looks like, counted in a box of the screen (y down from the top); empty when
  // the effect has no colour of its own to tell it by.
  Colour look;
  int x0 = 0, y0 = 110, x1 = 1280, y1 = 720;
};

bool Black(int r, int g, int b) { return r < 24 && g < 24 && b < 24; }

// The player's car sits in the middle of the chase view; what it turns into shows there.
constexpr int kCarX0 = 440, kCarY0 = 220, kCarX1 = 840, kCarY1 = 480;
// The road ahead, clear of the open wheel at the left and the nitro button at the right.
constexpr int kAheadX0 = 340, kAheadY0 = 110, kAheadX1 = 940, kAheadY1 = 560;

const std::vector<Power>& Powers() {
  static const std::vector<Power> powers = {
      // The balls are caught a third of a second into their flight, while they are still near.
      {"fire", "7.5 tap Alpha1\n", 470, [](int r, int g, int b) { return r > 235 && g > 150 && b < 170 && r > b + 70; },
       kAheadX0, kAheadY0, kAheadX1, kAheadY1},
      {"freeze", "7.5 tap Alpha2\n", 470, [](int r, int g, int b) { return b > 235 && g > 220 && r > 170 && b >= r + 8; },
       kAheadX0, kAheadY0, kAheadX1, kAheadY1},
      {"nitro", "7.5 down Alpha3\n8.6 up Alpha3\n", 510, {}},
      {"thunder", "7.5 tap Alpha4\n", 510, &Black},
      {"agent", "7.5 tap Alpha5\n", 510, {}},
      {"police", "7.5 tap Alpha6\n", 510, [](int r, int g, int b) { return b > 130 && r < 80 && g < 90; }, 440, 0, 840, 110},
      {"child", "7.5 tap Alpha7\n", 510, {}},
      {"bull", "7.5 tap Alpha8\n", 510,
       [](int r, int g, int b) { return r > 25 && r < 90 && g > 15 && g < 60 && b > 8 && b < 50 && r > b + 8; }, kCarX0, kCarY0, kCarX1, kCarY1},
      {"horse", "7.5 tap Alpha9\n", 510,
       [](int r, int g, int b) { return r > 100 && r < 180 && g > 55 && g < 115 && b > 20 && b < 75 && r > g + 30; }, kCarX0, kCarY0, kCarX1, kCarY1},
      {"tank", "7.5 tap Alpha0\n", 510,
       [](int r, int g, int b) { return g > 90 && g < 170 && r > 50 && r < 120 && b < 80 && g > r + 20; }, kCarX0, kCarY0, kCarX1, kCarY1},
  };
  return powers;
}

}  // namespace

TEST(PowerEffects, EveryPowerFromTheWheelShowsItsEffect) {
  const std::string dir = testing_app::GameFolder("power-shots");
  const std::filesystem::path shots = std::filesystem::path(TOYRACE_BINARY_DIR) / "tests" / "screenshots";
  std::filesystem::create_directories(shots);
  std::string all;
  for (const Power& p : Powers()) {
    const std::string script = dir + "/" + p.name + ".txt";
    std::ofstream(script) << "7.0 down Space\n7.3 up Space\n" << p.keys;
    const std::string shot = (shots / (std::string("power_") + p.name + ".png")).string();
    std::filesystem::remove(shot);
    all += DisplayPrefix() + " " + TOYRACE_BINARY_DIR + "/app/toyrace --windowed --size 1280x720 --autopilot-after 5 --input " +
           script + " --screenshot " + shot + " --frames " + std::to_string(p.frame) + " --profile " + dir + "/profile-" + p.name + " >" + dir + "/" +
           p.name + ".log 2>&1 &\n";
    all += "sleep 0.3\n";  // xvfb-run -a picks a free display: one at a time
  }
  all += "wait\n";
  ASSERT_EQ(std::system(all.c_str()), 0);

  std::vector<Picture> pictures;
  for (const Power& p : Powers()) {
    pictures.push_back(Load((shots / (std::string("power_") + p.name + ".png")).string()));
    ASSERT_EQ(pictures.back().width, 1280) << p.name << ": no screenshot; " << testing_app::ReadFile(dir + "/" + p.name + ".log");
  }
  // Each effect is its own: no two of the pictures are nearly the same.
  for (std::size_t i = 0; i < pictures.size(); ++i)
    for (std::size_t j = i + 1; j < pictures.size(); ++j)
      EXPECT_GT(Differing(pictures[i], pictures[j]), 1280 * 720 / 100)
          << Powers()[i].name << " and " << Powers()[j].name << " look the same";
  // An effect with a colour of its own shows much more of it than the other pictures do.
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Power& p = Powers()[i];
    if (!p.look) continue;
    std::vector<int> others;
    for (std::size_t j = 0; j < pictures.size(); ++j)
      if (j != i) others.push_back(Count(pictures[j], p.look, p.x0, p.y0, p.x1, p.y1));
    std::sort(others.begin(), others.end());
    const int mine = Count(pictures[i], p.look, p.x0, p.y0, p.x1, p.y1);
    const int median = others[others.size() / 2];
    std::printf("%-8s %6d pixels of its colour; the other pictures: median %d, most %d\n", p.name, mine, median, others.back());
    EXPECT_GT(mine, 300) << p.name;
    EXPECT_GT(mine, 2 * median + 100) << p.name << ": its effect does not show";
  }
  std::printf("screenshots: %s/power_*.png\n", shots.string().c_str());
}
