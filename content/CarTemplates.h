#pragma once
// CarTemplates: the object templates of the race cars.
//
// Every car has the same hierarchy: a root tagged "Car" with its rigid body, `CarController`,
// `CarPathFollow` and `CarAI` (enabled: the race manager switches it off on the player's car),
// and children for the colliders, the four ray points and wheels, the force point, the camera
// target, the roof trigger, the visual body, the sound sources and the skid marks (`Zev_Skid`). Cars differ by look and
// tuning, given in a CarSpec; what every toy car shares is in CarTuning (CarTemplates.cpp says
// why each value is what it is).
#include <string>

#include "content/CarLook.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/math/Curve.h"
#include "platform/math/Math.h"

namespace content {

struct CarSpec {
  std::string name = "Car";
  CarLook look;
  float maxSpeed = 3.0f;    // units/s: the base speed cap of every toy car
  float force = 120.0f;     // N: drive force
  float nitroBoost = 1.5f;  // units/s the nitro adds to the speed cap
  float toughness = 0.5f;   // 0 to 1: how little a knock throws the car and how soon it drives on
};

// Handling shared by the toy cars (1 unit = 1 m; the car is 0.4 m long, 0.2 m wide).
struct CarTuning {
  float mass = 5.0f;
  float springConstant = 300.0f;
  float damperConstant = 12.0f;
  float restLength = 0.2f;
  float rayHeight = 0.05f;
  platform::Vector3 eulerAngleVelocity{0.0f, 150.0f, 0.0f};
  platform::Vector3 com{0.0f, -0.05f, 0.0f};
  float colliderFriction = 0.2f;
  float colliderBounciness = 0.1f;
  // The computer driver's forward obstacle ray, and its turn-rate factor by the obstacle's
  // closeness (0 at the ray's end, 1 at the bumper).
  float aiRaycastLength = 1.0f;
  platform::Curve aiAvoidCurve = platform::Curve::Linear(0.1f, 0.4f);
  // The computer driver's base turn rate, degrees/s (CarAIEulerRotation).
  int aiEulerRotation = 90;
};

platform::TemplateRef MakeCarTemplate(const CarSpec& spec, const CarTuning& tuning = {});
// The puff of smoke a respawning car leaves where it vanished.
platform::TemplateRef RespawnCloudTemplate();
// One skid mark: a dark, thin trail just above the floor that fades and removes itself.
platform::TemplateRef SkidTrailTemplate();

}  // namespace content
