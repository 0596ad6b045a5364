#pragma once
// The first track with its allies, for the allies' tests: the race started and the power controls
// open, the unasked police kept away unless a test wants them.
#include <string>

#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "powers/NitrosHandler.h"
#include "race/CarController.h"
#include "saves/PrefsStore.h"
#include "tests/support/RaceFixture.h"

namespace allies_test {

struct AlliesWorld : testing_support::RaceWorld {
  explicit AlliesWorld(std::uint64_t seed = 1, bool randomPolice = false) : RaceWorld(seed) {
    // A cycle that has had its police already: no unasked squad in this race.
    if (!randomPolice) {
      prefs().SetInt("PoliceCount", 0);
      prefs().SetInt("PoliceCalled", 1);
    }
  }
  game::PrefsStore& prefs() { return game::PrefsStore::Of(engine); }
  // Loads the track and runs until the power controls are open.
  void StartRace() {
    Load();
    RunUntil(6.5);
  }
  game::NitrosHandler& powers() { return *scene().FindObjectOfType<game::NitrosHandler>(); }
  double now() { return engine.time().timeSinceLevelLoad(); }
  void RunFor(double seconds) { RunUntil(now() + seconds); }
  int HitsBy(const std::string& by, int car) const {
    int n = 0;
    for (const platform::Event& e : EventsNamed("hit")) {
      const auto* b = e.Find("by");
      const auto* c = e.Find("car");
      if (b && c && std::get<std::string>(*b) == by && std::get<std::int64_t>(*c) == car) ++n;
    }
    return n;
  }
};

// Puts a car at `at`, still.
inline void Teleport(game::CarController& car, const platform::Vector3& at) {
  if (auto* body = car.GetComponent<platform::RigidBody>()) {
    body->SetPosition(at);
    body->SetVelocity(platform::Vector3(0.0f));
  }
  car.transform().SetPosition(at);
}

}  // namespace allies_test
