// Sound speed: mixing one device buffer (1024 stereo frames, 23 ms of sound) with 4, 16 and 64
// playing voices (looping synthesised clips at assorted pitches, half of them positional around
// the listener), the game thread's per-frame Update for the same scenes, and synthesising every
// clip of the game once, as a load does.
//
//   bench_audio --benchmark_min_time=1s
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace {

using namespace platform;

struct Stage {
  Engine engine{EngineConfig{3, true}};
  Synth synth;
  AudioMixer mixer;
  AudioListenerPose listener;
  std::vector<float> out = std::vector<float>(2 * 1024);

  explicit Stage(int voices) {
    engine.RegisterScene("bench", [this, voices](Scene& s) {
      const char* clips[] = {"motor", "skid", "music_race", "motor"};
      for (int i = 0; i < voices; ++i) {
        GameObject* o = s.CreateObject("Speaker" + std::to_string(i));
        o->transform().SetPosition({static_cast<float>(i % 7) - 3.0f, 0.0f, static_cast<float>(i % 5)});
        auto* a = o->AddComponent<AudioSource>();
        a->clip = synth.ClipByName(clips[i % 4]);
        a->loop = true;
        a->pitch = 0.5f + 0.9f * static_cast<float>(i % 10) / 9.0f;  // the motor's range
        a->volume = 0.2f;
        a->spatialBlend = i % 2 ? 1.0f : 0.0f;
        a->Play();
      }
    });
    engine.LoadScene("bench");
    mixer.Update(*engine.activeScene(), listener);
  }
};

void BM_Mix1024Frames(benchmark::State& state) {
  Stage stage(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    stage.mixer.Render(stage.out.data(), 1024);
    benchmark::DoNotOptimize(stage.out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
  state.counters["voices"] = static_cast<double>(stage.mixer.voiceCount());
}
BENCHMARK(BM_Mix1024Frames)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_UpdateSnapshot(benchmark::State& state) {
  Stage stage(static_cast<int>(state.range(0)));
  Scene& scene = *stage.engine.activeScene();
  for (auto _ : state) {
    stage.mixer.Update(scene, stage.listener);
    stage.mixer.Render(stage.out.data(), 1);  // takes the snapshot, as the device would
  }
}
BENCHMARK(BM_UpdateSnapshot)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_SynthesiseAllClips(benchmark::State& state) {
  for (auto _ : state) {
    Synth library;
    library.BuildAll();
    benchmark::DoNotOptimize(library.ClipByName("music_race").get());
  }
}
BENCHMARK(BM_SynthesiseAllClips)->Unit(benchmark::kMillisecond);

void BM_SynthesiseClip(benchmark::State& state) {
  const std::string& name = Synth::Names()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(name);
  for (auto _ : state) benchmark::DoNotOptimize(Synth::Build(name).get());
}
BENCHMARK(BM_SynthesiseClip)->DenseRange(0, static_cast<int>(Synth::Names().size()) - 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
