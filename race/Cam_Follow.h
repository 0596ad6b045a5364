#pragma once
// Cam_Follow: the chase camera of a player's car (tag "CarCamera").
//
// Every physics tick, unless paused, the camera swings round behind its target (the car's
// `camTarget`) and rises to `height` above it, both damped: each tick its yaw covers the fraction
// clamp(rotationDamping x step, 0, 1) of the way to the target's yaw, the shorter way round, and
// its height the fraction clamp(heightDamping x step, 0, 1) of the way to the wanted height. It
// then sits `distance` behind the target along that yaw and looks at the target. The race manager
// points it at the player's car (InitCamera); the pause broadcast toggles it (Pause), and a paused
// camera holds still and later goes on damping from where it stopped.
//
// Walls and furniture: a ray from the target toward the camera's place finds anything on
// `obstacleMask` in between; the camera is then drawn in to just in front of it, so the car is
// never hidden behind a wall or a chair leg. The damping keeps its own yaw and height, so once the
// obstacle is out of the way the camera moves straight back out to where it would have been.
//
// Countdown and finish: the camera follows from the moment the race manager hands it the player's
// car. On the grid it sits straight behind the held car and close in (`gridDistance`), over the
// gap to the row behind, so the countdown shows the player's own car and not the car behind it;
// at the start it eases back out to `distance` (at `easeOutSpeed`). After the finish the target
// is kept and the camera goes on following the car as it coasts past the line.
//
// Reduced motion (the player's choice, read when the camera starts): it swings round behind the
// car at `reducedMotionSwing` of its rotation damping, so a hard turn sweeps the view round more
// slowly and less far at once.
//
// The camera moves in the physics tick; the track gives its object a TickInterpolated so the
// windowed game draws it between ticks, in step with the cars.
#include "platform/core/Component.h"
#include "platform/physics/Layers.h"

namespace game {

class CarController;

class Cam_Follow : public platform::Component {
 public:
  platform::Ref<platform::GameObject> target;  // the car's camera target
  float distance = 10.0f;                      // horizontal distance behind the target
  float gridDistance = 0.45f;                  // the same while the car is held on the grid
  float easeOutSpeed = 1.5f;                   // m/s: from the grid distance out to `distance`
  float height = 5.0f;                         // height above the target
  float rotationDamping = 0.0f;                // per second: how fast it swings round behind the car
  float heightDamping = 0.0f;                  // per second: how fast it follows the target's height
  float reducedMotionSwing = 0.5f;             // share of rotationDamping kept under reduced motion
  bool b_Pause = false;
  bool b_Find_Target_Automatically = false;    // look for a car at start
  int splitScreen = 0;

  // What the camera may not sit behind (walls, props), and how far in front of it it stops.
  platform::LayerMask obstacleMask;
  float obstacleMargin = 0.05f;
  // The closest the camera is drawn in to its target.
  float minDistance = 0.15f;

  // `target` = the car's camera target, and the camera is put straight behind it (no swing in
  // from wherever it stood); splitscreen 0 is full screen.
  void InitCamera(CarController* car, int splitscreen);
  void Pause() { b_Pause = !b_Pause; }

  // The damped yaw (degrees) and height the camera is following with, before any draw-in.
  float followYaw() const { return yaw_; }
  float followHeight() const { return height_; }
  // The horizontal distance behind the target the camera is following at now.
  float followDistance() const { return distance_; }
  // Whether the last placement was drawn in front of an obstacle.
  bool pulledIn() const { return pulledIn_; }

  // The target's yaw: the heading of its forward across the floor (the last heading when it
  // points straight up or down).
  static float YawOf(const platform::Transform& t, float fallback);

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  // Puts the camera at the damped yaw and height behind the target and turns it to look there.
  void Place(const platform::Vector3& targetPosition);
  // Takes the damping state from where the camera stands now.
  void AdoptPose();
  // Jumps to the wanted yaw and height at once.
  void Snap();

  // The distance wanted now: the grid's while the car is held by the countdown.
  float WantedDistance() const;

  platform::Ref<CarController> car_;  // the car the target belongs to, when known
  float yaw_ = 0.0f;
  float height_ = 0.0f;
  float distance_ = 0.0f;  // set with the yaw and height (Snap, AdoptPose)
  bool stateKnown_ = false;
  bool pulledIn_ = false;
};

}  // namespace game
