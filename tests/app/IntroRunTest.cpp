// The story's intro preview, played headless to its end: it starts, reports the first interaction
// once and asks for the tutorial race, which the game does not have yet.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/GameRun.h"

TEST(IntroRun, ThePreviewPlaysToItsEndAndAsksForTheTutorialRace) {
  const std::string dir = testing_app::GameFolder("intro");
  const testing_app::GameResult r =
      testing_app::RunGame("--scene IntroScenePreview --seconds 30 --json --profile " + dir + "/profile", dir);
  ASSERT_EQ(r.status, 0) << r.err;
  int scenes = 0, firstInteractions = 0;
  for (const nlohmann::json& line : testing_app::JsonLines(r.out)) {
    if (line.value("event", "") == "scene") {
      ++scenes;
      EXPECT_EQ(line.value("name", ""), "IntroScenePreview");
    }
    if (line.value("event", "") == "analytics" && line.value("name", "") == "first_interaction") ++firstInteractions;
  }
  EXPECT_EQ(scenes, 1) << "the intro stays: there is no tutorial race to go to";
  EXPECT_EQ(firstInteractions, 1);
  EXPECT_NE(r.err.find("\"RaceTrack1_Tutorial 1\" cannot be loaded"), std::string::npos) << r.err;
}
