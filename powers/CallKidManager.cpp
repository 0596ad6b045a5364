#include "powers/CallKidManager.h"

#include <limits>

#include "opponents/CarAI.h"
#include "platform/core/Scene.h"
#include "platform/random/Random.h"
#include "powers/PickUpCar.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"

using namespace platform;

namespace game {

void CallKidManager::StartCallTheKid() { StartSequence("CallTheBoy", CallTheBoy()); }

GameObject* CallKidManager::GetSpwanPoint() {
  std::vector<GameObject*> points;
  for (const Ref<GameObject>& p : spwanPoints)
    if (GameObject* o = p.get()) points.push_back(o);
  if (points.empty()) return nullptr;
  const auto drawn = static_cast<std::size_t>(random().Range(0, static_cast<int>(points.size())));

  // The leader: among the racing computer cars on the highest lap, the one farthest along.
  int topLap = 0;
  std::vector<CarAI*> racers;
  for (CarAI* ai : scene().FindObjectsOfType<CarAI>()) {
    if (!ai->enabled() || ai->isNonPlayingCars) continue;
    const CarPathFollow* f = ai->GetComponent<CarPathFollow>();
    if (!f || f->iLapCounter < 1) continue;
    racers.push_back(ai);
    if (f->iLapCounter > topLap) topLap = f->iLapCounter;
  }
  const CarAI* leader = nullptr;
  float best = 0.0f;
  for (CarAI* ai : racers) {
    const CarPathFollow* f = ai->GetComponent<CarPathFollow>();
    if (f->iLapCounter == topLap && f->progressDistance > best) {
      best = f->progressDistance;
      leader = ai;
    }
  }
  if (!leader) return points[drawn];

  const Vector3 at = leader->transform().position();
  GameObject* nearest = points[drawn];
  float nearestDistance = math::Distance(nearest->transform().position(), at);
  for (GameObject* p : points) {
    const float d = math::Distance(p->transform().position(), at);
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = p;
    }
  }
  return nearest;
}

Sequence CallKidManager::CallTheBoy() {
  if (AudioSource* voice = boySnd.get()) voice->Play();
  Ref<GameObject> point = GetSpwanPoint();
  if (!point) co_return;
  scene().InstantiateFor(spwanEffect, point->transform().position(), math::Euler(-90.0f, 0.0f, 0.0f), 3.0f);
  co_await WaitForSeconds(kRevealDelay);
  if (!point) co_return;
  point->SetActive(true);
  const PickUpCar* grab = point->GetComponent<PickUpCar>();
  const int shown = grab ? grab->shownCount() : 0;
  co_await WaitForSeconds(kShowTime);
  // Never hidden with a car in his hand: it would vanish with him. The predicate is named, not
  // written inside the co_await: g++ 12 destroys a lambda made there twice, and this one holds a
  // handle, whose second release frees the figure's memory under the scene.
  const auto emptyHanded = [point] {
    const GameObject* o = point.get();
    const PickUpCar* g = o ? o->GetComponent<PickUpCar>() : nullptr;
    return !g || !g->holdsAnyCar();
  };
  co_await WaitUntil(emptyHanded);
  GameObject* o = point.get();
  if (!o) co_return;
  // Shown again by a later call in the meantime: that call hides him.
  if (const PickUpCar* g = o->GetComponent<PickUpCar>(); g && g->shownCount() != shown) co_return;
  o->SetActive(false);
}

void CallKidManager::RespawnWhenFree(CarController& car) {
  StartSequence("RespawnWhenFree", RespawnWhenFreeSequence(Ref<CarController>(&car)));
}

Sequence CallKidManager::RespawnWhenFreeSequence(Ref<CarController> car) {
  // Named for the same reason as CallTheBoy's predicate.
  const auto respawnAllowed = [car] {
    const CarController* c = car.get();
    return !c || !c->pauseRespwaning;
  };
  co_await WaitUntil(respawnAllowed);
  if (CarController* c = car.get()) c->RespawnTheCar("child");
}

}  // namespace game
