/*
 * Places a police car on the road, lets it seize one car that enters its trigger, and sends it
 * away again. ActivateCars sets the pose; OnTriggerEnter then holds both the caught car and this
 * one, and a timer of kHoldTime leads to ReleaseCar. That undoes the hold and starts
 * CallReleaseCar, which deactivates the object. isCalled blocks further catches until that
 * sequence clears it, while holding_ records whether there is a hold to undo.
 */
#include "powers/PoliceCar.h"

#include <string>

#include "opponents/CarAI.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/physics/RigidBody.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"

using namespace platform;

namespace game {

void PoliceCar::Awake() {
  if (!carController) carController = GetComponent<CarController>();
}

void PoliceCar::ActivateCars(bool _isManual, const Vector3& _initialPosition) {
  if (RigidBody* body = GetComponent<RigidBody>()) {
    body->SetPosition(_initialPosition);
    // Zeroed so that speed or spin left in the body does not carry it away from the new position.
    body->SetVelocity(Vector3(0.0f));
    body->SetAngularVelocity(Vector3(0.0f));
  }
  transform().SetPosition(_initialPosition);
  if (CarPathFollow* follow = GetComponent<CarPathFollow>()) follow->progressDistance = progressDistance;
  if (_isManual) isManuallyActivated = true;
  if (CarController* own = carController.get()) own->SetRespawnPaused(false);
  scene().InstantiateFor(entryEffect, transform().position(), math::Identity(), kEffectTime);
}

void PoliceCar::OnTriggerEnter(GameObject& other) {
  if (isCalled || !other.CompareTag("Car") || &other == &gameObject()) return;
  CarController* car = other.GetComponent<CarController>();
  if (!car) return;
  // Already held for the police (by a squad mate): not a catch, this car stays free for another.
  if (car->IsHeldBy(CarController::HoldReason::Police)) return;
  isCalled = true;
  otherCar = car;
  const CarAI* ai = car->GetComponent<CarAI>();
  // A car without a CarAI, or with a disabled one, counts as the player's. Manually activated
  // police let it go, but hold a car whose CarAI is enabled, unless it is respawning or marked
  // isNonPlayingCars.
  const bool playersCar = !ai || !ai->enabled();
  if ((isManuallyActivated && playersCar) || car->b_CarIsRespawning || (ai && ai->isNonPlayingCars)) return;

  car->SetHold(CarController::HoldReason::Police, true);
  if (CarController* own = carController.get()) own->SetHold(CarController::HoldReason::Police, true);
  holding_ = true;
  // The token is kept so that ReleaseCar ends this very state; 0 means there is none to end.
  caughtToken_ = car->BeginPowerState(CarController::PowerState::Caught);
  events().Emit("hit", {{"car", std::int64_t{car->playerNumber}}, {"by", std::string("police")}});
  if (GameObject* fx = scene().InstantiateFor(policeCaughtEffect, &car->transform(), kHoldTime))
    fx->transform().SetLocalPosition(Vector3(0.0f, 0.15f, 0.0f));
  Invoke("ReleaseCar", kHoldTime, [this] { ReleaseCar(); });
}

void PoliceCar::ReleaseCar() {
  // Drops the pending timer, so a direct call before kHoldTime is not followed by a second
  // release.
  CancelInvoke("ReleaseCar");
  if (!gameObject().activeInHierarchy()) return;  // already gone
  if (holding_) {
    holding_ = false;
    if (CarController* car = otherCar.get()) {
      if (caughtToken_ != 0) car->EndPowerState(caughtToken_);
      if (car->IsHeldBy(CarController::HoldReason::Police)) car->SetHold(CarController::HoldReason::Police, false);
    }
    caughtToken_ = 0;
    if (CarController* own = carController.get()) own->SetHold(CarController::HoldReason::Police, false);
  }
  // With nothing caught there is nothing to let go: straight to leaving.
  if (!IsSequenceRunning("CallReleaseCar")) StartSequence("CallReleaseCar", CallReleaseCar());
}

Sequence PoliceCar::CallReleaseCar() {
  // Leaving waits until this car's own respawn is over, or its controller is gone.
  co_await WaitUntil([this] {
    const CarController* own = carController.get();
    return !own || !own->b_CarIsRespawning;
  });
  scene().InstantiateFor(entryEffect, transform().position(), math::Identity(), kEffectTime);
  isCalled = false;
  otherCar.reset();
  DeactivePolice();
}

void PoliceCar::DeactivePolice() { gameObject().SetActive(false); }

}  // namespace game
