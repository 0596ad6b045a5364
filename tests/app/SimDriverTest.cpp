// `toyrace sim --driver`: who drives the player's slot, run as the game's executable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/DriverCars.h"
#include "tests/app/GameRun.h"

using testing_app::GameResult;
using testing_app::JsonLines;
using testing_app::RunGame;

namespace {

// Runs the game's batch simulator as a separate process and checks what the choice of driver
// changes for car 1. Each test builds an argument string, runs it through Sim, then reads the exit
// status, the raw text or the parsed JSON lines. PlayerResults picks the player's entries out of
// those lines, and MeanPlayerTime reduces them to one number so that two drivers can be compared.
GameResult Sim(const std::string& args) { return RunGame("sim " + args, testing_app::GameFolder("sim_driver")); }

// The player's slot (car 1) in each race object of a --json run.
std::vector<nlohmann::json> PlayerResults(const std::string& out) {
  std::vector<nlohmann::json> player;
  for (const auto& j : JsonLines(out))
    if (j.contains("race"))
      for (const auto& c : j["results"])
        if (c["car"] == 1) player.push_back(c);
  return player;
}

// Races the player did not finish are left out of the mean. With no finish at all the result is
// 1e9, so a driver that never gets home counts as slower than one that does, and n is never
// divided by when zero.
double MeanPlayerTime(const std::string& out) {
  double sum = 0.0;
  int n = 0;
  for (const auto& c : PlayerResults(out))
    if (c["finished"] == true) {
      sum += c["time"].get<double>();
      ++n;
    }
  return n ? sum / n : 1e9;
}

}  // namespace

TEST(SimDriver, TheSameSeedAndDriverRaceTheSameAndTheOutputNamesTheDriver) {
  const std::string args = "--driver novice --races 2 --seed 3 --jobs 2 --time-limit 120";
  GameResult a = Sim(args + " --json"), b = Sim(args + " --json");
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  const auto lines = JsonLines(a.out);
  // Two race objects and the summary; the loop below expects the driver's name on all three.
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& j : lines) EXPECT_EQ(j["driver"], "novice") << j.dump();
  GameResult text = Sim(args);
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("player's car: entry 0 (Red Roadster)  driver: novice\n"), std::string::npos) << text.out;
}

TEST(SimDriver, TheDefaultIsTheAutopilotAsItWas) {
  GameResult plain = Sim("--races 1 --seed 5 --json"), named = Sim("--races 1 --seed 5 --json --driver autopilot");
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out, named.out);
  EXPECT_EQ(plain.out.find("driver"), std::string::npos) << "the autopilot's output is as it was";
  // The autopilot's race on seed 5: it wins in 38.581 s, as it always has.
  const auto player = PlayerResults(plain.out);
  ASSERT_EQ(player.size(), 1u);
  // An exact match: a change of one thousandth of a second in this race fails the test.
  EXPECT_EQ(player[0]["time"], 38.581);
}

TEST(SimDriver, ANoviceIsSlowerThanAnExpertAndStillFinishes) {
  const std::string args = " --races 4 --seed 1 --jobs 2 --time-limit 200 --json";
  GameResult novice = Sim("--driver novice" + args), expert = Sim("--driver expert" + args);
  ASSERT_EQ(novice.status, 0) << novice.err;
  ASSERT_EQ(expert.status, 0) << expert.err;
  for (const auto& c : PlayerResults(novice.out)) EXPECT_EQ(c["finished"], true) << "a novice never stays stuck";
  EXPECT_GT(MeanPlayerTime(novice.out), MeanPlayerTime(expert.out) + 3.0);
}

TEST(SimDriver, ASkillRacesTheCarOfItsProgressUnlessACarIsGiven) {
  struct Case {
    const char* args;
    int car;
  };
  // An explicit --player-car wins over the driver's own car whichever option comes first; with
  // neither option the slot gets entry 0.
  const Case cases[] = {
      {"--scene RaceTrack3_2 --driver novice", content::DriverCar(game::DriverSkill::Novice, 10)},
      {"--scene RaceTrack4_4 --driver expert", content::DriverCar(game::DriverSkill::Expert, 16)},
      {"--scene RaceTrack4_4 --driver expert --player-car 3", 3},
      {"--scene RaceTrack4_4 --player-car 3 --driver expert", 3},
      {"--scene RaceTrack4_4", 0},
  };
  for (const Case& c : cases) {
    // Two seconds are enough, as only the car chosen is checked, not a finish.
    GameResult r = Sim(std::string(c.args) + " --races 1 --time-limit 2 --json");
    ASSERT_EQ(r.status, 0) << c.args << ": " << r.err;
    EXPECT_EQ(JsonLines(r.out).back()["player_car"], c.car) << c.args;
  }
  // If the expert's car were entry 0, its case above would pass even with the driver ignored.
  EXPECT_NE(content::DriverCar(game::DriverSkill::Expert, 16), 0);
}

TEST(SimDriver, AnUnknownDriverOrTwoDriversAreBadUsage) {
  for (const char* args : {"--driver pro", "--driver", "--driver novice --ai-player", "--ai-player --driver expert"}) {
    GameResult r = Sim(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("--driver"), std::string::npos) << args << ": " << r.err;
  }
}
