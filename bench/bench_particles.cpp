// What particles cost: simulating 10 systems of about 200 live particles each for one frame
// (microseconds), and drawing 2000 particles over the 3D pass at 1280x720 (milliseconds a frame).
//
//   ninja -C build-particles bench_particles && ./build-particles/bench/bench_particles
//   LP_NUM_THREADS=2 ./build-particles/bench/bench_particles   (a two-core machine's llvmpipe)
//
// Simulation: each system loops at 200 particles a second with a one-second life (so about 200
// live), from a cone, under gravity and drag, in world space on an object that moves each frame,
// with size and colour curves; warmed up for two seconds. One iteration steps all ten by 1/60 s.
//
// Drawing: SDL's off-screen driver (an EGL pbuffer) unless SDL_VIDEODRIVER says otherwise. Ten
// dust-like systems of 200 soft puffs 5-15 cm across, spread over a 3 m x 1 m patch a chase
// camera sees from 2 m away and 1 m up, as a car would see its rivals' dust. One iteration is
// one frame: BeginFrame, DrawScene (the sky only), ParticleRenderer::Draw, Renderer::Finish (so
// rasterisation is inside the timing) and Window::Swap. Arg 0 is the same frame without
// particles, the baseline to subtract. BM_DrawSparks draws 2000 additive spark streaks instead.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSystems = 10;
constexpr int kPerSystem = 200;

struct FxScene {
  Engine engine;
  std::vector<ParticleSystem*> systems;
  FxScene() {
    engine.RegisterScene("fx", [](Scene&) {});
    engine.LoadScene("fx");
  }
  Scene& scene() { return *engine.activeScene(); }
};

ParticleSettings Busy() {
  ParticleSettings s;
  s.looping = true;
  s.rateOverTime = static_cast<float>(kPerSystem);
  s.maxParticles = kPerSystem + 8;
  s.startLifetime = 1.0f;
  s.startSpeed = MinMaxFloat::Between(0.2f, 1.0f);
  s.startSize = MinMaxFloat::Between(0.05f, 0.15f);
  s.startRotation = MinMaxFloat::Between(0.0f, 360.0f);
  s.shape.type = ParticleShapeType::Cone;
  s.shape.angle = 35.0f;
  s.simulationSpace = ParticleSimulationSpace::World;
  s.gravityModifier = 0.2f;
  s.drag = 1.0f;
  s.sizeOverLifetime = Curve::Linear(1.0f, 2.0f);
  s.colorOverLifetime = ParticleGradient::Fade(1.0f, 0.0f);
  return s;
}

void BM_SimulateSystems(benchmark::State& state) {
  FxScene fx;
  for (int i = 0; i < kSystems; ++i) {
    GameObject* o = fx.scene().CreateObject("fx" + std::to_string(i));
    o->transform().SetPosition({0.3f * static_cast<float>(i), 0.0f, 0.0f});
    fx.systems.push_back(o->AddComponent<ParticleSystem>(Busy()));
  }
  fx.engine.RunFrames(120);
  int live = 0;
  for (auto _ : state) {
    for (ParticleSystem* ps : fx.systems) {
      ps->transform().Translate({0.0f, 0.0f, 0.02f});
      ps->Simulate(1.0f / 60.0f);
    }
    benchmark::ClobberMemory();
  }
  for (ParticleSystem* ps : fx.systems) live += ps->particleCount();
  state.counters["particles"] = live;
}
BENCHMARK(BM_SimulateSystems)->Unit(benchmark::kMicrosecond);

struct Target {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<ParticleRenderer> particles;
};

Target* Context() {
  static std::unique_ptr<Target> target;
  static bool tried = false;
  if (!tried) {
    tried = true;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    Created<Window> window = Window::Create(options);
    if (!window) {
      std::fprintf(stderr, "bench_particles: %s\n", window.error.c_str());
      return nullptr;
    }
    auto t = std::make_unique<Target>();
    t->window = std::move(window.object);
    t->window->MakeCurrent();
    Created<Renderer> r = Renderer::Create();
    Created<ParticleRenderer> p = ParticleRenderer::Create();
    if (!r || !p) {
      std::fprintf(stderr, "bench_particles: %s\n", (r ? p.error : r.error).c_str());
      return nullptr;
    }
    t->renderer = std::move(r.object);
    t->particles = std::move(p.object);
    std::fprintf(stderr, "bench_particles: %s, %s, drawable %dx%d\n", t->window->glRenderer().c_str(),
                 t->window->glVersion().c_str(), t->window->drawableWidth(), t->window->drawableHeight());
    target = std::move(t);
  }
  if (target) target->window->MakeCurrent();
  return target.get();
}

void DrawFrames(benchmark::State& state, bool sparks) {
  Target* t = Context();
  if (!t) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  const int total = static_cast<int>(state.range(0));
  FxScene fx;
  for (int i = 0; i < kSystems && total > 0; ++i) {
    ParticleSettings s = sparks ? ParticlePresets::ImpactSparks() : Busy();
    s.playOnAwake = false;
    s.maxParticles = total / kSystems;
    s.startLifetime = 100.0f;
    s.shape.type = ParticleShapeType::Box;
    s.shape.boxSize = Vector3(0.3f, 0.3f, 1.0f);
    if (!sparks) s.startColor = ParticleColor::Between({0.76f, 0.64f, 0.48f, 0.6f}, {0.66f, 0.55f, 0.4f, 0.6f});
    GameObject* o = fx.scene().CreateObject("fx" + std::to_string(i));
    o->transform().SetPosition({-1.35f + 0.3f * static_cast<float>(i), 0.15f, 0.0f});
    ParticleSystem* ps = o->AddComponent<ParticleSystem>(s);
    ps->Emit(s.maxParticles);
    ps->Simulate(0.1f);  // sizes and colours part way through life; sparks moving
  }
  const Camera camera = Camera::LookAt({0.0f, 1.0f, -2.0f}, {0.0f, 0.2f, 0.3f});
  Environment env;
  env.shadows.enabled = false;
  Window& window = *t->window;
  for (auto _ : state) {
    t->renderer->BeginFrame(window.drawableWidth(), window.drawableHeight());
    t->renderer->DrawScene(camera, env);
    t->particles->Draw(fx.scene(), camera, window.drawableWidth(), window.drawableHeight());
    t->renderer->Finish();
    window.Swap();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["particles"] = t->particles->stats().particles;
  state.counters["draws"] = t->particles->stats().drawCalls;
}

void BM_DrawParticles(benchmark::State& state) { DrawFrames(state, false); }
void BM_DrawSparks(benchmark::State& state) { DrawFrames(state, true); }
BENCHMARK(BM_DrawParticles)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawSparks)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
