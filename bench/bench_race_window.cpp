// A timed windowed run of the real race: RaceTrack1_1 with its four cars, the HUD and the race's
// sounds, as `toyrace` plays it, with the autopilot at the wheel of the player's car so that the
// cars drive, the HUD texts change and the camera moves.
//
//   ninja -C build bench_race_window && ./build/bench/bench_race_window [frames]
//   LP_NUM_THREADS=2 ./build/bench/bench_race_window        (a two-core machine)
//
// SDL's off-screen driver (an EGL pbuffer; pixel for pixel what Xvfb shows) unless
// SDL_VIDEODRIVER says otherwise; 1280x720, no vsync, sound on SDL's dummy driver (mixed, not
// played), the render settings the machine gets (RenderQuality), the GPU waited for after the
// scene and the UI so each pass is charged its drawing. Frames run with the real clock (the
// physics catches up at 50 ticks a second). The profile is a fresh folder under /tmp.
//
// Prints one line: fps, milliseconds a frame and the share of simulation, 3D scene, UI and
// present, seconds from the start of main to the first frame shown, peak resident memory, and
// how many triangles and mesh renderers the scene draws (0 until the world has meshes: then the
// figures are the cost of the HUD and the race logic alone).
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/PeakMemory.h"
#include "content/HudIcons.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WindowedRunner.h"
#include "progression/Profile.h"
#include "race/Autopilot.h"

using namespace platform;

namespace {

const auto kStart = std::chrono::steady_clock::now();

}  // namespace

int main(int argc, char** argv) {
  // 3000 frames: the countdown and several seconds of racing even at a few hundred frames a second.
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 3000;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string profile = "/tmp/bench_race_window-" + std::to_string(::getpid());
  std::filesystem::remove_all(profile);

  int status = 0;
  {
    Engine engine(EngineConfig{1, false});
    engine.log().SetQuiet(true);
    game::OpenProfile(engine, profile, Synchronous::Normal);
    content::RegisterScenes(engine);
    if (!engine.LoadScene("RaceTrack1_1")) {
      std::fprintf(stderr, "bench_race_window: the race scene did not load\n");
      return 1;
    }
    engine.activeScene()->CreateObject("Autopilot")->AddComponent<game::Autopilot>();
    WindowedOptions o;
    o.window.vsync = false;
    o.measureGpu = true;
    o.frameLimit = frames;
    // The runner times its first frame from the start of Create; the set-up before it is added.
    const double beforeWindow = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
    Created<WindowedRunner> made = WindowedRunner::Create(engine, o);
    if (!made) {
      std::fprintf(stderr, "bench_race_window: %s\n", made.error.c_str());
      return 1;
    }
    WindowedRunner& runner = *made.object;
    if (const std::string err = content::RegisterHudIcons(runner.painter().sprites()); !err.empty())
      std::fprintf(stderr, "bench_race_window: %s\n", err.c_str());
    status = runner.Run();
    const WindowedStats& st = runner.stats();
    const double perFrame = st.wallSeconds / static_cast<double>(st.frames) * 1000.0;
    const double sum = st.simulationSeconds + st.sceneSeconds + st.uiSeconds + st.presentSeconds;
    auto share = [&](double s) { return 100.0 * s / std::max(sum, 1e-9); };
    const std::size_t meshes = engine.activeScene()->FindObjectsOfType<MeshRenderer>().size();
    std::printf("%s\n", runner.qualitySummary().c_str());
    std::printf(
        "frames %llu  fps %.1f  ms/frame %.2f  simulation %.1f%%  scene %.1f%%  ui %.1f%%  present %.1f%%  "
        "first frame %.3f s (scene loaded at %.3f s)  peak memory %.1f MB  triangles %lld  mesh renderers %zu  race time %.1f s\n",
        static_cast<unsigned long long>(st.frames), 1000.0 / perFrame, perFrame, share(st.simulationSeconds),
        share(st.sceneSeconds), share(st.uiSeconds), share(st.presentSeconds), beforeWindow + st.firstFrameSeconds, beforeWindow,
        static_cast<double>(bench::PeakRssKb()) / 1024.0, static_cast<long long>(runner.renderer().stats().triangles), meshes,
        engine.time().time());
  }
  std::filesystem::remove_all(profile);
  return status;
}
