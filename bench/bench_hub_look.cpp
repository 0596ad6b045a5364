// The hub scene in a window: frame rate, triangles and draw calls of the menu's room and car,
// and (given a path) a picture of it.
//   bench_hub_look [frames] [picture.png] [map|daily]    "map" opens the level map first; "daily"
//                                                       lets the daily reward's calendar come up
//                                                       2 s in (else the day's reward is taken)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/PeakMemory.h"
#include "content/HudIcons.h"
#include "content/HubScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WindowedRunner.h"
#include "progression/MainMenuHandler.h"
#include "saves/Keys.h"
#include "saves/SaveStore.h"

using namespace platform;

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(2, std::atoi(argv[1])) : 600;
  const std::string picture = argc > 2 ? argv[2] : "";
  const bool map = argc > 3 && std::string(argv[3]) == "map";
  const bool daily = argc > 3 && std::string(argv[3]) == "daily";
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Engine engine(EngineConfig{1, false});
  engine.log().SetQuiet(true);
  content::RegisterHubScene(engine);
  // A player who has had the day's reward: the main screen alone, unless the calendar is asked for.
  if (!daily) game::SaveStore::Of(engine).Save(game::keys::DailyReward, 7);
  if (!engine.LoadScene("MainMenu")) return 1;
  Scene& scene = *engine.activeScene();
  if (map)
    if (auto* hub = scene.FindObjectOfType<game::MainMenuHandler>()) hub->ShowLevelCanvas();

  WindowedOptions o;
  o.window.vsync = false;
  o.frameTime = 1.0 / 60.0;
  o.frameLimit = frames;
  if (!picture.empty()) {
    o.screenshotPath = picture;
    o.screenshotFrames = frames;
  }
  Created<WindowedRunner> made = WindowedRunner::Create(engine, o);
  if (!made) {
    std::fprintf(stderr, "bench_hub_look: %s\n", made.error.c_str());
    return 1;
  }
  WindowedRunner& runner = *made.object;
  content::RegisterHudIcons(runner.painter().sprites());
  const int result = runner.Run();
  long long all = 0;
  for (MeshRenderer* mr : scene.FindObjectsOfType<MeshRenderer>())
    if (mr->mesh) all += static_cast<long long>(mr->mesh->triangleCount());
  const WindowedStats& st = runner.stats();
  const RenderStats& rs = runner.renderer().stats();
  std::printf("frames %llu  fps %.1f  scene triangles %lld  draw calls %d  peak memory %.1f MB\n",
              static_cast<unsigned long long>(st.frames), static_cast<double>(st.frames) / std::max(st.wallSeconds, 1e-9), all,
              rs.drawCalls, static_cast<double>(bench::PeakRssKb()) / 1024.0);
  if (!runner.lastScreenshot().empty()) std::printf("picture %s\n", runner.lastScreenshot().c_str());
  return result;
}
