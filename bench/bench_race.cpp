// Whole headless races, the way `toyrace sim` runs them: a fresh engine per race, the track scene
// loaded by name, the grid size set on the race manager, the player's slot driven by the built-in
// autopilot, frames of 1/60 s until every car has finished or the time limit.
//
//   ninja -C build-bench bench_race && ./build-bench/bench/bench_race
//
// Benchmarks:
//   BM_Race/<scene>/<cars>/<limit s>  one race per iteration. Counters: `race_x` game seconds
//                      simulated per wall-clock second (the load included), `load_ms` the engine
//                      and scene set-up of one race, `game_s` game seconds per race, `finished`
//                      cars that finished, `rss_mb` the process's peak resident memory so far.
// The physics tick over a race (every tick from GO to the finish, the opening pack apart) is
// bench_tick's; the tick against a bare Bullet world doing the same work is bench_tick_bare's.
// Until the computer drivers steer, only the player's car drives: the opponents stand on the grid
// (their bodies asleep or settled) or are respawned when stuck, so a tick costs less than one with
// every car driving; bench_driving measures N cars that all drive.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/PeakMemory.h"
#include "bench/SimRace.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "race/Autopilot.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kFrame = 1.0 / 60.0;

const char* const kScenes[] = {"RaceTrack1_1", "WideTest"};

void BM_Race(benchmark::State& state) {
  const std::string scene = kScenes[state.range(0)];
  const int cars = static_cast<int>(state.range(1));
  const double limit = static_cast<double>(state.range(2));
  state.SetLabel(scene + ", " + std::to_string(cars) + " cars");
  double gameSeconds = 0.0, loadSeconds = 0.0;
  int finished = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    bench::SimRace race(scene, cars, seed++);
    loadSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    race.engine->RunUntil(limit, kFrame, [&] { return race.AllFinished(); });
    gameSeconds += race.engine->time().timeSinceLevelLoad();
    finished += race.Finished();
  }
  state.counters["race_x"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["load_ms"] = benchmark::Counter(loadSeconds * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
  state.counters["finished"] = benchmark::Counter(finished, benchmark::Counter::kAvgIterations);
  state.counters["rss_mb"] = static_cast<double>(bench::PeakRssKb()) / 1024.0;
}

}  // namespace

// A four-car race on the first track runs to its 80 s limit (the opponents do not finish yet); the
// 64-car race on the wide track to 60 s.
BENCHMARK(BM_Race)->Args({0, 4, 80})->Args({1, 64, 60})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
