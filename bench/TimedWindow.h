#pragma once
// A timed windowed run for the frame benchmarks: the engine's loaded scene in the windowed frame
// loop at 1280x720, no vsync, the GPU waited for after the scene and the UI so each pass is charged
// its drawing, for `frames` frames; then one line of figures: fps, milliseconds a frame, the share
// of simulation, 3D scene, UI and present, seconds from the program's start to the first frame
// shown (with when the window was open and when `prepare` was done), peak resident memory and the triangles of the last frame, followed by `extra`.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "bench/PeakMemory.h"
#include "platform/core/Engine.h"
#include "platform/render/WindowedRunner.h"

namespace bench {

// The HUD pictures' cache for the benches: $TOYRACE_BENCH_CACHE, else a folder of its own under
// /tmp (never the player's cache). It persists between runs, as a player's does between starts:
// the first run paints and writes it, later runs read it back; delete it to time a first start.
inline std::string IconCacheFolder() {
  const char* env = std::getenv("TOYRACE_BENCH_CACHE");
  return env && *env ? std::string(env) : std::string("/tmp/toyrace-bench-cache");
}

// When the program started, for the time to the first frame.
inline const auto kProgramStart = std::chrono::steady_clock::now();

// Returns the runner's status, or 1 when the window cannot be made (the reason on stderr, after
// `name`). `prepare` runs once the runner exists, before the first frame.
inline int RunTimedWindow(const char* name, platform::Engine& engine, int frames,
                          const std::function<void(platform::WindowedRunner&)>& prepare = {},
                          const std::function<std::string(platform::WindowedRunner&)>& extra = {}) {
  platform::WindowedOptions o;
  o.window.vsync = false;
  o.measureGpu = true;
  o.frameLimit = frames;
  // The runner times its first frame from the start of Create; the set-up before it is added.
  const double beforeWindow = std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count();
  platform::Created<platform::WindowedRunner> made = platform::WindowedRunner::Create(engine, o);
  if (!made) {
    std::fprintf(stderr, "%s: %s\n", name, made.error.c_str());
    return 1;
  }
  platform::WindowedRunner& runner = *made.object;
  const double windowReady = std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count();
  if (prepare) prepare(runner);
  const double prepared = std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count();
  const int status = runner.Run();
  const platform::WindowedStats& st = runner.stats();
  const double perFrame = st.wallSeconds / static_cast<double>(std::max<std::uint64_t>(st.frames, 1)) * 1000.0;
  const double sum = st.simulationSeconds + st.sceneSeconds + st.uiSeconds + st.presentSeconds;
  auto share = [&](double s) { return 100.0 * s / std::max(sum, 1e-9); };
  std::printf("%s\n", runner.qualitySummary().c_str());
  std::printf(
      "frames %llu  fps %.1f  ms/frame %.2f  simulation %.1f%%  scene %.1f%%  ui %.1f%%  present %.1f%%  "
      "first frame %.3f s (scene loaded at %.3f s, window at %.3f s, prepared at %.3f s)  peak memory %.1f MB  triangles %lld%s\n",
      static_cast<unsigned long long>(st.frames), 1000.0 / perFrame, perFrame, share(st.simulationSeconds),
      share(st.sceneSeconds), share(st.uiSeconds), share(st.presentSeconds), beforeWindow + st.firstFrameSeconds, beforeWindow, windowReady, prepared,
      static_cast<double>(PeakRssKb()) / 1024.0, static_cast<long long>(runner.renderer().stats().triangles),
      extra ? extra(runner).c_str() : "");
  return status;
}

}  // namespace bench
