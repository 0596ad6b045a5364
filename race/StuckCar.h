#pragma once
// StuckCar: what a driver that presses the player's keys (the autopilot, the skill models of the
// batch races) does when its car makes no headway along the route, against a wall or wedged
// against another car: after `backOutAfter` seconds it reverses for `backOutFor` seconds,
// steering the nose round toward where it wants to go, and after `respawnAfter` seconds without
// headway it presses the respawn key (one frame down).
#include <functional>

#include "platform/input/KeyCode.h"

namespace game {

class CarController;

class StuckCar {
 public:
  struct Times {
    double backOutAfter;  // seconds without headway before it backs out
    double backOutFor;    // seconds of reversing
    double respawnAfter;  // seconds without headway before it presses the respawn key
    float headway;        // route metres that count as headway
  };
  enum class Outcome {
    Free,        // not stuck: the driver drives
    BackingOut,  // reversing out: the keys are taken
    Respawned,   // the respawn key is pressed: the keys are taken
  };
  using PressKey = std::function<void(platform::KeyCode key, bool down)>;

  // One frame at `now` (seconds). `held`: the car is held (on the grid, being put back, paused,
  // done), so there is nothing to get out of. `bearing` is the signed angle (degrees) of where the
  // driver wants to go, `deadBand` the angle within which it does not steer.
  Outcome Check(const CarController& car, double now, bool held, float bearing, float deadBand, const Times& times,
                const PressKey& press);

 private:
  float lastProgress_ = 0.0f;
  double lastHeadwayAt_ = 0.0;
  double backingUntil_ = -1.0;
  bool respawnHeld_ = false;
};

}  // namespace game
