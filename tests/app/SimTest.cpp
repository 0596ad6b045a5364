// The batch race simulator, run as the game's executable: `toyrace sim ...`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Catalogue.h"
#include "saves/CarsList.h"
#include "tests/app/GameRun.h"

using testing_app::GameResult;
using testing_app::JsonLines;
using testing_app::RunGame;

namespace {

GameResult Sim(const std::string& args) { return RunGame("sim " + args, testing_app::GameFolder("sim")); }

// The race objects of a --json run (every line but the summary).
std::vector<nlohmann::json> Races(const std::string& out) {
  std::vector<nlohmann::json> races;
  for (auto& j : JsonLines(out))
    if (j.contains("race")) races.push_back(std::move(j));
  return races;
}

// What happened in the races, without the seeds and the cars' names (the seed draws the names).
std::string Outcome(const std::string& out) {
  std::string s;
  for (auto j : Races(out)) {
    j.erase("seed");
    for (auto& car : j["results"]) car.erase("name");
    s += j.dump() + "\n";
  }
  return s;
}

// The catalogue's last entry, as the command line writes it.
std::string LastEntry() { return std::to_string(content::MakeCarCatalogue()->Cars.size() - 1); }

}  // namespace

TEST(Sim, SameSeedGivesTheSameOutputByteForByte) {
  for (const char* format : {"", "--json"}) {
    const std::string args = std::string("--races 2 --seed 7 --time-limit 25 ") + format;
    GameResult a = Sim(args), b = Sim(args);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out) << format;
  }
}

TEST(Sim, JsonGivesOneObjectPerRaceAndASummary) {
  GameResult r = Sim("--races 3 --seed 40 --time-limit 20 --json");
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    const auto& race = lines[static_cast<std::size_t>(i)];
    EXPECT_EQ(race["race"], i);
    EXPECT_EQ(race["seed"], 40 + i);  // race r runs seed S + r
    EXPECT_EQ(race["timed_out"], true);
    std::set<int> cars;
    for (const auto& c : race["results"]) cars.insert(c["car"].get<int>());
    EXPECT_EQ(cars, (std::set<int>{1, 2, 3, 4}));
  }
  const auto& summary = lines.back();
  EXPECT_EQ(summary["summary"], true);
  EXPECT_EQ(summary["races"], 3);
  EXPECT_EQ(summary["timed_out"], 3);
  EXPECT_EQ(summary["failed"], 0);
  ASSERT_EQ(summary["per_car"].size(), 4u);
  // The autopilot laps the track inside 20 s: its best lap is in the race objects and the summary.
  EXPECT_TRUE(summary["per_car"][0]["best_lap"].is_number());
}

TEST(Sim, ARaceEndsWhenEveryCarHasFinished) {
  // One car, the autopilot: it finishes its three laps well inside the limit.
  GameResult r = Sim("--cars 1 --time-limit 200 --json");
  ASSERT_EQ(r.status, 0) << r.err;
  auto races = Races(r.out);
  ASSERT_EQ(races.size(), 1u);
  const auto& race = races[0];
  EXPECT_EQ(race["timed_out"], false);
  ASSERT_EQ(race["results"].size(), 1u);
  const auto& car = race["results"][0];
  ASSERT_EQ(car["finished"], true);
  const double time = car["time"].get<double>();
  const double best = car["best_lap"].get<double>();
  // Stopped on the finish, not at the limit.
  EXPECT_NEAR(race["clock"].get<double>(), time, 0.05);
  EXPECT_LT(time, 200.0);
  // Three laps plus the run-up from the grid to the line: the best lap is under a third of that.
  EXPECT_GT(best, 1.0);
  EXPECT_LE(best * 3.0, time);
  EXPECT_NE(Sim("--cars 1 --time-limit 200").out.find("all cars finished"), std::string::npos);
}

TEST(Sim, ARaceStoppedAtTheTimeLimitSaysSo) {
  GameResult r = Sim("--time-limit 10");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("time limit of 10 s reached: 4 of 4 cars did not finish"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("DNF"), std::string::npos);
  EXPECT_NE(r.out.find("races that hit the time limit: 1 of 1"), std::string::npos);
}

// Needs cars that drive themselves: until the computer drivers steer, every opponent sits on the
// grid and the races of two seeds differ only in the opponents' names.
TEST(Sim, DifferentSeedsGiveDifferentRaces) {
  GameResult a = Sim("--races 1 --seed 1 --time-limit 60 --json");
  GameResult b = Sim("--races 1 --seed 2 --time-limit 60 --json");
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  bool opponentsDrive = false;
  for (const std::string* out : {&a.out, &b.out})
    for (const auto& race : Races(*out))
      for (const auto& c : race["results"])
        if (c["car"] != 1 && !c["best_lap"].is_null()) opponentsDrive = true;
  if (!opponentsDrive) GTEST_SKIP() << "no opponent completes a lap yet (the computer drivers do not steer)";
  EXPECT_NE(Outcome(a.out), Outcome(b.out));
}

TEST(Sim, TheAiPlayerFlagTakesThePlayersCarFromTheAutopilot) {
  GameResult autopilot = Sim("--time-limit 25 --json");
  GameResult computer = Sim("--time-limit 25 --json --ai-player");
  ASSERT_EQ(autopilot.status, 0) << autopilot.err;
  ASSERT_EQ(computer.status, 0) << computer.err;
  ASSERT_EQ(Races(computer.out).size(), 1u);
  EXPECT_EQ(Races(computer.out)[0]["results"].size(), 4u);
  // Another driver, another race for the player's car.
  EXPECT_NE(Outcome(autopilot.out), Outcome(computer.out));
}

TEST(Sim, WorkersGiveTheSameOutputAsOneProcess) {
  for (const char* format : {"", "--json"}) {
    const std::string args = std::string("--races 5 --seed 3 --time-limit 15 --player-car ") + LastEntry() + " " + format;
    GameResult one = Sim(args + " --jobs 1");
    GameResult three = Sim(args + " --jobs 3");
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(three.status, 0) << three.err;
    EXPECT_EQ(one.out, three.out) << format;
  }
}

TEST(Sim, ACrashingWorkerIsAFailure) {
  for (const char* jobs : {"1", "2"}) {
    ::setenv("TOYRACE_SIM_ABORT_RACE", "1", 1);
    GameResult r = Sim(std::string("--races 4 --seed 5 --time-limit 5 --json --jobs ") + jobs);
    ::unsetenv("TOYRACE_SIM_ABORT_RACE");
    EXPECT_EQ(r.status, 1) << jobs;
    EXPECT_NE(r.err.find("race 1 (seed 6) failed: worker killed by signal"), std::string::npos) << r.err;
    // The other races, those the crashed worker had still to run included, are run and printed
    // in order.
    std::vector<int> printed;
    for (const auto& race : Races(r.out)) printed.push_back(race["race"].get<int>());
    EXPECT_EQ(printed, (std::vector<int>{0, 2, 3})) << jobs;
    auto lines = JsonLines(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["failed"], 1) << jobs;
  }
}

TEST(Sim, TheWideTrackRacesSixtyFourCars) {
  GameResult r = Sim("--scene WideTest --cars 64 --time-limit 5 --json");
  ASSERT_EQ(r.status, 0) << r.err;
  auto races = Races(r.out);
  ASSERT_EQ(races.size(), 1u);
  std::set<int> cars;
  for (const auto& c : races[0]["results"]) cars.insert(c["car"].get<int>());
  EXPECT_EQ(cars.size(), 64u);
  EXPECT_EQ(*cars.begin(), 1);
  EXPECT_EQ(*cars.rbegin(), 64);
  // Without --cars the track's race manager builds its own grid of four.
  EXPECT_EQ(Races(Sim("--scene WideTest --time-limit 1 --json").out)[0]["results"].size(), 4u);
}

TEST(Sim, ThePlayersSlotRacesTheChosenCatalogueEntry) {
  const auto catalogue = content::MakeCarCatalogue();
  const int last = static_cast<int>(catalogue->Cars.size()) - 1;
  struct Case {
    std::string flag;
    int entry;
  };
  // Without the option the player races the first entry, the car a new player starts with.
  for (const Case& c : {Case{"", 0}, Case{"--player-car 1", 1}, Case{"--player-car " + LastEntry(), last}}) {
    SCOPED_TRACE(c.flag);
    const std::string& name = catalogue->Cars[static_cast<std::size_t>(c.entry)].carName;
    GameResult r = Sim("--time-limit 10 --json " + c.flag);
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["player_car"], c.entry);
    EXPECT_EQ(lines[1]["player_car"], c.entry);
    bool found = false;
    for (const auto& car : lines[0]["results"])
      if (car["car"] == 1) {
        found = true;
        EXPECT_EQ(car["name"], name);
      }
    EXPECT_TRUE(found);
    // The text says it on the race's line and on the summary's.
    GameResult text = Sim("--time-limit 10 " + c.flag);
    ASSERT_EQ(text.status, 0) << text.err;
    const std::string says = "player's car: entry " + std::to_string(c.entry) + " (" + name + ")\n";
    const std::size_t first = text.out.find(says);
    ASSERT_NE(first, std::string::npos) << text.out;
    EXPECT_EQ(text.out.rfind("race 0 ", first), 0u) << text.out;
    EXPECT_NE(text.out.find(says, text.out.find("summary ")), std::string::npos) << text.out;
  }
}

TEST(Sim, BadUsageIsRefusedWithOneClearMessage) {
  struct Case {
    std::string args;
    std::string says;
  };
  const std::string range = "--player-car needs a catalogue entry from 0 to " + LastEntry() + ", not ";
  const Case cases[] = {
      {"--bogus", "unknown option '--bogus'"},
      {"--races", "--races needs"},
      {"--races 0", "--races needs a whole number from 1"},
      {"--races 2x", "--races needs a whole number from 1"},
      {"--seed -4", "--seed needs a whole number"},
      {"--cars 0", "--cars needs a whole number of at least 1"},
      {"--jobs 0", "--jobs needs a whole number from 1 to 256"},
      {"--jobs many", "--jobs needs a whole number from 1 to 256"},
      {"--time-limit -1", "--time-limit needs a positive number"},
      {"--time-limit soon", "--time-limit needs a positive number"},
      {"--scene Nowhere", "there is no scene 'Nowhere'"},
      {"--cars 5", "--cars 5 is more than the 4 grid slots of RaceTrack1_1"},
      {"--scene WideTest --cars 65", "--cars 65 is more than the 64 grid slots of WideTest"},
      {"--player-car", "--player-car needs a catalogue entry"},
      {"--player-car -1", range + "'-1'"},
      {"--player-car first", range + "'first'"},
      {"--player-car " + std::to_string(content::MakeCarCatalogue()->Cars.size()),
       range + "'" + std::to_string(content::MakeCarCatalogue()->Cars.size()) + "'"},
  };
  for (const Case& c : cases) {
    GameResult r = Sim(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.args;
  }
}

TEST(Sim, HelpNamesTheOptionsAndTheGameListsTheSubcommand) {
  GameResult help = Sim("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--races N", "--seed S", "--cars K", "--jobs J", "--ai-player", "--time-limit T", "--player-car N"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  EXPECT_NE(RunGame("--help").out.find("sim "), std::string::npos);
}
