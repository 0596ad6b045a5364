// The hub in each of the fifteen languages (--language), a screenshot of each kept for review
// under build/tests/screenshots/lang/: each shows its captions, and the Arabic hub is mirrored
// (its menu column, with the focus ring round Play, on the left instead of the right).
//
// The settings screen is to join these shots (a shot of it per language, the same checks) once
// the game has one; the result board's shots need a way to reach it without racing a whole level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "saves/LocalizationManager.h"
#include "tests/app/GameRun.h"
#include "tests/app/windowed/Screenshots.h"

namespace {

using game::LocalizationManager;
using windowed_test::Amber;
using windowed_test::Load;
using windowed_test::Picture;

// Pixels of the Play button's green inside a box.
int Green(const Picture& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* c = p.At(x, y);
      n += c[1] >= 150 && c[1] > c[0] + 50 && c[1] > c[2] + 30 ? 1 : 0;
    }
  return n;
}

// Pixels of the captions' warm white inside a box.
int Letters(const Picture& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* c = p.At(x, y);
      n += c[0] >= 225 && c[1] >= 225 && c[2] >= 200 ? 1 : 0;
    }
  return n;
}

}  // namespace

TEST(LanguageShots, TheHubInEveryLanguageShowsItsCaptionsAndArabicIsMirrored) {
  const std::string dir = testing_app::GameFolder("language-shots");
  const std::filesystem::path shots = windowed_test::ShotFolder() / "lang";
  std::filesystem::create_directories(shots);
  // A fresh profile's first visit brings the daily calendar 2 s after the hub's start: Enter
  // presses its Close, and the focus goes back to Play.
  std::ofstream(dir + "/hub.txt") << "scene MainMenu\n2.5 tap Return\n";
  std::vector<std::string> codes, args, logs;
  for (int i = 0; i < LocalizationManager::kLocaleCount; ++i) {
    const std::string code(LocalizationManager::LocaleCode(i));
    const std::string shot = (shots / ("hub_" + code + ".png")).string();
    std::filesystem::remove(shot);
    codes.push_back(code);
    args.push_back("--size 1280x720 --language " + code + " --input " + dir + "/hub.txt --frames 240 --screenshot " + shot +
                   " --profile " + dir + "/profile-" + code);
    logs.push_back(dir + "/" + code + ".log");
  }
  ASSERT_EQ(windowed_test::RunGamesTogether(args, logs), 0);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    SCOPED_TRACE(codes[i]);
    const Picture hub = Load((shots / ("hub_" + codes[i] + ".png")).string());
    ASSERT_EQ(hub.width, 1280) << testing_app::ReadFile(logs[i]);
    const bool mirrored = codes[i] == "ar";
    // The menu column: Play and the buttons under it, at the right (at the left when mirrored).
    const int x0 = mirrored ? 20 : 920, x1 = mirrored ? 360 : 1260;
    EXPECT_GT(Amber(hub, x0, 360, x1, 500), 1500) << "the focus ring round Play";
    EXPECT_GT(Letters(hub, x0, 360, x1, 720), 400) << "the menu column's captions";
    EXPECT_GT(Green(hub, x0, 380, x1, 480), 15000) << "Play";
    EXPECT_LT(Green(hub, mirrored ? 920 : 20, 380, mirrored ? 1260 : 360, 480), 1000) << "no Play on the other side";
  }
}
