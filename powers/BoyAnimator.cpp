#include "powers/BoyAnimator.h"

#include <algorithm>

#include "platform/time/Time.h"
#include "powers/TurnBoy.h"

using namespace platform;

namespace game {

namespace {
// The arm swings this far forward (about the shoulder's x axis) to reach; the torso bends this far
// for a grab off the floor.
constexpr float kArmReach = -80.0f;
constexpr float kArmReachLow = -30.0f;
constexpr float kTorsoBend = 55.0f;
}  // namespace

void BoyAnimator::Awake() {
  if (GameObject* a = arm.get()) armRest_ = a->transform().localRotation();
  if (GameObject* t = torso.get()) torsoRest_ = t->transform().localRotation();
}

void BoyAnimator::OnEnable() { Pose(0.0f, false); }

void BoyAnimator::SetTrigger(const std::string& name) {
  triggers_.push_back(name);
  if (name != "Grab" && name != "GrabDown") return;
  if (!gameObject().activeInHierarchy()) return;
  StopSequence("Grab");
  StartSequence("Grab", Play(name == "GrabDown"));
}

void BoyAnimator::Pose(float reach, bool ground) {
  if (GameObject* a = arm.get())
    a->transform().SetLocalRotation(armRest_ * math::Euler((ground ? kArmReachLow : kArmReach) * reach, 0.0f, 0.0f));
  if (GameObject* t = torso.get())
    t->transform().SetLocalRotation(torsoRest_ * math::Euler(ground ? kTorsoBend * reach : 0.0f, 0.0f, 0.0f));
}

Sequence BoyAnimator::Play(bool ground) {
  float t = 0.0f;
  while (t < reachTime) {
    t += time().deltaTime();
    Pose(std::min(1.0f, t / std::max(reachTime, 1e-3f)), ground);
    co_await NextFrame();
  }
  t = 0.0f;
  // Back up with the car: the arm rises to hold it up high.
  while (t < liftTime) {
    t += time().deltaTime();
    Pose(1.0f - 0.5f * std::min(1.0f, t / std::max(liftTime, 1e-3f)), ground && t < liftTime * 0.5f);
    co_await NextFrame();
  }
  if (TurnBoy* turn = GetComponent<TurnBoy>()) turn->TurnAround();
}

}  // namespace game
