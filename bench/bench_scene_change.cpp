// The game's scene changes in its window, timed as a player sees them: from the start of the
// program to the first frame shown, and for each fading change the time the screen stays fully
// covered (from the frame whose cover reached full opacity, through the new scene's load, to the
// first frame of the new scene whose cover has begun to clear).
//
//   ninja -C build bench_scene_change && ./build/bench/bench_scene_change [scene ...]
//   LP_NUM_THREADS=2 ./build/bench/bench_scene_change     (a two-core machine)
//
// Without scene names it starts on the start scene, which leads to the hub, then enters each of
// the 24 levels from the hub and returns to it. SDL's off-screen driver unless SDL_VIDEODRIVER
// says otherwise, 1280x720, no vsync, sound on SDL's dummy driver, a fresh profile under /tmp.
// Prints one line per change and the longest.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PeakMemory.h"
#include "TimedWindow.h"
#include "content/HubScene.h"
#include "content/HudIcons.h"
#include "content/Scenes.h"
#include "content/StartScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/WindowedRunner.h"
#include "platform/ui/SceneFader.h"
#include "progression/Levels.h"
#include "saves/Profile.h"

using namespace platform;

namespace {
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now() - bench::kProgramStart).count(); }
}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string profile = "/tmp/bench_scene_change-" + std::to_string(::getpid());
  std::filesystem::remove_all(profile);
  std::vector<std::string> route;
  for (int i = 1; i < argc; ++i) route.push_back(argv[i]);
  if (route.empty())
    for (int level = 1; level <= game::LevelCount; ++level) {
      route.push_back(game::LevelNumberToNameConverter(level));
      route.push_back("MainMenu");
    }

  int status = 0;
  {
    Engine engine(EngineConfig{1, false});
    engine.log().SetQuiet(true);
    game::OpenProfile(engine, profile, Synchronous::Normal);
    content::RegisterScenes(engine);
    content::RegisterStartScene(engine);
    content::RegisterHubScene(engine);
    engine.LoadScene(content::kStartScene);
    WindowedOptions o;
    o.window.vsync = false;
    const double beforeWindow = Now();
    Created<WindowedRunner> made = WindowedRunner::Create(engine, o);
    if (!made) {
      std::fprintf(stderr, "bench_scene_change: %s\n", made.error.c_str());
      return 1;
    }
    WindowedRunner& runner = *made.object;
    content::RegisterHudIcons(runner.painter().sprites(), bench::IconCacheFolder());
    SceneFader& fader = SceneFader::Of(engine);

    // Runs frames until the fader is idle again; returns the seconds the screen stayed covered:
    // from the start of the frame that drew the cover opaque (the new scene loads at its end)
    // to the end of the first frame of the new scene, whose cover has begun to clear.
    auto change = [&]() {
      double covered = -1.0, frameStart = Now(), loadFrameStart = -1.0;
      SceneFader::Phase before = fader.phase();
      for (int i = 0; i < 20000; ++i) {
        frameStart = Now();
        if (!runner.Frame()) break;
        const SceneFader::Phase now = fader.phase();
        if (before == SceneFader::Phase::FadingOut && now == SceneFader::Phase::FadingIn) loadFrameStart = frameStart;
        else if (loadFrameStart >= 0.0 && covered < 0.0) covered = Now() - loadFrameStart;
        before = now;
        if (!fader.busy()) break;
      }
      return covered;
    };
    // The start: the start scene's own change into the hub.
    double worst = change();
    std::printf("first frame %.3f s after the start of the program\n", beforeWindow + runner.stats().firstFrameSeconds);
    std::printf("%-26s covered %.3f s\n", "Startup -> MainMenu", worst);
    std::string from = "MainMenu";
    for (const std::string& to : route) {
      if (!fader.FadeToScene(to)) {
        std::fprintf(stderr, "bench_scene_change: no change to %s\n", to.c_str());
        status = 1;
        break;
      }
      const double covered = change();
      std::printf("%-26s covered %.3f s\n", (from + " -> " + to).c_str(), covered);
      worst = std::max(worst, covered);
      from = to;
    }
    std::printf("longest covered %.3f s  peak memory %.1f MB\n", worst, static_cast<double>(bench::PeakRssKb()) / 1024.0);
  }
  std::filesystem::remove_all(profile);
  return status;
}
