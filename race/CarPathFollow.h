#pragma once
// CarPathFollow: every car's route follower.
//
// It moves the car's route marker ("P<n>_Target") along the track's route a little ahead of the
// car, keeps the car's lap count and its progress along the route (the lap counter ranks the cars
// by them), and asks for a respawn when the car strays more than 15 units from its marker.
// Progress only grows: each frame, once the car has passed the route point at its progress, the
// progress moves on by half the distance to that point, so it trails the car by about a frame.
// Without a usable route (no route, or one of length 0) nothing moves and nothing is counted.
#include "platform/core/Component.h"
#include "platform/route/RouteCircuit.h"

namespace game {

class LapCounter;
class CarController;

class CarPathFollow : public platform::Component {
 public:
  platform::Ref<platform::GameObject> target;  // the route marker
  float progressDistance = 0.0f;
  platform::Ref<platform::RouteCircuit> Track;
  int iLapCounter = 1;
  bool pathExist = false;
  platform::Ref<LapCounter> sLapCounter;
  platform::Ref<CarPathFollow> carPathFollow;
  float totalDistanceCovered = 0.0f;

  // Route point at the car's progress.
  platform::RoutePoint progressPoint() const;
  void MultiplayerUpdateCarFollowtarget();

  // Distance ahead of the progress at which the marker rides.
  static constexpr float kMarkerLead = 1.45f;
  // Farther than this from its marker, a car is respawned.
  static constexpr float kStrayDistance = 15.0f;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  int PlayerNumber() const;
  bool bound_ = false;
};

}  // namespace game
