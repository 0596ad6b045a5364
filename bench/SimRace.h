#pragma once
// One race set up as `toyrace sim` sets it up: a fresh engine with nobody watching, the track
// scene loaded by name, the grid size on the race manager, the player's slot driven by the
// built-in autopilot. The race benchmarks share it.
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "race/Autopilot.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"

namespace bench {

struct SimRace {
  std::unique_ptr<platform::Engine> engine;
  platform::Ref<game::Game_Manager> gm;

  SimRace(const std::string& scene, int cars, std::uint64_t seed) {
    platform::EngineConfig config;
    config.seed = seed;
    config.presentation = false;  // as the simulator runs it: nobody watches
    engine = std::make_unique<platform::Engine>(config);
    engine->log().SetQuiet(true);
    content::RegisterScenes(*engine);
    engine->LoadScene(scene);
    gm = game::Game_Manager::instance;
    if (gm) gm->howManyCarsInRace = cars;
    engine->activeScene()->CreateObject("Autopilot")->AddComponent<game::Autopilot>();
  }

  game::LapCounter* lapCounter() const { return gm ? gm->lapcounter.get() : nullptr; }

  bool AllFinished() const {
    const game::LapCounter* lc = lapCounter();
    if (!lc || !lc->initDone || lc->raceFinished.empty()) return false;
    for (bool f : lc->raceFinished)
      if (!f) return false;
    return true;
  }

  int Finished() const {
    int n = 0;
    if (const game::LapCounter* lc = lapCounter())
      for (bool f : lc->raceFinished) n += f ? 1 : 0;
    return n;
  }

  // Frames of `step` through the countdown; returns the game time of GO since the load.
  double RunToGo(double step) {
    for (int i = 0; i < 100000 && !(gm && gm->raceStarted()); ++i) engine->RunFrame(step);
    return engine->time().timeSinceLevelLoad();
  }
};

}  // namespace bench
