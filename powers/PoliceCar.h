#pragma once
// PoliceCar: one car of the police squad (an ambient computer car: its own number and route
// markers, never in the race's tables).
//
// Called out, it goes to its place behind the grid, takes its route distance and races. The first
// car that enters its catch volume is its one catch: the player's car when the player called the
// squad, a car being respawned and another ambient car are let through, and the police car then
// takes no other car until it leaves. Any other car is held where it is, with the police car,
// for 7 s ("caught"); then both go free and the police car leaves (it waits for a respawn of its
// own to end, shows its entry effect and is hidden). A car something else already holds for the
// police is no catch: it is let through and the police car stays free for another.
// The holds are counted by reason on each car, so letting go of a police catch never frees a car
// that a freeze or the child still holds.
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/math/Math.h"

namespace game {

class CarController;

class PoliceCar : public platform::Component {
 public:
  platform::Ref<CarController> carController;
  bool isCalled = false;       // this police car has taken its one car
  float activeTimer = 0.0f;
  platform::Ref<CarController> otherCar;  // the car it took
  platform::TemplateRef policeCaughtEffect;
  platform::TemplateRef entryEffect;
  float progressDistance = 0.0f;  // route distance given when the police car arrives
  bool isManuallyActivated = false;

  // Seconds a caught car is held, and the life of the entry effect.
  static constexpr float kHoldTime = 7.0f;
  static constexpr float kEffectTime = 3.0f;

  void ActivateCars(bool _isManual, const platform::Vector3& _initialPosition);
  // Lets the caught car go (when this police car still holds it) and leaves the track.
  void ReleaseCar();
  void DeactivePolice();
  // Whether this police car holds a car right now.
  bool isHolding() const { return holding_; }

  void OnTriggerEnter(platform::GameObject& other) override;

 protected:
  void Awake() override;

 private:
  platform::Sequence CallReleaseCar();
  bool holding_ = false;
  int caughtToken_ = 0;
};

}  // namespace game
