// The hub, the settings screen and the result board of a won race in each of the fifteen
// languages (--language), a screenshot of each kept for review under
// build/tests/screenshots/lang/: each shows its captions, and in Arabic each is mirrored (the
// hub's menu column on the left, the settings' row names on the right, the board's Claim at the
// right). The race runs undrawn up to the board (--draw-from), so a board takes seconds.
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
    args.push_back("--size 1280x720 --language " + code + " --input " + dir + "/hub.txt --frames 240 --draw-from 230 --screenshot " + shot +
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

TEST(LanguageShots, TheSettingsAndTheResultBoardInEveryLanguageShowTheirTextsAndArabicIsMirrored) {
  const std::string dir = testing_app::GameFolder("language-shots-2");
  const std::filesystem::path shots = windowed_test::ShotFolder() / "lang";
  std::filesystem::create_directories(shots);
  // From Play, up to Settings and Enter, before the daily calendar comes (2 s after the hub's start).
  std::ofstream(dir + "/settings.txt") << "scene MainMenu\n1 tap UpArrow\n1.3 tap Return\n";
  // Frames of 1/60 s: the autopilot wins level 1 at 42.2 s and the board has its buttons by 50.5 s.
  const struct {
    const char* name;
    std::string args;
  } screens[] = {
      {"settings", "--input " + dir + "/settings.txt --frames 200 --draw-from 190"},
      {"results", "--scene RaceTrack1_1 --autopilot --frames 3060 --draw-from 3050"},
  };
  std::vector<std::string> names, args, logs;
  for (int i = 0; i < LocalizationManager::kLocaleCount; ++i) {
    const std::string code(LocalizationManager::LocaleCode(i));
    for (const auto& screen : screens) {
      const std::string name = std::string(screen.name) + "_" + code;
      const std::string shot = (shots / (name + ".png")).string();
      std::filesystem::remove(shot);
      names.push_back(name);
      args.push_back("--size 1280x720 --language " + code + " " + screen.args + " --screenshot " + shot + " --profile " + dir +
                     "/profile-" + name);
      logs.push_back(dir + "/" + name + ".log");
    }
  }
  ASSERT_EQ(windowed_test::RunGamesTogether(args, logs), 0);
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const Picture p = Load((shots / (names[i] + ".png")).string());
    ASSERT_EQ(p.width, 1280) << testing_app::ReadFile(logs[i]);
    const bool mirrored = names[i].ends_with("_ar");
    if (names[i].starts_with("settings")) {
      EXPECT_GT(Amber(p, 440, 60, 840, 125), 600) << "the title";
      // The row names (language, music, sound, graphics, notifications) in the panel's first
      // column: the left one, the right one when mirrored.
      const int names0 = Amber(p, 180, 130, 500, 470), names1 = Amber(p, 780, 130, 1100, 470);
      EXPECT_GT(mirrored ? names1 : names0, 1500) << "the row names";
      EXPECT_LT(mirrored ? names0 : names1, (mirrored ? names1 : names0) / 3) << "no row names on the controls' side";
      EXPECT_GT(Letters(p, 176, 500, 1104, 560), 800) << "the links' captions";
    } else {
      EXPECT_GT(Amber(p, 300, 50, 980, 130), 1500) << "the title";
      // Claim (green, with the focus ring) first in the reading order of the buttons' row.
      const int claim0 = Green(p, 270, 580, 510, 655), claim1 = Green(p, 770, 580, 1010, 655);
      EXPECT_GT(mirrored ? claim1 : claim0, 5000) << "Claim";
      EXPECT_LT(mirrored ? claim0 : claim1, 500) << "no Claim on the other side";
      EXPECT_GT(Letters(p, 270, 580, 1010, 655), 300) << "the buttons' captions";
    }
  }
}
