#pragma once
// PickUpCar: the child figure's grab.
//
// Every frame while the figure is out and holds nothing, every car (other than the player's)
// with a collider within 1.5 units of the grab point is grabbed, each car once however many
// colliders it has: it slows to 1 for a second, then is held in the child's hand (its top speed
// 0.0001, "grabbed") for "Call KidTime" seconds (default 10). Each held car is dropped on its own
// timer: it leaves the hand with top speed 4. A second after the drop the power may be used
// again and the figure goes, but never while it still holds a car.
//
// The carry: at the grab the car's place is taken on its route (the route distance nearest the
// car, and how far it is to the side of the centre line, at most `maxDropLane`), and the figure
// is sent walking `carryDistance` along the road from there (TurnBoy). At the drop the car is
// put down, standing and facing along the road, on the road `carryDistance` ahead of where it
// was grabbed, as far to the side as it was: a ray down from above that point finds the road's
// surface (the centre line when the side is not road). Cars grabbed side by side are put down
// side by side. A car without a route (no route follower, or one without a route) is respawned
// on the track instead, as soon as nothing else holds it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/math/Math.h"

namespace platform {
class RouteCircuit;
}

namespace game {

class CarController;
class CallKidManager;
class BoyAnimator;

class PickUpCar : public platform::Component {
 public:
  platform::Ref<platform::GameObject> handParent;
  platform::Ref<platform::GameObject> pickupPoint;
  bool isCarPicked = false;
  platform::Ref<CarController> pickedCar;  // the last car grabbed
  platform::Ref<platform::GameObject> targetPointer;
  platform::Ref<BoyAnimator> animator;
  platform::TemplateRef deadEffect;
  bool isTargeted = false;
  bool isGroundPickUp = false;
  platform::Ref<CallKidManager> callKidManager;

  static constexpr float kGrabRadius = 1.5f;
  static constexpr float kSlowSpeed = 1.0f;       // top speed in the second before the hold
  static constexpr float kHeldSpeed = 0.0001f;    // top speed in the hand
  static constexpr float kDropSpeed = 4.0f;       // top speed after the drop
  static constexpr float kHeldRespawnTime = 7.0f; // DurationBeforeCarRespawn of a grabbed car
  // A put-down car starts this far above the road's surface (m) and settles onto its springs.
  static constexpr float kDropHeight = 0.15f;

  // Metres along the route from the grab to where the car is put down.
  float carryDistance = 3.0f;
  // Metres from the centre line, at most, that a car is put down to the side.
  float maxDropLane = 0.5f;

  // The cars in the hand now.
  std::vector<CarController*> heldCars() const;
  bool holdsAnyCar() const;
  // Times the figure has been shown (it counts each activation).
  int shownCount() const { return shown_; }

  // Drops every held car.
  void ReleaseCar();
  // Drops one car.
  void ReleaseCar(CarController& car);

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  struct Held {
    platform::Ref<CarController> car;
    int token = 0;
    bool inHand = false;
    // Where on its route the car was grabbed (no route: it is respawned when dropped).
    platform::Ref<platform::RouteCircuit> route;
    float grabDistance = 0.0f;
    float lane = 0.0f;  // m to the right of the centre line
  };
  platform::Sequence CallPickUp(platform::Ref<CarController> car);
  void Grab(CarController& car);
  // Where a held car is put down: on the road `carryDistance` ahead of its grab.
  bool DropPose(const Held& h, const CarController& car, platform::Vector3& position, platform::Quaternion& rotation) const;
  Held* Find(const CarController& car);
  std::vector<Held> held_;
  int shown_ = 0;
};

}  // namespace game
