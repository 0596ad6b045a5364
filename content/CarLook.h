#pragma once
// CarLook: what a toy car looks like, and its sparks and dust.
//
// AddCarLook dresses a car made by MakeCarTemplate:
//   Body (under Grp_BodyPlusBlobShadow, so it leans)   the painted body and cabin, tinted with the
//       car's colour, with a child "Trim" for the windows, bumpers, lights and racing stripe
//   Wheel_Z_Rotate (four)                               a child "Wheel" each: tyre and hub
//   Grp_BodyPlusBlobShadow/BlobShadow                   the soft dark oval under the car
//   ImpactSparks, WheelDust                             particle systems driven by CarEffects
// The meshes are built once and shared by every car (the paint is the renderer's tint), so a
// grid of four costs one copy of each mesh, headless or not.
//
// CarEffects sits on the car's root, where its body's collisions are heard: a hit whose speed
// into the other side is at least `hardImpactSpeed` throws sparks from the contact point along
// its normal, more the harder it is; softer bumps and scrapes throw none, and neither does
// meeting the floor (a contact facing up or down). While the car drives
// faster than `dustSpeed` its rear wheels raise a little dust.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/math/Math.h"
#include "platform/render/Mesh.h"
#include "saves/CarsType.h"

namespace game {
class CarController;
}

namespace content {

class CarEffects : public platform::Component {
 public:
  float hardImpactSpeed = 1.2f;  // m/s into the other side: a car's cap is 3
  float dustSpeed = 1.8f;        // m/s
  platform::Ref<platform::GameObject> sparks;
  platform::Ref<platform::GameObject> dust;

  // Sparks a hit of `speed` (m/s into the other side) throws: none below the hard speed.
  int SparksFor(float speed) const;

 protected:
  void OnCollisionEnter(const platform::Collision& collision) override;
  void FixedUpdate() override;
};

// What one car looks like: its type's family of shapes, which model of that family (neighbours in
// the garage differ in shape, not only in paint), and its two colours.
struct CarLook {
  game::CarsType type = game::CarsType::Antique;
  int variant = 0;  // the model within its type: 0 for the type's first car in the garage
  platform::Vector4 paint{0.85f, 0.15f, 0.1f, 1.0f};
  platform::Vector4 accent{0.97f, 0.97f, 0.94f, 1.0f};  // stripes, trim, a second colour
};

void AddCarLook(platform::Scene& scene, game::CarController& car, const CarLook& look);

// The shared meshes, for budgets and tests: the painted body, its trim, one wheel, the shadow.
const platform::Mesh& CarPaintMesh();
const platform::Mesh& CarTrimMesh();
const platform::Mesh& CarWheelMesh();

}  // namespace content
