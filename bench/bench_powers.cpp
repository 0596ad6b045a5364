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
//   BM_PowerTick/0  no powers;  BM_PowerTick/127  every power active;  BM_PowerTick/103  every
//     power but the police and the agent (who bring three more cars); the others one power each
//     (the argument's bits: 1 the balls, 2 thunder, 4 tank, 8 police, 16 the agent, 32 the child,
//     64 nitro).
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
#include "race/Autopilot.h"
#include "race/CarController.h"
#include "race/Game_Manager.h"
#include "saves/PrefsStore.h"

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

// The powers a run fires, as bits of its argument.
enum : int {
  kBalls = 1,      // a fire ball and a freeze ball
  kThunder = 2,    // every opponent slowed
  kTank = 4,       // the tank, its cannon fired every half second
  kPolice = 8,     // the two police cars
  kAgent = 16,     // the agent's car and its missiles
  kChild = 32,     // the child, who grabs a car
  kNitro = 64,     // the nitro held
  kEverything = 127,
  kNoAddedCars = kEverything & ~(kPolice | kAgent),  // every power but the two that bring cars
};

const char* Name(int powers) {
  switch (powers) {
    case 0: return "no powers";
    case kBalls: return "fire and freeze balls";
    case kThunder: return "thunder";
    case kTank: return "tank and cannon";
    case kPolice: return "police";
    case kAgent: return "agent's car";
    case kChild: return "child";
    case kNitro: return "nitro";
    case kEverything: return "every power active";
    case kNoAddedCars: return "every power but police and agent";
  }
  return "some powers";
}

void Fire(game::NitrosHandler& p, int powers) {
  if (powers & kBalls) {
    p.ThrowFireBall();
    p.ThrowFreezeBall();
  }
  if (powers & kThunder) p.ThorsAttack();
  if (powers & kTank) p.ActivateTank();
  if (powers & kPolice) p.CallPolice();
  if (powers & kAgent) p.CallJohnWick();
  if (powers & kChild) p.ActivateCallTheKid();
  if (powers & kNitro) p.UseNitroPowerPressed();
}

void BM_PowerTick(benchmark::State& state) {
  const int fired = static_cast<int>(state.range(0));
  const bool powers = fired != 0;
  state.SetLabel(Name(fired));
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
  if (powers && handler) Fire(*handler, fired);
  Clock::time_point tickEnd;
  engine.tickHook = [&] { tickEnd = Clock::now(); };
  double frameSeconds = 0.0;
  long ticks = 0;
  for (auto _ : state) {
    if ((fired & kTank) && handler && ticks % 25 == 0) handler->TankThrowFireBall();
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

// 1,000 ticks: 20 s of racing, inside the powers' 60 s. No powers, every power, and each alone.
BENCHMARK(BM_PowerTick)
    ->Arg(0)
    ->Arg(kEverything)
    ->Arg(kNoAddedCars)
    ->Arg(kBalls)
    ->Arg(kThunder)
    ->Arg(kTank)
    ->Arg(kPolice)
    ->Arg(kAgent)
    ->Arg(kChild)
    ->Arg(kNitro)
    ->Iterations(1000)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

BENCHMARK_MAIN();
