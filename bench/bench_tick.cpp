// The physics tick over a whole race: every tick timed from GO until every car has finished (or
// the time limit), the way `toyrace sim` runs the race (a fresh engine, the track scene by name,
// the grid size on the race manager, the player's slot driven by the autopilot), with frames of
// 0.02 s so that each frame runs exactly one physics tick.
//
//   cmake --build build --target bench_tick && taskset -c 2 ./build/bench/bench_tick [runs] [4|64]
//
// A tick is timed from the frame's start to the engine's after-tick hook: the FixedUpdates of
// every component (the cars' wheel rays, the drivers' obstacle rays) and the physics world's
// step with its events, the same span BM_RaceTick timed. For each race it prints the mean, the
// median and the 90th percentile of the whole race and of the opening pack (the first 10 s after
// GO, while the cars are bunched), each next to its target. With several runs it prints each
// run's figures and then the median over the runs of each figure, with its min-max.
//
// What it simulates is fixed (seed 1, the same frames), so every run races the same race; only
// the times differ.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/SimRace.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/time/Time.h"
#include "race/Autopilot.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kStep = 0.02;        // one physics tick per frame
constexpr double kPackSeconds = 10.0;  // the opening pack: the first 10 s after GO

struct Case {
  const char* scene;
  int cars;
  double limit;      // game seconds after GO
  double packMean;   // targets, microseconds (0: none)
  double packP90;
};

struct Stats {
  double mean = 0.0, median = 0.0, p90 = 0.0;
  std::size_t n = 0;
};

Stats Summarise(std::vector<double> v) {
  Stats s;
  s.n = v.size();
  if (v.empty()) return s;
  double sum = 0.0;
  for (double x : v) sum += x;
  s.mean = sum / static_cast<double>(v.size());
  std::sort(v.begin(), v.end());
  auto at = [&v](double q) {
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
  };
  s.median = at(0.5);
  s.p90 = at(0.9);
  return s;
}

struct RunResult {
  Stats race, pack;
  double raceSeconds = 0.0;
  int finished = 0;
};

RunResult RunRace(const Case& c) {
  bench::SimRace race(c.scene, c.cars, 1);
  Engine& engine = *race.engine;
  // Through the countdown: untimed.
  const double go = race.RunToGo(kStep);

  Clock::time_point tickEnd;
  engine.tickHook = [&] { tickEnd = Clock::now(); };
  std::vector<double> all, pack;
  all.reserve(static_cast<std::size_t>(c.limit / kStep) + 8);
  while (engine.time().timeSinceLevelLoad() - go < c.limit && !race.AllFinished()) {
    const double since = engine.time().timeSinceLevelLoad() - go;
    const Clock::time_point t0 = Clock::now();
    tickEnd = t0;
    engine.RunFrame(kStep);
    const double us = std::chrono::duration<double, std::micro>(tickEnd - t0).count();
    all.push_back(us);
    if (since < kPackSeconds) pack.push_back(us);
  }
  RunResult r;
  r.race = Summarise(all);
  r.pack = Summarise(pack);
  r.raceSeconds = engine.time().timeSinceLevelLoad() - go;
  r.finished = race.Finished();
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void PrintFigure(const char* what, std::vector<double> v, double target) {
  std::sort(v.begin(), v.end());
  std::printf("  %-22s %9.1f us  (min %.1f, max %.1f)", what, Median(v), v.front(), v.back());
  if (target > 0.0) std::printf("   target < %.1f ms", target / 1000.0);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  const int only = argc > 2 ? std::atoi(argv[2]) : 0;
  const Case cases[] = {
      {"RaceTrack1_1", 4, 120.0, 0.0, 0.0},
      {"WideTest", 64, 120.0, 1000.0, 1500.0},
  };
  for (const Case& c : cases) {
    if (only != 0 && only != c.cars) continue;
    std::printf("%s, %d cars: the physics tick from GO to the finish (or %.0f s), %d run(s)\n", c.scene, c.cars, c.limit, runs);
    std::vector<double> rm, rmed, rp90, pm, pmed, pp90;
    for (int i = 0; i < runs; ++i) {
      const RunResult r = RunRace(c);
      std::printf("  run %d: %.1f s raced, %d finished, %zu ticks; race mean %.1f median %.1f p90 %.1f us; "
                  "pack mean %.1f median %.1f p90 %.1f us\n",
                  i + 1, r.raceSeconds, r.finished, r.race.n, r.race.mean, r.race.median, r.race.p90, r.pack.mean, r.pack.median,
                  r.pack.p90);
      rm.push_back(r.race.mean);
      rmed.push_back(r.race.median);
      rp90.push_back(r.race.p90);
      pm.push_back(r.pack.mean);
      pmed.push_back(r.pack.median);
      pp90.push_back(r.pack.p90);
    }
    std::printf(" median over %d run(s):\n", runs);
    PrintFigure("whole race, mean", rm, 0.0);
    PrintFigure("whole race, median", rmed, 0.0);
    PrintFigure("whole race, p90", rp90, 0.0);
    PrintFigure("opening pack, mean", pm, c.packMean);
    PrintFigure("opening pack, median", pmed, 0.0);
    PrintFigure("opening pack, p90", pp90, c.packP90);
  }
  return 0;
}
