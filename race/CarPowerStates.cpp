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
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "race/CarController.h"
#include "race/CarDriver.h"
#include "race/CarPowerLooks.h"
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
// A knocked car is shoved at these speeds (m/s; the impulse is the car's mass times them), away
// from the charger's line and up. With its sideways grip gone (below), 1.1 m/s slides a toy car
// about 0.6 m, a car length and a half, before the grip comes back; 0.5 m/s up is a jolt of a
// centimetre or so that never lifts it over a wall.
constexpr float kKnockSideSpeed = 1.1f;
constexpr float kKnockUpSpeed = 0.5f;
// A charger slower than this (m/s) is taken to go where its nose points.
constexpr float kChargerStillSpeed = 0.1f;

bool IsInflicted(CarController::PowerState s) {
  using S = CarController::PowerState;
  return s != S::Bull && s != S::Horse && s != S::Tank;
}

void PlaySound(AudioSource* a) {
  if (a) a->Play();
}
void StopSound(AudioSource* a) {
  if (a) a->Stop();
}

}  // namespace

struct CarController::PowerSequenceGuard {
  PowerSequenceGuard(CarController& c, PowerState s) : car(&c), state(s) {}
  PowerSequenceGuard(const PowerSequenceGuard&) = delete;
  PowerSequenceGuard& operator=(const PowerSequenceGuard&) = delete;

  Ref<CarController> car;
  PowerState state;
  int token = 0;
  // The race's power controls, found when the state starts (a handle, since they may go first).
  Ref<Component> looksOwner;
  Ref<GameObject> model;  // the charge's or the tank's model
  bool done = false;

  void SetLooks(CarPowerLooks* l) { looksOwner = dynamic_cast<Component*>(l); }
  CarPowerLooks* looks() const { return dynamic_cast<CarPowerLooks*>(looksOwner.get()); }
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
void CarController::CallFreezeCar(float delay, TemplateRef withEffect) {
  effect = std::move(withEffect);
  CallFreezeCar(delay);
}
void CarController::CallFireCar(float delay, TemplateRef withEffect) {
  effect = std::move(withEffect);
  CallFireCar(delay);
}
void CarController::CallSlowDown(float delay, TemplateRef withEffect) {
  effect = std::move(withEffect);
  CallSlowDown(delay);
}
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
  if (effect.get())
    if (GameObject* fx = AttachEffect(*effect.get())) {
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
  if (effect.get())
    if (GameObject* fx = AttachEffect(*effect.get())) scene().Destroy(fx, delay);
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
  if (effect.get())
    if (GameObject* fx = AttachEffect(*effect.get())) {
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
  if (bull) isBullPowerOn = true;
  else isHorsePowerOn = true;
  CarPowerLooks* looks = PowerLooks();
  guard.SetLooks(looks);
  if (looks) {
    PlaySound(looks->ChargeSound(bull, false));
    PlaySound(looks->ChargeSound(bull, true));
    if (AudioSource* music = looks->RaceMusic()) music->pitch = bull ? kBullMusicPitch : kHorseMusicPitch;
  }
  for (const Ref<AudioSource>* s : {&audio_, &objSkid_Sound, &obj_CarImpact_Sound}) StopSound(s->get());
  HideCar();
  if (looks) {
    Burst(looks);
    if (const TemplateRef& look = looks->ChargeModel(bull))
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
  CarPowerLooks* looks = PowerLooks();
  guard.SetLooks(looks);
  Burst(looks);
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
  CarPowerLooks* looks = g.looks();
  auto burstAndDestroyModel = [&] {
    GameObject* model = g.model.get();
    if (!model) return;
    if (!cutShort) Burst(looks);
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
      if (looks && !HasPowerState(g.state)) {
        const bool bull = g.state == PowerState::Bull;
        StopSound(looks->ChargeSound(bull, false));
        StopSound(looks->ChargeSound(bull, true));
      }
      SettleCharges(looks);
      ShowCar();
      burstAndDestroyModel();
      break;
    case PowerState::Tank:
      isTankModeOn = HasPowerState(PowerState::Tank);
      ShowCar();
      burstAndDestroyModel();
      // The nitro button comes back.
      if (looks && !isTankModeOn) looks->OnTankEnded();
      break;
    case PowerState::Burning:
    case PowerState::Caught:
    case PowerState::Grabbed:
      break;
  }
}

void CarController::SettleCharges(CarPowerLooks* looks) {
  // The latest charge still on sets the music; with none left, the car sounds and marks again.
  auto latest = std::find_if(powerStates_.rbegin(), powerStates_.rend(), [](const ActivePowerState& s) {
    return s.state == PowerState::Bull || s.state == PowerState::Horse;
  });
  AudioSource* music = looks ? looks->RaceMusic() : nullptr;
  if (latest != powerStates_.rend()) {
    if (music) music->pitch = latest->state == PowerState::Bull ? kBullMusicPitch : kHorseMusicPitch;
    return;
  }
  if (music) music->pitch = kNormalMusicPitch;
  for (const Ref<AudioSource>* s : {&audio_, &objSkid_Sound, &obj_CarImpact_Sound}) PlaySound(s->get());
  if (Zev_Skid* skid = GetComponent<Zev_Skid>()) skid->SetEnabled(true);
}

void CarController::Burst(const CarPowerLooks* looks) {
  if (looks) scene().InstantiateFor(looks->BurstEffect(), transform().position(), math::Identity(), kBurstSeconds);
}

CarPowerLooks* CarController::PowerLooks() const { return scene().FindObjectOfType<CarPowerLooks>(); }

void CarController::OnDestroy() { powerStatesClosed_ = true; }

// --- Knocks and the put-down --------------------------------------------------------------------

void CarController::KnockAside(const CarController& charger) {
  RigidBody* body = rb.get();
  if (!body || &charger == this || knocked_ || b_Pause || deactivated_) return;
  // The charger's line: through it, the way it goes across the floor (its nose when it stands).
  const RigidBody* chargerBody = charger.rb.get();
  Vector3 heading = chargerBody ? chargerBody->velocity() : Vector3(0.0f);
  heading.y = 0.0f;
  if (math::Magnitude(heading) < kChargerStillSpeed) {
    heading = charger.transform().forward();
    heading.y = 0.0f;
  }
  heading = math::Magnitude(heading) > 1e-4f ? math::Normalized(heading) : math::Forward;
  // Away from the line, on the side of it the car is on; a car dead ahead goes to the right.
  Vector3 offset = transform().position() - charger.transform().position();
  offset.y = 0.0f;
  Vector3 side = offset - heading * glm::dot(offset, heading);
  side = math::Magnitude(side) > 1e-3f ? math::Normalized(side) : math::Normalized(glm::cross(math::Up, heading));
  body->AddForce((side * kKnockSideSpeed + math::Up * kKnockUpSpeed) * (body->mass * KnockFactor()), ForceMode::Impulse);
  events().Emit("hit", {{"car", std::int64_t{playerNumber}}, {"by", std::string("bull")}});
  StartSequence("Knocked", Knocked());
}

float CarController::KnockFactor() const { return 1.25f - 0.5f * math::Clamp01(toughness); }

Sequence CarController::Knocked() {
  // The knock ends with its sequence, however that goes (the car's object deactivated too).
  struct Guard {
    Ref<CarController> car;
    ~Guard() {
      if (CarController* c = car.get()) c->knocked_ = false;
    }
  } guard{Ref<CarController>(this)};
  // While knocked the driving model grips sideways with kKnockedSideGrip in place of CoeffZ;
  // once the knock is over the tyres bite again and the car drives on.
  knocked_ = true;
  float elapsed = 0.0f;
  const float seconds = kKnockSeconds * KnockFactor();
  while (elapsed < seconds) {
    co_await WaitForFixedUpdate();
    elapsed += time().fixedDeltaTime();
  }
}

void CarController::PutDown(const Vector3& position, const Quaternion& rotation) {
  if (RigidBody* body = rb.get()) {
    body->SetPosition(position);
    body->SetRotation(rotation);
    body->SetVelocity(Vector3(0.0f));
    body->SetAngularVelocity(Vector3(0.0f));
  } else {
    transform().SetPositionAndRotation(position, rotation);
  }
  // A car still held (frozen in the meantime) is let go standing, not at the speed it had when
  // it was picked up.
  tmpVelocity = Vector3(0.0f);
  if (CarDriver* driver = ComputerDriver()) {
    driver->OnRespawnStarted();
    driver->OnRespawned();
  }
}

// --- Bookkeeping ---------------------------------------------------------------------------------

void CarController::SetStateModifiers(ActivePowerState& s, const StateValues& values) {
  // What others inflict imposes its values; what the car becomes replaces its own.
  const ModifierRule rule = IsInflicted(s.state) ? ModifierRule::Impose : ModifierRule::Replace;
  const std::string_view owner = PowerStateName(s.state);
  const std::optional<float> set[CarModifiers::kValues] = {values.maxSpeed, values.force, values.rotationSpeed};
  for (std::size_t v = 0; v < CarModifiers::kValues; ++v) {
    int& id = s.modifiers[v];
    if (set[v] && id != 0 && modifiers_.SetAmount(id, *set[v])) continue;
    if (set[v]) {
      id = modifiers_.Add(static_cast<CarValue>(v), rule, *set[v], owner);
    } else if (id != 0) {
      modifiers_.Remove(id);
      id = 0;
    }
  }
  ApplyModifiers();
}

void CarController::RemoveStateModifiers(ActivePowerState& s) {
  for (int& id : s.modifiers)
    if (id != 0) {
      modifiers_.Remove(id);
      id = 0;
    }
  ApplyModifiers();
}

int CarController::BeginPowerState(PowerState state, const StateValues& values) {
  if (nextPowerToken_ <= 0) nextPowerToken_ = 1;
  const int token = nextPowerToken_++;
  powerStates_.push_back({token, state, {}});
  SetStateModifiers(powerStates_.back(), values);
  events().Emit("state_start", {{"car", std::int64_t{playerNumber}}, {"state", std::string(PowerStateName(state))}});
  return token;
}

void CarController::UpdatePowerState(int token, const StateValues& values) {
  auto it = std::find_if(powerStates_.begin(), powerStates_.end(), [token](const ActivePowerState& s) { return s.token == token; });
  if (it != powerStates_.end()) SetStateModifiers(*it, values);
}

void CarController::EndPowerState(int token) {
  auto it = std::find_if(powerStates_.begin(), powerStates_.end(), [token](const ActivePowerState& s) { return s.token == token; });
  if (it == powerStates_.end()) return;
  const PowerState state = it->state;
  RemoveStateModifiers(*it);
  powerStates_.erase(it);
  events().Emit("state_end", {{"car", std::int64_t{playerNumber}}, {"state", std::string(PowerStateName(state))}});
}

bool CarController::HasPowerState(PowerState state) const {
  return std::any_of(powerStates_.begin(), powerStates_.end(), [state](const ActivePowerState& s) { return s.state == state; });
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
