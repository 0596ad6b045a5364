// The attack powers of the race's power controls: fire ball, freeze ball, thunder and the tank's
// cannon.
//
// Fire and freeze balls are thrown at the first car a short way ahead of the player by race
// distance (route followers in scene order; a car level with the player or behind is never
// chosen): within 12 units for a fire ball, 7 for a freeze ball and the tank's shell. With no car
// there the ball flies straight along the player's heading. The thunder slows every other car on
// the track, wherever it is, and holds the quick button while it lasts.
#include <cstdint>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "powers/CustomProjectile.h"
#include "powers/NitrosHandler.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"

using namespace platform;

namespace game {

namespace {

constexpr float kFireBallWindow = 12.0f;
constexpr float kFreezeBallWindow = 7.0f;
constexpr float kTutorialImpactTime = 20.0f;

// The first car ahead of `player` by less than `window` units of race distance.
GameObject* TargetAhead(const Scene& scene, const CarController& player, float window) {
  const CarPathFollow* own = player.carPathFollow.get();
  if (!own) own = player.GetComponent<CarPathFollow>();
  if (!own) return nullptr;
  const float covered = own->totalDistanceCovered;
  for (CarPathFollow* follower : scene.FindObjectsOfType<CarPathFollow>()) {
    if (follower == own || !follower->isActiveAndEnabled()) continue;
    const float ahead = follower->totalDistanceCovered - covered;
    if (ahead > 0.0f && ahead < window) return &follower->gameObject();
  }
  return nullptr;
}

// Throws `projectile` from the player's car: at `aim` when there is one (turned toward it), else
// straight along the car's heading. Returns the projectile, or null when there is no template.
CustomProjectile* Throw(Scene& scene, const TemplateRef& projectile, CarController& player, GameObject* aim) {
  if (!projectile) return nullptr;
  const Vector3 from = player.transform().position();
  Quaternion facing = player.transform().rotation();
  if (aim) {
    Vector3 toward = aim->transform().position() - from;
    toward.y = 0.0f;
    facing = math::Magnitude(toward) > 1e-4f ? math::LookRotation(toward) : math::Identity();
  }
  GameObject* ball = scene.Instantiate(*projectile, from, facing);
  CustomProjectile* flight = ball ? ball->GetComponent<CustomProjectile>() : nullptr;
  if (!flight) return nullptr;
  flight->owner = &player.gameObject();
  flight->target = aim;
  return flight;
}

}  // namespace

void NitrosHandler::ThrowFireBall() {
  if (!Cleared(UseBlock(PowerType::Fireball, true))) return;
  CarController* car = carController.get();
  if (!car || !grenadeFire) return;
  CustomProjectile* ball = Throw(scene(), grenadeFire, *car, TargetAhead(scene(), *car, kFireBallWindow));
  if (ball && isInTutorial) ball->SetImpactTime(kTutorialImpactTime);
  UseEnding(PowerType::Fireball);
}

void NitrosHandler::ThrowFreezeBall() {
  if (!Cleared(UseBlock(PowerType::FreezeBall, true))) return;
  CarController* car = carController.get();
  if (!car || !grenadeFreeze) return;
  Throw(scene(), grenadeFreeze, *car, TargetAhead(scene(), *car, kFreezeBallWindow));
  isIceBallThrown = true;
  UseEnding(PowerType::FreezeBall);
}

void NitrosHandler::TankThrowFireBall() {
  // The cannon is there only while the car is a tank (its button replaces the nitro's).
  if (!isTankActive) return;
  PowerBlock why = InputBlock();
  if (why == PowerBlock::None && PlayerRespawning()) why = PowerBlock::Respawning;
  if (!Cleared(why)) return;
  CarController* car = carController.get();
  if (!car || !grenadeFire) return;
  Throw(scene(), grenadeFire, *car, TargetAhead(scene(), *car, kFreezeBallWindow));
  // The shells cost no stock.
  RefreshCountLabels();
  PauseCloseScroller();
  CurrentPowerDecider(PowerType::Fireball);
  events().Emit("power", {{"car", std::int64_t{1}}, {"power", std::string("TankCannon")}});
}

void NitrosHandler::ThorsAttack() {
  if (!Cleared(UseBlock(PowerType::SlowDown, true))) return;
  CarController* player = carController.get();
  if (!player) return;
  isAnyPowerActive = true;
  const int seconds = PowerTime(PowerType::SlowDown);
  for (CarController* car : scene().FindObjectsOfType<CarController>()) {
    if (car == player || !car->isActiveAndEnabled()) continue;
    car->CallSlowDown(static_cast<float>(seconds), thorEffect);
    events().Emit("hit", {{"car", std::int64_t{car->playerNumber}}, {"by", std::string("thunder")}});
  }
  if (GameObject* clap = scene().Find("a_ThunderClap"))
    if (AudioSource* sound = clap->GetComponent<AudioSource>()) sound->Play();
  // A second thunder while the first still rolls keeps the button held until the later one ends.
  CancelInvoke("DeactivateThunder");
  Invoke("DeactivateThunder", static_cast<float>(seconds), [this] { DeactivatePower(); });
  UseEnding(PowerType::SlowDown);
}

void NitrosHandler::StartThrowFireBall() { isFireballPressed = true; }

}  // namespace game
