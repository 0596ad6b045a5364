// The transforms and allies of the race's power controls: bull, horse, tank, police, the agent's
// car and the child.
#include "platform/core/Scene.h"
#include "platform/route/RouteCircuit.h"
#include "powers/ActivatePolice.h"
#include "powers/CallKidManager.h"
#include "powers/JohnWickHandler.h"
#include "powers/NitrosHandler.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"

using namespace platform;

namespace game {

namespace {
// Seconds the child power stays locked after a call, at most.
constexpr float kKidLock = 60.0f;
// The agent's car arrives this far ahead of the player along the route.
constexpr float kAgentLead = 2.0f;
}  // namespace

void NitrosHandler::BindAllies() { johnWickHandler = scene().FindObjectOfType<JohnWickHandler>(); }

namespace {
// Whether the player's car is already a bull, a horse or a tank: a second transform would start
// over the first and leave the car without its body when the first one ends.
bool Transformed(const CarController& car) { return car.isBullPowerOn || car.isHorsePowerOn || car.isTankModeOn; }

// What stands in the way of turning the car into `kind`: the use's own gates, then a transform
// already running.
PowerBlock TransformBlock(const NitrosHandler& h, const CarController& car, PowerPickUp::PowerType kind) {
  const PowerBlock why = h.UseBlock(kind);
  return why == PowerBlock::None && Transformed(car) ? PowerBlock::Running : why;
}
}  // namespace

void NitrosHandler::ActivateBullPower() {
  CarController* car = carController.get();
  if (!car || !Cleared(TransformBlock(*this, *car, PowerType::BullPower))) return;
  isAnyPowerActive = true;
  const int d = PowerTime(PowerType::BullPower);
  car->CallActivateBullPower(static_cast<float>(d));
  Invoke("DeactivatePower", static_cast<float>(d), [this] { DeactivatePower(); });
  UseEnding(PowerType::BullPower);
}

void NitrosHandler::ActivateHorsePower() {
  CarController* car = carController.get();
  if (!car || !Cleared(TransformBlock(*this, *car, PowerType::HorsePower))) return;
  isAnyPowerActive = true;
  const int d = PowerTime(PowerType::HorsePower);
  car->CallActivateHorsePower(static_cast<float>(d));
  Invoke("DeactivatePower", static_cast<float>(d), [this] { DeactivatePower(); });
  UseEnding(PowerType::HorsePower);
}

void NitrosHandler::ActivateTank() {
  CarController* car = carController.get();
  if (!car || !Cleared(TransformBlock(*this, *car, PowerType::TankPower))) return;
  isTankActive = true;
  isAnyPowerActive = true;
  const int d = PowerTime(PowerType::TankPower);
  car->CallActivateTanker(tankModel, static_cast<float>(d));
  Invoke("DeactivatePower", static_cast<float>(d), [this] { DeactivatePower(); });
  UseEnding(PowerType::TankPower);
}

void NitrosHandler::CallPolice() {
  if (!Cleared(UseBlock(PowerType::CallPolice))) return;
  // A track without a squad keeps the power for a track that has one.
  ActivatePolice* police = scene().FindObjectOfType<ActivatePolice>();
  if (!police) return;
  isAnyPowerActive = true;
  police->ManuallyCallPolice();
  Invoke("DeactivatePower", static_cast<float>(PowerTime(PowerType::CallPolice)), [this] { DeactivatePower(); });
  UseEnding(PowerType::CallPolice);
}

void NitrosHandler::CallJohnWick() {
  if (!Cleared(UseBlock(PowerType::CallJW))) return;
  // The agent's sequence frees the power controls when it ends: without an agent on this track,
  // or without a route to place him on, nothing starts (and nothing is used up).
  JohnWickHandler* agent = johnWickHandler.get();
  if (!agent) agent = scene().FindObjectOfType<JohnWickHandler>();
  const CarController* car = carController.get();
  const CarPathFollow* follow = car ? car->carPathFollow.get() : nullptr;
  if (!follow && car) follow = car->GetComponent<CarPathFollow>();
  const RouteCircuit* route = follow ? follow->Track.get() : nullptr;
  if (!route)
    if (GameObject* path = scene().Find("Track_Path")) route = path->GetComponent<RouteCircuit>();
  if (!agent || !follow || !route) return;
  isAnyPowerActive = true;
  const RoutePoint p = route->GetRoutePoint(follow->progressDistance + kAgentLead);
  agent->CallJohnWick(p.position, p.direction, follow->progressDistance);
  UseEnding(PowerType::CallJW);
}

void NitrosHandler::ActivateCallTheKid() {
  // The child's lock counts as a power running until he may be called again.
  PowerBlock why = UseBlock(PowerType::CallBaby);
  if (why == PowerBlock::None && isKidActive) why = PowerBlock::Running;
  if (!Cleared(why)) return;
  if (CallKidManager* kid = scene().FindObjectOfType<CallKidManager>()) kid->StartCallTheKid();
  isKidActive = true;
  // A new call starts the lock afresh: an earlier call's unlock must not cut it short.
  CancelInvoke("DeactivateKid");
  Invoke("DeactivateKid", kKidLock, [this] { DeactivateKid(); });
  UseEnding(PowerType::CallBaby);
}

void NitrosHandler::DeactivateKid() { isKidActive = false; }

}  // namespace game
