// What a frame of the 3D world costs at 1280x720 on the machine's GL (Mesa llvmpipe on our CI
// and desktop boxes): frames per second for a track scene of about 10k and 50k triangles in 50
// meshes, with the sun's shadow map on (the 3x3 soft filter and the cheaper 2x2 tap, in a 2048 or
// a 1024 map) and without it, with and without 4x multisampling, lit per pixel or per vertex.
//
//   ninja -C build-render bench_render && ./build-render/bench/bench_render
//   LP_NUM_THREADS=2 ./build-render/bench/bench_render     (a two-core CI machine: llvmpipe's
//                                                          rasteriser threads, read at GL start)
//
// The window is SDL's off-screen driver (an EGL pbuffer) unless SDL_VIDEODRIVER says otherwise.
//
// The scene. A 60 m ground quad, a road ribbon around a 16 m x 10 m oval with striped kerbs, and
// 47 prop meshes placed around it, each a merged batch (a low-poly tree cluster: spheres on
// cylinders, and a box and a wedge) whose sphere detail is chosen so the whole scene has the asked
// number of triangles. Every prop mesh is its own GpuMesh (50 meshes in all), submitted once per
// frame, as the game will submit its track's static batches. The camera chases at car height
// along the track, looking across the oval, so most of the scene is in view and the ground fills
// the lower half of the screen.
//
// One iteration is one frame: BeginFrame, 50 Submits, DrawScene, then Renderer::Finish (so the
// frame's rasterisation is inside the timing; llvmpipe would otherwise overlap it with the next
// frame's setup) and Window::Swap. Counters: `fps` (frames per second of wall time),
// `triangles` drawn in the lit pass, `draws` lit-pass draw calls, `shadow_draws`.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "bench/BenchScenery.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kProps = 47;

struct Target {
  std::unique_ptr<Window> window;
  // Renderers by shadow filter (3 or 2), lighting (0 per pixel, 1 per vertex) and map size,
  // made on first use in this window's context.
  std::map<std::tuple<int, int, int>, std::unique_ptr<Renderer>> renderers;
  Renderer* Get(int filter, int perVertex, int mapSize) {
    auto& r = renderers[{filter, perVertex, mapSize}];
    if (!r) {
      RendererOptions o;
      o.shadowFilter = filter;
      o.lighting = perVertex ? Lighting::PerVertex : Lighting::PerPixel;
      o.shadowMapSize = mapSize;
      Created<Renderer> made = Renderer::Create(o);
      if (!made) {
        std::fprintf(stderr, "bench_render: %s\n", made.error.c_str());
        return nullptr;
      }
      r = std::move(made.object);
    }
    return r.get();
  }
};

// Two windows (4x multisampling and none), each with its own context; made on first use,
// never at static initialisation. Null when no window can be opened.
Target* Context(int msaa) {
  static std::unique_ptr<Target> targets[2];
  static bool tried = false;
  if (!tried) {
    tried = true;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (int k = 0; k < 2; ++k) {
      WindowOptions options;
      options.width = kWidth;
      options.height = kHeight;
      options.vsync = false;
      options.msaa = k == 0 ? 4 : 0;
      Created<Window> window = Window::Create(options);
      if (!window) {
        std::fprintf(stderr, "bench_render: %s\n", window.error.c_str());
        return nullptr;
      }
      auto t = std::make_unique<Target>();
      t->window = std::move(window.object);
      t->window->MakeCurrent();
      std::fprintf(stderr, "bench_render: %s, %s, %d samples, drawable %dx%d\n", t->window->glRenderer().c_str(),
                   t->window->glVersion().c_str(), t->window->msaaSamples(), t->window->drawableWidth(),
                   t->window->drawableHeight());
      targets[k] = std::move(t);
    }
  }
  Target* t = targets[msaa > 0 ? 0 : 1].get();
  if (t) t->window->MakeCurrent();
  return t;
}

struct Scene {
  std::vector<GpuMesh> meshes;
  std::vector<Matrix4> models;
  std::vector<ShadowCasting> casts;
  std::size_t triangles = 0;

  explicit Scene(int targetTriangles) {
    Mesh ground = MeshBuilder::Quad({60, 60}, Vector4(0.45f, 0.62f, 0.35f, 1));
    const Mesh track = bench_scenery::Track(0.01f);
    const std::size_t fixed = ground.triangleCount() + track.triangleCount();
    // Sphere rings for the props: each prop has 3 spheres of 2 s (r - 1) triangles, s = r + 2.
    const double perProp = static_cast<double>(targetTriangles - static_cast<int>(fixed)) / kProps;
    int rings = 2;
    while (static_cast<double>(bench_scenery::Prop(rings + 1).triangleCount()) <= perProp) ++rings;
    // The ground and the road only receive shadows.
    meshes.emplace_back(ground);
    models.push_back(Matrix4(1.0f));
    casts.push_back(ShadowCasting::Off);
    meshes.emplace_back(track);
    models.push_back(Matrix4(1.0f));
    casts.push_back(ShadowCasting::Off);
    triangles = fixed;
    for (int i = 0; i < kProps; ++i) {
      // Alternate between two detail levels so the total lands near the target.
      const Mesh prop = bench_scenery::Prop(i % 2 == 0 ? rings : rings + 1);
      meshes.emplace_back(prop);
      casts.push_back(ShadowCasting::On);
      models.push_back(bench_scenery::PropPlace(i, kProps));
      triangles += prop.triangleCount();
    }
  }
};

// range(0): triangles asked for; range(1): 0 soft shadows, 1 hard shadows, 2 no shadows;
// range(2): multisampling samples (4 or 0); range(3): 0 lit per pixel, 1 per vertex;
// range(4): shadow map texels a side.
void BM_RenderFrame(benchmark::State& state) {
  Target* gl = Context(static_cast<int>(state.range(2)));
  if (!gl) {
    state.SkipWithError("no OpenGL window (see the message above)");
    return;
  }
  const int mode = static_cast<int>(state.range(1));
  Renderer* made = gl->Get(mode == 1 ? 2 : 3, static_cast<int>(state.range(3)), static_cast<int>(state.range(4)));
  if (!made) {
    state.SkipWithError("the renderer cannot start (see the message above)");
    return;
  }
  Renderer& renderer = *made;
  const Scene scene(static_cast<int>(state.range(0)));
  Environment env;
  env.shadows.enabled = mode != 2;
  env.shadows.lowestGround = 0.0f;  // the ground quad
  float t = 0.0f;
  for (auto _ : state) {
    // Chase along the track, a car's height above the road, looking across the oval.
    t += 0.01f;
    const Vector3 eye(8.0f * std::cos(t), 0.9f, 5.0f * std::sin(t));
    const Camera camera = Camera::LookAt(eye, Vector3(0.0f, 0.0f, 0.0f) + 0.3f * eye + Vector3(0.0f, 0.2f, 0.0f), 60.0f);
    renderer.BeginFrame(gl->window->drawableWidth(), gl->window->drawableHeight());
    for (std::size_t i = 0; i < scene.meshes.size(); ++i) renderer.Submit(scene.meshes[i], scene.models[i], Vector4(1.0f), scene.casts[i]);
    renderer.DrawScene(camera, env);
    renderer.Finish();
    gl->window->Swap();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["scene_triangles"] = static_cast<double>(scene.triangles);
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
  state.counters["draws"] = renderer.stats().drawCalls;
  state.counters["shadow_draws"] = renderer.stats().shadowDrawCalls;
  state.counters["casters"] = renderer.stats().shadowCasters;
  state.counters["meshes"] = static_cast<double>(scene.meshes.size());
}
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"tris", "shadows", "msaa", "vertexlit", "map"})
    ->ArgsProduct({{10000, 50000}, {0, 1, 2}, {4, 0}, {0, 1}, {2048, 1024}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
