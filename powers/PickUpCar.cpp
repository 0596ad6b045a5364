#include "powers/PickUpCar.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "powers/BoyAnimator.h"
#include "powers/CallKidManager.h"
#include "powers/NitrosHandler.h"
#include "powers/PowerPickUp.h"
#include "race/CarController.h"
#include "saves/PrefsStore.h"

using namespace platform;

namespace game {

void PickUpCar::Start() {
  if (!animator) animator = gameObject().GetComponentInChildren<BoyAnimator>(true);
  if (!callKidManager) callKidManager = scene().FindObjectOfType<CallKidManager>();
}

void PickUpCar::OnEnable() {
  ++shown_;
  isCarPicked = false;
  isTargeted = false;
}

std::vector<CarController*> PickUpCar::heldCars() const {
  std::vector<CarController*> out;
  for (const Held& h : held_)
    if (CarController* c = h.car.get()) out.push_back(c);
  return out;
}

bool PickUpCar::holdsAnyCar() const {
  return std::any_of(held_.begin(), held_.end(), [](const Held& h) { return static_cast<bool>(h.car); });
}

PickUpCar::Held* PickUpCar::Find(const CarController& car) {
  for (Held& h : held_)
    if (h.car.get() == &car) return &h;
  return nullptr;
}

void PickUpCar::Update() {
  if (isTargeted)
    if (CarController* car = pickedCar.get())
      if (GameObject* marker = targetPointer.get()) marker->transform().SetPosition(car->transform().position());
  if (isCarPicked) return;
  const GameObject* point = pickupPoint.get();
  const Vector3 centre = point ? point->transform().position() : transform().position();
  // A car is several colliders on one body: each car is grabbed once.
  for (CarController* car : CarController::CarsWithin(scene(), centre, kGrabRadius))
    if (car->playerNumber != 1 && !car->IsHeldBy(CarController::HoldReason::Child)) Grab(*car);
}

void PickUpCar::Grab(CarController& car) {
  if (CallKidManager* m = callKidManager.get())
    if (AudioSource* voice = m->boySnd.get()) voice->Play();
  isCarPicked = true;
  if (BoyAnimator* a = animator.get()) a->SetTrigger(isGroundPickUp ? "GrabDown" : "Grab");
  isTargeted = true;
  pickedCar = &car;
  held_.push_back(Held{Ref<CarController>(&car), 0, false});
  StartSequence("CallPickUp", CallPickUp(Ref<CarController>(&car)));
}

Sequence PickUpCar::CallPickUp(Ref<CarController> car) {
  if (CarController* c = car.get()) {
    if (Held* h = Find(*c)) h->token = c->BeginPowerState(CarController::PowerState::Grabbed, CarController::StateValues::TopSpeed(kSlowSpeed));
    events().Emit("hit", {{"car", std::int64_t{c->playerNumber}}, {"by", std::string("child")}});
  }
  co_await WaitForSeconds(1.0);
  CarController* c = car.get();
  Held* h = c ? Find(*c) : nullptr;
  if (!c || !h) co_return;
  c->SetHold(CarController::HoldReason::Child, true);
  if (h->token != 0) c->UpdatePowerState(h->token, CarController::StateValues::TopSpeed(kHeldSpeed));
  c->SetRespawnDuration(kHeldRespawnTime);
  if (GameObject* hand = handParent.get()) {
    c->transform().SetParent(&hand->transform(), false);
    c->transform().SetLocalPosition(Vector3(0.0f));
    c->transform().SetLocalRotation(math::Identity());
  }
  h->inHand = true;
  c->SetRespawnPaused(true);
  const int t = SavedPowerTime(PrefsStore::Of(engine()), PowerPickUp::PowerType::CallBaby);
  Invoke("ReleaseCar", static_cast<float>(t), [this, car] {
    if (CarController* held = car.get()) ReleaseCar(*held);
  });
  co_await WaitForSeconds(static_cast<double>(t) + 1.0);
  if (NitrosHandler* powers = scene().FindObjectOfType<NitrosHandler>()) powers->isKidActive = false;
  // The last car's drop sends the child away; another car still in his hand keeps him.
  if (!holdsAnyCar()) gameObject().SetActive(false);
}

void PickUpCar::ReleaseCar() {
  for (CarController* car : heldCars()) ReleaseCar(*car);
}

void PickUpCar::ReleaseCar(CarController& car) {
  Held* h = Find(car);
  if (!h) return;
  const int token = h->token;
  const bool inHand = h->inHand;
  held_.erase(held_.begin() + (h - held_.data()));
  scene().InstantiateFor(deadEffect, transform().position(), math::Euler(-90.0f, 0.0f, 0.0f), 3.0f);
  if (token != 0) car.EndPowerState(token);
  car.SetBaseMaxSpeed(kDropSpeed);
  if (inHand) {
    car.transform().SetParent(nullptr, true);
    car.SetHold(CarController::HoldReason::Child, false);
  }
  if (pickedCar.get() == &car) {
    pickedCar.reset();
    isTargeted = false;
  }
  if (!car.pauseRespwaning) {
    car.RespawnTheCar("child");
  } else if (CallKidManager* m = callKidManager.get()) {
    m->RespawnWhenFree(car);
  }
}

}  // namespace game
