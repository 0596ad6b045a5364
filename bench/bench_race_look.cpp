// The first real race in a window: the track scene as the game builds it, four cars (the player's
// on the built-in autopilot), seen from behind the player's car or from above the room.
//
//   ./build/bench/bench_race_look [frames] [chase|top|side] [picture.png]
//   LP_NUM_THREADS=2 ./build/bench/bench_race_look 900        (a two-core machine)
//
// SDL's off-screen driver unless SDL_VIDEODRIVER says otherwise; 1280x720, no vsync, sound on
// SDL's dummy driver, the render settings the machine gets (RenderQuality). Frames advance by a
// fixed 1/60 s, so the same frame shows the same moment of the race on every machine; with a
// picture path the last frame is saved there.
//
// Prints the triangles of the scene's mesh renderers (every renderer counted once, then once more
// for those that cast a shadow: what a frame with everything in view would draw), the triangles
// the renderer drew in the lit pass of the last frame, its shadow casters, the frame rate of the
// fixed-step frames, and the peak resident memory.
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/PeakMemory.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneCamera.h"
#include "platform/render/WindowedRunner.h"
#include "race/Autopilot.h"
#include "race/CarController.h"

using namespace platform;

namespace {

// Behind and above the player's car, as a chase camera would be; or a fixed view.
class ViewFrom : public Component {
 public:
  std::string mode = "chase";

 protected:
  void LateUpdate() override {
    if (mode == "top") {
      SetView(Camera::LookAt({0.0f, 17.0f, -9.0f}, {0.0f, 0.0f, 0.3f}));
      return;
    }
    if (mode == "side") {
      SetView(Camera::LookAt({-2.5f, 1.1f, -7.4f}, {2.0f, 0.1f, -3.8f}));
      return;
    }
    game::CarController* car = nullptr;
    for (game::CarController* cc : scene().FindObjectsOfType<game::CarController>())
      if (cc->playerNumber == 1) car = cc;
    if (!car) return;
    const Transform& t = car->transform();
    Vector3 back = t.forward();
    back.y = 0.0f;
    back = math::Normalized(back);
    SetView(Camera::LookAt(t.position() - back * 1.3f + Vector3(0, 0.55f, 0), t.position() + back * 0.6f + Vector3(0, 0.05f, 0)));
  }

 private:
  void SetView(const Camera& c) {
    transform().SetPosition(c.position);
    transform().SetRotation(c.rotation);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(2, std::atoi(argv[1])) : 600;
  const std::string mode = argc > 2 ? argv[2] : "chase";
  const std::string picture = argc > 3 ? argv[3] : "";
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Engine engine(EngineConfig{1, false});
  engine.log().SetQuiet(true);
  if (content::RegisterScenes(engine) < 1 || !engine.LoadScene("RaceTrack1_1")) {
    std::fprintf(stderr, "bench_race_look: the track scene cannot be loaded\n");
    return 1;
  }
  Scene& scene = *engine.activeScene();
  scene.CreateObject("Autopilot")->AddComponent<game::Autopilot>();
  GameObject* view = scene.CreateObject("LookCamera");
  view->AddComponent<SceneCamera>()->nearClip = 0.02f;
  view->AddComponent<ViewFrom>()->mode = mode;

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
    std::fprintf(stderr, "bench_race_look: %s\n", made.error.c_str());
    return 1;
  }
  WindowedRunner& runner = *made.object;
  const int result = runner.Run();

  long long all = 0, casting = 0;
  for (MeshRenderer* mr : scene.FindObjectsOfType<MeshRenderer>()) {
    if (!mr->mesh) continue;
    const auto n = static_cast<long long>(mr->mesh->triangleCount());
    all += n;
    if (mr->shadowCasting == ShadowCasting::On && !mr->mesh->HasTransparency()) casting += n;
  }
  const WindowedStats& st = runner.stats();
  const RenderStats& rs = runner.renderer().stats();
  std::printf("%s\n", runner.qualitySummary().c_str());
  std::printf(
      "view %s  frames %llu  fps %.1f  scene triangles %lld (+%lld shadow casters = %lld)  drawn last frame %lld  "
      "draw calls %d  shadow draw calls %d  peak memory %.1f MB\n",
      mode.c_str(), static_cast<unsigned long long>(st.frames), static_cast<double>(st.frames) / std::max(st.wallSeconds, 1e-9),
      all, casting, all + casting, static_cast<long long>(rs.triangles), rs.drawCalls, rs.shadowDrawCalls,
      static_cast<double>(bench::PeakRssKb()) / 1024.0);
  if (!runner.lastScreenshot().empty()) std::printf("picture %s\n", runner.lastScreenshot().c_str());
  return result;
}
