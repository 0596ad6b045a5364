/*
 * Lets the agent's car shoot at the other computer cars around it. OnEnable refills the target
 * list, FixedUpdate takes one car in range off it per tick, and Fire launches a CustomProjectile
 * that flies on by itself.
 */
#include "powers/JohnWickCar.h"

#include "opponents/CarAI.h"
#include "platform/core/Scene.h"
#include "powers/CustomProjectile.h"

using namespace platform;

namespace game {

void JohnWickCar::OnEnable() {
  if (!carAI) carAI = GetComponent<CarAI>();
  otherCars.clear();
  fired_ = 0;
  for (CarAI* ai : scene().FindObjectsOfType<CarAI>())
    if (ai->enabled() && ai != carAI.get() && &ai->gameObject() != &gameObject()) otherCars.emplace_back(ai);
}

void JohnWickCar::FixedUpdate() {
  const Vector3 here = transform().position();
  for (auto it = otherCars.begin(); it != otherCars.end(); ++it) {
    CarAI* target = it->get();
    // An inactive car is passed over but stays listed, so it can still be shot once it is back.
    if (!target || !target->gameObject().activeInHierarchy()) continue;
    if (math::Distance(target->transform().position(), here) >= kRange) continue;
    // Erasing invalidates the iterator, so the loop must not go on after this; the return below
    // sees to that.
    otherCars.erase(it);
    Fire(*target);
    return;  // one missile a tick
  }
}

void JohnWickCar::Fire(CarAI& target) {
  ++fired_;
  if (!missile) return;
  const Vector3 here = transform().position();
  Vector3 aim = target.transform().position() - here;
  const Quaternion facing = math::Magnitude(aim) > 1e-4f ? math::LookRotation(math::Normalized(aim)) : transform().rotation();
  GameObject* m = scene().Instantiate(*missile, here, facing);
  if (!m) return;
  if (CustomProjectile* flight = m->GetComponent<CustomProjectile>()) {
    flight->target = &target.gameObject();
    // The missile starts at the agent's own position; as owner, his car is ignored by its trigger.
    flight->owner = &gameObject();
    flight->lifetime = kMissileLife;  // it removes itself, hit or not
  } else {
    scene().Destroy(m, kMissileLife);
  }
}

}  // namespace game
