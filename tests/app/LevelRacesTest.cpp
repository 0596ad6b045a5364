// Every level's track raced once by the batch simulator: all four cars reach the finish, so no
// track of the level map is one the computer drivers cannot drive.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "progression/Levels.h"
#include "tests/app/GameRun.h"

TEST(LevelRaces, EveryCarFinishesARaceOnEveryLevel) {
  const std::string dir = testing_app::GameFolder("level-races");
  for (int level = 1; level <= game::LevelCount; ++level) {
    const std::string scene = game::LevelNumberToNameConverter(level);
    SCOPED_TRACE(scene);
    const testing_app::GameResult r = testing_app::RunGame("sim --scene " + scene + " --races 1 --seed 7 --json", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    int races = 0;
    for (const nlohmann::json& j : testing_app::JsonLines(r.out)) {
      if (!j.contains("race")) continue;
      ++races;
      EXPECT_FALSE(j["timed_out"].get<bool>());
      ASSERT_EQ(j["results"].size(), 4u);
      for (const auto& car : j["results"]) EXPECT_TRUE(car["finished"].get<bool>()) << "car " << car["car"];
    }
    EXPECT_EQ(races, 1);
  }
}
