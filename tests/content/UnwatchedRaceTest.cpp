// A race nobody watches (the headless game, the simulator) leaves out what only a viewer would
// see: the particles' motion, the camera, the wheels' and the body's drawn poses. It must still be
// the race on screen, tick for tick: the same cars in the same places, the same events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "race/Autopilot.h"
#include "race/CarController.h"
#include "race/Game_Manager.h"

using namespace platform;

namespace {

struct RaceRun {
  std::unique_ptr<Engine> engine;
  std::vector<std::string> events;

  RaceRun(const std::string& scene, std::uint64_t seed, bool watched) {
    EngineConfig config;
    config.seed = seed;
    config.presentation = watched;
    engine = std::make_unique<Engine>(config);
    engine->log().SetQuiet(true);
    engine->events().AddListener([this](const Event& e) { events.push_back(EventStream::ToJson(e)); });
    content::RegisterScenes(*engine);
    engine->LoadScene(scene);
    engine->activeScene()->CreateObject("Autopilot")->AddComponent<game::Autopilot>();
  }

  // Every car's pose and speed now.
  std::vector<float> Cars() const {
    std::vector<float> out;
    if (game::Game_Manager* gm = game::Game_Manager::instance.get())
      for (const auto& ref : gm->list_Cars)
        if (const game::CarController* c = ref.get()) {
          const Transform& t = c->transform();
          const Quaternion q = t.rotation();
          for (float v : {t.position().x, t.position().y, t.position().z, q.w, q.x, q.y, q.z, c->Speed}) out.push_back(v);
        }
    return out;
  }
};

}  // namespace

TEST(UnwatchedRace, IsTheRaceOnScreenTickForTick) {
  struct Case {
    const char* scene;
    std::uint64_t seed;
    double seconds;
  };
  // The first track; the bedroom's first, with its items, walls and powers.
  for (const Case& c : {Case{"RaceTrack1_1", 1, 30.0}, Case{"RaceTrack3_1", 5, 30.0}}) {
    SCOPED_TRACE(c.scene);
    // One engine at a time holds the race manager's instance: the two runs go frame by frame
    // in turn, each reading its own cars right after its own frame.
    RaceRun watched(c.scene, c.seed, true);
    std::vector<std::vector<float>> shown;
    const int frames = static_cast<int>(c.seconds * 60.0);
    for (int f = 0; f < frames; ++f) {
      watched.engine->RunFrame(1.0 / 60.0);
      shown.push_back(watched.Cars());
    }
    const std::vector<std::string> shownEvents = watched.events;
    watched.engine.reset();

    RaceRun unseen(c.scene, c.seed, false);
    int compared = 0;
    for (int f = 0; f < frames; ++f) {
      unseen.engine->RunFrame(1.0 / 60.0);
      const std::vector<float> cars = unseen.Cars();
      ASSERT_EQ(cars, shown[static_cast<std::size_t>(f)]) << "frame " << f;
      compared += cars.empty() ? 0 : 1;
    }
    EXPECT_GT(compared, frames / 2) << "the cars were there to compare";
    EXPECT_GT(shownEvents.size(), 10u);
    EXPECT_EQ(unseen.events, shownEvents);
  }
}
