// The car's power states: freeze, fire, slow-down, the bull and horse charges and the tank, and
// the bookkeeping that lets them overlap (see the header's "Power states").
//
// Each starter runs one timed sequence on the car. The sequence starts its state, waits the
// power's duration in game time and ends it; a guard in the sequence's frame ends the state when
// the frame goes without reaching its end (the car's object deactivated, the car's sequences
// stopped), so no state can outlive its sequence.
#include <algorithm>
#include <functional>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/render/MeshRenderer.h"
#include "powers/NitrosHandler.h"
#include "race/CarController.h"
#include "race/Zev_Skid.h"

using namespace platform;

namespace game {

namespace {

// A frozen car keeps the smallest top speed the speed cap allows (it is held in place anyway).
constexpr float kFrozenMaxSpeed = CarController::kMinSpeedCap;
// A burning car runs wild: slow but pushed hard and turning sharply.
constexpr float kBurningMaxSpeed = 3.0f;
constexpr float kBurningForce = 2400.0f;
constexpr float kBurningRotationSpeed = 100.0f;
// A slowed car crawls.
constexpr float kSlowedMaxSpeed = 1.0f;
// The charges and the tank change the car's own top speed by these amounts, never above the cap.
constexpr float kBullSpeedChange = -0.25f;
constexpr float kHorseSpeedChange = 1.5f;
constexpr float kTankSpeedChange = -0.5f;
constexpr float kTransformSpeedCap = 6.0f;
// Race music pitch while a charge runs (heavy bull, quick horse) and otherwise.
constexpr float kBullMusicPitch = 0.7f;
constexpr float kHorseMusicPitch = 1.3f;
constexpr float kNormalMusicPitch = 1.0f;
// Seconds a burst stays, and the slow-down's own effect.
constexpr float kBurstSeconds = 3.0f;
constexpr float kSlowEffectSeconds = 3.0f;
// Heights of the models in the body group: the charges stand on the floor, the tank's tracks too.
constexpr float kChargeModelY = -0.179f;
constexpr float kTankModelY = -0.03f;
// Placement of the freeze and slow-down effects on the car.
constexpr float kEffectTilt = -90.0f;
constexpr float kFreezeEffectScale = 0.5f;
const Vector4 kSlowedTint{0.0f, 0.0f, 0.0f, 1.0f};

bool IsInflicted(CarController::PowerState s) {
  using S = CarController::PowerState;
  return s != S::Bull && s != S::Horse && s != S::Tank;
}

void PlaySound(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.get()) a->Play();
}
void StopSound(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.get()) a->Stop();
}

}  // namespace

struct CarController::PowerSequenceGuard {
  PowerSequenceGuard(CarController& c, PowerState s) : car(&c), state(s) {}
  PowerSequenceGuard(const PowerSequenceGuard&) = delete;
  PowerSequenceGuard& operator=(const PowerSequenceGuard&) = delete;

  Ref<CarController> car;
  PowerState state;
  int token = 0;
  Ref<NitrosHandler> powers;
  Ref<GameObject> model;  // the charge's or the tank's model
  bool done = false;

  // The sequence reached its end.
  void Finish() {
    if (done) return;
    done = true;
    if (CarController* c = car.get()) c->EndPowerSequence(*this, false);
  }
  // The frame goes without reaching the end. When the car itself is going (destroyed, or the
  // scene unloading) there is nothing left to put back.
  ~PowerSequenceGuard() {
    if (done) return;
    done = true;
    CarController* c = car.get();
    if (c && !c->powerStatesClosed_) c->EndPowerSequence(*this, true);
  }
};

std::string_view CarController::PowerStateName(PowerState s) {
  switch (s) {
    case PowerState::Frozen: return "frozen";
    case PowerState::Burning: return "burning";
    case PowerState::Slowed: return "slowed";
    case PowerState::Bull: return "bull";
    case PowerState::Horse: return "horse";
    case PowerState::Tank: return "tank";
    case PowerState::Caught: return "caught";
    case PowerState::Grabbed: return "grabbed";
  }
  return "";
}

// --- Starters ------------------------------------------------------------------------------------

void CarController::CallFreezeCar(float delay) { StartSequence("FreezeCar", FreezeCar(delay)); }
void CarController::CallFireCar(float delay) { StartSequence("FireCar", FireCar(delay)); }
void CarController::CallSlowDown(float delay) { StartSequence("SlowDown", SlowDown(delay)); }
void CarController::CallActivateBullPower(float delay) { StartSequence("ActivateBullPower", ActivateBullPower(delay)); }
void CarController::CallActivateHorsePower(float delay) { StartSequence("ActivateHorsePower", ActivateHorsePower(delay)); }
void CarController::CallActivateTanker(TemplateRef tank, float delay) {
  StartSequence("ActivateTank", ActivateTank(std::move(tank), delay));
}

// --- Sequences -----------------------------------------------------------------------------------

GameObject* CarController::AttachEffect(const ObjectTemplate& t) {
  GameObject* group = Grp_BodyPlusBlobShadow.get();
  return scene().Instantiate(t, group ? &group->transform() : &transform());
}

Sequence CarController::FreezeCar(float delay) {
  PowerSequenceGuard guard(*this, PowerState::Frozen);
  SetHold(HoldReason::Freeze, true);
  guard.token = BeginPowerState(PowerState::Frozen, StateValues::TopSpeed(kFrozenMaxSpeed));
  StopAcceleration = true;
  if (effect)
    if (GameObject* fx = AttachEffect(*effect)) {
      Transform& t = fx->transform();
      t.SetLocalPosition(Vector3(0.0f));
      t.SetLocalRotation(math::Euler(kEffectTilt, 0.0f, 0.0f));
      t.SetLocalScale(Vector3(kFreezeEffectScale));
      scene().Destroy(fx, delay);
    }
  co_await WaitForSeconds(delay);
  guard.Finish();
}

Sequence CarController::FireCar(float delay) {
  PowerSequenceGuard guard(*this, PowerState::Burning);
  guard.token = BeginPowerState(PowerState::Burning,
                                StateValues{kBurningMaxSpeed, kBurningForce, kBurningRotationSpeed});
  if (effect)
    if (GameObject* fx = AttachEffect(*effect)) scene().Destroy(fx, delay);
  co_await WaitForSeconds(delay);
  guard.Finish();
}

Sequence CarController::SlowDown(float delay) {
  PowerSequenceGuard guard(*this, PowerState::Slowed);
  guard.token = BeginPowerState(PowerState::Slowed, StateValues::TopSpeed(kSlowedMaxSpeed));
  StopAcceleration = true;
  // The car's own renderers go black (the effect keeps its colours). A renderer already black
  // from another slow-down keeps the tint it had before that one.
  for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
    const bool known = std::any_of(slowedTints_.begin(), slowedTints_.end(), [r](const auto& e) { return e.first.get() == r; });
    if (!known) slowedTints_.emplace_back(Ref<MeshRenderer>(r), r->tint);
    r->tint = kSlowedTint;
  }
  if (effect)
    if (GameObject* fx = AttachEffect(*effect)) {
      fx->transform().SetLocalPosition(Vector3(0.0f));
      fx->transform().SetLocalRotation(math::Euler(kEffectTilt, 0.0f, 0.0f));
      scene().Destroy(fx, kSlowEffectSeconds);
    }
  co_await WaitForSeconds(delay);
  guard.Finish();
}

Sequence CarController::ActivateBullPower(float delay) { return Charge(PowerState::Bull, delay); }
Sequence CarController::ActivateHorsePower(float delay) { return Charge(PowerState::Horse, delay); }

Sequence CarController::Charge(PowerState state, float delay) {
  const bool bull = state == PowerState::Bull;
  PowerSequenceGuard guard(*this, state);
  (bull ? isBullPowerOn : isHorsePowerOn) = true;
  NitrosHandler* powers = scene().FindObjectOfType<NitrosHandler>();
  guard.powers = powers;
  if (powers) {
    PlaySound(bull ? powers->bullStartSnd : powers->horseStartSnd);
    PlaySound(bull ? powers->bullLoopSnd : powers->horseLoopSnd);
    if (AudioSource* music = powers->mainBgSnd.get()) music->pitch = bull ? kBullMusicPitch : kHorseMusicPitch;
  }
  for (const Ref<AudioSource>* s : {&audio_, &objSkid_Sound, &obj_CarImpact_Sound}) StopSound(*s);
  HideCar();
  if (powers) {
    Burst(powers);
    if (const TemplateRef& look = bull ? powers->bullTemplate : powers->horseTemplate)
      if (GameObject* model = AttachEffect(*look)) {
        model->transform().SetLocalPosition(Vector3(0.0f, kChargeModelY, 0.0f));
        model->transform().SetLocalRotation(math::Identity());
        guard.model = model;
      }
  }
  if (Zev_Skid* skid = GetComponent<Zev_Skid>()) skid->SetEnabled(false);
  const float top = std::min(BaseMaxSpeed() + (bull ? kBullSpeedChange : kHorseSpeedChange), kTransformSpeedCap);
  guard.token = BeginPowerState(state, StateValues::TopSpeed(top));
  co_await WaitForSeconds(delay);
  guard.Finish();
}

Sequence CarController::ActivateTank(TemplateRef tank, float delay) {
  PowerSequenceGuard guard(*this, PowerState::Tank);
  isTankModeOn = true;
  HideCar();
  NitrosHandler* powers = scene().FindObjectOfType<NitrosHandler>();
  guard.powers = powers;
  Burst(powers);
  if (tank)
    if (GameObject* model = AttachEffect(*tank)) {
      model->transform().SetLocalPosition(Vector3(0.0f, kTankModelY, 0.0f));
      guard.model = model;
    }
  const float top = std::min(BaseMaxSpeed() + kTankSpeedChange, kTransformSpeedCap);
  guard.token = BeginPowerState(PowerState::Tank, StateValues::TopSpeed(top));
  co_await WaitForSeconds(delay);
  guard.Finish();
}

void CarController::EndPowerSequence(PowerSequenceGuard& g, bool cutShort) {
  NitrosHandler* powers = g.powers.get();
  auto burstAndDestroyModel = [&] {
    GameObject* model = g.model.get();
    if (!model) return;
    if (!cutShort) Burst(powers);
    scene().Destroy(model);
  };
  EndPowerState(g.token);
  switch (g.state) {
    case PowerState::Frozen:
      if (!HasPowerState(PowerState::Frozen)) SetHold(HoldReason::Freeze, false);
      if (!HasPowerState(PowerState::Frozen) && !HasPowerState(PowerState::Slowed)) StopAcceleration = false;
      break;
    case PowerState::Slowed:
      if (!HasPowerState(PowerState::Frozen) && !HasPowerState(PowerState::Slowed)) StopAcceleration = false;
      if (!HasPowerState(PowerState::Slowed)) {
        for (const auto& [renderer, tint] : slowedTints_)
          if (MeshRenderer* r = renderer.get()) r->tint = tint;
        slowedTints_.clear();
      }
      break;
    case PowerState::Bull:
    case PowerState::Horse:
      isBullPowerOn = HasPowerState(PowerState::Bull);
      isHorsePowerOn = HasPowerState(PowerState::Horse);
      if (powers && !HasPowerState(g.state)) {
        const bool bull = g.state == PowerState::Bull;
        StopSound(bull ? powers->bullStartSnd : powers->horseStartSnd);
        StopSound(bull ? powers->bullLoopSnd : powers->horseLoopSnd);
      }
      SettleCharges(powers);
      ShowCar();
      burstAndDestroyModel();
      break;
    case PowerState::Tank:
      isTankModeOn = HasPowerState(PowerState::Tank);
      ShowCar();
      burstAndDestroyModel();
      // The nitro button comes back.
      if (powers && !isTankModeOn) powers->isTankActive = false;
      break;
    case PowerState::Burning:
    case PowerState::Caught:
    case PowerState::Grabbed:
      break;
  }
}

void CarController::SettleCharges(NitrosHandler* powers) {
  // The latest charge still on sets the music; with none left, the car sounds and marks again.
  auto latest = std::find_if(powerStates_.rbegin(), powerStates_.rend(), [](const ActivePowerState& s) {
    return s.state == PowerState::Bull || s.state == PowerState::Horse;
  });
  AudioSource* music = powers ? powers->mainBgSnd.get() : nullptr;
  if (latest != powerStates_.rend()) {
    if (music) music->pitch = latest->state == PowerState::Bull ? kBullMusicPitch : kHorseMusicPitch;
    return;
  }
  if (music) music->pitch = kNormalMusicPitch;
  for (const Ref<AudioSource>* s : {&audio_, &objSkid_Sound, &obj_CarImpact_Sound}) PlaySound(*s);
  if (Zev_Skid* skid = GetComponent<Zev_Skid>()) skid->SetEnabled(true);
}

void CarController::Burst(const NitrosHandler* powers) {
  if (powers) scene().InstantiateFor(powers->thorEffect, transform().position(), math::Identity(), kBurstSeconds);
}

void CarController::OnDestroy() { powerStatesClosed_ = true; }

// --- Bookkeeping ---------------------------------------------------------------------------------

NitrosHandler* CarController::BoundNitro() const {
  NitrosHandler* powers = scene().FindObjectOfType<NitrosHandler>();
  return powers && powers->carController.get() == this ? powers : nullptr;
}

int CarController::BeginPowerState(PowerState state, const StateValues& values) {
  if (powerStates_.empty()) {
    NitrosHandler* powers = BoundNitro();
    powerNitro_ = powers;
    powerBase_ = {powers ? powers->normalSpeed : MaxSpeed, Force, CarRotationSpeed};
    powerWritten_ = {MaxSpeed, Force, CarRotationSpeed};
    normalSpeedWritten_ = powers ? powers->normalSpeed : 0.0f;
  } else {
    AdoptOutsideWrites();
  }
  if (nextPowerToken_ <= 0) nextPowerToken_ = 1;
  const int token = nextPowerToken_++;
  powerStates_.push_back({token, state, values});
  ApplyPowerStates();
  events().Emit("state_start", {{"car", std::int64_t{playerNumber}}, {"state", std::string(PowerStateName(state))}});
  return token;
}

void CarController::UpdatePowerState(int token, const StateValues& values) {
  auto it = std::find_if(powerStates_.begin(), powerStates_.end(), [token](const ActivePowerState& s) { return s.token == token; });
  if (it == powerStates_.end()) return;
  AdoptOutsideWrites();
  it->values = values;
  ApplyPowerStates();
}

void CarController::EndPowerState(int token) {
  auto it = std::find_if(powerStates_.begin(), powerStates_.end(), [token](const ActivePowerState& s) { return s.token == token; });
  if (it == powerStates_.end()) return;
  const PowerState state = it->state;
  AdoptOutsideWrites();
  powerStates_.erase(it);
  ApplyPowerStates();
  if (powerStates_.empty()) powerNitro_.reset();
  events().Emit("state_end", {{"car", std::int64_t{playerNumber}}, {"state", std::string(PowerStateName(state))}});
}

bool CarController::HasPowerState(PowerState state) const {
  return std::any_of(powerStates_.begin(), powerStates_.end(), [state](const ActivePowerState& s) { return s.state == state; });
}

void CarController::AdoptOutsideWrites() {
  if (powerStates_.empty()) return;
  if (NitrosHandler* powers = powerNitro_.get()) {
    // The nitro moves MaxSpeed about its normalSpeed; only a change of normalSpeed is the car's.
    powerBase_.maxSpeed += powers->normalSpeed - normalSpeedWritten_;
    normalSpeedWritten_ = powers->normalSpeed;
  } else {
    powerBase_.maxSpeed += MaxSpeed - powerWritten_.maxSpeed;
  }
  powerBase_.force += Force - powerWritten_.force;
  powerBase_.rotationSpeed += CarRotationSpeed - powerWritten_.rotationSpeed;
  powerWritten_ = {MaxSpeed, Force, CarRotationSpeed};
}

void CarController::ApplyPowerStates() {
  std::optional<float> inflictedTop, transformTop, force, rotation;
  for (const ActivePowerState& s : powerStates_) {
    if (s.values.maxSpeed) {
      if (IsInflicted(s.state)) inflictedTop = inflictedTop ? std::min(*inflictedTop, *s.values.maxSpeed) : *s.values.maxSpeed;
      else transformTop = s.values.maxSpeed;
    }
    if (s.values.force) force = s.values.force;
    if (s.values.rotationSpeed) rotation = s.values.rotationSpeed;
  }
  const PowerValues v{inflictedTop ? *inflictedTop : transformTop.value_or(powerBase_.maxSpeed), force.value_or(powerBase_.force),
                      rotation.value_or(powerBase_.rotationSpeed)};
  MaxSpeed = v.maxSpeed;
  Force = v.force;
  CarRotationSpeed = v.rotationSpeed;
  powerWritten_ = v;
  if (NitrosHandler* powers = powerNitro_.get()) {
    powers->normalSpeed = v.maxSpeed;
    normalSpeedWritten_ = v.maxSpeed;
  }
}

float CarController::BaseMaxSpeed() const {
  if (powerStates_.empty()) {
    const NitrosHandler* powers = BoundNitro();
    return powers ? powers->normalSpeed : MaxSpeed;
  }
  if (const NitrosHandler* powers = powerNitro_.get()) return powerBase_.maxSpeed + (powers->normalSpeed - normalSpeedWritten_);
  return powerBase_.maxSpeed + (MaxSpeed - powerWritten_.maxSpeed);
}

void CarController::SetBaseMaxSpeed(float v) {
  if (powerStates_.empty()) {
    MaxSpeed = v;
    if (NitrosHandler* powers = BoundNitro()) powers->normalSpeed = v;
    return;
  }
  AdoptOutsideWrites();
  powerBase_.maxSpeed = v;
  ApplyPowerStates();
}

void CarController::HideCar() {
  if (hideCount_++ > 0) return;
  meshes.clear();
  hiddenRenderers_.clear();
  for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true))
    if (r->enabled()) {
      r->SetEnabled(false);
      hiddenRenderers_.emplace_back(r);
      meshes.emplace_back(&r->gameObject());
    }
}

void CarController::ShowCar() {
  if (hideCount_ == 0 || --hideCount_ > 0) return;
  for (const Ref<MeshRenderer>& renderer : hiddenRenderers_)
    if (MeshRenderer* r = renderer.get()) r->SetEnabled(true);
  hiddenRenderers_.clear();
}

}  // namespace game
