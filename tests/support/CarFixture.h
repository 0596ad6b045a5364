#pragma once
// A small driving ground for car tests: a flat floor (layer Road), optional walls, numbered
// checkpoints and the respawn queue, and cars from the game's own template placed on it. Cars are
// human-driven unless asked otherwise and read no saved bindings: their keys are the defaults
// (arrows, H).
#include <functional>
#include <string>
#include <vector>

#include "content/CarTemplates.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"

namespace platform {
class RigidBody;
}

namespace game {
class CarController;
class respawnOrder;
}  // namespace game

namespace testing_support {

struct CarSpot {
  platform::Vector3 position{0.0f, 0.2f, 0.0f};
  float yawDegrees = 0.0f;
  bool computerDriven = false;
};

struct DrivingGround {
  explicit DrivingGround(std::uint64_t seed = 1, bool developerKeys = false);

  // Builds the scene: floor 60 x 60 m at height 0, checkpoints "1" ... along +z every 4 m
  // (x = 0), the respawn queue, the cars, and `extra` for anything else (walls, triggers).
  void Build(const std::vector<CarSpot>& cars, const std::function<void(platform::Scene&)>& extra = {},
             const content::CarTuning& tuning = {});
  platform::Scene& scene() { return *engine.activeScene(); }
  game::CarController& car(std::size_t i) { return *cars.at(i); }
  platform::RigidBody& body(std::size_t i);
  // Game time since the scene's load (the clock the events are stamped with).
  double Now() { return engine.time().timeSinceLevelLoad(); }
  game::respawnOrder& queue();
  // Runs frames of `frame` seconds (default one physics step: every frame is one tick).
  void Run(double seconds, double frame = 0.02);
  void RunUntil(const std::function<bool()>& stop, double maxSeconds, double frame = 0.02);
  // Runs frames until `stop` holds (checked after each frame) and returns the game time that
  // took, or -1 when it did not hold within `maxSeconds`.
  double SecondsUntil(const std::function<bool()>& stop, double maxSeconds, double frame = 0.02);
  void Key(platform::KeyCode key, bool down);
  std::vector<platform::Event> EventsNamed(const std::string& name) const;

  // A static box on the Wall layer tagged "Wall".
  static platform::GameObject* Wall(platform::Scene& s, const platform::Vector3& centre, const platform::Vector3& size);

  platform::Engine engine;
  std::vector<game::CarController*> cars;
  std::vector<platform::Event> events;
};

}  // namespace testing_support
