#pragma once
// ParticlePresets: the tuned particle effects of the toy world, as ParticleSettings.
//
// Sizes are for the toy scale (1 unit is 1 m, a car is 0.4 m long): a dust puff is a few
// centimetres, a spark a couple of centimetres long at rest and stretched along its flight.
//   RespawnCloud  white-grey puffs that swell and fade over about a second (burst)
//   ImpactSparks  yellow-orange streaks thrown up the local +y axis, falling under gravity (burst)
//   WheelDust     light brown, low and short-lived, emitted at a rate while playing; starts
//                 stopped, the car plays and stops it (looping, world space)
//   Confetti      many colours, burst up the local +y axis, tumbling as it drifts down
// The burst presets play on awake and do not loop. Spawn makes a one-shot effect object: tagged
// "ParticleSystem" (the race's pause finds it by that tag), destroyed once its last particle
// has died.
#include <string>

#include "platform/math/Math.h"
#include "platform/render/ParticleSystem.h"

namespace platform {

class Scene;

class ParticlePresets {
 public:
  static ParticleSettings RespawnCloud();
  static ParticleSettings ImpactSparks();
  static ParticleSettings WheelDust();
  static ParticleSettings Confetti();

  // A new object named `name` at the pose carrying a system with `settings`, set to destroy its
  // object when done. The object's +y is the direction sparks and confetti fly.
  static ParticleSystem* Spawn(Scene& scene, const std::string& name, ParticleSettings settings,
                               const Vector3& position, const Quaternion& rotation = math::Identity());
};

}  // namespace platform
