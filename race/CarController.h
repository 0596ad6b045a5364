#pragma once
// CarController: the per-car component whose fields are the common interface of the race, the
// computer drivers and the powers. It sits on the car's root object next to its rigid body.
//
// This class carries every field of the driving model in its declared order with its default, the
// model itself (Zev_carV1, once per physics tick: CarDriving.cpp), and the car's life around it:
// wake and start (bindings read from the preferences store), the commands that the on-screen
// buttons, the keys, the pad and the computer driver give it, holds and the pause toggle, contacts,
// and the respawn through the track's queue (CarRespawn.cpp). What the player sees and hears of
// the model is in CarPresentation.cpp; the timed states that powers put the car in are in
// CarPowerStates.cpp.
//
// The car owns its state. Others read the fields by the design's names; they change them only
// through the car's verbs, and the fields that the car works out itself are `CarOwned`, which no
// other class can assign:
//   - commands: the held buttons (b_btn_*) come from the Btn_* verbs and from Drive, the one
//     command a computer driver gives each physics tick; each tick the car folds them with the
//     keys and the pad of a human driver into one Commands value (ReadCommands);
//   - top speed, drive force and turn rate (MaxSpeed, Force, CarRotationSpeed) are the results
//     of the car's own values and its modifiers (CarModifiers.h: a difficulty row, the nitro,
//     power states, a driver easing off); the speed cap adds its three named offsets;
//   - holds stop the car by reason (SetHold), and the respawn, the countdown and the finish have
//     their verbs.
// Tuning fields (springs, wheels, curves, references) are plain: the builder sets them before the
// car wakes.
//
// Rates: "X steps toward T at rate R" moves X toward T by at most R x the physics step per tick.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Owned.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Curve.h"
#include "platform/math/Math.h"
#include "platform/physics/Layers.h"
#include "platform/sequence/Sequence.h"
#include "race/CarModifiers.h"

namespace platform {
class MeshRenderer;
class RigidBody;
class Collider;
struct RaycastHit;
struct Collision;
}  // namespace platform

namespace game {

class CarPathFollow;
class CarDriver;
class CarPowerLooks;
class Game_Manager;
class respawnOrder;
struct grip_Datas;
class CarController;

// A field of the car that everyone reads and only the car writes.
template <class T>
using CarOwned = platform::Owned<T, CarController>;

// One command for a car: the buttons held down, and for a computer driver its turn rate.
struct DriveCommand {
  bool accelerate = false;
  bool brake = false;
  bool left = false;
  bool right = false;
  // The body's turn rate about its up axis, in degrees a second at full lock: a computer driver
  // sets its own every tick (eulerAngleVelocity.y); empty keeps the car's.
  std::optional<float> turnRate;
};

class CarController : public platform::Component {
 public:
  // Own values of a car built without tuning.
  static constexpr float kOwnTopSpeed = 3.0f;
  static constexpr float kOwnDriveForce = 120.0f;
  static constexpr float kOwnTurnRate = 1.5f;

  bool SeeInspector = false;
  platform::LayerMask myLayerMask;
  CarOwned<bool> b_Pause = false;
  platform::Curve curveRotation;
  platform::Curve curveAcceleration;
  CarOwned<int> playerNumber = 0;
  std::string Input_Left = "Left";
  std::string Input_Right = "Right";
  std::string Input_Accelerator = "Vertical";
  std::string Input_Break = "";
  std::string Respawn = "";
  platform::KeyCode key_Left = platform::KeyCode::LeftArrow;
  platform::KeyCode key_Right = platform::KeyCode::RightArrow;
  platform::KeyCode key_Up = platform::KeyCode::UpArrow;
  platform::KeyCode key_Down = platform::KeyCode::DownArrow;
  platform::KeyCode key_Respawn = platform::KeyCode::H;
  CarOwned<float> MaxSpeed = kOwnTopSpeed;
  CarOwned<float> offsetSpeedDifficultyManager = 0.0f;
  CarOwned<float> offsetSpeedForMobile = 0.0f;
  CarOwned<float> CarRotationSpeed = kOwnTurnRate;
  CarOwned<float> offsetRotationForMobile = 0.0f;
  float Speed = 0.0f;
  platform::Ref<platform::RigidBody> rb;
  float springConstant = 0.0f;
  float damperConstant = 0.0f;
  float SpringHeight = 0.11f;
  float restLength = 0.0f;
  float dis = 0.2f;
  float offsetWheelFront = 1.0f;
  float offsetWheelRear = 1.0f;
  CarOwned<platform::Vector3> eulerAngleVelocity = platform::Vector3(0.0f);
  CarOwned<float> Force = kOwnDriveForce;
  float BrakeForce = 35.0f;
  platform::Ref<platform::GameObject> t_ApplyForce;
  float Coeff = 0.15f;
  float refCoeffZ_Min = 0.5f;
  float refCoeffZ_Max = 1.5f;
  float CoeffZWhenCarIsSlow = 10.0f;
  float CoeffZ = 1.5f;
  platform::Vector3 com{0.0f};
  float DirBackward_ = 1.0f;
  int NumberOfWheelThatTouchGround = 0;
  float LenghtWheelsDistance = 0.0f;
  float RearWheelsDistance = 0.0f;
  float FrontWheelsDistance = 0.0f;
  std::vector<platform::Ref<platform::GameObject>> RayCastWheels;  // front pair first
  std::array<float, 4> springforce2{};
  std::array<float, 4> damperForce2{};
  std::array<float, 4> previous_Length2{};
  std::array<float, 4> current_Length2{};
  std::array<float, 4> springVelocity2{};
  platform::Ref<platform::GameObject> rearCapsuleCollider;
  platform::Ref<platform::GameObject> frontCapsuleCollider;
  float PicWheelSize = 0.0f;
  float WheelSizeRear = 0.0f;
  float WheelSizeFront = 0.0f;
  std::array<platform::Ref<platform::GameObject>, 4> Wheel_X_Rotate;
  std::vector<float> Wheel_X_RefLocalPosition;
  std::array<platform::Ref<platform::GameObject>, 4> Wheel_Z_Rotate;
  std::array<float, 4> tmpAngle{};
  platform::Ref<platform::AudioSource> audio_;
  float MaxAudioPitch = 0.9f;
  platform::Ref<platform::AudioSource> objSkid_Sound;
  platform::Ref<platform::AudioSource> obj_CarImpact_Sound;
  float impactVolumeMax = 0.3f;
  bool Once = false;
  bool b_Grounded_Audio = false;
  float tmpmulti = 0.0f;
  float tmprotate = 0.0f;
  float Input_Acceleration = 0.0f;
  CarOwned<bool> b_btn_Acce = false;
  CarOwned<bool> b_btn_Break = false;
  float btn_Rotation = 0.0f;
  CarOwned<bool> b_btn_Left = false;
  CarOwned<bool> b_btn_Right = false;
  CarOwned<bool> b_RespawnMobile = false;
  platform::Ref<platform::GameObject> CarBodyCollider;
  platform::Ref<CarPathFollow> carPathFollow;
  float timerBeforeRespawn = 0.0f;
  platform::TemplateRef RespawnCloud;
  CarOwned<bool> b_CarIsRespawning = false;
  CarOwned<float> DurationBeforeCarRespawn = 1.0f;
  platform::Ref<platform::GameObject> objRespawn;
  platform::Ref<platform::GameObject> Capsule_Rear;
  platform::Ref<platform::GameObject> Capsule_Front;
  platform::Ref<platform::GameObject> BodyCollider;
  platform::Ref<platform::Collider> ColliderCarOnBack;
  platform::Ref<platform::GameObject> Grp_BodyPlusBlobShadow;
  platform::Ref<platform::GameObject> pivotCarSelection;
  float pivotOffsetZ = 0.0f;
  CarOwned<bool> b_AutoAcceleration = false;
  // The player chose to drive forward unless braking ("AutoAccelerate", read at the start).
  CarOwned<bool> autoAccelerateChosen = false;
  bool b_random = false;
  bool b_allowRandomCarValue = true;
  platform::Ref<CarDriver> carAI;
  CarOwned<float> randomSpeedOffset = 0.0f;
  bool b_CarAccelerate = false;
  float tmpFakeBodyRotation = 0.0f;
  float BodyRotationValue = 5.0f;
  CarOwned<bool> StopAcceleration = false;
  float Slide_01 = 1.0f;
  float Slide_02 = 0.0f;
  float Slide_03 = 0.0f;
  platform::Curve curve_01;
  float ReachMaxRotation = 0.0f;
  float ReachMaxRotationAcc = 0.0f;
  int turnDirection = 0;
  bool b_CarMoveForward = true;
  float t = 0.0f;
  CarOwned<bool> raceIsFinished = false;
  platform::Ref<Game_Manager> gameManager;
  CarOwned<bool> b_CountdownActivate = false;
  bool b_MaxAccelerationAfterCountdown = true;
  platform::Vector3 tmpVelocity{0.0f};
  platform::Ref<platform::GameObject> camTarget;
  bool b_InitInputWhenGameStart = true;
  platform::Vector3 refEulerAngleVelocity{0.0f};
  float GripForward = 1.0f;
  float SlideCoeff = 1.0f;
  float SlideEulerAngleY = 20.0f;
  platform::Vector3 movement2{0.0f};
  platform::Vector3 prevpos2{0.0f};
  platform::Vector3 newpos2{0.0f};
  platform::Vector3 fwd2{0.0f};
  int LastSuface = 0;
  bool b_UseSlidingSystem = false;
  std::shared_ptr<const grip_Datas> gripSurface;
  platform::Ref<respawnOrder> respawnManager;
  bool b_AccelerationImpact = false;
  bool b_IsMine = false;
  bool onlineNoFakeRotation = false;
  CarOwned<bool> pauseRespwaning = false;
  CarOwned<bool> isBullPowerOn = false;
  CarOwned<bool> isHorsePowerOn = false;
  CarOwned<bool> isTankModeOn = false;
  CarOwned<platform::TemplateRef> effect;
  platform::Ref<platform::GameObject> wrongDirectionIndicator;
  platform::Vector3 _directionW{0.0f};
  float _angleW = 0.0f;
  float wrongDirTimer = 0.0f;
  bool respwaningStarted = false;
  float respwanWaitTime = 0.0f;
  float offsetRotationWall = 0.0f;
  std::vector<platform::Ref<platform::GameObject>> meshes;  // body meshes shown and hidden by power states
  // The car's own build, set with its tuning: what its nitro adds to its speed cap (units/s), and
  // its toughness, 0 to 1 (KnockFactor).
  float nitroBoost = 1.5f;
  float toughness = 0.5f;

  // --- Driving model ------------------------------------------------------------------------
  // One physics tick of the car: commands shaped into throttle and steering, suspension, grip,
  // thrust, turning, speed cap, idle grip and the stuck check.
  void Zev_carV1();
  // The forward component of the car's velocity in its own frame.
  float _localVelovity() const;
  // The speedometer's reading: |velocity| / 5 x 220, to the nearest whole number (halves to even).
  float Zev_KMH() const;
  // Adopts the grip values of the surface under the car (when a grip table is attached).
  void CheckSurface();
  // The speed cap now: the base cap and its offsets, never below kMinSpeedCap.
  float SpeedCap() const;
  // A cap at or below zero would turn the velocity around; a frozen car keeps this much.
  static constexpr float kMinSpeedCap = 0.0001f;

  // The driver's commands of this tick, from the virtual buttons and (for a human driver) the
  // keyboard and the pad.
  enum class Steer { Left, Right, Release, Hold };
  struct Commands {
    bool respawn = false;
    bool accelerate = false;
    bool brake = false;
    Steer steer = Steer::Release;
    bool drive = false;  // a drive command for the thrust ramp
  };
  Commands ReadCommands() const;

  // --- Bindings --------------------------------------------------------------------------------
  void UpdateCarInputs();
  // The first key code, in the platform's declared order, whose name is `name`; "no key" otherwise.
  static platform::KeyCode FindTheKeyCodeUpdate(const std::string& name);

  // --- Virtual buttons -------------------------------------------------------------------------
  void Btn_AccelerationActivate();
  void Btn_AccelerationDeactivate();
  void Btn_BreakActivate();
  void Btn_BreakDeactivate();
  void Btn_LeftActivate();
  void Btn_LeftDeactivate();
  void Btn_RightActivate();
  void Btn_RightDeactivate();
  void Btn_Respawn();
  // The buttons a computer driver holds from now on (the four b_btn_* fields), and its turn rate.
  void Drive(const DriveCommand& command);
  // The buttons held now.
  DriveCommand HeldCommand() const;

  // --- Set-up and the race's verbs ---------------------------------------------------------
  // The car's number in the race (1 is the player): set by the race manager before the car wakes.
  void SetPlayerNumber(int n);
  // Held on the grid while the countdown runs (b_CountdownActivate); released when it ends.
  void SetCountdownActive(bool active);
  // The car crossed the line after its last lap.
  void MarkRaceFinished();
  // Whether a respawn may start (pauseRespwaning): a car in the child's hand must wait.
  void SetRespawnPaused(bool paused);
  void SetRespawnDuration(float seconds);
  // The car's own rates of turning about each axis at full lock, degrees a second.
  void SetTurnAxes(const platform::Vector3& degreesPerSecond);

  // --- Top speed, drive force and turn rate --------------------------------------------------
  // The car's own value (its tuning, with its Offsets) and setting it (a garage upgrade, a
  // dropped car's new top speed): the Offsets are folded in.
  float OwnValue(CarValue value) const;
  void SetOwnValue(CarValue value, float v);
  // Named modifiers (CarModifiers.h gives the rule); each change shows at once in MaxSpeed,
  // Force and CarRotationSpeed.
  int AddModifier(CarValue value, ModifierRule rule, float amount, std::string_view owner,
                  std::optional<double> endsAt = {});
  void SetModifierAmount(int id, float amount);
  void RemoveModifier(int id);
  bool HasModifier(int id) const { return modifiers_.Has(id); }
  // The value with every modifier but `id` (the nitro's ramp reads what it ramps from).
  float ValueWithout(CarValue value, int id) const { return modifiers_.Resolve(value, id); }
  // The speed cap's named offsets (added to MaxSpeed in the order random, difficulty, mobile)
  // and the steering's.
  void SetRandomSpeedOffset(float v);
  void SetDifficultySpeedOffset(float v);
  void SetMobileOffsets(float speed, float rotation);

  // --- The driver ------------------------------------------------------------------------------
  // The enabled computer driver of this car, or null for a car that the player drives.
  CarDriver* ComputerDriver() const;

  // --- Respawn ---------------------------------------------------------------------------------
  // Takes the car off the road and puts it back at the checkpoint nearest its route marker,
  // through the track's respawn queue. Refused while the car is paused or already respawning.
  // `cause` names who asked, for the race's event stream.
  void RespawnTheCar(std::string_view cause = "request");
  // The cars with a collider within `radius` of `centre`, each once however many of its colliders
  // are in reach, in the order the physics finds them.
  static std::vector<CarController*> CarsWithin(platform::Scene& scene, const platform::Vector3& centre, float radius);
  // The checkpoint nearest the car's route marker (null when the track has none).
  platform::GameObject* FindClosestCheckpoint();
  void DeactivateCar();
  void ActivateCar();
  // Respawns started (requests that were not refused).
  int respawnCount() const { return respawnCount_; }
  // Whether the car is off the road (deactivated) right now.
  bool isDeactivated() const { return deactivated_; }
  // Whether wheel i (front pair first) stood on the ground in the last physics tick.
  bool WheelTouchesGround(std::size_t i) const { return i < wheelOnGround_.size() && wheelOnGround_[i]; }

  // --- Holds -----------------------------------------------------------------------------------
  // Everything that can stop a car where it is. The car is held (b_Pause) while any reason holds
  // it and is let go only when the last one lets go; a pause toggled on and off by the pause
  // broadcast cannot free a car that something else still holds.
  enum class HoldReason : std::uint8_t { PauseBroadcast = 1, Freeze = 2, Police = 4, Child = 8 };
  void SetHold(HoldReason reason, bool hold);
  bool IsHeldBy(HoldReason reason) const { return (holds_ & static_cast<std::uint8_t>(reason)) != 0; }
  // The pause broadcast's toggle.
  void Pause();

  // --- Power states (CarPowerStates.cpp) -------------------------------------------------------
  // Timed states that powers put the car in. Each saves what it changes and puts it back when it
  // ends; a car under several states at once (two freezes, a fire during a slow-down, a charge
  // during the nitro) gets back the values it had before the first one once the last one ends.
  //
  // How overlapping states combine: each state adds its values as modifiers of the car
  // (CarModifiers.h). What others inflict (frozen, burning, slowed, caught, grabbed) imposes its
  // values, the lowest top speed winning; what the car becomes (bull, horse, tank) replaces them,
  // the newest winning. When the last state ends the car's own values are back exactly, whatever
  // else changed them meanwhile (a driver easing off, the nitro). Holds, hides, the slowed tint,
  // the charges' skid marks and sounds are counted by state: a freeze holds the car
  // (HoldReason::Freeze) while at least one freeze is on, the car shows again when the last hide
  // ends, and so on.
  // A state whose sequence is cut short (the car's object deactivated, its sequences stopped)
  // still ends and restores; one cut short by the car's own destruction or the scene's unloading
  // touches nothing.
  void CallFreezeCar(float delay);
  void CallFireCar(float delay);
  void CallSlowDown(float delay);
  // The same, showing `withEffect` on the car (the power that hit it brings its own effect; the
  // calls above show the effect of the last one).
  void CallFreezeCar(float delay, platform::TemplateRef withEffect);
  void CallFireCar(float delay, platform::TemplateRef withEffect);
  void CallSlowDown(float delay, platform::TemplateRef withEffect);
  void CallActivateBullPower(float delay);
  void CallActivateHorsePower(float delay);
  void CallActivateTanker(platform::TemplateRef tank, float delay);

  enum class PowerState : std::uint8_t { Frozen, Burning, Slowed, Bull, Horse, Tank, Caught, Grabbed };
  // The state's name in the race's event stream ("frozen", "burning", "slowed", "bull", "horse",
  // "tank", "caught", "grabbed").
  static std::string_view PowerStateName(PowerState s);
  // What a state sets while it is on; an empty value leaves that one alone.
  struct StateValues {
    std::optional<float> maxSpeed;
    std::optional<float> force;
    std::optional<float> rotationSpeed;
    // A state that sets the top speed only.
    static StateValues TopSpeed(float v) {
      StateValues s;
      s.maxSpeed = v;
      return s;
    }
  };
  // Starts one state on the car ("state_start" in the event stream) and returns the token that
  // ends exactly it ("state_end"). Tokens are never 0.
  int BeginPowerState(PowerState state, const StateValues& values = {});
  void UpdatePowerState(int token, const StateValues& values);
  void EndPowerState(int token);
  bool HasPowerState(PowerState state) const;
  // The car's own top speed under the states; setting it changes what comes back at the end.
  float BaseMaxSpeed() const { return OwnValue(CarValue::TopSpeed); }
  void SetBaseMaxSpeed(float v) { SetOwnValue(CarValue::TopSpeed, v); }
  // Hides the car's own meshes (a charge or the tank shows its model instead) and shows them
  // again; counted, so two overlapping hides need two shows.
  void HideCar();
  void ShowCar();
  bool isCarHidden() const { return hideCount_ > 0; }

  // --- What a charge and the child do to the car (CarPowerStates.cpp) ---------------------------
  // A charging car hit this one: it is shoved away from the charger's line (through the charger,
  // along the way it is going), sideways and a little up, and its tyres lose their sideways grip
  // for kKnockSeconds, so it slides about a car length or two; then it grips and drives on. A car
  // already knocked, held or off the road is left alone.
  void KnockAside(const CarController& charger);
  bool isKnocked() const { return knocked_; }
  static constexpr float kKnockSeconds = 0.7f;
  // How hard a knock throws this car and how long its tyres slide, as a factor on the shove and
  // on kKnockSeconds: 1 at the middle toughness, 1.25 for the frailest car, 0.75 for the toughest.
  float KnockFactor() const;
  // The sideways grip factor of a knocked car, in place of CoeffZ: a fifteenth of the 1.5 it
  // drives with, so the slide loses only about half its speed while the knock lasts instead of
  // stopping in a tick.
  static constexpr float kKnockedSideGrip = 0.1f;
  // Puts the car down at `position` facing `rotation`, standing still (the child setting a car
  // down on the road); its driver starts again from there.
  void PutDown(const platform::Vector3& position, const platform::Quaternion& rotation);

  // The random-value lock's own timer (the respawn sequence keeps `t`).
  float randomValueTimer = 0.0f;

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(platform::GameObject& other) override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnDestroy() override;

 private:
  // Presentation: the body's lean, the visual wheels, the motor and skid sounds and the wrong-way
  // sign follow the driving model at the places it marks; none of it feeds back into the forces.
  void BodyTilt(float speed);
  void WheelOnGround(std::size_t i, const platform::RaycastHit& hit);
  void WheelInAir(std::size_t i);
  void SkidAtLock(float forwardSpeed);
  void SkidRecovering(float forwardSpeed);
  void SkidOff();
  void FrontWheelSteer();
  void SpinWheels(float forwardSpeed);
  bool Watched() const;
  void MotorPitch();
  void MotorPitchRelax();
  void SetUpSounds();
  platform::Sequence MotorFadeIn();
  void WrongWayCheck();

  platform::Sequence RepawnInitialization();
  platform::Sequence I_ActivateCar();
  platform::Sequence I_AllowRandomCarValue();
  void PlayImpact(float volume);

  void CacheRayFrames();
  std::array<platform::Vector3, 4> rayOrigin_{};  // ray points in the car's own frame
  std::array<platform::Vector3, 4> rayUp_{};
  std::array<platform::Vector3, 4> pivotOrigin_{};      // wheel pivots in the car's own frame
  std::array<platform::Quaternion, 4> pivotRotation_{};
  platform::Vector3 forcePoint_{0.0f};                  // the drive's point in the car's own frame
  platform::Vector3 tickPosition_{0.0f};                // the body's pose in the running tick
  platform::Quaternion tickRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool rayFrameKnown_ = false;
  std::uint8_t holds_ = 0;
  bool leanWritten_ = false;   // the body group's roll has been written once
  bool steerWritten_ = false;  // the front wheels' steer has been written once
  bool deactivated_ = false;
  int respawnCount_ = 0;
  std::array<bool, 4> wheelOnGround_{};  // the suspension rays' findings of the last tick

  // Power states.
  struct ActivePowerState {
    int token = 0;
    PowerState state = PowerState::Frozen;
    std::array<int, CarModifiers::kValues> modifiers{};  // one per value the state sets, 0 for none
  };
  void SetStateModifiers(ActivePowerState& s, const StateValues& values);
  void RemoveStateModifiers(ActivePowerState& s);
  // Ends one timed state from its sequence's frame: at the sequence's end, or when the frame goes
  // with the sequence cut short.
  struct PowerSequenceGuard;
  platform::Sequence FreezeCar(float delay);
  platform::Sequence FireCar(float delay);
  platform::Sequence SlowDown(float delay);
  platform::Sequence ActivateBullPower(float delay);
  platform::Sequence ActivateHorsePower(float delay);
  // The bull and the horse: one charge, two looks.
  platform::Sequence Charge(PowerState state, float delay);
  platform::Sequence ActivateTank(platform::TemplateRef tank, float delay);
  // Works the modified values out again into MaxSpeed, Force and CarRotationSpeed.
  // `rebase` puts the ramps (Overrides) at the new value first: every change but a ramp's own.
  void ApplyModifiers(bool rebase = true);
  // The end of one timed state: what its sequence undoes, in the sequence's order. A state cut
  // short shows no bursts (the car may be off the road).
  void EndPowerSequence(PowerSequenceGuard& guard, bool cutShort);
  // Puts an effect template under the body group (or the car) and returns it.
  platform::GameObject* AttachEffect(const platform::ObjectTemplate& t);
  // The power controls' burst (their thunder effect) where the car is, for a few seconds.
  void Burst(const CarPowerLooks* looks);
  // The charges' aftermath once one ends: sounds, music pitch and skid marks as the charges still
  // on want them.
  void SettleCharges(CarPowerLooks* looks);
  // The race's power controls, when the scene has them.
  CarPowerLooks* PowerLooks() const;
  bool HasCharge() const { return HasPowerState(PowerState::Bull) || HasPowerState(PowerState::Horse); }

  CarModifiers modifiers_{kOwnTopSpeed, kOwnDriveForce, kOwnTurnRate};
  std::vector<ActivePowerState> powerStates_;
  int nextPowerToken_ = 1;
  int hideCount_ = 0;
  std::vector<platform::Ref<platform::MeshRenderer>> hiddenRenderers_;
  std::vector<std::pair<platform::Ref<platform::MeshRenderer>, platform::Vector4>> slowedTints_;
  bool powerStatesClosed_ = false;  // the car is being destroyed: guards touch nothing

  // Knocks.
  platform::Sequence Knocked();
  bool knocked_ = false;
};

}  // namespace game
