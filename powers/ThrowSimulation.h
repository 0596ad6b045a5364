#pragma once
// ThrowSimulation: throws `Projectile` from this object at `Target` on a ballistic arc.
//
// When it starts, a timed sequence puts the projectile here and aims it: with d the distance to
// the target across the floor and a the firing angle, the launch speed is
// v = sqrt(d / (sin 2a / gravity)), its parts Vx = v cos a (along) and Vy = v sin a (up), the
// flight lasts d / Vx, and the projectile faces the target. Each frame of the flight the
// projectile moves in its own axes by the arc's exact change over the frame's dt,
// (0, (Vy - gravity x (t + dt / 2)) dt, Vx dt), and t grows by dt; the last frame's dt is cut at
// the flight time. So at any frame rate it is at the same point of the arc at the same game time
// and comes down on the target when the flight time is up; its facing follows a target that
// moves. The launch is worked out once: worked out again each frame from the distance left,
// while t kept counting from the throw, the flight would end about halfway. An angle that gives
// no arc (sin 2a not above 0), a target on top of the thrower or a missing target or projectile
// throws nothing.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

namespace game {

class ThrowSimulation : public platform::Component {
 public:
  platform::Ref<platform::GameObject> Target;
  float firingAngle = 45.0f;
  float gravity = 9.8f;
  platform::Ref<platform::GameObject> Projectile;
  bool isThrown = false;
  platform::Ref<platform::GameObject> owner;

  // The launch of a throw over `distance` at `angleDegrees` under `g`; false when there is none.
  struct Launch {
    float speed = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float flightTime = 0.0f;
  };
  static bool Solve(float distance, float angleDegrees, float g, Launch& out);

 protected:
  void Start() override;

 private:
  platform::Sequence SimulateProjectile();
};

}  // namespace game
