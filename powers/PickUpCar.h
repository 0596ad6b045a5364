#pragma once
// PickUpCar: the child figure's grab.
//
// Every frame while the figure is out and holds nothing, every car (other than the player's)
// with a collider within 1.5 units of the grab point is grabbed, each car once however many
// colliders it has: it slows to 1 for a second, then is held in the child's hand (its top speed
// 0.0001, "grabbed") for "Call KidTime" seconds (default 10). Each held car is dropped on its own
// timer: it leaves the hand with top speed 4 and is respawned on the track. A second after the
// drop the power may be used again and the figure goes, but never while it still holds a car.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"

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
  };
  platform::Sequence CallPickUp(platform::Ref<CarController> car);
  void Grab(CarController& car);
  Held* Find(const CarController& car);
  std::vector<Held> held_;
  int shown_ = 0;
};

}  // namespace game
