// The cost of the powers in a race: a physics tick of the four-car race on the first track with
// every power active at once, against the same race with none.
//
//   ninja -C build-bench bench_powers && ./build-bench/bench/bench_powers
//
// Both races load RaceTrack1_1 with seed 1, the player's car driven by the built-in autopilot, and
// run frames of 0.02 s (one physics tick each) to 8 s after the load, 4.4 s into the race. In the
// race with powers every duration key is set to 60 s first, so nothing ends while it is measured,
// and then, at 8 s, the player fires everything there is at once: a fire ball and a freeze ball,
// the thunder (every opponent slowed), the tank (with its cannon fired every half second while
// measured, so projectiles are always in flight), the police squad, the agent's car and the
// child, and holds the nitro. The bull and the horse are not fired: a car is one transform at a
// time, and the tank is the dearest of the three (it adds the cannon).
//
// Benchmarks:
//   BM_PowerTick/0  no powers;  BM_PowerTick/1  every power active.
//     Time: the physics tick alone (from the frame's start to the engine's after-tick hook,
//     manual time). Counters: `frame_us` the whole frame, `states` power states on the cars and
//     `objects` scene objects while measured (to show the powers were there).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "powers/NitrosHandler.h"
#include "progression/PrefsStore.h"
#include "race/Autopilot.h"
#include "race/CarController.h"
#include "race/Game_Manager.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kStep = 0.02;  // one physics tick per frame

int StatesOn(const game::Game_Manager& gm) {
  using S = game::CarController::PowerState;
  int n = 0;
  for (const auto& c : gm.list_Cars)
    if (const game::CarController* car = c.get())
      for (S s : {S::Frozen, S::Burning, S::Slowed, S::Bull, S::Horse, S::Tank, S::Caught, S::Grabbed})
        n += car->HasPowerState(s) ? 1 : 0;
  return n;
}

void FireEverything(game::NitrosHandler& p) {
  p.ThrowFireBall();
  p.ThrowFreezeBall();
  p.ThorsAttack();
  p.ActivateTank();
  p.CallPolice();
  p.CallJohnWick();
  p.ActivateCallTheKid();
  p.UseNitroPowerPressed();
}

void BM_PowerTick(benchmark::State& state) {
  const bool powers = state.range(0) != 0;
  state.SetLabel(powers ? "every power active" : "no powers");
  EngineConfig config;
  config.seed = 1;
  Engine engine(config);
  engine.log().SetQuiet(true);
  content::RegisterScenes(engine);
  if (powers) {
    game::PrefsStore& prefs = game::PrefsStore::Of(engine);
    for (const game::PowerKind& k : game::kPowerKindTable) {
      prefs.SetInt(k.timeKey, 60);
      prefs.SetInt(k.countKey, 50);
    }
  }
  engine.LoadScene("RaceTrack1_1");
  engine.activeScene()->CreateObject("Autopilot")->AddComponent<game::Autopilot>();
  engine.RunUntil(8.0, kStep);
  game::NitrosHandler* handler = engine.activeScene()->FindObjectOfType<game::NitrosHandler>();
  if (powers && handler) FireEverything(*handler);
  Clock::time_point tickEnd;
  engine.tickHook = [&] { tickEnd = Clock::now(); };
  double frameSeconds = 0.0;
  long ticks = 0;
  for (auto _ : state) {
    if (powers && handler && ticks % 25 == 0) handler->TankThrowFireBall();
    const Clock::time_point t0 = Clock::now();
    engine.RunFrame(kStep);
    const Clock::time_point t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(tickEnd - t0).count());
    frameSeconds += std::chrono::duration<double>(t1 - t0).count();
    ++ticks;
  }
  state.counters["frame_us"] = benchmark::Counter(frameSeconds * 1e6, benchmark::Counter::kAvgIterations);
  if (game::Game_Manager* gm = game::Game_Manager::instance.get()) state.counters["states"] = StatesOn(*gm);
  state.counters["objects"] = static_cast<double>(engine.activeScene()->objects().size());
}

}  // namespace

// 1,000 ticks: 20 s of racing, inside the powers' 60 s.
BENCHMARK(BM_PowerTick)->Arg(0)->Arg(1)->Iterations(1000)->Repetitions(5)->Unit(benchmark::kMicrosecond)->UseManualTime();

BENCHMARK_MAIN();
