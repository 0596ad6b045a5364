#pragma once
// DisplayPose: where the display draws a scene object between two physics ticks.
//
// The simulation moves rigid bodies in fixed steps (50 a second by default) while the display
// runs at its own rate, so drawing bodies where the last tick left them makes them stutter.
// Each body keeps the pose it had before the last step; the display draws it that far between
// the two poses that Time::fixedStepFraction says (0: the older pose, 1: the newest), one tick
// behind the simulation, never ahead of it. Position is blended linearly, rotation by the
// shortest arc. An object without a body of its own follows the nearest parent's body: its pose
// relative to the body is kept and the body's blend is applied on top, so the wheels and the
// shadow under a car move with the car's drawn body.
//
// A body that jumped farther than kMaxInterpolatedStep in one tick was teleported (a respawn,
// a reset), not moving: it is drawn where it is, so it never seems to fly across the track.
// Objects that game code moves in the physics tick without a body (the chase camera) carry a
// TickInterpolated component and are blended between their last two recorded tick poses the
// same way. Objects with neither anywhere above them (the track, props, trails) are drawn where
// their transforms are.
//
// Presentation only: nothing here writes to a transform or a body.
#include "platform/math/Math.h"

namespace platform {

class GameObject;
class RigidBody;
class TickInterpolated;
class Transform;

class DisplayPose {
 public:
  // Metres in one tick above which a body's move is a teleport: 50 m/s at the default step, far
  // beyond anything that drives or flies in the house.
  static constexpr float kMaxInterpolatedStep = 1.0f;

  // The body that moves `t`: on its object or the nearest parent, enabled, or null (also when
  // a TickInterpolated is nearer).
  static const RigidBody* MovingBody(const Transform& t);
  // The world matrix to draw `t` with, `fraction` (0..1) of the way from the last tick's older
  // pose to its newest.
  static Matrix4 WorldMatrix(const Transform& t, float fraction);
  // The drawn world position and rotation of `t` (for a camera following a car, a sound's place).
  static void WorldPose(const Transform& t, float fraction, Vector3& position, Quaternion& rotation);

 private:
  // The rigid move that takes the nearest moved object above `t` (or `t` itself) from where it
  // is to where it is drawn: identity when nothing above moves, or when the move was a jump.
  static Matrix4 BlendDelta(const Transform& t, float fraction);
  static Matrix4 Blend(const Vector3& before, const Quaternion& beforeRot, const Vector3& after,
                       const Quaternion& afterRot, const Vector3& now, const Quaternion& nowRot, float fraction);
};

}  // namespace platform
