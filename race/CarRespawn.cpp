// Taking a car off the road and putting it back at a checkpoint, through the track's queue.
#include <cmath>
#include <limits>

#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"
#include "race/CarController.h"
#include "race/CarDriver.h"
#include "race/CarPathFollow.h"
#include "race/CheckCarOnHisBack.h"
#include "race/respawnOrder.h"

using namespace platform;

namespace game {

namespace {
constexpr float kPi = 3.14159265358979f;
// The car reappears this far above its checkpoint and drops onto its wheels.
constexpr float kReappearHeight = 0.5f;
}  // namespace

void CarController::RespawnTheCar(std::string_view cause) {
  if (pauseRespwaning || b_CarIsRespawning) return;
  // FindClosestCheckpoint looks the queue up when the car has none yet (a request before the
  // car's first tick): the car must then be queued, or it would wait on the queue for ever.
  GameObject* checkpoint = FindClosestCheckpoint();
  if (respawnOrder* queue = respawnManager.get()) queue->Zev_AddCarToRespawnList(*this, checkpoint);
  b_CarIsRespawning = true;
  ++respawnCount_;
  events().Emit("respawn", {{"car", std::int64_t{playerNumber}}, {"cause", std::string(cause)}});
  StopSequence("RepawnInitialization");
  StartSequence("RepawnInitialization", RepawnInitialization());
}

GameObject* CarController::FindClosestCheckpoint() {
  if (!respawnManager)
    if (GameObject* list = scene().Find("RespawnOrderList")) respawnManager = list->GetComponent<respawnOrder>();
  // Measured from the route marker, which rides on the route just ahead of the car: the car
  // itself may have left the road.
  const CarPathFollow* follow = carPathFollow.get();
  const GameObject* marker = follow ? follow->target.get() : nullptr;
  const Vector3 from = marker ? marker->transform().position() : transform().position();
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (GameObject* cp : scene().FindGameObjectsWithTag("Checkpoint")) {
    const float d = math::Distance(cp->transform().position(), from);
    if (d < bestDistance) {
      bestDistance = d;
      best = cp;
    }
  }
  if (const respawnOrder* queue = respawnManager.get()) best = queue->TutorialCheckpoint(best);
  return best;
}

void CarController::DeactivateCar() {
  deactivated_ = true;
  if (RigidBody* body = rb.get()) body->SetKinematic(true);
  for (auto& w : RayCastWheels)
    if (GameObject* o = w.get()) o->SetActive(false);
  for (GameObject* o : {Capsule_Rear.get(), Capsule_Front.get(), BodyCollider.get(), Grp_BodyPlusBlobShadow.get()})
    if (o) o->SetActive(false);
  // The wheels hang from their own pivots, outside the body group: they go with the body.
  for (auto& w : Wheel_X_Rotate)
    if (GameObject* o = w.get()) o->SetActive(false);
  if (Collider* roof = ColliderCarOnBack.get()) {
    roof->SetEnabled(false);
    if (CheckCarOnHisBack* detector = roof->GetComponent<CheckCarOnHisBack>()) detector->StopTimers();
  }
}

void CarController::ActivateCar() { StartSequence("I_ActivateCar", I_ActivateCar()); }

Sequence CarController::I_ActivateCar() {
  deactivated_ = false;
  // A held car stays kinematic; letting go of the hold makes it dynamic again.
  if (RigidBody* body = rb.get(); body && !b_Pause) body->SetKinematic(false);
  for (auto& w : RayCastWheels)
    if (GameObject* o = w.get()) o->SetActive(true);
  for (GameObject* o : {Capsule_Rear.get(), Capsule_Front.get(), BodyCollider.get(), Grp_BodyPlusBlobShadow.get()})
    if (o) o->SetActive(true);
  for (auto& w : Wheel_X_Rotate)
    if (GameObject* o = w.get()) o->SetActive(true);
  if (Collider* roof = ColliderCarOnBack.get()) roof->SetEnabled(true);
  co_await NextFrame();
}

Sequence CarController::RepawnInitialization() {
  respwaningStarted = true;
  if (b_AutoAcceleration)
    if (CarDriver* driver = carAI.get()) driver->OnRespawnStarted();
  DeactivateCar();
  Ref<GameObject> cloud;
  if (RespawnCloud) cloud = scene().Instantiate(*RespawnCloud, transform().position(), math::Identity());

  Vector3 position = transform().position();
  Vector3 targetPosition = position;
  Quaternion targetRotation = transform().rotation();
  if (const GameObject* cp = FindClosestCheckpoint()) {
    targetPosition = cp->transform().position();
    targetRotation = cp->transform().rotation();
  }
  targetPosition.y += kReappearHeight;

  // Wait for the checkpoint: another car bound for it goes first.
  if (respawnManager) {
    while (true) {
      respawnOrder* queue = respawnManager.get();
      if (!queue) break;
      queue->DropGoneCars();
      if (queue->carCanGoToRespawnPosition(*this)) break;
      co_await NextFrame();
    }
  }

  // A second hidden, then a second's eased move to just above the checkpoint (paused time
  // excluded from both).
  t = 0.0f;
  while (true) {
    if (!b_Pause) t = math::MoveTowards(t, 1.0f, time().deltaTime());
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
  t = 0.0f;
  while (true) {
    if (!b_Pause) t = math::MoveTowards(t, 1.0f, time().deltaTime());
    const float ease = 1.0f - std::cos(t * kPi * 0.5f);
    position += (targetPosition - position) * math::Clamp01(ease);
    const Quaternion rotation = math::Nlerp(transform().rotation(), targetRotation, ease);
    if (RigidBody* body = rb.get()) {
      body->SetPosition(position);
      body->SetRotation(rotation);
    } else {
      transform().SetPositionAndRotation(position, rotation);
    }
    if (t >= 1.0f) break;
    co_await NextFrame();
  }

  if (cloud) scene().Destroy(cloud.get());
  // Wait for the spot to clear (at most 5 s from the start of the respawn).
  while (true) {
    respawnOrder* queue = respawnManager.get();
    if (!queue || !queue->carCanRespawn(*this)) break;
    co_await NextFrame();
  }
  if (respawnOrder* queue = respawnManager.get()) queue->UpdateCarToRespawn(*this);

  respwaningStarted = false;
  respwanWaitTime = 0.0f;
  ActivateCar();
  t = 0.0f;
  if (b_AutoAcceleration) {
    b_CarIsRespawning = false;
    if (CarDriver* driver = carAI.get()) driver->OnRespawned();
    co_await NextFrame();
    co_return;
  }
  // The player's car cannot be respawned again for a second after it reappears.
  while (true) {
    if (!b_Pause) t = math::MoveTowards(t, 1.0f, time().deltaTime());
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
  b_CarIsRespawning = false;
  co_await NextFrame();
}

Sequence CarController::I_AllowRandomCarValue() {
  b_allowRandomCarValue = false;
  if (CarDriver* driver = carAI.get(); driver && driver->enabled()) driver->OnLanded();
  randomValueTimer = 0.0f;
  while (true) {
    if (!b_Pause) randomValueTimer = math::MoveTowards(randomValueTimer, 1.0f, time().deltaTime());
    if (randomValueTimer >= 1.0f) break;
    co_await NextFrame();
  }
  b_allowRandomCarValue = true;
}

}  // namespace game
