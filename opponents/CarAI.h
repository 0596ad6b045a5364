#pragma once
// CarAI: the computer driver of a car. It presses the same four virtual buttons of the car's
// controller that the player's controls press. Every car carries one; it is enabled only on
// computer-driven cars, so its enabled flag tells an opponent from the player's car.
// The fields are the driver's tuning and state; the drive stages are added to this class with
// the opponents' driving.
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Curve.h"
#include "platform/physics/Layers.h"

namespace game {

class CarController;
class DifficultyManager;

class CarAI : public platform::Component {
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

  void Pause() { b_Pause = !b_Pause; }
  // Rolls new random offsets for the car's speed, line and turn rate (the car re-rolls them when
  // it lands on its wheels). The rolls come with the drive stages; until then the car keeps the
  // values it has.
  void F_RandomCarValues() {}
};

}  // namespace game
