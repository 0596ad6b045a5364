#pragma once
// TurnBoy: the child walks off with the car he has grabbed.
//
// The grab's animation ends with TurnAround: the figure turns to the way it was told to walk
// (WalkAlong: the road's direction where he grabbed the car; without it, -108 degrees about the
// vertical) and walks that way at a child's pace for the distance it was told, then stands. So
// he carries the car a few metres along the road, beside it, and never off through the walls.
// Each time the figure is shown again it stands where it was first put, facing as it did.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace game {

class TurnBoy : public platform::Component {
 public:
  bool isStartMoving = false;

  static constexpr float kTurnYaw = -108.0f;
  static constexpr float kWalkSpeed = 1.2f;  // m/s: a child's walk
  // How far he walks when nobody said (m).
  static constexpr float kDefaultWalk = 3.0f;

  // Where the walk after the next TurnAround goes: along `direction` (across the floor), for
  // `distance` metres.
  void WalkAlong(const platform::Vector3& direction, float distance);
  void TurnAround();
  // Metres walked since the last TurnAround.
  float walked() const { return walked_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  platform::Vector3 homePosition_{0.0f};
  platform::Quaternion homeRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  platform::Vector3 walkDirection_{0.0f};  // zero: the default turn
  float walkDistance_ = kDefaultWalk;
  float walked_ = 0.0f;
};

}  // namespace game
