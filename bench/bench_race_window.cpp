// A timed windowed run of the real race: RaceTrack1_1 with its four cars, the HUD and the race's
// sounds, as `toyrace` plays it, with the autopilot at the wheel of the player's car so that the
// cars drive, the HUD texts change and the camera moves.
//
//   ninja -C build bench_race_window && ./build/bench/bench_race_window [frames] [scene]
// (any level's scene, RaceTrack1_1 by default, or the hub, MainMenu, where the autopilot has no car)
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
// figures are the cost of the HUD and the race logic alone), and whether the HUD's pictures came
// from their cache (bench::IconCacheFolder, under /tmp) or were painted.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/TimedWindow.h"
#include "content/HubScene.h"
#include "content/HudIcons.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WindowedRunner.h"
#include "race/Autopilot.h"
#include "saves/Profile.h"

using namespace platform;

int main(int argc, char** argv) {
  // 3000 frames: the countdown and several seconds of racing even at a few hundred frames a second.
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 3000;
  const std::string scene = argc > 2 ? argv[2] : "RaceTrack1_1";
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
    content::RegisterHubScene(engine);
    if (!engine.LoadScene(scene)) {
      std::fprintf(stderr, "bench_race_window: the race scene did not load\n");
      return 1;
    }
    engine.activeScene()->CreateObject("Autopilot")->AddComponent<game::Autopilot>();
    content::HudIconsLoaded icons;
    status = bench::RunTimedWindow(
        "bench_race_window", engine, frames,
        [&icons](WindowedRunner& runner) {
          icons = content::RegisterHudIcons(runner.painter().sprites(), bench::IconCacheFolder());
          if (!icons.error.empty()) std::fprintf(stderr, "bench_race_window: %s\n", icons.error.c_str());
        },
        [&engine, &icons](WindowedRunner&) {
          char line[160];
          std::snprintf(line, sizeof line, "  mesh renderers %zu  race time %.1f s  HUD icons %s",
                        engine.activeScene()->FindObjectsOfType<MeshRenderer>().size(), engine.time().time(),
                        icons.fromCache ? "from the cache" : ("painted (" + icons.cacheNote + ")").c_str());
          return std::string(line);
        });
  }
  std::filesystem::remove_all(profile);
  return status;
}
