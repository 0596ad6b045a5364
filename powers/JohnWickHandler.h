#pragma once
// JohnWickHandler: brings the agent's car onto the track, one per track scene.
//
// Called by the agent's-car power with a point 2 m ahead of the player on the route, it places
// the agent's car there (then on the nearest checkpoint, facing along the road), gives it the
// player's route distance, swaps the race music for the agent's theme and lets it drive among
// the opponents for "Call JohnwickTime" seconds (default 10), shooting missiles (JohnWickCar).
// Then the music comes back, the power controls are free again and the car vanishes in its
// entry effect.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/math/Math.h"

namespace game {

class JohnWickHandler : public platform::Component {
 public:
  platform::Ref<platform::GameObject> johnWickCar;
  std::vector<platform::Ref<platform::GameObject>> allScenesObjects;
  platform::TemplateRef entryEffect;
  float johnWickActiveTime = 30.0f;  // replaced at start by "Call JohnwickTime"
  float activeTimer = 0.0f;          // seconds left while active
  bool isJohnWickActive = false;

  // Height above a checkpoint at which the agent's car is put down.
  static constexpr float kPlaceHeight = 0.15f;
  static constexpr float kEffectSeconds = 3.0f;  // the entry effect, as the agent comes and goes

  void CallJohnWick(const platform::Vector3& _position, const platform::Vector3& _rotation, float _progressDistance);
  void ActivateJW(const platform::Vector3& _position, const platform::Vector3& _rotation, float _progressDistance);

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::Sequence CallJohnWickSequence(platform::Vector3 position, float progress);
};

}  // namespace game
