#pragma once
// Autopilot: a simple built-in driver for the player's car that presses the player's own keys,
// for demonstrations and headless checks. It holds the accelerate key and steers toward the car's
// route marker: left or right when the marker lies more than a few degrees off the car's nose.
// Off the throttle when the marker is far off to one side, so the car turns in tight corners.
// When the car makes no headway along the route (against a wall, wedged against a car), it backs
// out as the computer drivers do: after 2 s it reverses for 1 s, steering its nose round toward
// the marker, and after 5 s without headway it presses the respawn key.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/input/KeyCode.h"
#include "race/StuckCar.h"

namespace game {

class CarController;

class Autopilot : public platform::Component {
 public:
  float deadBandDegrees = 4.0f;    // steer only when the marker is farther off the nose
  float liftOffDegrees = 60.0f;    // lift off the throttle beyond this
  double startAfter = 0.0;         // seconds after the scene's load before it touches a key
  double backOutAfter = 2.0;       // seconds without headway before it backs out
  double backOutFor = 1.0;         // seconds of reversing
  double respawnAfter = 5.0;       // seconds without headway before it presses the respawn key
  float headway = 0.5f;            // route metres that count as headway
  // Hears each key press and release as a line of the scripted-input format, timed for the
  // frame in which the car sees it; replaying the lines drives the same race.
  std::function<void(const std::string&)> onRecord;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void Press(platform::KeyCode key, bool down);
  // Whether the car is stuck and what to press about it; true while it takes the keys.
  bool Unstick(CarController& car, float markerAngle);
  platform::Ref<CarController> car_;
  StuckCar stuck_;
};

}  // namespace game
