// The pack at the start: how hard the cars run into each other in the first seconds of a race.
//
//   ninja -C build-bench pack_start && ./build-bench/bench/pack_start [races] [scene]
//
// Two batches of races on the track (default 100 races on RaceTrack1_1, seeds 1 to N):
//   idle player   the player presses nothing at GO: how far the cars behind push its car (the
//                 largest distance its car moves across the floor in the first 10 s of the race)
//   autopilot     the player's slot driven by the built-in autopilot: contacts between two cars
//                 at more than 1 m/s in the first 10 s of the race (each touching pair once)
// and prints, for each batch, the mean and the largest figure over the races.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collision.h"
#include "platform/time/Time.h"
#include "race/Autopilot.h"
#include "race/CarController.h"
#include "race/Game_Manager.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kContactSpeed = 1.0f;
constexpr double kWindow = 10.0;

// Counts this car's contacts with cars of a higher number (so a pair is counted once).
class ContactCounter : public Component {
 public:
  int contacts = 0;
  bool counting = false;

 protected:
  void OnCollisionEnter(const Collision& c) override {
    if (!counting || !c.gameObject) return;
    const auto* self = GetComponent<game::CarController>();
    const auto* other = c.gameObject->GetComponent<game::CarController>();
    if (!self || !other || other->playerNumber <= self->playerNumber) return;
    if (math::Magnitude(c.relativeVelocity) > kContactSpeed) {
      ++contacts;
      if (std::getenv("PACK_TRACE")) std::printf("  t=%.2f cars %d-%d %.2f m/s\n", time().timeSinceLevelLoad(), self->playerNumber.get(), other->playerNumber.get(), math::Magnitude(c.relativeVelocity));
    }
  }
};

struct Figures {
  double push = 0.0;
  int contacts = 0;
};

Figures Race(const std::string& scene, std::uint64_t seed, bool autopilot) {
  EngineConfig config;
  config.seed = seed;
  auto engine = std::make_unique<Engine>(config);
  engine->log().SetQuiet(true);
  content::RegisterScenes(*engine);
  engine->LoadScene(scene);
  if (autopilot) engine->activeScene()->CreateObject("Autopilot")->AddComponent<game::Autopilot>();
  std::vector<ContactCounter*> counters;
  game::CarController* player = nullptr;
  double goAt = -1.0;
  Vector3 grid{0.0f};
  Figures f;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    engine->RunFrame(kFrame);
    const double now = engine->time().timeSinceLevelLoad();
    if (!player) {
      for (auto* cc : engine->activeScene()->FindObjectsOfType<game::CarController>())
        if (cc->playerNumber == 1) player = cc;
      if (!player) continue;
    }
    if (goAt < 0.0) {
      if (player->b_CountdownActivate) continue;
      goAt = now;
      grid = player->transform().position();
      for (auto* cc : engine->activeScene()->FindObjectsOfType<game::CarController>()) {
        auto* counter = cc->gameObject().AddComponent<ContactCounter>();
        counter->counting = true;
        counters.push_back(counter);
      }
    }
    Vector3 moved = player->transform().position() - grid;
    moved.y = 0.0f;
    f.push = std::max(f.push, static_cast<double>(math::Magnitude(moved)));
    if (now - goAt >= kWindow) break;
  }
  for (const ContactCounter* c : counters) f.contacts += c->contacts;
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const int races = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  const std::string scene = argc > 2 ? argv[2] : "RaceTrack1_1";
  for (bool autopilot : {false, true}) {
    double pushSum = 0.0, pushMax = 0.0;
    int contactSum = 0, contactMax = 0, pushedOver = 0;
    for (int r = 0; r < races; ++r) {
      const Figures f = Race(scene, static_cast<std::uint64_t>(r + 1), autopilot);
      pushSum += f.push;
      pushMax = std::max(pushMax, f.push);
      pushedOver += f.push >= 0.5 ? 1 : 0;
      contactSum += f.contacts;
      contactMax = std::max(contactMax, f.contacts);
    }
    if (!autopilot)
      std::printf("idle player, %d races on %s: pushed %.3f m on average, %.3f m at most, 0.5 m or more in %d races\n", races,
                  scene.c_str(), pushSum / races, pushMax, pushedOver);
    std::printf("%s, %d races: %d car-to-car contacts above 1 m/s in the first 10 s (%.2f a race, %d at most)\n",
                autopilot ? "autopilot player" : "idle player", races, contactSum, static_cast<double>(contactSum) / races, contactMax);
  }
  return 0;
}
