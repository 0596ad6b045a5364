#include "app/Windowed.h"

#include "app/DataFolder.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "content/HudIcons.h"
#include "platform/core/DisplayMode.h"
#include "platform/core/Engine.h"
#include "platform/core/QualityLevel.h"
#include "platform/files/Quote.h"
#include "platform/render/Window.h"
#include "platform/render/WindowedRunner.h"
#include "platform/time/Time.h"
#include "platform/audio/AudioMixer.h"
#include "saves/Keys.h"
#include "saves/SaveStore.h"

namespace app {

std::string ScreenshotPathProblem(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path p(path);
  if (p.filename().empty()) return platform::QuoteValue(path) + " names a folder, not a file";
  const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return "there is no folder " + platform::QuoteValue(folder.string());
  if (::access(folder.c_str(), W_OK) != 0) return "the folder " + platform::QuoteValue(folder.string()) + " is not writable";
  if (fs::is_directory(p, ec)) return platform::QuoteValue(path) + " is a folder";
  return {};
}

// The music and sound levels the settings screen saved, from the first frame on.
void ApplySavedVolumes(platform::Engine& engine, platform::WindowedRunner& runner) {
  platform::AudioMixer* mixer = runner.mixer();
  if (!mixer) return;
  const game::SaveStore& save = game::SaveStore::Of(engine);
  mixer->SetGroupVolumeDb("Music", save.Load(game::keys::MusicValue, game::keys::MusicValueDefault));
  mixer->SetGroupVolumeDb("SFX", save.Load(game::keys::SFXValue, game::keys::SFXValueDefault));
}

// The settings screen's window choices, applied to the window at once.
platform::Signal<>::ListenerId FollowDisplayMode(platform::Engine& engine, platform::WindowedRunner& runner) {
  platform::Engine* e = &engine;
  platform::WindowedRunner* r = &runner;
  return platform::DisplayMode::Of(engine).onChanged.AddListener([e, r] {
    const platform::DisplayMode& mode = platform::DisplayMode::Of(*e);
    r->window().SetSize(mode.width(), mode.height());
    if (const std::string error = r->window().SetFullscreen(mode.fullscreen()); !error.empty())
      e->log().Warn("Full screen could not be changed: " + error);
  });
}

int RunWindowed(platform::Engine& engine, const WindowedRun& run) {
  platform::WindowedOptions o;
  o.window.width = run.width;
  o.window.height = run.height;
  o.window.fullscreen = run.fullscreen;
  o.sound = run.sound;
  // The CJK collection's Korean and Chinese regions come when their language is first drawn: a
  // player of another language does not carry their tables (5 MB).
  o.fonts.moreCjkRegions.clear();
  // The graphics quality level (0 best, 2 lowest) on a graphics card: level 1 takes the one-tap
  // shadow filter in a 1024 map and two samples a pixel, level 2 also lights per vertex and
  // drops multisampling. A software rasteriser keeps its own cheapest settings at every level.
  switch (platform::QualityLevel::Of(engine).level()) {
    case 1:
      o.renderer.shadowMapSize = 1024;
      o.renderer.shadowFilter = 2;
      o.window.msaa = 2;
      break;
    case 2:
      o.renderer.shadowMapSize = 1024;
      o.renderer.shadowFilter = 2;
      o.renderer.lighting = platform::Lighting::PerVertex;
      o.window.msaa = 0;
      break;
    default: break;
  }
  if (!run.screenshotPath.empty()) {
    // A picture of frame N shows the same moment of the race on every machine.
    o.frameTime = 1.0 / 60.0;
    o.screenshotPath = run.screenshotPath;
    o.screenshotFrames = run.frames > 0 ? run.frames : 1;
    o.firstDrawnFrame = run.drawFrom;
  } else {
    o.frameLimit = run.frames;
  }
  platform::Created<platform::WindowedRunner> made = platform::WindowedRunner::Create(engine, o);
  if (!made) {
    std::string why = made.error;
    while (!why.empty() && (why.back() == '.' || why.back() == '\n')) why.pop_back();
    std::fprintf(stderr, "toyrace: %s. To play without a window, use --headless.\n", why.c_str());
    return 1;
  }
  platform::WindowedRunner& runner = *made.object;
  ApplySavedVolumes(engine, runner);
  const platform::Signal<>::ListenerId displayListener = FollowDisplayMode(engine, runner);
  // Painted at the first start, read back from the cache folder after that.
  const content::HudIconsLoaded icons = content::RegisterHudIcons(runner.painter().sprites(), CacheFolder());
  if (!icons.error.empty()) engine.log().Warn("HUD pictures not loaded: " + icons.error);
  if (!icons.fromCache) engine.log().Debug("HUD pictures painted: " + icons.cacheNote);

  while (runner.Frame())
    if (run.seconds > 0.0 && engine.time().time() >= run.seconds) break;

  platform::DisplayMode::Of(engine).onChanged.RemoveListener(displayListener);
  if (!run.screenshotPath.empty() && runner.lastScreenshot() != run.screenshotPath) {
    std::fprintf(stderr, "toyrace: the screenshot was not saved to %s: %s\n", platform::QuoteValue(run.screenshotPath).c_str(),
                 runner.screenshotError().empty() ? "the window closed before its frame" : runner.screenshotError().c_str());
    return 1;
  }
  return 0;
}

}  // namespace app
