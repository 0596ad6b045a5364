// What a whole headless race costs: the first track (RaceTrack1_1) with its four cars, the
// player's car driven by the built-in autopilot and three computer drivers, run frame by frame at
// the headless frame time (1/60 s) from the scene's load to the last car's finish.
//
//   ninja -C build bench_race && ./build/bench/bench_race
//
// BM_FourCarRace times one race per iteration (the scene's load included) and reports
// `x_realtime` (game seconds per wall-clock second; the race must run at least 250 times faster
// than real time), `game_s` (game time to the last finish), `respawns` and `finishes` (must be 4).
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/time/Time.h"
#include "race/Autopilot.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

void BM_FourCarRace(benchmark::State& state) {
  double gameSeconds = 0.0, wallSeconds = 0.0;
  int respawns = 0, finishes = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    Engine engine(EngineConfig{seed++, true});
    engine.log().SetQuiet(true);
    content::RegisterScenes(engine);
    int done = 0, respawned = 0;
    engine.events().AddListener([&](const Event& e) {
      if (e.name == "finish") ++done;
      if (e.name == "respawn") ++respawned;
    });
    engine.LoadScene("RaceTrack1_1");
    engine.activeScene()->CreateObject("Autopilot")->AddComponent<game::Autopilot>();
    engine.RunUntil(120.0, 1.0 / 60.0, [&] { return done >= 4; });
    wallSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    gameSeconds += engine.time().timeSinceLevelLoad();
    respawns += respawned;
    finishes += done;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["x_realtime"] = gameSeconds / wallSeconds;
  state.counters["game_s"] = gameSeconds / n;
  state.counters["respawns"] = respawns / n;
  state.counters["finishes"] = finishes / n;
}

}  // namespace

BENCHMARK(BM_FourCarRace)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
