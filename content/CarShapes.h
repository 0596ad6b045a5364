#pragma once
// CarShapes: the drawn parts of every model of every car type, the garage's 116 looks.
//
// A shape is what a look is made of before it is put on a car: meshes for the painted body (white,
// so the renderer's tint is the car's paint), its second colour (white, tinted with the accent:
// stripes, wings, candy swirls), its fixed-colour trim (glass, rubber, chrome, lights), and where
// a type has them a turret (painted), tracks, and moving parts (propellers, rotors) that turn
// about an axis of their own. The wheels are one mesh per wheel kind, front and rear apart (a hot
// rod's big rear wheels, a tractor's), with the colour their hubs are tinted.
//
// Places. Every mesh is in the frame of the car's "Body" object (CarTemplates puts it 2 cm above
// the car's root, and the root rides 11 cm above the floor at rest), so a shape is written with
// the floor at y = 0 and moved down by `kFloorToBody`. A turret and each moving part have a pivot
// of their own in that frame, their meshes around it. Everything stays inside the box the road
// leaves a car: `kLookHalfWidth`, `kLookHalfLength`, `kLookHeight` (tests hold every look to it).
//
// Wheels. The car's wheel holders stay where the driving model puts them (their centres 3.5 cm
// over the floor at rest); a wheel drawn larger or smaller sits `WheelShape::Lift()` above its
// holder so that it still stands on the floor, and `out` metres outside its pivot.
//
// Sharing. CarShapeOf builds each (type, model) once per process and hands every car of that
// look the same meshes; the wheel meshes are shared by every shape that has that wheel kind.
// BuildCarShape builds a fresh one (what the cache calls; the benchmark times it). A model
// number outside its type's range is taken modulo the type's count, and a type outside the
// enumeration is Antique.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/CarFrame.h"
#include "platform/math/Math.h"
#include "platform/render/Mesh.h"
#include "saves/CarsType.h"

namespace content {

inline constexpr float kFloorToBody = car_frame::kRideHeight + car_frame::kBodyY;  // m: the Body over the floor at rest
inline constexpr float kAxleHeight = car_frame::kWheelRadius;  // m: a wheel holder's centre over the floor at rest
inline constexpr float kLookHalfWidth = 0.17f;  // m: a drawn car is at most 0.34 m wide...
inline constexpr float kLookHalfLength = 0.25f; // ...0.5 m long...
inline constexpr float kLookHeight = 0.3f;      // ...and 0.3 m high, so it never hides the road

// The models of each type, in the garage's order (Antique 19, Battle 16 ... Sweet 8): one a car.
inline constexpr std::array<int, game::CarsTypeCount> kLooksPerType = [] {
  std::array<int, game::CarsTypeCount> counts{};
  for (int t = 0; t < game::CarsTypeCount; ++t) counts[static_cast<std::size_t>(t)] = game::CarsOfType(t);
  return counts;
}();

enum class HubTint { Chrome, Accent, Paint };

struct WheelShape {
  float radius = kAxleHeight;  // m
  float width = 0.03f;         // m
  float out = 0.012f;          // m: the tyre's centre this far outside the wheel's pivot
  HubTint hub = HubTint::Chrome;
  std::shared_ptr<const platform::Mesh> mesh;  // axis along x, centred on the wheel's centre
  float Lift() const { return radius - kAxleHeight; }
};

// A part that turns while someone watches (a propeller, a rotor).
struct SpinningPart {
  std::string name;                            // "Propeller", "Rotor", "TailRotor"
  std::shared_ptr<const platform::Mesh> mesh;  // around its pivot, tinted with the accent
  platform::Vector3 pivot{0.0f};               // in the Body's frame
  platform::Vector3 axis{0.0f, 1.0f, 0.0f};    // in the Body's frame
  float degreesPerSecond = 720.0f;
};

struct CarShape {
  std::shared_ptr<const platform::Mesh> paint, accent, trim;
  std::shared_ptr<const platform::Mesh> turret;  // null when the model has none; tinted with the paint
  platform::Vector3 turretPivot{0.0f};            // in the Body's frame
  std::shared_ptr<const platform::Mesh> tracks;  // null when the model rolls on its wheels alone
  std::vector<SpinningPart> spinners;
  WheelShape front, rear;
  platform::Vector2 shadowSize{0.3f, 0.5f};  // m: the blob shadow's width and length
  float opacity = 1.0f;                       // below 1: a see-through car
};

// A look's model number brought into its type's range, and the type into the enumeration.
game::CarsType LookType(game::CarsType type);
int LookVariant(game::CarsType type, int variant);

const CarShape& CarShapeOf(game::CarsType type, int variant);
CarShape BuildCarShape(game::CarsType type, int variant);

}  // namespace content
