// What skid marks cost: N race cars (the game's car template, with its skid-mark emitter and trail
// template) circling at full lock on a flat mesh floor, with their skid sound off, on all along, or
// switched on and off every few tenths of a second (a skid starting and ending, over and over).
//
//   ninja -C build-bench bench_skid && ./build-bench/bench/bench_skid
//
// The cars are computer-driven (CarAI enabled, no driver logic) with the throttle and right-turn
// buttons held, kSpacing apart so none ever touches another; the skid sound follows CarAI.b_Impact,
// which the benchmark sets. Each iteration is one frame of one physics step (Engine::RunFrame of
// 0.02 s): the tick (driving model, skid rules and their rays, physics) and the frame (the trails
// rebuild their ribbons in LateUpdate). Every benchmark first runs kWarmupSeconds, long enough for
// the first let-go trails to have faded and removed themselves, so the figures are the steady
// state of a long race.
//   BM_SkidFrame/N/3  the emitter switched off: the frame without skid marks at all.
//   BM_SkidFrame/N/0  no skid: the emitter's tick only (no rays, no trails).
//   BM_SkidFrame/N/1  every car skids all along: four trails per car, growing and fading.
//   BM_SkidFrame/N/2  every car skids 0.3 s, then not for 0.3 s: four trails made and let go per
//                     car and skid, the let-go ones fading over their lifetime.
// Counters (at the end): `trails` live trail objects in the scene, `points` their points in all,
// `per_car` trails per car.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/CarGrid.h"
#include "content/CarTemplates.h"
#include "content/Layers.h"
#include "opponents/CarAI.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/TrailRenderer.h"
#include "race/CarController.h"
#include "race/Zev_Skid.h"

using namespace platform;


namespace {

constexpr double kStep = 0.02;
constexpr double kWarmupSeconds = 6.0;  // past a trail's 4 s lifetime
constexpr int kChurnTicks = 15;         // 0.3 s on, 0.3 s off

enum Skid { kSilent = 0, kAlways = 1, kChurn = 2, kOff = 3 };

struct SkidScene {
  Engine engine;
  std::vector<game::CarAI*> drivers;
  long long tick = 0;
  Skid skid;

  SkidScene(int n, Skid mode) : skid(mode) {
    engine.log().SetQuiet(true);
    engine.RegisterScene("bench", [this, n](Scene& s) {
      bench::AddFloor(s);
      const TemplateRef car = content::MakeCarTemplate(content::CarSpec{}, content::CarTuning{});
      for (int k = 0; k < n; ++k) {
        GameObject* o = &bench::AddGridCar(s, car, k)->gameObject();
        drivers.push_back(o->GetComponent<game::CarAI>());
        if (skid == kOff) o->GetComponent<game::Zev_Skid>()->SetEnabled(false);
      }
    });
    engine.LoadScene("bench");
    engine.RunFrame(kStep);  // wake and settle a tick before any skid
  }

  void Frame() {
    const bool on = skid == kAlways || (skid == kChurn && (tick / kChurnTicks) % 2 == 0);
    for (game::CarAI* d : drivers) d->b_Impact = on;
    engine.RunFrame(kStep);
    ++tick;
  }

  void Count(long long& trails, long long& points) const {
    trails = points = 0;
    for (const auto& obj : engine.activeScene()->objects())
      if (const auto* t = obj->GetComponent<TrailRenderer>()) {
        ++trails;
        points += static_cast<long long>(t->points().size());
      }
  }
};

void BM_SkidFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SkidScene scene(n, static_cast<Skid>(state.range(1)));
  for (int i = 0; i < static_cast<int>(kWarmupSeconds / kStep); ++i) scene.Frame();
  for (auto _ : state) scene.Frame();
  long long trails = 0, points = 0;
  scene.Count(trails, points);
  state.counters["trails"] = static_cast<double>(trails);
  state.counters["points"] = static_cast<double>(points);
  state.counters["per_car"] = static_cast<double>(trails) / n;
}
BENCHMARK(BM_SkidFrame)->ArgsProduct({{4, 64}, {kOff, kSilent, kAlways, kChurn}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
