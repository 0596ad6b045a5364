/*
 * Holds one car's controls, speed limits, pauses, contacts and road grip. Button presses and
 * driver commands end up in the same four held flags, whoever drives. Top speed, force and turn
 * rate are results worked out from the modifier list, and each physics tick drops expired
 * modifiers before the car is driven. Pausing goes through a set of hold reasons, so the body
 * stops at the first and moves again after the last. Awake ties the car to the race manager and
 * its countdown, and Start then looks up the body, driver, sounds and surface table that the other
 * methods use.
 */
#include "race/CarController.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"
#include "race/CarDriver.h"
#include "race/CarPowerLooks.h"
#include "race/Game_Manager.h"
#include "race/MobileButtons.h"
#include "race/SurfaceManager.h"
#include "race/respawnOrder.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"

using namespace platform;

namespace game {

namespace {
// Contacts at or above this relative speed (units per second) sound at full volume against a car
// and make no sound against anything else.
constexpr float kImpactHardSpeed = 5.0f;
}  // namespace

void CarController::Awake() {
  // Emptied first, so running again does not append the wheel heights a second time.
  Wheel_X_RefLocalPosition.clear();
  for (auto& w : Wheel_X_Rotate)
    if (GameObject* o = w.get()) Wheel_X_RefLocalPosition.push_back(o->transform().localPosition().y);
  // A car with an enabled ambient driver gets no race manager here and is not held by the
  // countdown. A disabled driver counts as none, so such a car is treated as a racer.
  const CarDriver* driver = ComputerDriver();
  if (!driver || !driver->isAmbientCar()) {
    if (GameObject* gmObj = scene().Find("Game_Manager"))
      if (Game_Manager* gm = gmObj->GetComponent<Game_Manager>()) {
        gameManager = gm;
        // Held until the countdown releases the cars; a car that wakes after the start drives at once.
        b_CountdownActivate = gm->b_UseCountdown && !gm->raceStarted();
      }
  }
  b_IsMine = true;
}

void CarController::Start() {
  if (b_InitInputWhenGameStart) UpdateCarInputs();
  rb = GetComponent<RigidBody>();
  // The driver is remembered even when disabled, but only an enabled one turns automatic
  // acceleration on. This has to come before the saved one-handed choice below, which applies only
  // while that flag is off.
  if (CarDriver* driver = GetComponent<CarDriver>()) {
    carAI = driver;
    if (driver->enabled()) b_AutoAcceleration = true;
  }
  // One-handed play: the player's own car, driven by a person, drives itself forward.
  autoAccelerateChosen = playerNumber == 1 && !b_AutoAcceleration &&
                         PrefsStore::Of(engine()).GetInt(keys::AutoAccelerate, keys::AutoAccelerateDefault) != 0;
  if (b_UseSlidingSystem) refEulerAngleVelocity = eulerAngleVelocity;
  SetUpSounds();
  if (GameObject* sm = scene().Find("Surface_Manager"))
    if (SurfaceManager* m = sm->GetComponent<SurfaceManager>()) gripSurface = m->grip;
  // Stays null when the object exists without the component.
  if (GameObject* list = scene().Find("RespawnOrderList")) respawnManager = list->GetComponent<respawnOrder>();
  if (playerNumber == 1)
    if (GameObject* wrong = scene().FindWithTag("Wrong"))
      if (wrong->transform().childCount() > 0) wrongDirectionIndicator = &wrong->transform().GetChild(0)->gameObject();
  StartSequence("MotorFadeIn", MotorFadeIn());
}

void CarController::FixedUpdate() {
  // Done before the drive step, so a modifier that has run out no longer affects this tick's
  // speed, force or turn rate.
  if (modifiers_.ExpireUntil(time().timeSinceLevelLoad())) ApplyModifiers();
  if (!b_UseSlidingSystem) Zev_carV1();
  if (playerNumber == 1) WrongWayCheck();
}

void CarController::Update() {
  // A developer's key: every car back on the road at once (the player's own is H).
  if (engine().config().developerKeys && input().GetKeyDown(KeyCode::W)) RespawnTheCar("all");
  // Counts scaled game time, and only while a respawn is under way.
  if (respwaningStarted) respwanWaitTime += time().deltaTime();
}

void CarController::UpdateCarInputs() {
  // A car numbered -1 has no bindings to read and keeps the keys it has.
  if (playerNumber == -1) return;
  PrefsStore& prefs = PrefsStore::Of(engine());
  auto pad = [&](const char* action) { return prefs.GetString(keys::Binding(playerNumber, "Pad", action)); };
  // Pad bindings stay as text, while desktop bindings are turned from their saved key name into a
  // key code.
  auto key = [&](const char* action) {
    return FindTheKeyCodeUpdate(prefs.GetString(keys::Binding(playerNumber, "Desktop", action)));
  };
  Input_Left = pad("Left");
  Input_Right = pad("Right");
  Input_Accelerator = pad("Acceleration");
  Input_Break = pad("Break");
  Respawn = pad("Respawn");
  key_Left = key("Left");
  key_Right = key("Right");
  key_Up = key("Acceleration");
  key_Down = key("Break");
  key_Respawn = key("Respawn");
  // The on-screen buttons are wired to player 1 alone, and only after the bindings above are
  // filled in.
  if (playerNumber == 1)
    if (GameObject* canvas = scene().Find("Canvas_MobileButtons"))
      if (InitMobileInputs* mobile = canvas->GetComponent<InitMobileInputs>()) mobile->F_InitMobileButtons(this);
}

// The name must match exactly, capitals included. An unmatched name gives None, which Autopilot's
// Press ignores.
KeyCode CarController::FindTheKeyCodeUpdate(const std::string& name) {
  for (KeyCode code : AllKeyCodes())
    if (KeyCodeName(code) == name) return code;
  return KeyCode::None;
}

// Pressing the accelerator lets go of the brake, and releasing it clears both flags.
void CarController::Btn_AccelerationActivate() {
  b_btn_Acce = true;
  b_btn_Break = false;
}
void CarController::Btn_AccelerationDeactivate() {
  b_btn_Acce = false;
  b_btn_Break = false;
}
// Unlike the accelerator, the brake leaves the other pedal's flag as it is, so both can be set at
// once.
void CarController::Btn_BreakActivate() { b_btn_Break = true; }
void CarController::Btn_BreakDeactivate() {
  b_btn_Acce = false;
  b_btn_Break = false;
}
// Left and right exclude each other: the latest press wins, and releasing one side does not bring
// the other back.
void CarController::Btn_LeftActivate() {
  b_btn_Left = true;
  b_btn_Right = false;
}
void CarController::Btn_LeftDeactivate() { b_btn_Left = false; }
void CarController::Btn_RightActivate() {
  b_btn_Right = true;
  b_btn_Left = false;
}
void CarController::Btn_RightDeactivate() { b_btn_Right = false; }
void CarController::Btn_Respawn() {
  // A press during the countdown, after the finish or in the middle of a respawn is dropped, not
  // kept for later.
  if (!raceIsFinished && !b_CountdownActivate && !b_CarIsRespawning) b_RespawnMobile = true;
}

// Each command replaces all four flags, so a control it leaves out is released. Nothing here keeps
// left and right, or accelerate and brake, from being set together.
void CarController::Drive(const DriveCommand& command) {
  b_btn_Acce = command.accelerate;
  b_btn_Break = command.brake;
  b_btn_Left = command.left;
  b_btn_Right = command.right;
  // Without a turn rate the present one stays. With one, only the y axis changes and x and z keep
  // their values.
  if (command.turnRate) {
    Vector3 axes = eulerAngleVelocity;
    axes.y = *command.turnRate;
    eulerAngleVelocity = axes;
  }
}

// The turn rate is left empty, so passing this command back to Drive restores the held controls
// without touching the turn axes.
DriveCommand CarController::HeldCommand() const { return {b_btn_Acce, b_btn_Break, b_btn_Left, b_btn_Right, {}}; }

void CarController::SetPlayerNumber(int n) { playerNumber = n; }
void CarController::SetCountdownActive(bool active) { b_CountdownActivate = active; }
void CarController::MarkRaceFinished() { raceIsFinished = true; }
void CarController::SetRespawnPaused(bool paused) { pauseRespwaning = paused; }
void CarController::SetRespawnDuration(float seconds) { DurationBeforeCarRespawn = seconds; }
void CarController::SetTurnAxes(const Vector3& degreesPerSecond) { eulerAngleVelocity = degreesPerSecond; }

float CarController::OwnValue(CarValue value) const { return modifiers_.Own(value); }

void CarController::SetOwnValue(CarValue value, float v) {
  modifiers_.SetOwn(value, v);
  ApplyModifiers();
}

int CarController::AddModifier(CarValue value, ModifierRule rule, float amount, std::string_view owner,
                               std::optional<double> endsAt) {
  const int id = modifiers_.Add(value, rule, amount, owner, endsAt);
  // A new override leaves the ramps where they are; any other rule rebases them before the values
  // are worked out.
  ApplyModifiers(rule != ModifierRule::Override);
  return id;
}

void CarController::SetModifierAmount(int id, float amount) {
  // A ramp moving is the only change that leaves the ramps where they are.
  const bool ramp = modifiers_.IsOverride(id);
  if (modifiers_.SetAmount(id, amount)) ApplyModifiers(!ramp);
}

void CarController::RemoveModifier(int id) {
  if (modifiers_.Remove(id)) ApplyModifiers();
}

// The three fields are overwritten here on every change, so a value written straight into
// MaxSpeed, Force or CarRotationSpeed is lost at the next one. Lasting changes go through
// SetOwnValue or a modifier.
void CarController::ApplyModifiers(bool rebase) {
  // Comes before the Resolve calls so that the fields below already reflect it.
  if (rebase) modifiers_.Rebase();
  MaxSpeed = modifiers_.Resolve(CarValue::TopSpeed);
  Force = modifiers_.Resolve(CarValue::DriveForce);
  CarRotationSpeed = modifiers_.Resolve(CarValue::TurnRate);
}

void CarController::SetRandomSpeedOffset(float v) { randomSpeedOffset = v; }
void CarController::SetDifficultySpeedOffset(float v) { offsetSpeedDifficultyManager = v; }
void CarController::SetMobileOffsets(float speed, float rotation) {
  offsetSpeedForMobile = speed;
  offsetRotationForMobile = rotation;
}

// Null means no computer is driving now, whether the car has no driver or one that is switched
// off.
CarDriver* CarController::ComputerDriver() const {
  CarDriver* driver = GetComponent<CarDriver>();
  return driver && driver->enabled() ? driver : nullptr;
}

// Each reason is one bit of holds_, so reasons need separate bits. With bits 1 and 2, going from 0
// to 1 freezes the car, 1 to 3 and 3 to 2 change nothing more, and 2 to 0 frees it. Setting the
// same reason twice counts once.
void CarController::SetHold(HoldReason reason, bool hold) {
  const std::uint8_t before = holds_;
  const auto bit = static_cast<std::uint8_t>(reason);
  holds_ = hold ? static_cast<std::uint8_t>(holds_ | bit) : static_cast<std::uint8_t>(holds_ & ~bit);
  if ((before == 0) == (holds_ == 0)) return;  // still held, or still free
  RigidBody* body = rb.get();
  AudioSource* sounds[] = {audio_.get(), objSkid_Sound.get(), obj_CarImpact_Sound.get()};
  if (holds_ != 0) {
    if (body) {
      // Read before the body turns kinematic, since this is the speed the car is given back on
      // release.
      tmpVelocity = body->velocity();
      body->SetKinematic(true);
    }
    pauseRespwaning = true;
    for (AudioSource* s : sounds)
      if (s) s->Pause();
    b_Pause = true;
  } else {
    b_Pause = false;
    for (AudioSource* s : sounds)
      if (s) s->UnPause();
    pauseRespwaning = false;
    // A car off the road stays kinematic until its respawn puts it back.
    if (body && !deactivated_) {
      // The body is made dynamic again before it gets its saved velocity, so the car goes on as
      // fast as it was moving when the hold began.
      body->SetKinematic(false);
      body->SetVelocity(tmpVelocity);
    }
  }
}

// Flips only its own reason, so a car also held for another one stays held when the broadcast ends
// the pause.
void CarController::Pause() { SetHold(HoldReason::PauseBroadcast, !IsHeldBy(HoldReason::PauseBroadcast)); }

void CarController::OnTriggerEnter(GameObject& other) {
  if (other.tag() == "RespawnZone") RespawnTheCar("zone");
}

void CarController::OnCollisionEnter(const Collision& collision) {
  const GameObject* other = collision.gameObject;
  if (!other) return;
  const float relativeSpeed = math::Magnitude(collision.relativeVelocity);
  if (other->tag() == "Car") {
    // A charging car returns from this branch without an impact sound. The struck car is knocked
    // aside even when there is no hit sphere to show.
    if (isBullPowerOn) {
      // The bull's charge knocks the other car aside, and the power controls' invisible hit
      // sphere lands on it for a second with its sparks.
      if (CarController* struck = collision.gameObject->GetComponent<CarController>()) struck->KnockAside(*this);
      const CarPowerLooks* looks = PowerLooks();
      if (looks && looks->ChargeHitSphere()) {
        GameObject* target = collision.gameObject;
        GameObject* sphere = scene().Instantiate(*looks->ChargeHitSphere(), &target->transform());
        // The sphere is a child of the struck car and so moves along with it; this puts it at the
        // car's own position to begin with.
        sphere->transform().SetPosition(target->transform().position());
        scene().Destroy(sphere, 1.0f);
      }
      return;
    }
    // Against a car the volume grows with speed and meets the maximum without a jump: 2.5 gives
    // 2.5 x 0.2, half of the maximum, and 5 or more gives all of it.
    PlayImpact(relativeSpeed < kImpactHardSpeed ? impactVolumeMax * relativeSpeed * 0.2f : impactVolumeMax);
    return;
  }
  // Half as loud as against a car at the same speed: 4 gives 4 x 0.1, or 0.4 of the maximum.
  if (relativeSpeed < kImpactHardSpeed) PlayImpact(impactVolumeMax * relativeSpeed * 0.1f);
}

void CarController::PlayImpact(float volume) {
  AudioSource* impact = obj_CarImpact_Sound.get();
  if (!impact) return;
  // Set even while the sound is playing, so a new contact changes its loudness but does not start
  // it again.
  impact->volume = volume;
  if (!impact->isPlaying()) impact->Play();
}

std::vector<CarController*> CarController::CarsWithin(Scene& scene, const Vector3& centre, float radius) {
  std::vector<CarController*> cars;
  for (Collider* c : scene.physics().OverlapSphere(centre, radius)) {
    const RigidBody* body = c->attachedRigidbody();
    // A collider with a body belongs to the car on that body's object, and its parents are not
    // searched. Only one without a body looks up through its parents.
    CarController* car = body ? body->GetComponent<CarController>() : c->gameObject().GetComponentInParent<CarController>();
    if (!car || !car->CompareTag("Car")) continue;
    // A car with several colliders in the sphere turns up once for each, so it is added only the
    // first time.
    if (std::find(cars.begin(), cars.end(), car) == cars.end()) cars.push_back(car);
  }
  return cars;
}

float CarController::_localVelovity() const {
  const RigidBody* body = rb.get();
  if (!body) return 0.0f;
  // Signed speed along the car's nose: rolling straight back at 3 gives -3, and sliding purely
  // sideways gives 0.
  return glm::dot(body->velocity(), transform().forward());
}

float CarController::Zev_KMH() const {
  const RigidBody* body = rb.get();
  const float speed = body ? math::Magnitude(body->velocity()) : 0.0f;
  // Five units per second read as 220, so 2.5 shows 110. The whole velocity counts, sideways and
  // vertical too, so reversing also reads as positive.
  return static_cast<float>(math::RoundHalfEven(static_cast<double>(speed) / 5.0 * 220.0));
}

float CarController::SpeedCap() const {
  const float cap = MaxSpeed + randomSpeedOffset + offsetSpeedDifficultyManager + offsetSpeedForMobile;
  // The offsets may be negative, so the sum is kept from falling below the smallest cap.
  return cap > kMinSpeedCap ? cap : kMinSpeedCap;
}

void CarController::CheckSurface() {
  const grip_Datas* table = gripSurface.get();
  const RigidBody* body = rb.get();
  if (!table || !body || table->listOfSurface.empty()) return;
  RaycastHit hit;
  // The ray runs along the car's own downward direction, not the world's. When it hits nothing
  // within 10 units, as in a jump, the last surface's grip stays.
  if (!scene().physics().Raycast(body->position(), -transform().up(), hit, 10.0f, myLayerMask)) return;
  auto adopt = [this](const _Surface& s) {
    CoeffZWhenCarIsSlow = s.CoeffZWhenCarIsSlow;
    GripForward = s.GripForward;
    BrakeForce = s.BrakeForce;
    SlideCoeff = s.SlideCoeff;
    SlideEulerAngleY = s.SlideEulerAngleY;
  };
  const std::string& tag = hit.gameObject->tag();
  for (std::size_t i = 0; i < table->listOfSurface.size(); ++i)
    if (table->listOfSurface[i]._Tag == tag) {
      // Values are copied only when the surface changes, so an edit to the table entry under the
      // car shows only after it has been on another surface. The first entry with a matching tag
      // wins.
      if (static_cast<int>(i) != LastSuface) adopt(table->listOfSurface[i]);
      LastSuface = static_cast<int>(i);
      return;
    }
  // A tag missing from the table falls back to entry 0, which makes the first entry the default
  // surface; its order in the table matters.
  if (LastSuface != 0) {
    adopt(table->listOfSurface[0]);
    LastSuface = 0;
  }
}

}  // namespace game
