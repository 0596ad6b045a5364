#pragma once
// CarDriver: what the race knows of a car's computer driver.
//
// The computer driver itself (CarAI) sits above the race, with the opponents; the car and the
// race reach it only through this base, which the driver's component derives from. Every car
// carries a driver component, enabled on computer-driven cars only, so "an enabled driver" tells
// an opponent from the player's car. The driver gives the car its commands through the car's own
// verbs (CarController::Drive); the car tells the driver what happens to it through the hooks.
#include "platform/core/Component.h"

namespace game {

class CarDriver : public platform::Component {
 public:
  // An ambient car that drives about the house and takes no part in the race.
  virtual bool isAmbientCar() const = 0;
  // The angle in degrees between the car's nose and the point the driver steers for: the body
  // leans into a turn only when it is sharp.
  virtual float SteeringAngle() const = 0;
  // The driver reports a hard contact.
  virtual bool HardContact() const = 0;
  // The pause broadcast's toggle.
  virtual void Pause() = 0;
  // The car is taken off the road: the driver drops what it was doing and will drive forward.
  virtual void OnRespawnStarted() = 0;
  // The car is back on the road.
  virtual void OnRespawned() = 0;
  // The car came down on its wheels: the driver may roll new random values for its line.
  virtual void OnLanded() = 0;
};

}  // namespace game
