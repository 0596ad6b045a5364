#include "opponents/CarAI.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "opponents/CheckOtherCarCollision.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"
#include "race/DifficultyManager.h"
#include "race/Game_Manager.h"

using namespace platform;
using math::MoveTowards;

namespace game {

namespace {

// Drive force a yielding car eases off, at this many units a second.
constexpr float kYieldForce = 80.0f;

// Unsigned angle in degrees between the ground projections of a and b; 0 when either is too short
// to have a direction.
float FlatAngle(const Vector3& a, const Vector3& b) {
  const float ax = a.x, az = a.z, bx = b.x, bz = b.z;
  const float lengths = std::sqrt(ax * ax + az * az) * std::sqrt(bx * bx + bz * bz);
  if (lengths < 1e-15f) return 0.0f;
  float c = (ax * bx + az * bz) / lengths;
  c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
  return std::acos(c) * 180.0f / math::Pi;
}

// A ray's hit resolved to the object that carries the body's behaviours (a car's root).
GameObject* HitOwner(const RaycastHit& hit) {
  if (hit.rigidbody) return &hit.rigidbody->gameObject();
  return hit.gameObject;
}

// Rolls a percentage from 0 to 100, both included.
int Roll(Random& r) { return r.Range(0, 101); }

// Puts list[i] into `field` when the list has that entry.
template <class T, class F>
void TakeRow(const std::vector<T>& list, int i, F& field) {
  if (i >= 0 && static_cast<std::size_t>(i) < list.size()) field = static_cast<F>(list[static_cast<std::size_t>(i)]);
}

}  // namespace

void CarAI::OnEnable() {
  if (bound_) return;  // sets up once, when first enabled
  bound_ = true;
  carController = GetComponent<CarController>();
  const CarController* cc = carController.get();
  const int n = cc ? cc->playerNumber.get() : 0;
  if (GameObject* t = scene().Find("P" + std::to_string(n) + "_Target_Part2")) Target = t;
  initRandomValue();
}

void CarAI::initRandomValue() {
  CarController* cc = carController.get();
  if (!isNonPlayingCars) {
    DifficultyManager* dm = nullptr;
    if (GameObject* gm = scene().Find("Game_Manager")) dm = gm->GetComponent<DifficultyManager>();
    difficultyManager = dm;
    if (!dm || !cc || cc->playerNumber == 1) return;
    const _difficulties* d = dm->Selected();
    if (!d) return;  // no table selected: the car keeps its own values
    // A row past the end of a list (a short table, or a car outside the grid) keeps this
    // component's value for that field.
    const int i = cc->playerNumber - 2;
    float globalOffset = cc->offsetSpeedDifficultyManager;
    TakeRow(d->addGlobalSpeedOffset, i, globalOffset);
    cc->SetDifficultySpeedOffset(globalOffset);
    TakeRow(d->waypointSuccesRate, i, successRate_BestTargetPos);
    float maxSpeedOffset = 0.0f;
    TakeRow(d->speedOffset, i, maxSpeedOffset);
    cc->AddModifier(CarValue::TopSpeed, ModifierRule::Offset, maxSpeedOffset, "difficulty");
    TakeRow(d->waypointMinTarget, i, TargetPosMin);
    TakeRow(d->waypointMaxTarget, i, TargetPosMax);
    TakeRow(d->speedSuccesRate, i, successRate_BestOffsetSpeed);
    TakeRow(d->speedOffset, i, offsetSpeedMin);
    TakeRow(d->rotationSuccesRate, i, successRate_BestOffsetRandomEulerAngle);
    TakeRow(d->rotationOffset, i, offsetRandomEulerAngleMin);
    return;
  }
  // An ambient car draws its own ranges and its first offsets at once.
  Random& r = random();
  const float speed = r.Range(-0.5f, 0.0f);
  if (cc) cc->SetDifficultySpeedOffset(speed);
  successRate_BestTargetPos = 0;
  TargetPosMin = r.Range(-0.4f, 0.4f);
  TargetPosMax = r.Range(-0.5f, 0.5f);
  successRate_BestOffsetSpeed = r.Range(50, 100);
  offsetSpeedMin = r.Range(-0.1f, 0.1f);
  successRate_BestOffsetRandomEulerAngle = r.Range(70, 100);
  offsetRandomEulerAngleMin = -15.0f;
  F_RandomCarValues();
}

void CarAI::F_RandomCarValues() {
  if (!allowRandomValues) return;
  Random& r = random();
  // The draws are made whatever the car lacks, so the race's random sequence does not depend on it.
  const int lineRoll = Roll(r);
  const float line = lineRoll <= successRate_BestTargetPos ? 0.0f : r.Range(TargetPosMin, TargetPosMax);
  SetTargetOffset(line);
  const int speedRoll = Roll(r);
  const float speed = speedRoll <= successRate_BestOffsetSpeed ? 0.0f : r.Range(offsetSpeedMin, offsetSpeedMax);
  if (CarController* cc = carController.get()) cc->SetRandomSpeedOffset(speed);
  const int turnRoll = Roll(r);
  offsetRandomEulerAngle = turnRoll <= successRate_BestOffsetRandomEulerAngle
                               ? 0.0f
                               : r.Range(offsetRandomEulerAngleMin, offsetRandomEulerAngleMax);
}

void CarAI::SetTargetOffset(float x) {
  if (GameObject* t = Target.get()) t->transform().SetLocalPosition({x, 0.0f, 0.0f});
}

void CarAI::ShiftCarOnRight(float x) {
  if (GameObject* other = SecondCarOnRight.get())
    if (CheckOtherCarCollision* c = other->GetComponent<CheckOtherCarCollision>()) c->ChangeCarTargetPosition(x);
}

void CarAI::StopCo() { StopAllSequences(); }

void CarAI::OnRespawnStarted() {
  StopAllSequences();
  CarMoveForward = true;
  b_endBackward = false;
}

float CarAI::AngleDir(const Vector3& _forward, const Vector3& _targetDir, const Vector3& _up) {
  const float dir = glm::dot(glm::cross(_forward, _targetDir), _up);
  if (dir > 0.0f) return 1.0f;
  if (dir < 0.0f) return -1.0f;
  return 0.0f;
}

void CarAI::FixedUpdate() {
  if (b_Impact) return;
  CarController* cc = carController.get();
  if (!cc) return;
  // The command starts from the buttons held now: a stage that does not act leaves them so.
  DriveCommand command = cc->HeldCommand();
  if (cc->b_CarIsRespawning || cc->b_CountdownActivate) {
    if (command.accelerate || command.brake) {
      command.accelerate = command.brake = false;
      cc->Drive(command);
    }
    return;
  }
  CheckObstacles();
  TurnLeftAndRight(command);
  Acceleration(command);
  KeepClearOfCarAhead(command);
  cc->Drive(command);
  CheckCarLocalVelocity();
}

void CarAI::KeepClearOfCarAhead(DriveCommand& command) {
  if (heldUpFor_ < 0.0f) heldUpFor_ = std::min(0.0f, heldUpFor_ + time().fixedDeltaTime());
  CarController* cc = carController.get();
  if (!cc || !(carLookAhead > 0.0f) || b_contactWithOtherCar || !CarMoveForward) return;
  // The race's cars; a scene without a race manager (a test ground) is searched instead.
  std::vector<CarController*> found;
  const Game_Manager* gm = Game_Manager::instance.get();
  if (gm && &gm->gameObject().scene() != &scene()) gm = nullptr;
  if (!gm) found = scene().FindObjectsOfType<CarController>();
  const std::size_t count = gm ? gm->list_Cars.size() : found.size();
  const Transform& me = transform();
  const Vector3 F = me.forward();
  const Vector3 R = me.right();
  const Vector3 U = me.up();
  const Vector3 centre = me.position();
  const float laneHalf = 2.0f * carHalfWidth + 0.08f;  // another car's centre this near the line touches
  // No car farther than this from this one's centre is in its lane or alongside it.
  const float reach = std::max(carLookAhead + 2.0f * carHalfLength, laneHalf + 2.0f * carHalfWidth + 0.1f) + 0.1f;
  const float reach2 = reach * reach;
  const CarController* nearest = nullptr;
  float gap = carLookAhead;
  float lateral = 0.0f;
  bool blockedLeft = false, blockedRight = false;  // a car alongside, in the way of a swerve
  if (gm && seenCars_.size() != count) seenCars_.assign(count, {});
  for (std::size_t k = 0; k < count; ++k) {
    const CarController* other = nullptr;
    if (gm) {
      const std::weak_ptr<CarController>& ref = gm->list_Cars[k].weak();
      SeenCar& seen = seenCars_[k];
      // The same car as before (the same owner) and still alive: the pointer kept is its own.
      if (seen.car && !ref.expired() && !ref.owner_before(seen.ref) && !seen.ref.owner_before(ref)) {
        other = seen.car;
      } else {
        seen.ref = ref;
        seen.car = gm->list_Cars[k].get();
        other = seen.car;
      }
    } else {
      other = found[k];
    }
    if (!other || other == cc) continue;
    const Vector3 d = other->transform().position() - centre;
    if (glm::dot(d, d) > reach2) continue;  // far off: most cars, most of the time
    if (other->isDeactivated() || !other->gameObject().activeInHierarchy()) continue;
    if (std::fabs(glm::dot(d, U)) > 0.3f) continue;  // on a ramp above or below
    const float along = glm::dot(d, F);
    const float side = glm::dot(d, R);
    const float carLength = 2.0f * carHalfLength;
    if (std::fabs(along) < carLength + 0.1f && std::fabs(side) >= laneHalf && std::fabs(side) < laneHalf + 2.0f * carHalfWidth + 0.1f)
      (side < 0.0f ? blockedLeft : blockedRight) = true;
    const float between = along - carLength;  // from this car's nose to the other's tail, about
    if (along <= 0.0f || between >= gap || std::fabs(side) > laneHalf) continue;
    nearest = other;
    gap = std::max(between, 0.0f);
    lateral = side;
  }
  if (!nearest) {
    heldUpFor_ = std::min(heldUpFor_, 0.0f);
    return;
  }
  const RigidBody* mine = cc->rb.get();
  const RigidBody* theirs = nearest->rb.get();
  const Vector3 relative = (mine ? mine->velocity() : Vector3(0.0f)) - (theirs ? theirs->velocity() : Vector3(0.0f));
  const float closing = glm::dot(relative, F);
  const float allowed = carApproachRate * std::max(gap - carKeepGap, 0.0f);
  const float forward = cc->_localVelovity();
  // A car leaves the grid at full throttle: close behind a car that is not pulling away it waits.
  const bool launchBlocked = forward < 0.5f && gap < carLaunchGap && closing > -0.2f;
  if (closing > allowed || launchBlocked) {
    command.accelerate = false;
    // Much too fast for the gap: brakes, while it still rolls forward (braking at rest reverses).
    command.brake = closing > allowed + 0.5f && forward > 0.3f;
  }
  // Held up behind a slower car for a while: the driver moves its line over to the side away from
  // that car and so passes it, steering as it always does (the obstacle rays keep it off walls).
  const float theirForward = theirs ? glm::dot(theirs->velocity(), F) : 0.0f;
  if (gap < carPassGap && theirForward < cc->SpeedCap() - carPassMargin) {
    heldUpFor_ += time().fixedDeltaTime();
    if (heldUpFor_ >= carPassAfter) {
      if (GameObject* t = Target.get()) {
        const float x = t->transform().localPosition().x;
        float moved = x + (lateral >= 0.0f ? -carPassShift : carPassShift);
        if (std::fabs(moved) > carLineLimit) moved = x + (lateral >= 0.0f ? carPassShift : -carPassShift);
        SetTargetOffset(std::clamp(moved, -carLineLimit, carLineLimit));
      }
      heldUpFor_ = -carPassAfter;  // a while on the new line before it moves again
    }
  } else {
    heldUpFor_ = std::min(heldUpFor_, 0.0f);
  }
  // Only a car that stands (stalled, or waiting at the start) is gone round: one that drives is
  // followed, and a swerve at it would only put this car in another's way.
  const float theirSpeed = theirs ? math::Magnitude(theirs->velocity()) : 0.0f;
  if (gap < carSteerDistance && theirSpeed < 0.5f && Obstacles == "Null" && !b_DisableRotation) {
    // Round the car: away from its side, or toward the line's target when it is dead ahead; never
    // into a car alongside.
    const GameObject* target = Target.get();
    const float toTarget = target ? AngleDir(F, target->transform().position() - centre, U) : 1.0f;
    bool goRight = std::fabs(lateral) > 0.02f ? lateral < 0.0f : toTarget >= 0.0f;
    if (goRight ? blockedRight : blockedLeft) goRight = !goRight;
    if (goRight ? blockedRight : blockedLeft) return;
    command.left = !goRight;
    command.right = goRight;
    command.turnRate = static_cast<float>(CarAIEulerRotation) + offsetRandomEulerAngle;
  }
}

void CarAI::CheckObstacles() {
  Obstacles = "Null";
  CarController* cc = carController.get();
  if (!cc) return;
  const GameObject* front = cc->frontCapsuleCollider.get();
  const Transform& frame = front ? front->transform() : transform();
  const Vector3 P = frame.position();
  const Vector3 F = frame.forward();
  const Vector3 R = frame.right();
  rayOrigin_ = P;
  const GameObject* w0 = cc->RayCastWheels.size() > 0 ? cc->RayCastWheels[0].get() : nullptr;
  const GameObject* w1 = cc->RayCastWheels.size() > 1 ? cc->RayCastWheels[1].get() : nullptr;
  const Vector3 W0 = w0 ? w0->transform().position() : P;
  const Vector3 W1 = w1 ? w1->transform().position() : P;
  PhysicsWorld& physics = scene().physics();
  RaycastHit hit;

  // The five rays ahead lie within the box of their ends: with no wall or prop near it, none of
  // them meets anything, and the answer is "Null" without casting them.
  const Vector3 ends[] = {P,
                          P + glm::normalize(F) * raycastLength,
                          W0,
                          W1,
                          W1 + glm::normalize(F) * (raycastLength * 0.5f),
                          W0 + glm::normalize(F) * (raycastLength * 0.5f),
                          W0 + glm::normalize(F + 0.4f * R) * (raycastLength * 0.7f),
                          W1 + glm::normalize(F - 0.4f * R) * (raycastLength * 0.7f)};
  Vector3 lo = ends[0], hi = ends[0];
  for (const Vector3& e : ends) {
    lo = glm::min(lo, e);
    hi = glm::max(hi, e);
  }
  const bool boxed = std::isfinite(raycastLength) && std::isfinite(lo.x + lo.y + lo.z + hi.x + hi.y + hi.z);
  const bool anyNear = !boxed || physics.AnyColliderNear(lo, hi, myLayerMask);

  if (!anyNear) {
    // Nothing ahead.
  } else if (physics.Raycast(P, F, hit, raycastLength, myLayerMask)) {
    const Vector3 N = hit.normal;
    angleObstacle = FlatAngle(N, F);
    if (N.x * F.z - N.z * F.x < 0.0f) angleObstacle = -angleObstacle;
    Obstacles = angleObstacle < 0.0f ? "Left" : "Right";
    ObstacleDistance = hit.distance;
  } else if (physics.Raycast(W1, F, hit, raycastLength * 0.5f, myLayerMask)) {
    Obstacles = "Left";
    ObstacleDistance = hit.distance;
  } else if (physics.Raycast(W0, F, hit, raycastLength * 0.5f, myLayerMask)) {
    Obstacles = "Right";
    ObstacleDistance = hit.distance;
  }
  // The angled rays look into the corners ahead; the later one wins.
  if (anyNear && physics.Raycast(W0, F + 0.4f * R, hit, raycastLength * 0.7f, myLayerMask)) {
    Obstacles = "Right";
    ObstacleDistance = hit.distance;
  }
  if (anyNear && physics.Raycast(W1, F - 0.4f * R, hit, raycastLength * 0.7f, myLayerMask)) {
    Obstacles = "Left";
    ObstacleDistance = hit.distance;
  }

  // A car pressing along the right flank: both flank rays must meet a car.
  const GameObject* frontRight = obj_pivotCheckCarCollisionFrontRight.get();
  const GameObject* rearRight = obj_pivotCheckCarCollisionRearRight.get();
  bool touching = false;
  GameObject* carOnRight = nullptr;
  if (frontRight && rearRight) {
    const Transform& fr = frontRight->transform();
    const Transform& rr = rearRight->transform();
    RaycastHit s1, s2;
    if (physics.Raycast(fr.position(), 0.2f * fr.right() - fr.forward(), s1, kFlankRayLength) && HitOwner(s1)->CompareTag("Car") &&
        physics.Raycast(rr.position(), rr.forward() + 0.2f * rr.right(), s2, kFlankRayLength) && HitOwner(s2)->CompareTag("Car")) {
      touching = true;
      carOnRight = HitOwner(s2);
    }
  }
  IsTouchingCar_OnHisRight = touching;
  if (touching && WaitBeforeTakingDecision == 0.0f) {
    SecondCarOnRight = carOnRight;
    StartSequence(kTakeDecision, Take_Decision_Because_Car_Touch_Other_Car_On_His_Right());
  }
}

void CarAI::TurnLeftAndRight(DriveCommand& command) {
  CarController* cc = carController.get();
  if (!cc) return;
  const GameObject* target = Target.get();
  const Vector3 D = target ? target->transform().position() - rayOrigin_ : Vector3(0.0f);
  const Vector3 F = transform().forward();
  angle = target ? FlatAngle(D, F) : 0.0f;
  const float side = target ? AngleDir(F, D, transform().up()) : 0.0f;
  if (b_contactWithOtherCar) return;

  auto pressLeft = [&command] { command.left = true; command.right = false; };
  auto pressRight = [&command] { command.left = false; command.right = true; };
  auto release = [&command] { command.left = false; command.right = false; };
  float k = 0.0f;
  if (b_DisableRotation) {
    if (Obstacles == "Right") pressRight();
    else pressLeft();
    k = 2.0f;
  } else {
    k = angle / 15.0f;
    if (Obstacles == "Null") {
      if (side == 1.0f && std::fabs(angle) > 2.0f) pressRight();
      else if (side == -1.0f && std::fabs(angle) > 2.0f) pressLeft();
      else release();
    } else if (Obstacles == "Left") {
      pressRight();
    } else {
      pressLeft();
    }
  }

  const float base = static_cast<float>(CarAIEulerRotation) + offsetRandomEulerAngle;
  if (Obstacles == "Null") {
    smoothAvoid = MoveTowards(smoothAvoid, 1.0f, time().deltaTime() * 0.5f);
    command.turnRate = smoothAvoid * k * base;
  } else {
    smoothAvoid = 0.0f;
    const float closeness = raycastLength > 0.0f ? 1.0f - ObstacleDistance / raycastLength : 1.0f;
    command.turnRate = curveOvaidObstacle.Evaluate(closeness) * base * (cc->b_UseSlidingSystem ? 0.1f : 9.0f);
  }
}

void CarAI::Acceleration(DriveCommand& command) {
  if (b_Pause || b_contactWithOtherCar) return;
  if (CarMoveForward) {
    b_DisableRotation = false;
    command.accelerate = true;
    command.brake = false;
  } else {
    b_DisableRotation = true;
    command.accelerate = false;
    command.brake = true;
  }
}

void CarAI::CheckCarLocalVelocity() {
  CarController* cc = carController.get();
  if (b_Pause || !cc || cc->raceIsFinished) return;
  const float v = cc->_localVelovity();
  if (v < kStuckSpeed && !CheckCarVelocity && !b_endBackward && !cc->b_CarIsRespawning) {
    StartSequence(kWaitBeforeGoBackward, WaitBeforeGoBackward());
  } else if (v >= kStuckSpeed && CheckCarVelocity) {
    StopSequence(kWaitBeforeGoBackward);
    CarMoveForward = true;
    b_endBackward = false;
    b_DisableRotation = false;
  }
}

Sequence CarAI::WaitBeforeGoBackward() {
  float t = 0.0f;
  b_endBackward = true;
  while (t < carWaitBeforeBackwardDuration) {
    if (!b_Pause) t = MoveTowards(t, carWaitBeforeBackwardDuration, time().deltaTime());
    co_await NextFrame();
  }
  CarController* cc = carController.get();
  if (HowManyTimeCarCantMove == 3) {
    log().Debug("Car need to be respawn");
    if (cc) cc->RespawnTheCar("cannot_move");
    HowManyTimeCarCantMove = 0;
  } else if (cc && cc->_localVelovity() >= kStuckSpeed) {
    HowManyTimeCarCantMove = 0;
  } else {
    log().Debug("Car need to go Backward");
    ++HowManyTimeCarCantMove;
    t = 0.0f;
    CarMoveForward = false;
    while (t < carBackwardDuration) {
      if (!b_Pause) t = MoveTowards(t, carBackwardDuration, time().deltaTime());
      co_await NextFrame();
    }
  }
  CarMoveForward = true;
  b_endBackward = false;
  b_DisableRotation = false;
}

void CarAI::OnCollisionEnter(const Collision& collision) {
  const GameObject* other = collision.gameObject;
  if (!other) return;
  const float s = math::Magnitude(collision.relativeVelocity);
  if (s <= kContactSpeed || !other->CompareTag("Car") || b_contactWithOtherCar) return;
  if (const CarAI* otherAI = other->GetComponent<CarAI>(); otherAI && otherAI->isActiveAndEnabled()) return;
  b_contactWithOtherCar = true;
  if (CarController* cc = carController.get()) {
    DriveCommand command = cc->HeldCommand();
    command.accelerate = command.brake = false;
    cc->Drive(command);
  }
  impact = s;
  StartSequence(kWaitAfterContact, WaitAfterContact());
}

Sequence CarAI::WaitAfterContact() {
  float t = 0.0f;
  impact = impact > kHardContactSpeed ? 1.0f : 0.5f;
  while (t < impact) {
    if (!b_Pause) t = MoveTowards(t, 1.0f, time().deltaTime());
    co_await NextFrame();
  }
  b_contactWithOtherCar = false;
}

// Gives the yielding car back the drive force it took and puts both cars' lines back if the yield
// is cut short (the car respawns, or its sequences are stopped): otherwise the car would keep the
// reduced force for the rest of the race, and would never yield again. The force eased off is a
// "yield" modifier of the car, added to whatever force the car has (its own, or a fire's), so
// taking it away gives the car back exactly what it would have without the yield.
struct CarAI::YieldUndo {
  Ref<CarAI> ai;
  Ref<CarController> controller;
  int modifier = 0;  // the yield's modifier while the force is eased off
  float taken = 0.0f;
  bool shifted = false;
  bool done = false;
  void Begin(CarController& cc) {
    taken = 0.0f;
    modifier = cc.AddModifier(CarValue::DriveForce, ModifierRule::Add, -0.0f, "yield");
  }
  bool easing() const { return modifier != 0; }
  void Take(CarController& cc, float more) {
    taken = std::min(taken + more, kYieldForce);
    cc.SetModifierAmount(modifier, -taken);
  }
  void GiveBack() {
    if (modifier == 0) return;
    if (CarController* cc = controller.get()) cc->RemoveModifier(modifier);
    modifier = 0;
  }
  ~YieldUndo() {
    if (done) return;
    GiveBack();
    CarAI* a = ai.get();
    if (!a) return;
    a->WaitBeforeTakingDecision = 0.0f;
    if (shifted) a->UndoYieldShift();
  }
};

void CarAI::UndoYieldShift() {
  SetTargetOffset(0.0f);
  ShiftCarOnRight(0.0f);
}

Sequence CarAI::Take_Decision_Because_Car_Touch_Other_Car_On_His_Right() {
  YieldUndo undo{Ref<CarAI>(this), carController};
  WaitBeforeTakingDecision = 0.0f;
  while (WaitBeforeTakingDecision < 1.0f) {
    if (!b_Pause) WaitBeforeTakingDecision = MoveTowards(WaitBeforeTakingDecision, 1.0f, time().deltaTime());
    co_await NextFrame();
  }
  if (allowRandomValues) {
    SetTargetOffset(-kYieldOffset);
    ShiftCarOnRight(kYieldOffset);
    undo.shifted = true;
  }
  if (CarController* cc = carController.get()) undo.Begin(*cc);
  while (WaitBeforeTakingDecision < 4.0f) {
    if (!b_Pause) {
      const float dt = time().deltaTime();
      WaitBeforeTakingDecision = MoveTowards(WaitBeforeTakingDecision, 4.0f, dt);
      if (CarController* cc = carController.get(); cc && undo.easing()) undo.Take(*cc, kYieldForce * dt);
    }
    co_await NextFrame();
  }
  undo.GiveBack();
  if (allowRandomValues) {
    SetTargetOffset(0.0f);
    ShiftCarOnRight(0.0f);
  }
  undo.shifted = false;
  WaitBeforeTakingDecision = 0.0f;
  co_await NextFrame();
  undo.done = true;
}

}  // namespace game
