#pragma once
// TickInterpolated: smooth display for an object that game code moves in the physics tick
// without a rigid body (the chase camera, a marker carried along the route).
//
// Such an object jumps once a tick, 50 times a second, while the display may run at 144: drawn
// (or looked through) where it is, it judders, and against the bodies, which the display draws
// one tick behind (DisplayPose), it also lags by a tick. With this component the engine records
// the object's world pose after every physics tick (Engine::tickHook, set by the windowed game),
// and DisplayPose draws it between its last two recorded poses exactly as it draws bodies. A
// move of more than DisplayPose::kMaxInterpolatedStep between two ticks is a cut, not a motion.
// Until two ticks have been recorded it is drawn where it is.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {

class Scene;

class TickInterpolated : public Component {
 public:
  // Takes the pose the last tick left (prev = the one before).
  void Record();
  // Records every active TickInterpolated of the scene (the engine's tick hook calls it).
  static void RecordAll(const Scene& scene);

  int recorded() const { return recorded_; }
  const Vector3& previousPosition() const { return prevPos_; }
  const Quaternion& previousRotation() const { return prevRot_; }
  const Vector3& tickPosition() const { return pos_; }
  const Quaternion& tickRotation() const { return rot_; }

 private:
  int recorded_ = 0;  // up to 2
  Vector3 prevPos_{0.0f}, pos_{0.0f};
  Quaternion prevRot_ = math::Identity(), rot_ = math::Identity();
};

}  // namespace platform
