// Full screen under Xvfb with no window manager, on screens of other sizes than the window's:
// the picture is the screen's size and all of it is drawn, from --fullscreen and from F11.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/GameRun.h"
#include "tests/app/windowed/Screenshots.h"

using testing_app::GameResult;
using testing_app::RunGameUnder;
using windowed_test::Load;
using windowed_test::Look;
using windowed_test::Picture;
using windowed_test::Region;

namespace {

struct Screen {
  int width, height;
};

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// A bare X server of that size: no window manager to answer a request for full screen.
std::string On(Screen s) {
  return "xvfb-run -a -s '-screen 0 " + std::to_string(s.width) + "x" + std::to_string(s.height) +
         "x24' env SDL_AUDIODRIVER=dummy XDG_CACHE_HOME=" + windowed_test::CacheHome();
}

std::string ShotPath(const std::string& name) {
  const std::filesystem::path shots = windowed_test::ShotFolder();
  const std::filesystem::path shot = shots / (name + ".png");
  std::filesystem::remove(shot);
  return shot.string();
}

// A picture that fills its window: the HUD's corner groups (laid out for 1280x720 and scaled)
// lie in their corners, and no edge of the picture is a black band.
void ExpectFilled(const Picture& p, const std::string& what) {
  const int w = p.width, h = p.height;
  struct Corner {
    const char* what;
    double x0, y0, x1, y1;  // fractions of the picture
  };
  for (const Corner& c : {Corner{"position and lap", 0.0, 0.0, 0.25, 0.32}, Corner{"clock", 0.75, 0.0, 1.0, 0.18},
                          Corner{"speedometer", 0.75, 0.82, 1.0, 1.0}}) {
    const Region r = Look(p, static_cast<int>(c.x0 * w), static_cast<int>(c.y0 * h), static_cast<int>(c.x1 * w),
                          static_cast<int>(c.y1 * h));
    std::printf("%s, %s: %d light, %d dark pixels\n", what.c_str(), c.what, r.light, r.dark);
    EXPECT_GT(r.light, 300) << what << ": no HUD letters in the corner of the " << c.what;
    EXPECT_GT(r.dark, 2000) << what << ": no HUD panel in the corner of the " << c.what;
  }
  const int band = 8;
  struct Edge {
    const char* what;
    int x0, y0, x1, y1;
  };
  for (const Edge& e : {Edge{"top", 0, 0, w, band}, Edge{"bottom", 0, h - band, w, h}, Edge{"left", 0, 0, band, h},
                        Edge{"right", w - band, 0, w, h}}) {
    const Region r = Look(p, e.x0, e.y0, e.x1, e.y1);
    const double black = static_cast<double>(r.black) / ((e.x1 - e.x0) * (e.y1 - e.y0));
    EXPECT_LT(black, 0.5) << what << ": a black band along the " << e.what << " edge (" << 100.0 * black << "% black)";
  }
}

}  // namespace

TEST(FullScreen, FillsScreensOfOtherSizesThanTheWindow) {
  if (!HaveXvfb()) GTEST_SKIP() << "needs xvfb-run: SDL's off-screen driver has no screen of a size of its own";
  for (const Screen s : {Screen{1600, 900}, Screen{1024, 768}}) {
    const std::string name = "fullscreen_" + std::to_string(s.width) + "x" + std::to_string(s.height);
    const std::string dir = testing_app::GameFolder(name), shot = ShotPath(name);
    // 30 frames of 1/60 s: the HUD is up, the countdown on its first number.
    GameResult r = RunGameUnder(On(s), "--fullscreen --scene RaceTrack1_1 --screenshot " + shot + " --frames 30 --profile " + dir + "/profile", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture p = Load(shot);
    EXPECT_EQ(p.width, s.width) << name;
    EXPECT_EQ(p.height, s.height) << name;
    if (p.width > 0) ExpectFilled(p, name);
  }
}

TEST(FullScreen, F11SwitchesItOnAndOff) {
  if (!HaveXvfb()) GTEST_SKIP() << "needs xvfb-run: SDL's off-screen driver has no screen of a size of its own";
  const Screen screen{1600, 900};
  struct Case {
    const char* name;
    const char* start;
    int width, height;  // the picture after F11
  };
  for (const Case& c : {Case{"f11_into_fullscreen", "--windowed", 1600, 900},
                        Case{"f11_out_of_fullscreen", "--fullscreen", 1280, 720}}) {
    const std::string dir = testing_app::GameFolder(c.name), shot = ShotPath(c.name);
    std::ofstream(dir + "/f11.txt") << "0.2 tap F11\n";
    GameResult r = RunGameUnder(On(screen),
                                std::string(c.start) + " --scene RaceTrack1_1 --size 1280x720 --input " + dir + "/f11.txt --screenshot " + shot +
                                    " --frames 30 --profile " + dir + "/profile",
                                dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture p = Load(shot);
    EXPECT_EQ(p.width, c.width) << c.name;
    EXPECT_EQ(p.height, c.height) << c.name;
    if (p.width > 0) ExpectFilled(p, c.name);
  }
}
