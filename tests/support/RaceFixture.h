#pragma once
// Test fixtures for race scenes: the real first track built from its data file, and helpers that
// move cars along the route by hand (the driving model is not needed to test laps and ranking).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Component.h"
#include "platform/events/EventStream.h"
#include "platform/route/RouteCircuit.h"

namespace game {
class CarController;
class CarPathFollow;
class Game_Manager;
class LapCounter;
}  // namespace game

namespace testing_support {

struct RaceWorld {
  explicit RaceWorld(std::uint64_t seed = 1);
  ~RaceWorld();
  // Loads a registered scene ("RaceTrack1_1" by default).
  void Load(const std::string& scene = "RaceTrack1_1");
  platform::Scene& scene() { return *engine.activeScene(); }
  game::Game_Manager* manager() const;
  game::LapCounter* lapCounter() const;
  game::CarController* car(int playerNumber) const;  // 1-based
  // Runs frames of 1/60 s until `seconds` of game time since the load, or `stop` holds.
  void RunUntil(double seconds, const std::function<bool()>& stop = {});
  std::vector<platform::Event> EventsNamed(const std::string& name) const;

  platform::Engine engine;
  std::vector<platform::Event> events;
};

// Drives a car along the route by hand: every physics tick it advances `speed` units of route
// distance and sets the car's pose there, `lane` metres to the right of the centre line (the car's
// body is made kinematic). It starts from the route point nearest the car.
class RouteMover : public platform::Component {
 public:
  float speed = 3.0f;
  float lane = 0.0f;
  float distance = 0.0f;  // route distance of the car now (may exceed the length: laps)
  bool moving = true;

  static RouteMover* Attach(game::CarController& car, float speed, float lane = 0.0f);

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  platform::Ref<platform::RouteCircuit> route_;
};

}  // namespace testing_support
