#include "powers/ThrowSimulation.h"

#include <algorithm>
#include <cmath>

#include "platform/time/Time.h"

using namespace platform;

namespace game {

bool ThrowSimulation::Solve(float distance, float angleDegrees, float g, Launch& out) {
  const float a = angleDegrees * math::Deg2Rad;
  const float sin2a = std::sin(2.0f * a);
  if (!(distance > 1e-4f) || !(sin2a > 1e-6f) || !(g > 0.0f)) return false;
  out.speed = std::sqrt(distance / (sin2a / g));
  out.vx = out.speed * std::cos(a);
  out.vy = out.speed * std::sin(a);
  if (!(out.vx > 0.0f)) return false;
  out.flightTime = distance / out.vx;
  return std::isfinite(out.flightTime);
}

void ThrowSimulation::Start() { StartSequence("SimulateProjectile", SimulateProjectile()); }

Sequence ThrowSimulation::SimulateProjectile() {
  GameObject* shot = Projectile.get();
  if (!shot || !Target) co_return;
  shot->transform().SetPosition(transform().position());
  // The projectile faces the target across the floor; its arc rises in its own up axis.
  auto face = [this](GameObject& p) {
    Vector3 toward = Target->transform().position() - p.transform().position();
    toward.y = 0.0f;
    if (math::Magnitude(toward) > 1e-4f) p.transform().SetRotation(math::LookRotation(toward));
    return math::Magnitude(toward);
  };
  Launch launch;
  if (!Solve(face(*shot), firingAngle, gravity, launch)) co_return;
  isThrown = true;
  float elapsed = 0.0f;
  while (elapsed < launch.flightTime) {
    co_await NextFrame();
    shot = Projectile.get();
    if (!shot) co_return;
    // The frame's share of the flight, and the arc's rise over exactly that share (the mean
    // climb speed over the frame), so the path does not depend on how time is cut into frames.
    const float dt = std::min(time().deltaTime(), launch.flightTime - elapsed);
    const Vector3 step(0.0f, (launch.vy - gravity * (elapsed + 0.5f * dt)) * dt, launch.vx * dt);
    shot->transform().SetPosition(shot->transform().position() + shot->transform().rotation() * step);
    elapsed += dt;
    // A target that moves is followed: the projectile turns toward it as it flies.
    if (Target) face(*shot);
  }
}

}  // namespace game
