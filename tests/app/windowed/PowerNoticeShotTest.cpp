// The power notice in the game's window: a press of Space before the powers open, and a
// screenshot half a second later, looked at where the notice sits (over the quick power button)
// against the same moment of a race where nothing was pressed. The two games run at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/GameRun.h"
#include "tests/app/windowed/Screenshots.h"

namespace {

using windowed_test::Load;
using windowed_test::Picture;

// Near-white pixels (the HUD's letters) in a box, y down from the top.
int Light(const Picture& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* c = p.At(x, y);
      n += c[0] >= 220 && c[1] >= 215 && c[2] >= 200 ? 1 : 0;
    }
  return n;
}

}  // namespace

TEST(PowerNoticeShot, SpaceBeforeThePowersOpenShowsTheWaitOverTheQuickButton) {
  const std::string dir = testing_app::GameFolder("notice-shot");
  const std::filesystem::path shots = windowed_test::ShotFolder();
  std::ofstream(dir + "/press.txt") << "2.0 tap Space\n";
  std::ofstream(dir + "/none.txt") << "";
  std::vector<std::string> args, logs;
  for (const std::string run : {"press", "none"}) {
    const std::string shot = (shots / ("power_notice_" + run + ".png")).string();
    std::filesystem::remove(shot);
    // 150 frames of 1/60 s: 2.5 s after the load, half a second after the press.
    args.push_back("--scene RaceTrack1_1 --size 1280x720 --input " + dir + "/" + run + ".txt --screenshot " + shot +
                   " --frames 150 --profile " + dir + "/profile-" + run);
    logs.push_back(dir + "/" + run + ".log");
  }
  ASSERT_EQ(windowed_test::RunGamesTogether(args, logs), 0);
  const Picture pressed = Load((shots / "power_notice_press.png").string());
  const Picture idle = Load((shots / "power_notice_none.png").string());
  ASSERT_EQ(pressed.width, 1280) << testing_app::ReadFile(dir + "/press.log");
  ASSERT_EQ(idle.width, 1280) << testing_app::ReadFile(dir + "/none.log");
  // The notice's box at 1280 x 720: centred over the quick button (184 units from the left),
  // between the button's top (406 units up) and the lap block.
  const int x0 = 0, x1 = 370, y0 = 720 - 452, y1 = 720 - 408;
  const int withPress = Light(pressed, x0, y0, x1, y1);
  const int without = Light(idle, x0, y0, x1, y1);
  std::printf("light pixels over the quick button: %d after the press, %d without\n", withPress, without);
  EXPECT_GT(withPress, 250) << "no notice over the quick button";  // the line of 17 letters at 20 pixels lights about 475
  EXPECT_GT(withPress, 4 * without + 200);
  // Elsewhere the two pictures show the same HUD: the lap block above holds its letters in both.
  EXPECT_NEAR(Light(pressed, 0, 110, 280, 230), Light(idle, 0, 110, 280, 230), 200);
}
