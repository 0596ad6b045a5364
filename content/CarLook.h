#pragma once
// CarLook: what a toy car looks like, and its sparks and dust.
//
// AddCarLook dresses a car made by MakeCarTemplate with the shape of its look (CarShapes.h: ten
// types of car, each a family of models):
//   Body (under Grp_BodyPlusBlobShadow, so it leans)   the painted body, tinted with the car's
//       paint, with children "Accent" (its second colour), "Trim" (glass, rubber, chrome, lights),
//       and where the model has them "Turret", "Tracks" and its moving parts ("Propeller",
//       "Rotor" ...), which a PartSpinner turns while someone watches
//   Wheel_Z_Rotate (four)                               a child "Wheel" each: tyre and hub, of the
//       model's size (a LiftedWheel keeps a bigger one standing on the floor as it spins)
//   Grp_BodyPlusBlobShadow/BlobShadow                   the soft dark oval under the car
//   ImpactSparks, WheelDust                             particle systems driven by CarEffects
// Everything the look adds is drawn only: the car's colliders, wheel holders and the places the
// driving model reads stay as the template made them, whatever the look.
// The meshes are built once per look and shared by every car of that look (the paint and the
// accent are the renderer's tints), so a grid of four costs one copy of each look's meshes,
// headless or not. The trim and the wheels cast no shadow: they sit under the body's own.
//
// BuildCarModel builds the same drawn parts with no car under them, for menus: a model standing
// on its wheels at its parent's y = 0, its nose toward +z.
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

// A display model of `look` under `parent` (the scene's root when null): the race car's drawn
// parts (body, trim, wheels, shadow, moving parts) with no physics, driver or sound. Returns its
// root, "CarModel".
platform::GameObject* BuildCarModel(platform::Scene& scene, const CarLook& look, platform::Transform* parent);

}  // namespace content
