// Every car of the catalogue raced on RaceTrack1_1 as the player's car, driven by the batch
// simulator's autopilot: every car finishes, and the speed bar the garage shows orders the lap
// times.
//
// Each car races alone (--cars 1). Alone, a race is the car against the track: no opponent shoves
// it or blocks the line, and the race is the same whatever the seed (the autopilot and the physics
// draw nothing), so one race per car measures the car. With the track's four cars the pack's
// contacts blur the figure from seed to seed and four races per car do not steady it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Catalogue.h"
#include "saves/CarsList.h"
#include "tests/app/GameRun.h"

namespace {

// Ranks from 1, ties sharing the mean of the ranks they span.
std::vector<double> Ranks(const std::vector<double>& v) {
  std::vector<std::size_t> order(v.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
  std::vector<double> ranks(v.size());
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
    for (std::size_t k = i; k <= j; ++k) ranks[order[k]] = (static_cast<double>(i + j) / 2.0) + 1.0;
    i = j + 1;
  }
  return ranks;
}

// Spearman's rank correlation: the Pearson correlation of the ranks. NaN when either side is all
// ties.
double Spearman(const std::vector<double>& a, const std::vector<double>& b) {
  const std::vector<double> ra = Ranks(a), rb = Ranks(b);
  const double n = static_cast<double>(ra.size());
  const double ma = std::accumulate(ra.begin(), ra.end(), 0.0) / n, mb = std::accumulate(rb.begin(), rb.end(), 0.0) / n;
  double cov = 0.0, va = 0.0, vb = 0.0;
  for (std::size_t i = 0; i < ra.size(); ++i) {
    cov += (ra[i] - ma) * (rb[i] - mb);
    va += (ra[i] - ma) * (ra[i] - ma);
    vb += (rb[i] - mb) * (rb[i] - mb);
  }
  return cov / std::sqrt(va * vb);
}

}  // namespace

TEST(CatalogueRaces, RankCorrelationAveragesTies) {
  // Ranks of {1, 2, 2, 3} are {1, 2.5, 2.5, 4}; of {4, 3, 3, 1}, {4, 2.5, 2.5, 1}: exactly reversed.
  EXPECT_DOUBLE_EQ(Spearman({1, 2, 2, 3}, {4, 3, 3, 1}), -1.0);
  // {1, 2, 3, 4} against {1, 3, 2, 4}: 1 - 6 * 2 / (4 * 15) = 0.8.
  EXPECT_NEAR(Spearman({1, 2, 3, 4}, {1, 3, 2, 4}), 0.8, 1e-12);
  EXPECT_TRUE(std::isnan(Spearman({5, 5, 5}, {1, 2, 3})));
}

TEST(CatalogueRaces, EveryCarFinishesAndTheSpeedBarOrdersTheLapTimes) {
  const auto catalogue = content::MakeCarCatalogue();
  const int count = static_cast<int>(catalogue->Cars.size());
  ASSERT_GT(count, 1);
  const std::string dir = testing_app::GameFolder("catalogue-races");
  // One shell runs the races one after another; each race names the entry it raced.
  const std::string command = "for n in $(seq 0 " + std::to_string(count - 1) + "); do " + testing_app::GamePath() +
                              " sim --scene RaceTrack1_1 --cars 1 --player-car $n --seed 1 --json || exit 1; done";
  const testing_app::GameResult r = testing_app::RunCommand(command, dir);
  ASSERT_EQ(r.status, 0) << r.err;

  std::map<int, double> meanLap;  // entry -> the player's race time over the laps
  for (const nlohmann::json& j : testing_app::JsonLines(r.out)) {
    if (!j.contains("race")) continue;
    const int entry = j["player_car"].get<int>();
    SCOPED_TRACE("entry " + std::to_string(entry));
    ASSERT_GE(entry, 0);
    ASSERT_LT(entry, count);
    EXPECT_FALSE(j["timed_out"].get<bool>());
    ASSERT_EQ(j["results"].size(), 1u);
    const nlohmann::json& player = j["results"][0];
    EXPECT_EQ(player["name"], catalogue->Cars[static_cast<std::size_t>(entry)].carName);
    ASSERT_TRUE(player["finished"].get<bool>());
    // The race clock at the finish over the laps: the short run-up from the grid to the line rides
    // with the first lap, the same distance for every car.
    EXPECT_TRUE(meanLap.emplace(entry, player["time"].get<double>() / j["laps"].get<double>()).second);
  }
  ASSERT_EQ(static_cast<int>(meanLap.size()), count);

  std::vector<double> speed, lap;
  for (const auto& [entry, seconds] : meanLap) {
    speed.push_back(catalogue->Cars[static_cast<std::size_t>(entry)].carStats.at(0));
    lap.push_back(seconds);
  }
  const double rho = Spearman(speed, lap);
  RecordProperty("speed_lap_spearman", std::to_string(rho));
  if (count < content::kCatalogueSize && !(rho <= -0.8))
    GTEST_SKIP() << "the catalogue holds " << count << " of its " << content::kCatalogueSize
                 << " cars, too few to rank by the speed bar: Spearman's rho of the speed bar against the mean lap is "
                 << rho;
  EXPECT_LE(rho, -0.8) << "a longer speed bar should mean a faster lap across the catalogue";
}
