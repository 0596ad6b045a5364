#include "powers/PickUpCar.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/route/RouteCircuit.h"
#include "powers/BoyAnimator.h"
#include "powers/CallKidManager.h"
#include "powers/NitrosHandler.h"
#include "powers/PowerPickUp.h"
#include "powers/TurnBoy.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"
#include "saves/PrefsStore.h"

using namespace platform;

namespace game {

namespace {
// The ray that finds the road under a drop spot starts this far above the route's centre line
// (m) and looks twice as far down: high enough for a bump in the road, low enough to pass under
// a table the road runs beneath.
constexpr float kDropRayHeight = 0.3f;

Vector3 RightOf(const Vector3& direction) {
  const Vector3 right = math::Normalized(glm::cross(math::Up, direction));
  return math::Magnitude(right) > 0.0f ? right : Vector3(1.0f, 0.0f, 0.0f);
}
}  // namespace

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
  Held h{Ref<CarController>(&car), 0, false, {}, 0.0f, 0.0f};
  // Where on its route the car is, and the walk that carries it along the road from there.
  const CarPathFollow* follow = car.GetComponent<CarPathFollow>();
  if (RouteCircuit* route = follow ? follow->Track.get() : nullptr; route && route->Length() > 0.0f) {
    h.route = route;
    h.grabDistance = route->NearestDistance(car.transform().position());
    const RoutePoint p = route->GetRoutePoint(h.grabDistance);
    h.lane = std::clamp(glm::dot(car.transform().position() - p.position, RightOf(p.direction)), -maxDropLane, maxDropLane);
    if (TurnBoy* walk = GetComponent<TurnBoy>()) walk->WalkAlong(p.direction, carryDistance);
  }
  held_.push_back(h);
  StartSequence("CallPickUp", CallPickUp(Ref<CarController>(&car)));
}

bool PickUpCar::DropPose(const Held& h, const CarController& car, Vector3& position, Quaternion& rotation) const {
  const RouteCircuit* route = h.route.get();
  if (!route || !(route->Length() > 0.0f)) return false;
  const RoutePoint p = route->GetRoutePoint(h.grabDistance + carryDistance);
  const Vector3 right = RightOf(p.direction);
  rotation = math::LookRotation(glm::cross(right, math::Up));  // along the road, level
  // The road's surface under the spot, or under the centre line when the spot is not road.
  for (const float lane : {h.lane, 0.0f}) {
    const Vector3 spot = p.position + right * lane;
    RaycastHit hit;
    if (scene().physics().Raycast(spot + math::Up * kDropRayHeight, -math::Up, hit, 2.0f * kDropRayHeight, car.myLayerMask) &&
        hit.gameObject && !hit.gameObject->CompareTag("Wall")) {
      position = hit.point + math::Up * kDropHeight;
      return true;
    }
  }
  position = p.position + math::Up * kDropHeight;
  return true;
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
  Held* found = Find(car);
  if (!found) return;
  const Held h = *found;
  held_.erase(held_.begin() + (found - held_.data()));
  Vector3 position;
  Quaternion rotation;
  const bool onRoute = DropPose(h, car, position, rotation);
  scene().InstantiateFor(deadEffect, h.inHand && onRoute ? position : transform().position(), math::Euler(-90.0f, 0.0f, 0.0f), 3.0f);
  if (h.token != 0) car.EndPowerState(h.token);
  car.SetBaseMaxSpeed(kDropSpeed);
  if (h.inHand) {
    car.transform().SetParent(nullptr, true);
    car.SetHold(CarController::HoldReason::Child, false);
  }
  if (pickedCar.get() == &car) {
    pickedCar.reset();
    isTargeted = false;
  }
  // A car never lifted is still on the road, where it stays.
  if (!h.inHand) return;
  if (onRoute) {
    car.PutDown(position, rotation);
  } else if (!car.pauseRespwaning) {
    car.RespawnTheCar("child");
  } else if (CallKidManager* m = callKidManager.get()) {
    m->RespawnWhenFree(car);
  }
}

}  // namespace game
