// What the driving model costs per physics tick: N race cars (the game's car template, its
// CarController driving model on) circling on a wide flat mesh floor, beside the bare cost of the
// same suspension rays and the same physics step in the same scene.
//
//   ninja -C build-bench bench_driving && ./build-bench/bench/bench_driving
//   (add --benchmark_repetitions=3 --benchmark_report_aggregates_only=true for means)
//
// The scene. A 100 m x 100 m floor of 2 m quads (5000 triangles, layer Road) and N cars from
// content::MakeCarTemplate on a grid kSpacing apart, computer-driven (CarAI enabled but idle,
// b_Impact) with the throttle and right-turn buttons held: every car drives a tight circle (about
// 2.9 m across) inside its own grid cell, so no two cars ever touch and none stands still long
// enough for the stuck check. Every benchmark first drives kWarmupSeconds of ticks through
// Engine::RunFrame (one tick per frame) so the cars have settled on their springs and circle at
// their speed cap. With the throttle held the model casts its 4 suspension rays per car and tick
// and neither the slope ray (slow coasting only) nor the landing ray (falling only).
//
// Each figure is microseconds per physics tick (Scene::FixedTick: the FixedUpdate of every
// component, then PhysicsWorld::Tick = sync, one Bullet step, pose write-back, trigger and contact
// events). Frames (Update, LateUpdate) are not part of a tick and are not timed.
//   BM_DrivingTick/N       the whole tick with the driving model on.
//   BM_DrivingModelOnly/N  the same ticks, but only their FixedUpdate phase is timed (manual
//                          time): a stopwatch component on the first object of the scene starts a
//                          clock in its FixedUpdate and one on the last object stops it, so the
//                          timed span is exactly the cars' FixedUpdates (Zev_carV1 with its rays,
//                          and the engine's dispatch) where the game runs them, and the physics
//                          Tick is left out. No PauseTiming in the loop: its own cost would swamp
//                          N = 4. What the model's writes cost later inside the Tick (a body
//                          turned by MoveRotation is re-synced) shows in DrivingTick only.
//   BM_BareRaysAndStep/N   the same scene, driven with the model for the warm-up, then switched
//                          off (b_UseSlidingSystem); a BareWheelRays component on each car casts,
//                          in its FixedUpdate, exactly the model's 4 suspension rays (origin and
//                          local down of each RayCastWheels object, taken from the body's pose and
//                          the ray points' place in the car's frame as the model takes them,
//                          length `dis`, mask `myLayerMask`) through PhysicsWorld::Raycast, and keeps the car circling
//                          by setting its velocity (along its heading, at the speed it had under
//                          the model) and its angular velocity (the yaw rate it had, plus a
//                          levelling term). Gravity is off for these bodies, so they float at the
//                          ride height the springs gave them: the same poses, the same floor pairs
//                          in the broadphase and narrowphase, no contacts the driving cars lack.
//   BM_DriverTick/N        the whole tick with the computer driver on as well: each car's CarAI
//                          runs its four stages (five obstacle rays, the two flank rays, the
//                          steering, the pedals, the stuck check) and steers toward a target that
//                          a CircleCarrot component keeps on a 1.2 m circle round the car's grid
//                          point, a little ahead of the car, so it keeps circling in its own cell
//                          (the carrot's own cost is a few multiplications). The summary's
//                          `driver/car` is (DriverTick - DrivingTick) / N: what the driver adds to a
//                          car's tick.
// Counters (mean per tick): `fixed_us` the FixedUpdate phase, `step_us` the rest of the tick,
// `us/car` the timed figure divided by N; `speed` (m/s) of the cars at the end, `wheels` their
// wheels down at the end (bare run: 4 x the share of its rays that hit the floor; must be 4),
// `wander` the farthest any car got from its grid point while warming up (m; the spacing minus it
// must stay above a car's length, 0.4 m), `respawns` (must be 0). After the run a summary prints,
// per N, the overhead of the driving model over its own rays and step:
// (DrivingTick - BareRaysAndStep) / BareRaysAndStep, from the means (and from the medians when
// repetitions give them). On a shared machine --benchmark_enable_random_interleaving=true with
// more repetitions keeps slow spells from landing on one benchmark only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <array>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "bench/CarGrid.h"
#include "content/CarTemplates.h"
#include "content/Layers.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "opponents/CarAI.h"
#include "race/CarController.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

using bench::GridPoint;

namespace {

constexpr float kStep = 0.02f;     // the engine's fixed step
constexpr double kWarmupSeconds = 3.0;
constexpr double kBareSettleSeconds = 1.0;

// The span of the FixedUpdate phase: the first object's FixedUpdate starts it, the last one's
// stops it.
struct FixedPhaseClock {
  Clock::time_point start;
  double seconds = 0.0;  // the last tick's phase
};

struct FixedPhaseStart : Component {
  FixedPhaseClock* clock = nullptr;
  void FixedUpdate() override { clock->start = Clock::now(); }
};

struct FixedPhaseStop : Component {
  FixedPhaseClock* clock = nullptr;
  void FixedUpdate() override { clock->seconds = std::chrono::duration<double>(Clock::now() - clock->start).count(); }
};

// The driving model's suspension rays without the model, and a set velocity that keeps the car
// circling as it did.
struct BareWheelRays : Component {
  game::CarController* car = nullptr;
  RigidBody* body = nullptr;
  bool on = false;
  float speed = 0.0f;    // m/s along the heading
  float yawRate = 0.0f;  // rad/s about the vertical
  long long casts = 0, hits = 0;
  bool framesKnown = false;
  std::array<Vector3, 4> origins{}, downs{};

  void FixedUpdate() override {
    if (!on) return;
    PhysicsWorld& world = scene().physics();
    RaycastHit hit;
    const std::size_t wheels = std::min<std::size_t>(car->RayCastWheels.size(), 4);
    // The ray points in the car's own frame, read once, as the model does.
    if (!framesKnown) {
      const Quaternion inverse = glm::inverse(transform().rotation());
      for (std::size_t i = 0; i < wheels; ++i) {
        const Transform& wt = car->RayCastWheels[i]->transform();
        origins[i] = transform().InverseTransformPoint(wt.position());
        downs[i] = inverse * -wt.up();
      }
      framesKnown = true;
    }
    const Vector3 p = body->position();
    const Quaternion r = body->rotation();
    for (std::size_t i = 0; i < wheels; ++i)
      if (world.Raycast(p + r * origins[i], r * downs[i], hit, car->dis, car->myLayerMask)) ++hits;
    casts += static_cast<long long>(wheels);
    const Quaternion q = body->rotation();
    Vector3 heading = q * math::Forward;
    heading.y = 0.0f;
    body->SetVelocity(math::Normalized(heading) * speed);
    // The yaw, and a turn that takes back half of any tilt each tick: a floating body spun about
    // the vertical would otherwise tip over slowly (Bullet's gyroscopic term).
    const Vector3 level = glm::cross(q * math::Up, math::Up) * (0.5f / kStep);
    body->SetAngularVelocity(Vector3(0.0f, yawRate, 0.0f) + level);
  }
};

// Keeps a computer driver's steering target on a circle round a centre, a little ahead of the car.
struct CircleCarrot : Component {
  Vector3 centre{0.0f};
  GameObject* target = nullptr;
  void FixedUpdate() override {
    const Vector3 d = transform().position() - centre;
    const float around = std::atan2(d.x, d.z) + 0.6f;  // the car circles counter-clockwise seen from above
    target->transform().SetPosition(centre + 1.2f * Vector3(std::sin(around), 0.0f, std::cos(around)));
  }
};

enum class Variant { Driving, Bare, Driver };

struct DrivingScene {
  Engine engine;
  FixedPhaseClock clock;
  std::vector<game::CarController*> cars;
  std::vector<BareWheelRays*> bare;
  float wander = 0.0f;  // m, the farthest any car got from its grid point while warming up

  DrivingScene(int n, Variant variant) {
    engine.log().SetQuiet(true);
    engine.time().SetFixedDeltaTime(kStep);
    engine.RegisterScene("bench", [this, n, variant](Scene& s) {
      s.CreateObject("FixedPhaseStart")->AddComponent<FixedPhaseStart>()->clock = &clock;
      bench::AddFloor(s);
      const TemplateRef car = content::MakeCarTemplate(content::CarSpec{}, content::CarTuning{});
      for (int k = 0; k < n; ++k) {
        game::CarController* cc = bench::AddGridCar(s, car, k);
        GameObject* o = &cc->gameObject();
        auto* ai = o->GetComponent<game::CarAI>();
        if (variant == Variant::Driver) {
          GameObject* target = s.CreateObject("Target_" + std::to_string(k));
          target->transform().SetPosition(GridPoint(k));
          ai->Target = target;
          auto* carrot = o->AddComponent<CircleCarrot>();
          carrot->centre = GridPoint(k);
          carrot->target = target;
        } else {
          ai->b_Impact = true;  // the buttons stay as set here
        }
        cars.push_back(cc);
        if (variant == Variant::Bare) {
          auto* b = o->AddComponent<BareWheelRays>();
          b->car = cc;
          b->body = o->GetComponent<RigidBody>();
          bare.push_back(b);
        }
      }
      s.CreateObject("FixedPhaseStop")->AddComponent<FixedPhaseStop>()->clock = &clock;
    });
    engine.LoadScene("bench");
    RunSeconds(kWarmupSeconds);
    if (variant == Variant::Bare) SwitchToBare();
  }

  Scene& scene() { return *engine.activeScene(); }

  // Frames of one tick each, watching how far the cars stray from their grid points.
  void RunSeconds(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) {
      engine.RunFrame(kStep);
      for (std::size_t k = 0; k < cars.size(); ++k) {
        Vector3 d = cars[k]->transform().position() - GridPoint(static_cast<int>(k));
        d.y = 0.0f;
        wander = std::max(wander, math::Magnitude(d));
      }
    }
  }

  static float Heading(const RigidBody& rb) {
    const Vector3 f = rb.rotation() * math::Forward;
    return std::atan2(f.x, f.z);
  }

  // Measures each car's speed and yaw rate under the model over half a second, then switches the
  // model off and lets the bare component keep the car going the same way.
  void SwitchToBare() {
    std::vector<float> before;
    for (auto* b : bare) before.push_back(Heading(*b->body));
    constexpr int kTicks = 25;
    RunSeconds(kTicks * kStep);
    for (std::size_t k = 0; k < bare.size(); ++k) {
      BareWheelRays& b = *bare[k];
      float turned = Heading(*b.body) - before[k];
      while (turned > math::Pi) turned -= 2.0f * math::Pi;
      while (turned < -math::Pi) turned += 2.0f * math::Pi;
      Vector3 v = b.body->velocity();
      v.y = 0.0f;
      b.speed = math::Magnitude(v);
      b.yawRate = turned / (kTicks * kStep);
      b.body->useGravity = false;
      b.body->SetVelocity(v);
      b.car->b_UseSlidingSystem = true;
      b.on = true;
    }
    RunSeconds(kBareSettleSeconds);
  }

  void Report(benchmark::State& state) const {
    double speed = 0.0, wheels = 0.0;
    int respawns = 0;
    for (const game::CarController* cc : cars) {
      Vector3 v = cc->rb->velocity();
      v.y = 0.0f;
      speed += math::Magnitude(v);
      wheels += cc->NumberOfWheelThatTouchGround;
      respawns += cc->respawnCount();
    }
    const double n = static_cast<double>(cars.size());
    state.counters["speed"] = speed / n;
    if (bare.empty()) {
      state.counters["wheels"] = wheels / n;
    } else {
      // Wheels down in the bare run: the share of its rays that hit the floor, times 4.
      long long casts = 0, hits = 0;
      for (const BareWheelRays* b : bare) {
        casts += b->casts;
        hits += b->hits;
      }
      state.counters["wheels"] = casts ? 4.0 * static_cast<double>(hits) / static_cast<double>(casts) : 0.0;
    }
    state.counters["wander"] = wander;
    state.counters["respawns"] = respawns;
  }
};

void TimedTicks(benchmark::State& state, Variant variant) {
  const int n = static_cast<int>(state.range(0));
  DrivingScene bench(n, variant);
  Scene& scene = bench.scene();
  double tickSeconds = 0.0, fixedSeconds = 0.0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    scene.FixedTick();
    tickSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    fixedSeconds += bench.clock.seconds;
  }
  const double us = 1e6;
  state.counters["fixed_us"] = benchmark::Counter(fixedSeconds * us, benchmark::Counter::kAvgIterations);
  state.counters["step_us"] = benchmark::Counter((tickSeconds - fixedSeconds) * us, benchmark::Counter::kAvgIterations);
  state.counters["us/car"] = benchmark::Counter(tickSeconds * us / n, benchmark::Counter::kAvgIterations);
  bench.Report(state);
}

void BM_DrivingTick(benchmark::State& state) { TimedTicks(state, Variant::Driving); }

void BM_BareRaysAndStep(benchmark::State& state) { TimedTicks(state, Variant::Bare); }

void BM_DriverTick(benchmark::State& state) { TimedTicks(state, Variant::Driver); }

void BM_DrivingModelOnly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  DrivingScene bench(n, Variant::Driving);
  Scene& scene = bench.scene();
  double fixedSeconds = 0.0;
  for (auto _ : state) {
    scene.FixedTick();
    state.SetIterationTime(bench.clock.seconds);
    fixedSeconds += bench.clock.seconds;
  }
  state.counters["us/car"] = benchmark::Counter(fixedSeconds * 1e6 / n, benchmark::Counter::kAvgIterations);
  bench.Report(state);
}

// The console report, plus the overhead summary from the means it printed.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& r : reports) {
      if (r.error_occurred) continue;
      const std::string key = r.run_name.function_name + "/" + r.run_name.args;
      Figure& f = figures_[key];
      double step = 0.0;
      if (auto it = r.counters.find("step_us"); it != r.counters.end()) step = it->second.value;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean") {
        f.mean = r.GetAdjustedRealTime();
        f.stepMean = step;
        f.hasMean = true;
      } else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        f.median = r.GetAdjustedRealTime();
        f.hasMedian = true;
      } else if (r.run_type == Run::RT_Iteration) {
        f.sum += r.GetAdjustedRealTime();
        f.stepSum += step;
        ++f.runs;
      }
    }
    ConsoleReporter::ReportRuns(reports);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    char line[256];
    out << "\nPer tick (mean, us) and the driving model's overhead over its own rays and step\n";
    std::snprintf(line, sizeof line, "%5s %12s %12s %12s %10s %10s %10s %10s %10s %10s\n", "N", "DrivingTick", "ModelOnly",
                  "BareRays+St", "drive/car", "bare/car", "stepDrive", "stepBare", "overhead", "(median)");
    out << line;
    for (int n : {4, 64, 256}) {
      const std::string a = std::to_string(n);
      const Figure* drive = Find("BM_DrivingTick/" + a);
      const Figure* model = Find("BM_DrivingModelOnly/" + a);
      const Figure* bare = Find("BM_BareRaysAndStep/" + a);
      if (!drive || !bare) continue;
      const double d = drive->Mean(), b = bare->Mean();
      char median[32] = "-";
      if (drive->hasMedian && bare->hasMedian)
        std::snprintf(median, sizeof median, "%.1f%%", 100.0 * (drive->median - bare->median) / bare->median);
      std::snprintf(line, sizeof line, "%5d %12.1f %12.1f %12.1f %10.3f %10.3f %10.1f %10.1f %9.1f%% %10s\n", n, d,
                    model ? model->Mean() : 0.0, b, d / n, b / n, drive->StepMean(), bare->StepMean(), 100.0 * (d - b) / b,
                    median);
      out << line;
    }
    out << "\nWith the computer driver on (mean, us per tick)\n";
    std::snprintf(line, sizeof line, "%5s %12s %12s %12s\n", "N", "DriverTick", "DrivingTick", "driver/car");
    out << line;
    for (int n : {4, 64, 256}) {
      const std::string a = std::to_string(n);
      const Figure* driver = Find("BM_DriverTick/" + a);
      const Figure* drive = Find("BM_DrivingTick/" + a);
      if (!driver || !drive) continue;
      std::snprintf(line, sizeof line, "%5d %12.1f %12.1f %12.3f\n", n, driver->Mean(), drive->Mean(),
                    (driver->Mean() - drive->Mean()) / n);
      out << line;
    }
    out.flush();
  }

 private:
  struct Figure {
    double mean = 0.0, median = 0.0, stepMean = 0.0, sum = 0.0, stepSum = 0.0;
    int runs = 0;
    bool hasMean = false, hasMedian = false;
    double Mean() const { return hasMean ? mean : runs ? sum / runs : 0.0; }
    double StepMean() const { return hasMean ? stepMean : runs ? stepSum / runs : 0.0; }
  };
  const Figure* Find(const std::string& key) const {
    auto it = figures_.find(key);
    return it == figures_.end() || (!it->second.hasMean && it->second.runs == 0) ? nullptr : &it->second;
  }
  std::map<std::string, Figure> figures_;
};

}  // namespace

BENCHMARK(BM_DrivingTick)->Arg(4)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrivingModelOnly)->Arg(4)->Arg(64)->Arg(256)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareRaysAndStep)->Arg(4)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriverTick)->Arg(4)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
