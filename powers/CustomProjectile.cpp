/*
 * Carries a ball from its throw to its one hit or to the end of its lifetime. Start settles the
 * burn or freeze time from the saved powers unless SetImpactTime came first; after that
 * FixedUpdate ages and moves the ball, and OnTriggerEnter spends it on a car. The two share hit_:
 * whichever ends the flight sets it, and both do nothing from then on.
 */
#include "powers/CustomProjectile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "powers/PowerPickUp.h"
#include "race/CarController.h"
#include "saves/PrefsStore.h"

using namespace platform;

namespace game {

void CustomProjectile::SetImpactTime(float seconds) {
  projectileImpactTime = seconds;
  impactTimeSet_ = true;
}

std::string CustomProjectile::HitName() const {
  if (!hitName.empty()) return hitName;
  return isFreezePower ? "freeze" : "fire";
}

void CustomProjectile::Start() {
  if (impactTimeSet_) return;
  const PrefsStore& prefs = PrefsStore::Of(engine());
  if (isFreezePower) {
    projectileImpactTime = static_cast<float>(SavedPowerTime(prefs, PowerPickUp::PowerType::FreezeBall));
    log().Debug("TIME : " + std::to_string(static_cast<int>(projectileImpactTime)));
  } else {
    projectileImpactTime = static_cast<float>(SavedPowerTime(prefs, PowerPickUp::PowerType::Fireball));
  }
}

void CustomProjectile::FixedUpdate() {
  if (hit_) return;
  const float dt = time().fixedDeltaTime();
  age_ += dt;
  if (age_ >= lifetime) {
    hit_ = true;  // spent: it can no longer hit anything
    scene().Destroy(&gameObject());
    return;
  }
  // A target that is gone or off the road (respawning, taken away) is let go of: the ball flies
  // on along the heading it had.
  GameObject* aim = target.get();
  if (aim && (aim->isDestroying() || !aim->activeInHierarchy())) {
    target.reset();
    aim = nullptr;
  }
  if (aim) {
    FlyAtTarget(*aim, dt);
    return;
  }
  transform().SetPosition(transform().position() + transform().forward() * (kSpeed * dt));
}

void CustomProjectile::FlyAtTarget(GameObject& aim, float dt) {
  const Vector3 here = transform().position();
  const Vector3 there = aim.transform().position();
  // Planned once: the top stays where the first tick put it, however the target moves afterwards.
  if (!isMotionStarted) {
    isMotionStarted = true;
    maxHeight = math::Distance(here, there) * 0.125f + here.y;
    yy = here.y;
  }
  // Thrown from height 0 at a car 8 units off, the top is 1; with ticks of 0.02 s yy gains 0.12
  // each and is capped at exactly 1 on the ninth. The tenth then takes the other branch, whose
  // flag keeps the climb from starting again as yy sinks.
  if (!isHeightReached && yy < maxHeight) {
    yy = std::min(yy + kClimbRate * dt, maxHeight);
  } else {
    isHeightReached = true;
    yy += (there.y - yy) * (1.0f - std::exp(-kSpeed * dt));
  }
  const Vector3 next = math::MoveTowards(here, Vector3(there.x, yy, there.z), kSpeed * dt);
  Vector3 heading = next - here;
  // Flattened so that the ball turns but never pitches. A step straight up or down leaves no
  // heading to look along, so the old rotation is kept.
  heading.y = 0.0f;
  if (math::Magnitude(heading) > 1e-5f) transform().SetPositionAndRotation(next, math::LookRotation(heading));
  else transform().SetPosition(next);
}

void CustomProjectile::OnTriggerEnter(GameObject& other) {
  if (hit_ || !other.CompareTag("Car")) return;
  if (GameObject* thrower = owner.get(); thrower == &other) return;
  hit_ = true;
  // A tagged object without a CarController still uses up the ball and gets the burst, but no
  // effect and no event.
  if (CarController* car = other.GetComponent<CarController>()) {
    if (isFreezePower) car->CallFreezeCar(projectileImpactTime, carEffect);
    else car->CallFireCar(projectileImpactTime, carEffect);
    events().Emit("hit", {{"car", std::int64_t{car->playerNumber}}, {"by", HitName()}});
  }
  scene().InstantiateFor(explodeEffect, transform().position(), math::Identity(), kBurstSeconds);
  scene().Destroy(&gameObject());
}

}  // namespace game
