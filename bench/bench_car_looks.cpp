// What a car's look costs: building one model's meshes (what each look pays once per process),
// taking it from the shared cache (what every further car of that look pays), and a display
// model's objects in a scene. Counters give each type's mean vertices and triangles a model.
//   bench_car_looks [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include "content/CarLook.h"
#include "content/CarShapes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using namespace platform;

namespace {

double Count(const std::shared_ptr<const Mesh>& m, bool triangles) {
  if (!m) return 0.0;
  return static_cast<double>(triangles ? m->triangleCount() : m->vertices.size());
}

// Vertices or triangles of a whole car of that shape: its parts and its four wheels.
double Total(const content::CarShape& s, bool triangles) {
  double n = Count(s.paint, triangles) + Count(s.accent, triangles) + Count(s.trim, triangles) + Count(s.turret, triangles) +
             Count(s.tracks, triangles) + 2.0 * Count(s.front.mesh, triangles) + 2.0 * Count(s.rear.mesh, triangles);
  for (const content::SpinningPart& p : s.spinners) n += Count(p.mesh, triangles);
  return n;
}

void BM_BuildOneLook(benchmark::State& state) {
  const auto type = static_cast<game::CarsType>(state.range(0));
  const int models = content::kLooksPerType[static_cast<std::size_t>(state.range(0))];
  int v = 0;
  for (auto _ : state) {
    content::CarShape s = content::BuildCarShape(type, v);
    benchmark::DoNotOptimize(s.paint);
    v = (v + 1) % models;
  }
  double vertices = 0.0, triangles = 0.0;
  for (int m = 0; m < models; ++m) {
    vertices += Total(content::CarShapeOf(type, m), false);
    triangles += Total(content::CarShapeOf(type, m), true);
  }
  state.counters["vertices"] = vertices / models;
  state.counters["triangles"] = triangles / models;
  state.SetLabel(std::string(game::CarsTypeName(type)));
}
BENCHMARK(BM_BuildOneLook)->DenseRange(0, game::CarsTypeCount - 1)->Unit(benchmark::kMicrosecond);

void BM_SharedLook(benchmark::State& state) {
  int v = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&content::CarShapeOf(game::CarsType::Sports, v));
    v = (v + 1) % 18;
  }
}
BENCHMARK(BM_SharedLook);

// A display model's objects and renderers, its meshes already built.
void BM_DisplayModel(benchmark::State& state) {
  Engine engine;
  engine.log().SetQuiet(true);
  engine.RegisterScene("Empty", [](Scene&) {});
  engine.LoadScene("Empty");
  Scene& s = *engine.activeScene();
  const content::CarLook look{game::CarsType::Planes, 0};
  for (auto _ : state) {
    GameObject* m = content::BuildCarModel(s, look, nullptr);
    benchmark::DoNotOptimize(m);
    state.PauseTiming();
    s.Destroy(m);
    engine.RunFrames(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DisplayModel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
