// The player's ten powers in a headless four-car race on the first track: the built-in autopilot
// drives and a scripted input file presses the power keys (U and Y for the balls, Left Shift for
// the nitro and the tank's cannon, Space held to open the wheel and the wheel's number keys for the
// rest). The durations are saved short in the profile so that every power has ended before the
// player finishes; the race's event stream is read back.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "powers/PowerPickUp.h"
#include "saves/PrefsStore.h"
#include "saves/Profile.h"
#include "tests/app/GameRun.h"

using nlohmann::json;

namespace {

// Seconds each power lasts in this race, saved in its duration key before the run.
const std::map<std::string, int> kDurations = {
    {"FireballTime", 2},     {"FreezeTime", 2},       {"Slow DownTime", 2},   {"Bull PowerTime", 2},
    {"Horse PowerTime", 2},  {"Tank PowerTime", 3},   {"Call PoliceTime", 3}, {"Call JohnwickTime", 3},
    {"Call KidTime", 3},
};

// Real seconds since the load. The wheel opens once Space has been held for 0.2 s; the wheel's
// keys: 4 thunder, 8 bull, 9 horse, 0 tank, 6 police, 5 the agent's car, 7 the child.
const char* const kScript = R"(# every power once
6.3 tap U
6.6 tap Y
7.0 down LeftShift
10.6 up LeftShift
7.2 down Space
7.5 up Space
7.7 tap Alpha4
11.0 down Space
11.3 up Space
11.5 tap Alpha8
14.5 down Space
14.8 up Space
15.0 tap Alpha9
18.0 down Space
18.3 up Space
18.5 tap Alpha0
19.5 tap LeftShift
20.5 tap LeftShift
22.5 down Space
22.8 up Space
23.0 tap Alpha6
27.0 down Space
27.3 up Space
27.5 tap Alpha5
31.5 down Space
31.8 up Space
32.0 tap Alpha7
)";

struct Run {
  std::string profile;
  std::vector<json> events;
  std::string err;
  int status = -1;
};

// One run for the whole suite: it takes a few seconds.
const Run& PowersRace() {
  static const Run run = [] {
    Run r;
    const std::string dir = testing_app::GameFolder("powers");
    r.profile = dir + "/profile";
    {
      platform::Engine engine(platform::EngineConfig{1, true});
      game::OpenProfile(engine, r.profile, platform::Synchronous::Normal);
      game::PrefsStore& prefs = game::PrefsStore::Of(engine);
      for (const auto& [key, seconds] : kDurations) prefs.SetInt(key, seconds);
    }
    std::ofstream(dir + "/powers.txt") << kScript;
    const testing_app::GameResult g = testing_app::RunGame(
        "--headless --scene RaceTrack1_1 --autopilot --input " + dir + "/powers.txt --seconds 60 --json --seed 1 --profile " + r.profile, dir);
    r.status = g.status;
    r.err = g.err;
    r.events = testing_app::JsonLines(g.out);
    return r;
  }();
  return run;
}

std::vector<json> Named(const std::string& name) {
  std::vector<json> out;
  for (const json& e : PowersRace().events)
    if (e["event"] == name) out.push_back(e);
  return out;
}

int SavedCount(std::string_view key) {
  platform::Engine engine(platform::EngineConfig{1, true});
  game::OpenProfile(engine, PowersRace().profile, platform::Synchronous::Normal);
  return game::PrefsStore::Of(engine).GetInt(key, -1);
}

}  // namespace

TEST(PowersRun, EveryPowerIsUsedOnceAndItsCountIsSaved) {
  ASSERT_EQ(PowersRace().status, 0) << PowersRace().err;
  std::map<std::string, int> uses;
  for (const json& e : Named("power")) {
    EXPECT_EQ(e["car"], 1) << e.dump();
    ++uses[e["power"].get<std::string>()];
  }
  for (const game::PowerKind& k : game::kPowerKindTable) {
    const std::string name(k.name);
    EXPECT_EQ(uses[name], 1) << name << " used " << uses[name] << " times";
    // A fresh profile holds 5 of each; pickups raise the count in memory only, so the saved
    // count after the one use is the count then held minus one.
    const int saved = SavedCount(k.countKey);
    EXPECT_GE(saved, 4) << k.countKey;
    bool matches = false;
    for (const json& e : Named("power"))
      if (e["power"] == name) matches = e["left"] == saved;
    EXPECT_TRUE(matches) << name << ": the saved count " << saved << " is not the count left after the use";
  }
  EXPECT_EQ(uses["TankCannon"], 2) << "the tank's cannon was fired twice";
}

TEST(PowersRun, EveryStateEndsAfterItsSavedDuration) {
  ASSERT_EQ(PowersRace().status, 0) << PowersRace().err;
  const std::map<std::string, double> expected = {
      {"frozen", 2.0}, {"burning", 2.0}, {"slowed", 2.0}, {"bull", 2.0}, {"horse", 2.0}, {"tank", 3.0},
      {"nitro", 3.0},
  };
  // Open states by car and state name, in order of their start.
  std::map<std::pair<int, std::string>, std::vector<double>> open;
  std::set<std::string> seen;
  for (const json& e : PowersRace().events) {
    if (e["event"] != "state_start" && e["event"] != "state_end") continue;
    const std::pair<int, std::string> k{e["car"].get<int>(), e["state"].get<std::string>()};
    if (e["event"] == "state_start") {
      open[k].push_back(e["t"].get<double>());
      continue;
    }
    ASSERT_FALSE(open[k].empty()) << "an end without a start: " << e.dump();
    const double lasted = e["t"].get<double>() - open[k].front();
    open[k].erase(open[k].begin());
    seen.insert(k.second);
    if (auto it = expected.find(k.second); it != expected.end()) {
      EXPECT_NEAR(lasted, it->second, 0.05) << k.second << " on car " << k.first;
    }
  }
  for (const auto& [k, starts] : open) EXPECT_TRUE(starts.empty()) << k.second << " on car " << k.first << " never ended";
  for (const char* s : {"slowed", "bull", "horse", "tank", "nitro"}) EXPECT_TRUE(seen.count(s)) << s << " never ran";
}

TEST(PowersRun, TheThunderSlowsEveryOpponentAndNotThePlayer) {
  ASSERT_EQ(PowersRace().status, 0) << PowersRace().err;
  std::set<int> hit;
  for (const json& e : Named("hit"))
    if (e["by"] == "thunder") hit.insert(e["car"].get<int>());
  EXPECT_EQ(hit, (std::set<int>{2, 3, 4}));
  std::set<int> slowed;
  for (const json& e : Named("state_start"))
    if (e["state"] == "slowed") slowed.insert(e["car"].get<int>());
  EXPECT_EQ(slowed, (std::set<int>{2, 3, 4}));
}

TEST(PowersRun, TheTransformsAreThePlayersAndTheHitsAreTheOpponents) {
  ASSERT_EQ(PowersRace().status, 0) << PowersRace().err;
  for (const json& e : Named("state_start")) {
    const std::string s = e["state"];
    if (s == "bull" || s == "horse" || s == "tank" || s == "nitro")
      EXPECT_EQ(e["car"], 1) << e.dump();
    else
      EXPECT_NE(e["car"], 1) << "the player's own power reached the player: " << e.dump();
  }
  for (const json& e : Named("hit")) EXPECT_NE(e["car"], 1) << e.dump();
}

TEST(PowersRun, PickupsAddToTheStockLapByLap) {
  ASSERT_EQ(PowersRace().status, 0) << PowersRace().err;
  std::vector<double> laps;
  for (const json& e : Named("lap"))
    if (e["car"] == 1) laps.push_back(e["t"].get<double>());
  ASSERT_EQ(laps.size(), 3u);
  double finish = 1e9;
  for (const json& e : Named("finish"))
    if (e["car"] == 1) finish = e["t"].get<double>();
  laps.push_back(finish);
  std::vector<int> perLap(3, 0);
  for (const json& e : Named("pickup")) {
    EXPECT_EQ(e["car"], 1);
    const double t = e["t"].get<double>();
    for (std::size_t i = 0; i + 1 < laps.size(); ++i)
      if (t >= laps[i] && t < laps[i + 1]) ++perLap[i];
  }
  for (std::size_t i = 0; i < perLap.size(); ++i) EXPECT_GT(perLap[i], 0) << "nothing picked up on lap " << i + 1;
}

// The balls thrown with the pack ahead (the autopilot takes the wheel 5 s after the load): each
// reaches an opponent that was ahead of the player, which burns, then stands frozen, for the
// saved times.
TEST(PowersRun, TheBallsHitACarAheadForTheirSavedTimes) {
  const std::string dir = testing_app::GameFolder("powers-balls");
  std::ofstream(dir + "/balls.txt") << "7.0 tap U\n7.6 tap Y\n";
  const testing_app::GameResult g = testing_app::RunGame(
      "--headless --scene RaceTrack1_1 --autopilot-after 5 --input " + dir + "/balls.txt --seconds 14 --json --seed 1 --profile " + dir + "/profile", dir);
  ASSERT_EQ(g.status, 0) << g.err;
  std::map<int, int> position;  // race positions as last printed
  struct Hit {
    int car;
    double at;
    bool wasAhead;
  };
  std::map<std::string, Hit> hits;
  std::map<std::pair<int, std::string>, double> started, lasted;
  for (const json& e : testing_app::JsonLines(g.out)) {
    const std::string name = e["event"];
    if (name == "position") position[e["car"].get<int>()] = e["position"].get<int>();
    if (name == "hit") {
      const int car = e["car"].get<int>();
      hits.emplace(e["by"].get<std::string>(), Hit{car, e["t"].get<double>(), position[car] < position[1]});
    }
    if (name == "state_start") started[{e["car"].get<int>(), e["state"].get<std::string>()}] = e["t"].get<double>();
    if (name == "state_end") {
      const std::pair<int, std::string> k{e["car"].get<int>(), e["state"].get<std::string>()};
      lasted[k] = e["t"].get<double>() - started[k];
    }
  }
  for (const auto& [by, state] : {std::pair<std::string, std::string>{"fire", "burning"}, {"freeze", "frozen"}}) {
    ASSERT_TRUE(hits.count(by)) << "no " << by << " hit";
    const Hit& h = hits.at(by);
    EXPECT_NE(h.car, 1);
    EXPECT_TRUE(h.wasAhead) << by << " hit car " << h.car << ", which was not ahead of the player";
    ASSERT_TRUE(lasted.count({h.car, state})) << state << " on car " << h.car << " never ended";
    EXPECT_NEAR(lasted.at({h.car, state}), 3.0, 0.05) << state;  // "FireballTime" and "FreezeTime", 3 s by default
  }
}
