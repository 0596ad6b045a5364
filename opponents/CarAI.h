#pragma once
// CarAI: the computer driver of a car. Each physics tick it gives the car's controller one
// command (CarController::Drive): the same four virtual buttons that the player's controls press,
// and its own turn rate. Every car carries one; it is enabled only on computer-driven cars, so its
// enabled flag tells an opponent from the player's car. The race knows it as the car's CarDriver.
//
// Each physics tick the driver runs four stages in order: CheckObstacles (five rays ahead and a
// pair along the right flank), TurnLeftAndRight (steer toward the steering target, a child of the
// car's route marker that may be shifted sideways, or away from an obstacle), Acceleration
// (forward, or reverse while backing out) and CheckCarLocalVelocity (the stuck check). Three
// timed sequences run beside the drive:
//   "WaitBeforeGoBackward"  stuck for a while: reverse briefly; on the fourth time in a row the
//                           car is respawned instead;
//   "Take_Decision_Because_Car_Touch_Other_Car_On_His_Right"
//                           a car presses on the right flank: ease off and let it pass, both
//                           cars stepping aside;
//   "WaitAfterContact"      hit by the player's car: coast for half a second, or a second after
//                           a hard hit.
// Computer cars ignore knocks from each other.
//
// Set-up, when first enabled: the car's controller, its steering target ("P<n>_Target_Part2")
// and its offsets. A race car reads its row of the race's difficulty table (row = player number
// - 2): the row's speed offset is a "difficulty" modifier of the car's top speed, its global
// offset the car's difficulty speed offset; a row index past the end of one of the table's lists
// keeps this component's value for that field, and a missing table keeps them all. The yield eases
// the car's drive force off through a "yield" modifier and takes it away when it ends. An ambient car (isNonPlayingCars: not in the race)
// rolls its own ranges instead and rolls its offsets at once.
//
// Random draws all come from the scene's seeded Random, so a seeded race drives the same.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Curve.h"
#include "platform/math/Math.h"
#include "platform/physics/Layers.h"
#include "race/CarController.h"
#include "race/CarDriver.h"

namespace platform {
struct Collision;
}

namespace game {

class DifficultyManager;

class CarAI : public CarDriver {
 public:
  bool SeeInspector = false;
  platform::LayerMask myLayerMask;
  bool b_Pause = false;
  platform::Ref<platform::GameObject> Target;
  platform::Ref<CarController> carController;
  int CarAIEulerRotation = 70;
  std::string Obstacles = "Null";
  float smoothAvoid = 0.0f;
  bool b_DisableRotation = false;
  bool CheckCarVelocity = false;
  bool CarMoveForward = true;
  bool b_endBackward = false;
  float carWaitBeforeBackwardDuration = 2.0f;
  float carBackwardDuration = 1.0f;
  int HowManyTimeCarCantMove = 0;
  platform::Ref<platform::GameObject> obj_pivotCheckCarCollisionRearRight;
  platform::Ref<platform::GameObject> obj_pivotCheckCarCollisionFrontRight;
  bool IsTouchingCar_OnHisRight = false;
  float WaitBeforeTakingDecision = 0.0f;
  platform::Ref<platform::GameObject> SecondCarOnRight;
  bool allowRandomValues = true;
  int successRate_BestTargetPos = 100;
  float TargetPosMin = -0.15f;
  float TargetPosMax = 0.15f;
  int successRate_BestOffsetSpeed = 100;
  float offsetSpeedMin = -0.15f;
  float offsetSpeedMax = 0.0f;
  int successRate_BestOffsetRandomEulerAngle = 100;
  float offsetRandomEulerAngleMin = -10.0f;
  float offsetRandomEulerAngleMax = 0.0f;
  float offsetRandomEulerAngle = 0.0f;
  float angle = 0.0f;
  bool b_contactWithOtherCar = false;
  float impact = 0.0f;
  platform::Ref<DifficultyManager> difficultyManager;
  float ObstacleDistance = 0.0f;
  float raycastLength = 6.0f;
  platform::Curve curveOvaidObstacle;
  float angleObstacle = 0.0f;
  bool b_Impact = false;
  bool isNonPlayingCars = false;

  // The lane ahead: the driver watches the strip of road in front of its nose, as wide as two
  // cars side by side, `carLookAhead` long (0: it does not look). A car there that it closes on
  // faster than `carApproachRate` x (the gap - `carKeepGap`) per second makes it lift off, or
  // brake when it closes much faster; within `carSteerDistance` it steers round that car, away
  // from the side the car is on (never into a car alongside), unless a wall is what it is
  // already steering from. Nearly at rest, it does not pull away while a car stands within
  // `carLaunchGap` ahead: it leaves the grid at full throttle and would run into it.
  float carLookAhead = 0.0f;
  float carApproachRate = 2.0f;
  float carKeepGap = 0.05f;
  float carSteerDistance = 0.35f;
  float carLaunchGap = 0.6f;  // closer than this behind a car, it does not leave from standstill
  // Held up for `carPassAfter` s within `carPassGap` behind a car slower than its own cap by
  // `carPassMargin` m/s, it moves its line `carPassShift` m over (within `carLineLimit` of the
  // route) to pass.
  float carPassGap = 0.6f;
  float carPassMargin = 0.3f;
  float carPassAfter = 1.5f;
  float carPassShift = 0.35f;
  float carLineLimit = 0.5f;
  float carHalfWidth = 0.1f;
  float carHalfLength = 0.2f;

  // The pause broadcast's toggle.
  void Pause() override { b_Pause = !b_Pause; }

  // What the race asks of its driver (CarDriver).
  bool isAmbientCar() const override { return isNonPlayingCars; }
  float SteeringAngle() const override { return angle; }
  bool HardContact() const override { return b_Impact; }
  void OnRespawnStarted() override;
  void OnRespawned() override { b_contactWithOtherCar = false; }
  void OnLanded() override { F_RandomCarValues(); }
  // Stops every timed sequence of this driver.
  void StopCo();

  // Reads the car's offsets: the difficulty row of a race car, own random ranges for an ambient car.
  void initRandomValue();
  // Rolls new offsets for the car's line, speed and turn rate (nothing unless allowRandomValues).
  void F_RandomCarValues();

  // The drive stages, in the order the physics tick runs them.
  void CheckObstacles();
  void TurnLeftAndRight(DriveCommand& command);
  void Acceleration(DriveCommand& command);
  void KeepClearOfCarAhead(DriveCommand& command);
  void CheckCarLocalVelocity();

  // 1 when _targetDir lies to the right of _forward about _up, -1 to the left, 0 straight ahead
  // or behind.
  static float AngleDir(const platform::Vector3& _forward, const platform::Vector3& _targetDir, const platform::Vector3& _up);

  // Sequence names.
  static constexpr const char* kWaitBeforeGoBackward = "WaitBeforeGoBackward";
  static constexpr const char* kTakeDecision = "Take_Decision_Because_Car_Touch_Other_Car_On_His_Right";
  static constexpr const char* kWaitAfterContact = "WaitAfterContact";
  // Forward speed (units per second) below which the car counts as not moving.
  static constexpr float kStuckSpeed = 0.2f;
  // Relative speed of a contact above which a hit by the player makes the car coast, and above
  // which the coast lasts a second instead of half a second.
  static constexpr float kContactSpeed = 1.5f;
  static constexpr float kHardContactSpeed = 5.0f;
  // Length of the two flank rays along the right side.
  static constexpr float kFlankRayLength = 0.45f;
  // How far the yielding car and the car on its right step aside from their lines.
  static constexpr float kYieldOffset = 0.15f;

 protected:
  void OnEnable() override;
  void FixedUpdate() override;

 public:
  void OnCollisionEnter(const platform::Collision& collision) override;

 private:
  // Seconds held up behind a slower car (below zero: the wait after a line change).
  float heldUpFor_ = 0.0f;
  platform::Sequence WaitBeforeGoBackward();
  platform::Sequence Take_Decision_Because_Car_Touch_Other_Car_On_His_Right();
  platform::Sequence WaitAfterContact();
  void SetTargetOffset(float x);
  // The other car's side-step, through its CheckOtherCarCollision.
  void ShiftCarOnRight(float x);

  struct YieldUndo;
  void UndoYieldShift();

  bool bound_ = false;
  // The front collider's pose of this tick, shared by the rays and the steering.
  platform::Vector3 rayOrigin_{0.0f};
  // The race's cars as this driver last looked them up, slot by slot: a slot that still names
  // the same live car is read through the pointer kept here, without locking its reference again
  // (the lane check looks at every car of the race every tick).
  struct SeenCar {
    std::weak_ptr<CarController> ref;
    CarController* car = nullptr;
  };
  std::vector<SeenCar> seenCars_;
};

}  // namespace game
