#pragma once
// CustomProjectile: a thrown fire or freeze ball (and the agent's missile), flying at a car.
//
// The projectile sits on a kinematic body with a trigger sphere, so it meets the cars' solid
// colliders without pushing them. It moves in the physics tick, by the tick's step dt, so its
// flight is the same at any frame rate (the display draws it between its last two ticks: the
// templates give it a TickInterpolated):
//   - with a target: on the first tick it plans an arc whose top is 1/8 of the distance above
//     its start; its path height `yy` climbs 6 units a second up to that top, then eases toward
//     the target's height, closing 1 - e^(-10 dt) of the gap a tick; it steps toward
//     (target x, yy, target z) by at most 10 dt, never past it, and turns its heading the way it
//     goes;
//   - without one (none was found, or the target was destroyed or deactivated in flight): it flies
//     straight along its own forward axis at 10 units a second.
// The first object tagged "Car" it touches that is not `owner` is hit: a car gets `carEffect` as
// its effect and is frozen or set burning for `projectileImpactTime` seconds, the race hears a
// "hit" event, `explodeEffect` bursts where the ball was (for 3 s) and the ball is gone. Anything
// else it meets (walls, props, pickups) does not stop it. A projectile that touches nothing is
// destroyed after `lifetime` seconds, so balls thrown at nothing do not pile up in the room.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"

namespace game {

class CustomProjectile : public platform::Component {
 public:
  bool isFreezePower = false;
  platform::TemplateRef explodeEffect;
  platform::TemplateRef carEffect;
  platform::Ref<platform::GameObject> target;
  platform::Ref<platform::GameObject> owner;
  bool isMotionStarted = false;
  bool isHeightReached = false;
  float maxHeight = 0.0f;
  float yy = 0.0f;
  float projectileImpactTime = 3.0f;
  // The "by" name of the race's "hit" event; empty means "freeze" for a freeze projectile and
  // "fire" for a fire one (the agent's missile says "missile").
  std::string hitName;
  // Seconds of game time after which a projectile that touched no car is removed.
  float lifetime = 8.0f;

  // Flight speed (units per second), the arc's rise (units per second: the 0.1 a frame the
  // throw was tuned with at 60 frames a second) and how long a burst stays.
  static constexpr float kSpeed = 10.0f;
  static constexpr float kClimbRate = 6.0f;
  static constexpr float kBurstSeconds = 3.0f;

  // Sets how long a hit car stays frozen or burning, before the projectile starts: this time
  // then wins over the one saved for the power (the tutorial's long freeze).
  void SetImpactTime(float seconds);
  // The name the "hit" event gives this projectile.
  std::string HitName() const;
  // Seconds of flight so far.
  float age() const { return age_; }
  bool hasHit() const { return hit_; }

  void OnTriggerEnter(platform::GameObject& other) override;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void FlyAtTarget(platform::GameObject& aim, float dt);
  bool impactTimeSet_ = false;
  bool hit_ = false;
  float age_ = 0.0f;
};

}  // namespace game
