#pragma once
// BoyAnimator: the child figure's few moves.
//
// Triggers "Grab" (reach forward, high) and "GrabDown" (bend to the floor) play a short pose
// change on the figure's arm and body: the arm swings out to the grab over `reachTime`, comes
// back up holding the car over `liftTime`, and the move ends with TurnBoy::TurnAround, as the
// grab's animation would. The triggers are kept in order for whoever wants to know what played.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace game {

class BoyAnimator : public platform::Component {
 public:
  platform::Ref<platform::GameObject> arm;    // pivot at the shoulder; the hand hangs under it
  platform::Ref<platform::GameObject> torso;  // pivot at the hips; bends for a ground grab
  float reachTime = 0.5f;  // s
  float liftTime = 0.8f;   // s

  void SetTrigger(const std::string& name);
  const std::vector<std::string>& triggers() const { return triggers_; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  platform::Sequence Play(bool ground);
  void Pose(float reach, bool ground);
  std::vector<std::string> triggers_;
  platform::Quaternion armRest_{1.0f, 0.0f, 0.0f, 0.0f};
  platform::Quaternion torsoRest_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
