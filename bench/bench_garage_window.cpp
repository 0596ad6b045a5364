// A timed windowed run of the hub's garage: the hub loaded as the game loads it, the garage
// opened, and a catalogue of 116 cars browsed one car a frame from the first to the last, so that
// every display model is built once and kept; then the garage stands with the last car turning.
//
//   ninja -C build bench_garage_window && ./build/bench/bench_garage_window [frames] [cars]
//   LP_NUM_THREADS=2 ./build/bench/bench_garage_window        (a two-core machine)
//
// A catalogue shorter than `cars` (default 116; a test catalogue) is filled to it by repeating its
// entries and their display models. SDL's off-screen driver, 1280x720, no vsync,
// sound on SDL's dummy driver, the GPU waited for after the scene and the UI (bench/TimedWindow.h).
// Prints the timed run's line, then the models built and the browsing's own figures.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/TimedWindow.h"
#include "content/Catalogue.h"
#include "content/GarageScreen.h"
#include "content/HubScene.h"
#include "content/HudIcons.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/WindowedRunner.h"
#include "progression/CarSelectionHandler.h"
#include "progression/MainMenuHandler.h"
#include "saves/Profile.h"

using namespace platform;

namespace {

// Steps the garage one car a frame until the last.
class Browse : public Component {
 public:
  Ref<game::CarSelectionHandler> garage;
  int steps = 0;

 protected:
  void Update() override {
    game::CarSelectionHandler* g = garage.get();
    if (!g || g->currentCarIndex >= static_cast<int>(g->allCarsList.size()) - 1) return;
    g->ShowNextCar();
    ++steps;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
  const int cars = argc > 2 ? std::max(1, std::atoi(argv[2])) : content::kCatalogueSize;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string profile = "/tmp/bench_garage_window-" + std::to_string(::getpid());
  std::filesystem::remove_all(profile);

  int status = 0;
  {
    Engine engine(EngineConfig{1, false});
    engine.log().SetQuiet(true);
    game::OpenProfile(engine, profile, Synchronous::Normal);
    content::RegisterHubScene(engine);
    if (!engine.LoadScene("MainMenu")) {
      std::fprintf(stderr, "bench_garage_window: the hub did not load\n");
      return 1;
    }
    Scene& scene = *engine.activeScene();
    auto* hub = scene.FindObjectOfType<game::MainMenuHandler>();
    game::CarSelectionHandler* g = hub ? hub->carSelectionHandler.get() : nullptr;
    if (!g || g->allCarsList.empty()) {
      std::fprintf(stderr, "bench_garage_window: the hub has no garage\n");
      return 1;
    }
    // The catalogue and its models, repeated up to `cars`.
    const auto catalogue = content::MakeCarCatalogue();
    const int real = static_cast<int>(catalogue->Cars.size());
    auto list = std::make_shared<game::CarsList>(*catalogue);
    Transform* seat = &g->carParent->transform();
    for (int i = real; i < cars; ++i) {
      list->Cars.push_back(catalogue->Cars[static_cast<std::size_t>(i % real)]);
      GameObject* holder = scene.CreateObject("Showroom_Model_" + std::to_string(i), seat);
      holder->AddComponent<content::ShowroomModel>()->catalogueIndex = i % real;
      holder->SetActive(false);
      g->allCarsList.emplace_back(holder);
    }
    g->carsList = list;
    hub->ShowCarCanvas();
    auto* browse = scene.CreateObject("Bench_Browse")->AddComponent<Browse>();
    browse->garage = g;

    status = bench::RunTimedWindow(
        "bench_garage_window", engine, frames,
        [](WindowedRunner& runner) {
          const content::HudIconsLoaded icons = content::RegisterHudIcons(runner.painter().sprites(), bench::IconCacheFolder());
          if (!icons.error.empty()) std::fprintf(stderr, "bench_garage_window: %s\n", icons.error.c_str());
        },
        [g, browse](WindowedRunner&) {
          int built = 0;
          for (const auto& m : g->allCarsList)
            if (const GameObject* o = m.get())
              if (const auto* model = o->GetComponent<content::ShowroomModel>(); model && model->built()) ++built;
          char line[160];
          std::snprintf(line, sizeof line, "  cars %zu  models built %d  browsed %d  shown %d", g->allCarsList.size(), built,
                        browse->steps, g->currentCarIndex);
          return std::string(line);
        });
  }
  std::filesystem::remove_all(profile);
  return status;
}
