#include "content/CarShapes.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "content/LookParts.h"
#include "platform/render/MeshBuilder.h"

using namespace platform;

namespace content {

using game::CarsType;
using look::At;
using look::Rgb;

namespace {

// The fixed colours of the trim. The paint and accent coats are white (or a shade of grey for a
// darker lower body), so that the renderer's tint gives them the car's colours.
const Vector4 kWhite(1.0f), kShade = Rgb(0.82f, 0.82f, 0.82f), kGrey = Rgb(0.55f, 0.55f, 0.57f);
const Vector4 kGlass = Rgb(0.2f, 0.3f, 0.45f), kRubber = Rgb(0.16f, 0.16f, 0.18f), kChrome = Rgb(0.82f, 0.82f, 0.86f);
const Vector4 kHead = Rgb(1.0f, 0.97f, 0.78f), kTail = Rgb(0.9f, 0.08f, 0.08f), kDark = Rgb(0.08f, 0.08f, 0.09f);
const Vector4 kLeather = Rgb(0.35f, 0.2f, 0.12f), kWood = Rgb(0.62f, 0.43f, 0.26f), kSteel = Rgb(0.45f, 0.47f, 0.5f);
const Vector4 kRedLamp = Rgb(1.0f, 0.12f, 0.1f), kBlueLamp = Rgb(0.12f, 0.3f, 1.0f), kAmber = Rgb(1.0f, 0.62f, 0.1f);
const Vector4 kTrack = Rgb(0.2f, 0.2f, 0.22f), kTread = Rgb(0.34f, 0.34f, 0.36f), kHelmet = Rgb(0.95f, 0.92f, 0.2f);
const Vector4 kCream = Rgb(0.98f, 0.94f, 0.84f), kCocoa = Rgb(0.36f, 0.2f, 0.1f), kPink = Rgb(1.0f, 0.55f, 0.75f);
const Vector4 kMint = Rgb(0.55f, 0.95f, 0.75f), kLemon = Rgb(1.0f, 0.92f, 0.35f);

enum class WheelStyle { Plain, Spoked, Big, Slick, Road, Candy };

// The coats a part goes into: the painted body, the accent, the fixed-colour trim, the turret,
// the tracks.
enum class Coat { Paint, Accent, Trim, Turret, Tracks };

Matrix4 RotX(float degrees) { return glm::rotate(Matrix4(1.0f), degrees * math::Deg2Rad, math::Right); }
Matrix4 RotZ(float degrees) { return glm::rotate(Matrix4(1.0f), degrees * math::Deg2Rad, math::Forward); }
Matrix4 Scale(float x, float y, float z) { return glm::scale(Matrix4(1.0f), Vector3(x, y, z)); }
// Turns a shape built along y (a cylinder) to lie along x or z.
Matrix4 Along(char axis) { return axis == 'x' ? RotZ(90.0f) : axis == 'z' ? RotX(90.0f) : Matrix4(1.0f); }

// Puts a car's parts together, with the floor at y = 0 and the car's nose toward +z.
class Kit {
 public:
  Mesh paint, accent, trim, turret, tracks;
  Vector3 turretPivot{0.0f};  // floor frame
  std::vector<SpinningPart> spinners;
  WheelStyle frontStyle = WheelStyle::Plain, rearStyle = WheelStyle::Plain;
  WheelShape front, rear;
  Vector2 shadow{0.3f, 0.5f};
  float opacity = 1.0f;

  Mesh& Of(Coat c) {
    switch (c) {
      case Coat::Paint: return paint;
      case Coat::Accent: return accent;
      case Coat::Turret: return turret;
      case Coat::Tracks: return tracks;
      case Coat::Trim: break;
    }
    return trim;
  }
  void Put(Coat c, const Mesh& part, const Matrix4& where) { Of(c).Append(part, where); }
  // A box `w` wide, `h` high and `l` long, its base `y0` above the floor, centred on x, z.
  void Box(Coat c, float w, float h, float l, float x, float y0, float z, const Vector4& colour = kWhite) {
    Put(c, MeshBuilder::Box({w, h, l}, colour), At(x, y0 + 0.5f * h, z));
  }
  // The same box on both sides, at -x and +x.
  void Pair(Coat c, float w, float h, float l, float x, float y0, float z, const Vector4& colour = kWhite) {
    Box(c, w, h, l, -x, y0, z, colour);
    Box(c, w, h, l, x, y0, z, colour);
  }
  // A ramp rising toward the front (or toward the back).
  void Ramp(Coat c, float w, float h, float l, float x, float y0, float z, bool highAtFront, const Vector4& colour = kWhite) {
    Put(c, MeshBuilder::Wedge({w, h, l}, colour), At(x, y0 + 0.5f * h, z) * (highAtFront ? Matrix4(1.0f) : look::Yaw(180.0f)));
  }
  // A box pitched by `degrees` about the car's cross axis (its front end up when positive).
  void Tilted(Coat c, float w, float h, float l, const Vector3& centre, float degrees, const Vector4& colour = kWhite) {
    Put(c, MeshBuilder::Box({w, h, l}, colour), At(centre) * RotX(-degrees));
  }
  void Cyl(Coat c, float r, float len, int segments, char axis, float x, float y, float z, const Vector4& colour = kWhite) {
    Put(c, MeshBuilder::Cylinder(r, len, segments, colour, colour), At(x, y, z) * Along(axis));
  }
  // A ball stretched to `size` (its diameters), centred on x, y, z.
  void Ball(Coat c, const Vector3& size, float x, float y, float z, int rings, int segments, const Vector4& colour = kWhite) {
    Put(c, MeshBuilder::Sphere(0.5f, rings, segments, colour), At(x, y, z) * Scale(size.x, size.y, size.z));
  }
  // A pair of swept wings, flat, `span` out from x = +-root, `chord` long at the root and
  // narrowing to a point at the tip, behind the root's front edge (or ahead of it, `back` false).
  void Wings(Coat c, float root, float span, float thick, float chord, float y, float z, bool back = true) {
    const Mesh w = MeshBuilder::Wedge({thick, span, chord}, kWhite);
    for (float side : {-1.0f, 1.0f}) {
      // The wedge's triangle turned flat: its tall edge along the wing's front, its point at the tip.
      const Matrix4 flat = Scale(side, 1.0f, back ? -1.0f : 1.0f) * RotZ(-90.0f);
      Put(c, w, At(side * (root + 0.5f * span), y, z) * flat);
    }
  }
  // The usual lamps: headlights at the nose, tail lights at the tail.
  void Lamps(float x, float y, float zFront, float zRear) {
    Pair(Coat::Trim, 0.03f, 0.014f, 0.006f, x, y, zFront, kHead);
    Pair(Coat::Trim, 0.03f, 0.012f, 0.006f, x, y, zRear, kTail);
  }
  // A cabin: a band of glass showing on all four sides under a painted roof.
  void Glasshouse(float w, float h, float l, float y0, float z, Coat roof = Coat::Paint) {
    Box(Coat::Trim, w, h, l, 0.0f, y0, z, kGlass);
    Box(roof, w + 0.008f, 0.01f, l + 0.01f, 0.0f, y0 + h, z);
  }
  void Bumpers(float w, float y0, float zFront, float zRear) {
    Box(Coat::Trim, w, 0.018f, 0.016f, 0.0f, y0, zFront, kRubber);
    Box(Coat::Trim, w, 0.018f, 0.016f, 0.0f, y0, zRear, kRubber);
  }
  // A driver's helmeted head.
  void Driver(float x, float y0, float z, const Vector4& helmet = kHelmet) {
    Ball(Coat::Trim, {0.04f, 0.04f, 0.045f}, x, y0 + 0.02f, z, 3, 6, helmet);
  }
  void LightBar(float w, float y0, float z) {
    Box(Coat::Trim, w, 0.008f, 0.03f, 0.0f, y0, z, kDark);
    Box(Coat::Trim, 0.45f * w, 0.014f, 0.026f, -0.25f * w, y0 + 0.008f, z, kRedLamp);
    Box(Coat::Trim, 0.45f * w, 0.014f, 0.026f, 0.25f * w, y0 + 0.008f, z, kBlueLamp);
  }
  // A round sign or a spare wheel standing across the car (its face toward the back).
  void Spare(float r, float y, float z) { Cyl(Coat::Trim, r, 0.02f, 8, 'z', 0.0f, y, z, kRubber); }
  void Wheels(WheelStyle style, float radius, float width, float out, HubTint hub) {
    FrontWheels(style, radius, width, out, hub);
    RearWheels(style, radius, width, out, hub);
  }
  void FrontWheels(WheelStyle style, float radius, float width, float out, HubTint hub) {
    frontStyle = style;
    front = {radius, width, out, hub, nullptr};
  }
  void RearWheels(WheelStyle style, float radius, float width, float out, HubTint hub) {
    rearStyle = style;
    rear = {radius, width, out, hub, nullptr};
  }
  // A propeller (two blades about `axis`) or a rotor, turning about its pivot.
  void Spinner(const std::string& name, float radius, char axis, const Vector3& pivot, float degreesPerSecond) {
    Mesh m = MeshBuilder::Cylinder(0.012f, 0.02f, 6, kGrey, kGrey);
    m.Transform(Along(axis));
    const float blade = 0.16f * radius + 0.008f;
    // The blades lie across the axis: for a rotor about y along x, for a propeller about z along x.
    m.Append(MeshBuilder::Box({2.0f * radius, 0.004f, blade}, kWhite), axis == 'y' ? Matrix4(1.0f) : RotX(90.0f));
    spinners.push_back({name, std::make_shared<const Mesh>(std::move(m)), pivot, axis == 'x' ? math::Right : axis == 'z' ? math::Forward : math::Up,
                        degreesPerSecond});
  }
};

// ---- Antique: vintage roadsters, tourers, hot rods, coupes, pickups, speedsters -----------------

void Antique(Kit& k, int v) {
  const int style = v % 6, gen = v / 6;
  const float r = gen == 2 ? 0.043f : gen == 1 ? 0.037f : 0.04f;
  k.Wheels(WheelStyle::Spoked, r, 0.024f, 0.014f, gen == 1 ? HubTint::Chrome : HubTint::Accent);
  const bool hotRod = style == 2, speedster = style == 5;
  if (hotRod) {
    k.FrontWheels(WheelStyle::Spoked, 0.03f, 0.02f, 0.01f, HubTint::Chrome);
    k.RearWheels(WheelStyle::Plain, 0.05f, 0.042f, 0.02f, HubTint::Chrome);
  }
  k.Box(Coat::Paint, 0.14f, 0.03f, 0.36f, 0.0f, 0.04f, 0.0f, kShade);  // the chassis
  if (!hotRod && !speedster) {
    for (float z : {-0.13f, 0.13f}) k.Pair(Coat::Paint, 0.042f, 0.008f, 0.1f, 0.094f, 2.0f * r + 0.004f, z);  // mudguards
    k.Pair(Coat::Trim, 0.03f, 0.006f, 0.15f, 0.09f, 0.035f, 0.0f, kRubber);  // running boards
  }
  const float bonnet = gen == 2 ? 0.17f : 0.14f;
  k.Box(Coat::Paint, 0.11f, 0.05f, bonnet, 0.0f, 0.07f, 0.18f - 0.5f * bonnet);
  k.Box(Coat::Accent, 0.02f, 0.003f, bonnet, 0.0f, 0.12f, 0.18f - 0.5f * bonnet);  // a stripe down the bonnet
  k.Box(Coat::Trim, 0.1f, 0.075f, 0.012f, 0.0f, 0.05f, 0.186f, kChrome);             // the upright grille...
  k.Box(Coat::Trim, 0.08f, 0.055f, 0.004f, 0.0f, 0.06f, 0.193f, kDark);              // ...and its slats' shadow
  k.Pair(Coat::Trim, 0.024f, 0.024f, 0.02f, 0.074f, 0.09f, 0.18f, kHead);            // big round-eyed lamps
  k.Pair(Coat::Trim, 0.014f, 0.014f, 0.008f, 0.06f, 0.07f, -0.184f, kTail);
  const float back = 0.18f - bonnet;  // where the bonnet meets the cockpit
  switch (style) {
    case 0:  // roadster: an open two-seater, a low rounded tail
      k.Box(Coat::Paint, 0.14f, 0.045f, 0.12f, 0.0f, 0.07f, back - 0.06f);
      k.Ramp(Coat::Paint, 0.14f, 0.045f, 0.08f, 0.0f, 0.07f, back - 0.16f, true);
      k.Box(Coat::Trim, 0.12f, 0.04f, 0.004f, 0.0f, 0.115f, back - 0.002f, kGlass);
      k.Box(Coat::Trim, 0.11f, 0.035f, 0.03f, 0.0f, 0.1f, back - 0.09f, kLeather);
      if (gen == 3) k.Box(Coat::Accent, 0.15f, 0.04f, 0.09f, 0.0f, 0.14f, back - 0.07f);  // the top up
      break;
    case 1:  // tourer: four seats under a folding top on posts
      k.Box(Coat::Paint, 0.14f, 0.05f, 0.2f, 0.0f, 0.07f, back - 0.1f);
      k.Box(Coat::Trim, 0.12f, 0.035f, 0.004f, 0.0f, 0.12f, back - 0.002f, kGlass);
      for (float z : {back - 0.04f, back - 0.14f}) k.Box(Coat::Trim, 0.11f, 0.03f, 0.03f, 0.0f, 0.1f, z, kLeather);
      k.Box(Coat::Accent, 0.15f, 0.01f, 0.17f, 0.0f, 0.18f, back - 0.1f);
      for (float z : {back - 0.02f, back - 0.18f}) k.Pair(Coat::Trim, 0.006f, 0.06f, 0.006f, 0.07f, 0.12f, z, kChrome);
      break;
    case 2:  // hot rod: no mudguards, the engine out in the air, a chopped roof, side pipes
      k.Box(Coat::Trim, 0.08f, 0.04f, 0.07f, 0.0f, 0.115f, 0.12f, kChrome);
      k.Pair(Coat::Trim, 0.012f, 0.012f, 0.16f, 0.082f, 0.05f, 0.02f, kChrome);
      k.Box(Coat::Paint, 0.14f, 0.05f, 0.14f, 0.0f, 0.07f, back - 0.07f);
      k.Glasshouse(0.12f, 0.028f, 0.1f, 0.12f, back - 0.08f);
      break;
    case 3:  // coupe: a closed cabin and a sloping boot
      k.Box(Coat::Paint, 0.14f, 0.05f, 0.14f, 0.0f, 0.07f, back - 0.07f);
      k.Glasshouse(0.13f, 0.045f, 0.12f, 0.12f, back - 0.07f);
      k.Ramp(Coat::Paint, 0.14f, 0.05f, 0.06f, 0.0f, 0.07f, back - 0.17f, true);
      break;
    case 4:  // pickup: a short cab and a wooden bed
      k.Box(Coat::Paint, 0.14f, 0.05f, 0.08f, 0.0f, 0.07f, back - 0.04f);
      k.Glasshouse(0.13f, 0.045f, 0.07f, 0.12f, back - 0.04f);
      k.Box(Coat::Trim, 0.14f, 0.01f, 0.14f, 0.0f, 0.07f, back - 0.16f, kWood);
      k.Pair(Coat::Trim, 0.01f, 0.04f, 0.14f, 0.065f, 0.08f, back - 0.16f, kWood);
      k.Box(Coat::Accent, 0.14f, 0.04f, 0.01f, 0.0f, 0.08f, back - 0.235f);
      break;
    default:  // speedster: one seat, a boat tail, louvres on the bonnet
      k.Ramp(Coat::Paint, 0.13f, 0.06f, 0.18f, 0.0f, 0.07f, back - 0.09f, true);
      k.Box(Coat::Paint, 0.05f, 0.03f, 0.07f, 0.0f, 0.13f, back - 0.1f);
      k.Box(Coat::Trim, 0.06f, 0.025f, 0.004f, 0.0f, 0.12f, back - 0.01f, kGlass);
      k.Pair(Coat::Accent, 0.004f, 0.03f, 0.08f, 0.056f, 0.08f, 0.12f);
      break;
  }
  if (gen == 1 && style != 4) k.Spare(0.9f * r, 0.1f, -0.2f);
  if (gen >= 2) k.Pair(Coat::Trim, 0.018f, 0.018f, 0.025f, 0.04f, 0.12f, 0.16f, kChrome);  // spotlights
}

// ---- Battle: tanks, armoured cars, rocket buggies, spiked rams --------------------------------

void Battle(Kit& k, int v) {
  const int style = v % 4, gen = v / 4;
  auto turretBase = [&k](float y0, float z) { k.turretPivot = {0.0f, y0, z}; };
  switch (style) {
    case 0: {  // tank: tracks, a turret with a long gun
      k.Wheels(WheelStyle::Road, 0.03f, 0.03f, 0.015f, HubTint::Paint);  // hidden inside the tracks
      k.Pair(Coat::Tracks, 0.046f, 0.066f, 0.4f, 0.095f, 0.0f, 0.0f, kTrack);
      k.Pair(Coat::Tracks, 0.048f, 0.008f, 0.37f, 0.095f, 0.062f, 0.0f, kTread);
      k.Box(Coat::Paint, 0.15f, 0.05f, 0.36f, 0.0f, 0.03f, 0.0f, kShade);
      k.Ramp(Coat::Paint, 0.15f, 0.03f, 0.08f, 0.0f, 0.08f, 0.14f, false);
      k.Box(Coat::Paint, 0.15f, 0.03f, 0.24f, 0.0f, 0.08f, -0.06f);
      turretBase(0.11f, -0.03f);
      const float tw = gen == 1 ? 0.13f : 0.11f;
      k.Box(Coat::Turret, tw, 0.045f, 0.13f, 0.0f, 0.11f, -0.03f);
      k.Box(Coat::Turret, 0.05f, 0.03f, 0.03f, 0.0f, 0.118f, 0.045f, kShade);
      if (gen == 1)
        for (float x : {-0.02f, 0.02f}) k.Cyl(Coat::Turret, 0.008f, 0.16f, 6, 'z', x, 0.133f, 0.12f, kGrey);
      else k.Cyl(Coat::Turret, 0.01f, gen == 3 ? 0.13f : 0.17f, 6, 'z', 0.0f, 0.133f, gen == 3 ? 0.11f : 0.13f, kGrey);
      if (gen == 3) k.Box(Coat::Turret, 0.03f, 0.03f, 0.04f, 0.0f, 0.118f, 0.19f, kGrey);  // a muzzle brake
      if (gen == 2) k.Pair(Coat::Accent, 0.006f, 0.04f, 0.36f, 0.121f, 0.03f, 0.0f);       // side skirts over the tracks
      k.Cyl(Coat::Trim, 0.002f, 0.08f, 3, 'y', 0.04f, 0.195f, -0.07f, kDark);                // the aerial
      k.Pair(Coat::Trim, 0.02f, 0.012f, 0.006f, 0.05f, 0.09f, 0.181f, kHead);
      break;
    }
    case 1: {  // armoured car: a slab-sided hull on big wheels, a small turret with a machine gun
      k.Wheels(WheelStyle::Big, 0.045f, 0.034f, 0.016f, HubTint::Paint);
      k.Box(Coat::Paint, 0.16f, 0.05f, 0.38f, 0.0f, 0.05f, 0.0f, kShade);
      k.Ramp(Coat::Paint, 0.15f, 0.04f, 0.11f, 0.0f, 0.1f, 0.125f, false);
      k.Box(Coat::Paint, 0.15f, 0.04f, 0.26f, 0.0f, 0.1f, -0.06f);
      k.Pair(Coat::Trim, 0.05f, 0.006f, 0.004f, 0.03f, 0.125f, 0.11f, kDark);  // vision slits
      turretBase(0.14f, -0.05f);
      k.Cyl(Coat::Turret, gen == 1 ? 0.055f : 0.045f, 0.035f, 8, 'y', 0.0f, 0.1575f, -0.05f);
      k.Cyl(Coat::Turret, 0.006f, 0.1f, 6, 'z', 0.0f, 0.16f, 0.04f, kGrey);
      if (gen >= 2) k.Pair(Coat::Accent, 0.008f, 0.035f, 0.3f, 0.088f, 0.055f, 0.0f);  // bolted-on plates
      if (gen == 3) k.Spare(0.04f, 0.11f, -0.2f);
      k.Lamps(0.05f, 0.08f, 0.191f, -0.191f);
      break;
    }
    case 2: {  // rocket buggy: an open frame, a roll bar and a rocket pod behind the driver
      k.FrontWheels(WheelStyle::Big, 0.037f, 0.03f, 0.02f, HubTint::Accent);
      k.RearWheels(WheelStyle::Big, 0.05f, 0.042f, 0.024f, HubTint::Accent);
      k.Box(Coat::Paint, 0.12f, 0.035f, 0.34f, 0.0f, 0.045f, 0.0f);
      k.Ramp(Coat::Paint, 0.12f, 0.03f, 0.1f, 0.0f, 0.08f, 0.11f, false);
      k.Driver(0.0f, 0.085f, 0.0f);
      k.Pair(Coat::Trim, 0.01f, 0.08f, 0.01f, 0.055f, 0.08f, -0.04f, kDark);  // the roll bar
      k.Box(Coat::Trim, 0.12f, 0.01f, 0.01f, 0.0f, 0.16f, -0.04f, kDark);
      turretBase(0.08f, -0.13f);
      k.Box(Coat::Turret, 0.1f, 0.02f, 0.06f, 0.0f, 0.08f, -0.13f, kGrey);
      const int tubes = gen % 2 == 0 ? 2 : 3;
      for (int i = 0; i < tubes; ++i) {
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(tubes - 1)) * 0.032f;
        k.Cyl(Coat::Turret, 0.014f, 0.11f, 6, 'z', x, 0.12f + (gen >= 2 ? 0.02f : 0.0f), -0.12f);
        k.Cyl(Coat::Accent, 0.01f, 0.02f, 6, 'z', x, 0.12f + (gen >= 2 ? 0.02f : 0.0f), -0.055f);  // warheads
      }
      k.Pair(Coat::Trim, 0.02f, 0.012f, 0.006f, 0.04f, 0.07f, 0.171f, kHead);
      break;
    }
    default: {  // spiked ram: a plough nose with spikes, plates, a small gun turret
      k.Wheels(WheelStyle::Big, 0.04f, 0.034f, 0.018f, HubTint::Chrome);
      k.Box(Coat::Paint, 0.17f, 0.06f, 0.32f, 0.0f, 0.045f, -0.02f, kShade);
      k.Ramp(Coat::Accent, 0.2f, 0.07f, 0.07f, 0.0f, 0.02f, 0.175f, true);
      const int spikes = gen % 2 == 0 ? 3 : 5;
      for (int i = 0; i < spikes; ++i) {
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(spikes - 1)) * (0.16f / static_cast<float>(spikes));
        k.Box(Coat::Trim, 0.01f, 0.01f, 0.04f, x, 0.07f, 0.225f, kChrome);
      }
      k.Glasshouse(0.13f, 0.035f, 0.12f, 0.105f, -0.04f);
      k.Pair(Coat::Trim, 0.004f, 0.045f, 0.25f, 0.087f, 0.05f, -0.02f, kSteel);  // armour plates
      if (gen >= 2)
        for (float z : {-0.1f, 0.0f, 0.1f}) k.Pair(Coat::Trim, 0.03f, 0.008f, 0.008f, 0.1f, 0.08f, z, kChrome);  // side spikes
      turretBase(0.15f, -0.1f);
      k.Box(Coat::Turret, 0.05f, 0.03f, 0.05f, 0.0f, 0.15f, -0.1f);
      k.Cyl(Coat::Turret, 0.005f, 0.08f, 5, 'z', 0.0f, 0.165f, -0.05f, kGrey);
      k.Pair(Coat::Trim, 0.02f, 0.012f, 0.006f, 0.05f, 0.07f, 0.141f, kTail);
      break;
    }
  }
}

// ---- Casual: hatchbacks, vans, buggies, a beach car --------------------------------------------

void Casual(Kit& k, int v) {
  switch (v) {
    case 0:  // hatchback
    case 4:  // hot hatch: shorter, wider wheels, a roof spoiler and bonnet vents
    {
      const bool hot = v == 4;
      const float len = hot ? 0.32f : 0.35f;
      k.Wheels(WheelStyle::Plain, hot ? 0.037f : 0.034f, hot ? 0.036f : 0.028f, 0.012f, hot ? HubTint::Accent : HubTint::Chrome);
      k.Box(Coat::Paint, 0.17f, 0.05f, len, 0.0f, 0.04f, 0.0f, kShade);
      k.Box(Coat::Paint, 0.16f, 0.02f, len - 0.02f, 0.0f, 0.09f, 0.0f);
      k.Glasshouse(0.14f, 0.05f, 0.17f, 0.11f, -0.045f);
      k.Lamps(0.055f, 0.07f, 0.5f * len + 0.003f, -0.5f * len - 0.003f);
      k.Bumpers(0.17f, 0.035f, 0.5f * len + 0.004f, -0.5f * len - 0.004f);
      if (hot) {
        k.Box(Coat::Accent, 0.15f, 0.008f, 0.04f, 0.0f, 0.17f, -0.13f);
        k.Pair(Coat::Trim, 0.02f, 0.004f, 0.05f, 0.035f, 0.11f, 0.1f, kDark);
        k.Pair(Coat::Accent, 0.004f, 0.012f, len - 0.06f, 0.086f, 0.06f, 0.0f);
      } else {
        k.Box(Coat::Accent, 0.146f, 0.004f, 0.16f, 0.0f, 0.17f, -0.045f);  // a two-tone roof
      }
      break;
    }
    case 1:  // van: one tall box, a sloping windscreen, a stripe along its sides
    case 5:  // people carrier with a roof box
    {
      const bool carrier = v == 5;
      k.Wheels(WheelStyle::Plain, 0.034f, 0.03f, 0.012f, HubTint::Chrome);
      const float top = carrier ? 0.13f : 0.165f;
      k.Box(Coat::Paint, 0.17f, top - 0.04f, 0.3f, 0.0f, 0.04f, -0.04f);
      k.Ramp(Coat::Paint, 0.17f, carrier ? 0.04f : 0.06f, 0.08f, 0.0f, 0.04f, 0.15f, false);
      k.Box(Coat::Trim, 0.172f, 0.04f, carrier ? 0.24f : 0.12f, 0.0f, top - 0.06f, carrier ? -0.03f : 0.02f, kGlass);
      k.Pair(Coat::Accent, 0.004f, 0.02f, 0.3f, 0.087f, 0.06f, -0.04f);
      if (carrier) {
        k.Ramp(Coat::Trim, 0.16f, 0.04f, 0.06f, 0.0f, top, 0.13f, false, kGlass);
        k.Box(Coat::Accent, 0.12f, 0.03f, 0.16f, 0.0f, top, -0.05f);
      } else {
        k.Box(Coat::Trim, 0.16f, 0.004f, 0.2f, 0.0f, top, -0.05f, kSteel);  // roof rails
      }
      k.Lamps(0.06f, 0.06f, 0.19f, -0.191f);
      k.Bumpers(0.17f, 0.035f, 0.19f, -0.19f);
      break;
    }
    case 2:  // buggy: an open tub, a roll bar, big knobbly rear wheels, the engine at the back
    case 6:  // dune buggy: big wheels all round and a tube cage over the seats
    {
      const bool dune = v == 6;
      k.FrontWheels(WheelStyle::Big, dune ? 0.045f : 0.033f, 0.03f, 0.018f, HubTint::Accent);
      k.RearWheels(WheelStyle::Big, 0.046f, 0.04f, 0.022f, HubTint::Accent);
      k.Box(Coat::Paint, 0.14f, 0.035f, 0.3f, 0.0f, 0.05f, 0.0f, kShade);
      k.Ramp(Coat::Paint, 0.13f, 0.035f, 0.12f, 0.0f, 0.085f, 0.09f, false);
      k.Box(Coat::Trim, 0.1f, 0.03f, 0.05f, 0.0f, 0.085f, -0.04f, kLeather);
      k.Box(Coat::Trim, 0.08f, 0.035f, 0.06f, 0.0f, 0.085f, -0.12f, kChrome);
      if (dune) {
        k.Pair(Coat::Accent, 0.01f, 0.09f, 0.01f, 0.06f, 0.085f, 0.04f);
        k.Pair(Coat::Accent, 0.01f, 0.09f, 0.01f, 0.06f, 0.085f, -0.09f);
        k.Pair(Coat::Accent, 0.01f, 0.01f, 0.14f, 0.06f, 0.175f, -0.025f);
      } else {
        k.Pair(Coat::Trim, 0.01f, 0.07f, 0.01f, 0.055f, 0.085f, -0.07f, kDark);
        k.Box(Coat::Accent, 0.12f, 0.012f, 0.012f, 0.0f, 0.155f, -0.07f);
      }
      k.Pair(Coat::Trim, 0.02f, 0.014f, 0.006f, 0.04f, 0.09f, 0.155f, kHead);
      break;
    }
    case 3:  // beach car: open, low, a fringed canopy and a surfboard on top
    {
      k.Wheels(WheelStyle::Plain, 0.036f, 0.03f, 0.012f, HubTint::Accent);
      k.Box(Coat::Paint, 0.17f, 0.05f, 0.36f, 0.0f, 0.04f, 0.0f, kShade);
      k.Box(Coat::Trim, 0.14f, 0.02f, 0.16f, 0.0f, 0.09f, -0.04f, kCream);  // seats
      for (float z : {0.04f, -0.12f}) k.Pair(Coat::Trim, 0.008f, 0.08f, 0.008f, 0.075f, 0.09f, z, kChrome);
      k.Box(Coat::Accent, 0.17f, 0.008f, 0.2f, 0.0f, 0.17f, -0.04f);
      k.Ball(Coat::Trim, {0.07f, 0.012f, 0.3f}, 0.0f, 0.184f, -0.03f, 3, 8, kLemon);  // the surfboard
      k.Box(Coat::Trim, 0.13f, 0.03f, 0.004f, 0.0f, 0.09f, 0.06f, kGlass);
      k.Lamps(0.06f, 0.065f, 0.181f, -0.181f);
      break;
    }
    default:  // bubble car: a round body, a glass dome, tiny wheels
    {
      k.Wheels(WheelStyle::Plain, 0.028f, 0.024f, 0.008f, HubTint::Paint);
      k.Ball(Coat::Paint, {0.18f, 0.1f, 0.32f}, 0.0f, 0.08f, 0.0f, 4, 10);
      k.Ball(Coat::Trim, {0.13f, 0.09f, 0.16f}, 0.0f, 0.12f, 0.0f, 4, 8, kGlass);
      k.Box(Coat::Accent, 0.186f, 0.012f, 0.24f, 0.0f, 0.06f, 0.0f);
      k.Pair(Coat::Trim, 0.02f, 0.02f, 0.01f, 0.045f, 0.07f, 0.155f, kHead);
      k.shadow = {0.26f, 0.44f};
      break;
    }
  }
}

// ---- Civil: the town's cars, its bus and its emergency services -------------------------------

// A plain saloon: low body, cabin, lamps, bumpers.
void Saloon(Kit& k, float len, float cabinLen, float cabinZ) {
  k.Wheels(WheelStyle::Plain, 0.035f, 0.03f, 0.012f, HubTint::Chrome);
  k.Box(Coat::Paint, 0.18f, 0.045f, len, 0.0f, 0.04f, 0.0f, kShade);
  k.Box(Coat::Paint, 0.17f, 0.02f, len - 0.02f, 0.0f, 0.085f, 0.0f);
  k.Glasshouse(0.14f, 0.045f, cabinLen, 0.105f, cabinZ);
  k.Lamps(0.058f, 0.065f, 0.5f * len + 0.003f, -0.5f * len - 0.003f);
  k.Bumpers(0.18f, 0.035f, 0.5f * len + 0.004f, -0.5f * len - 0.004f);
}

// A truck's cab at the front: its body from `back` to the nose at 0.19.
void Cab(Kit& k, float back, float top) {
  const float len = 0.19f - back;
  k.Box(Coat::Paint, 0.18f, top - 0.04f - 0.045f, len, 0.0f, 0.04f, back + 0.5f * len);
  k.Glasshouse(0.16f, 0.045f, len - 0.02f, top - 0.045f, back + 0.5f * len - 0.005f);
  k.Pair(Coat::Trim, 0.03f, 0.014f, 0.006f, 0.06f, 0.06f, 0.193f, kHead);
  k.Box(Coat::Trim, 0.18f, 0.018f, 0.016f, 0.0f, 0.035f, 0.195f, kRubber);
}

void Civil(Kit& k, int v) {
  switch (v) {
    case 0:  // city car: short and tall
      k.Wheels(WheelStyle::Plain, 0.033f, 0.028f, 0.01f, HubTint::Paint);
      k.Box(Coat::Paint, 0.17f, 0.06f, 0.3f, 0.0f, 0.04f, 0.0f, kShade);
      k.Glasshouse(0.15f, 0.06f, 0.2f, 0.1f, -0.03f);
      k.Box(Coat::Accent, 0.158f, 0.004f, 0.21f, 0.0f, 0.17f, -0.03f);
      k.Lamps(0.055f, 0.075f, 0.152f, -0.152f);
      k.Bumpers(0.17f, 0.035f, 0.153f, -0.153f);
      break;
    case 1:  // taxi: a saloon with a roof sign and a chequered band
      Saloon(k, 0.38f, 0.17f, -0.02f);
      k.Box(Coat::Accent, 0.07f, 0.022f, 0.03f, 0.0f, 0.16f, -0.02f);
      for (int i = 0; i < 4; ++i)
        k.Pair(Coat::Trim, 0.004f, 0.01f, 0.04f, 0.091f, 0.07f + 0.01f * static_cast<float>(i % 2), -0.12f + 0.08f * static_cast<float>(i), kDark);
      break;
    case 2:  // bus: long and tall, a row of windows down each side
      k.Wheels(WheelStyle::Plain, 0.036f, 0.032f, 0.01f, HubTint::Chrome);
      k.Box(Coat::Paint, 0.18f, 0.08f, 0.46f, 0.0f, 0.035f, 0.0f, kShade);
      k.Box(Coat::Trim, 0.182f, 0.05f, 0.44f, 0.0f, 0.115f, 0.0f, kGlass);
      k.Box(Coat::Paint, 0.18f, 0.03f, 0.46f, 0.0f, 0.165f, 0.0f);
      for (float z : {-0.12f, 0.0f, 0.12f}) k.Pair(Coat::Paint, 0.004f, 0.05f, 0.012f, 0.09f, 0.115f, z);  // pillars
      k.Box(Coat::Accent, 0.184f, 0.015f, 0.46f, 0.0f, 0.08f, 0.0f);
      k.Lamps(0.06f, 0.06f, 0.231f, -0.231f);
      break;
    case 3:  // ambulance: a low cab, a tall box with a cross, the lamps on its roof
      Cab(k, 0.06f, 0.15f);
      k.Wheels(WheelStyle::Plain, 0.035f, 0.03f, 0.012f, HubTint::Chrome);
      k.Box(Coat::Paint, 0.18f, 0.15f, 0.26f, 0.0f, 0.04f, -0.07f);
      k.Pair(Coat::Accent, 0.004f, 0.05f, 0.016f, 0.09f, 0.1f, -0.08f);
      k.Pair(Coat::Accent, 0.004f, 0.016f, 0.05f, 0.09f, 0.117f, -0.08f);
      k.Box(Coat::Accent, 0.184f, 0.012f, 0.26f, 0.0f, 0.07f, -0.07f);
      k.LightBar(0.12f, 0.19f, 0.03f);
      k.Pair(Coat::Trim, 0.02f, 0.02f, 0.006f, 0.07f, 0.06f, -0.201f, kTail);
      break;
    case 4:  // fire engine: a long truck, a ladder on top, a hose reel
      k.Wheels(WheelStyle::Plain, 0.037f, 0.034f, 0.012f, HubTint::Chrome);
      Cab(k, 0.08f, 0.16f);
      k.Box(Coat::Paint, 0.18f, 0.09f, 0.32f, 0.0f, 0.04f, -0.08f, kShade);
      k.Pair(Coat::Accent, 0.01f, 0.01f, 0.36f, 0.04f, 0.175f, -0.04f);  // the ladder's rails...
      for (int i = 0; i < 5; ++i) k.Box(Coat::Accent, 0.08f, 0.006f, 0.008f, 0.0f, 0.176f, -0.2f + 0.07f * static_cast<float>(i));
      k.Cyl(Coat::Trim, 0.03f, 0.1f, 8, 'x', 0.0f, 0.16f, -0.18f, kSteel);  // the hose reel
      k.Box(Coat::Trim, 0.182f, 0.03f, 0.28f, 0.0f, 0.08f, -0.08f, kChrome);
      k.LightBar(0.12f, 0.205f, 0.12f);
      break;
    case 5:  // tractor: huge rear wheels, small front ones, a narrow bonnet, an open cab on posts
      k.FrontWheels(WheelStyle::Big, 0.03f, 0.026f, 0.006f, HubTint::Accent);
      k.RearWheels(WheelStyle::Big, 0.07f, 0.05f, 0.03f, HubTint::Accent);
      k.Box(Coat::Paint, 0.09f, 0.06f, 0.22f, 0.0f, 0.045f, 0.08f);
      k.Box(Coat::Trim, 0.08f, 0.05f, 0.006f, 0.0f, 0.05f, 0.193f, kDark);
      k.Box(Coat::Paint, 0.13f, 0.05f, 0.14f, 0.0f, 0.06f, -0.1f, kShade);
      k.Box(Coat::Trim, 0.06f, 0.025f, 0.04f, 0.0f, 0.11f, -0.1f, kLeather);
      for (float z : {-0.05f, -0.16f}) k.Pair(Coat::Trim, 0.008f, 0.13f, 0.008f, 0.06f, 0.11f, z, kDark);
      k.Box(Coat::Accent, 0.14f, 0.01f, 0.14f, 0.0f, 0.24f, -0.105f);
      k.Cyl(Coat::Trim, 0.008f, 0.09f, 6, 'y', 0.03f, 0.15f, 0.14f, kDark);  // the exhaust stack
      k.shadow = {0.32f, 0.5f};
      break;
    case 6:  // post van: a short bonnet and a tall box with a band round it
      k.Wheels(WheelStyle::Plain, 0.034f, 0.03f, 0.012f, HubTint::Paint);
      Cab(k, 0.05f, 0.14f);
      k.Box(Coat::Paint, 0.18f, 0.14f, 0.24f, 0.0f, 0.04f, -0.07f);
      k.Box(Coat::Accent, 0.184f, 0.03f, 0.24f, 0.0f, 0.12f, -0.07f);
      k.Pair(Coat::Trim, 0.02f, 0.02f, 0.006f, 0.07f, 0.06f, -0.191f, kTail);
      break;
    case 7:  // police SUV: tall, square, a light bar, a push bar and bands down its doors
      k.Wheels(WheelStyle::Plain, 0.04f, 0.034f, 0.014f, HubTint::Chrome);
      k.Box(Coat::Paint, 0.18f, 0.07f, 0.38f, 0.0f, 0.045f, 0.0f, kShade);
      k.Glasshouse(0.16f, 0.05f, 0.24f, 0.115f, -0.04f);
      k.Pair(Coat::Accent, 0.004f, 0.025f, 0.3f, 0.091f, 0.07f, 0.0f);
      k.LightBar(0.13f, 0.175f, -0.02f);
      k.Box(Coat::Trim, 0.14f, 0.04f, 0.012f, 0.0f, 0.04f, 0.2f, kDark);  // the push bar
      k.Lamps(0.06f, 0.085f, 0.191f, -0.191f);
      k.Spare(0.035f, 0.09f, -0.2f);
      break;
    case 8:  // pickup: a cab, an open bed and a roll bar
      k.Wheels(WheelStyle::Plain, 0.038f, 0.032f, 0.014f, HubTint::Chrome);
      k.Box(Coat::Paint, 0.18f, 0.06f, 0.4f, 0.0f, 0.04f, 0.0f, kShade);
      k.Glasshouse(0.16f, 0.05f, 0.12f, 0.1f, 0.03f);
      k.Box(Coat::Trim, 0.16f, 0.004f, 0.16f, 0.0f, 0.1f, -0.11f, kDark);
      k.Box(Coat::Accent, 0.16f, 0.01f, 0.01f, 0.0f, 0.15f, -0.04f);
      k.Pair(Coat::Accent, 0.01f, 0.05f, 0.01f, 0.07f, 0.1f, -0.04f);
      k.Lamps(0.06f, 0.07f, 0.201f, -0.201f);
      break;
    default:  // tow truck: a cab, a flat back and a crane arm with its hook
      k.Wheels(WheelStyle::Plain, 0.036f, 0.032f, 0.012f, HubTint::Accent);
      Cab(k, 0.04f, 0.15f);
      k.Box(Coat::Paint, 0.18f, 0.03f, 0.23f, 0.0f, 0.05f, -0.08f, kShade);
      k.Tilted(Coat::Accent, 0.03f, 0.02f, 0.2f, {0.0f, 0.13f, -0.12f}, -25.0f);
      k.Cyl(Coat::Trim, 0.002f, 0.05f, 3, 'y', 0.0f, 0.15f, -0.21f, kDark);
      k.Box(Coat::Trim, 0.02f, 0.015f, 0.006f, 0.0f, 0.12f, -0.21f, kChrome);
      k.LightBar(0.1f, 0.15f, 0.09f);
      break;
  }
}

// ---- Construction ---------------------------------------------------------------------------

void Construction(Kit& k, int v) {
  switch (v) {
    case 0:  // digger: a cab on big wheels, the arm and bucket reaching forward, a counterweight
      k.Wheels(WheelStyle::Big, 0.045f, 0.04f, 0.02f, HubTint::Accent);
      k.Box(Coat::Paint, 0.16f, 0.05f, 0.3f, 0.0f, 0.05f, -0.03f, kShade);
      k.Box(Coat::Paint, 0.12f, 0.03f, 0.08f, 0.0f, 0.1f, -0.14f);
      k.Glasshouse(0.1f, 0.07f, 0.1f, 0.1f, -0.04f);
      k.Tilted(Coat::Accent, 0.025f, 0.025f, 0.16f, {0.0f, 0.19f, 0.06f}, 30.0f);
      k.Tilted(Coat::Accent, 0.022f, 0.022f, 0.12f, {0.0f, 0.17f, 0.17f}, -55.0f);
      k.Box(Coat::Trim, 0.1f, 0.045f, 0.05f, 0.0f, 0.09f, 0.21f, kSteel);
      k.Box(Coat::Trim, 0.17f, 0.015f, 0.05f, 0.0f, 0.025f, -0.19f, kDark);  // the outriggers' pads
      break;
    case 1:  // dump truck: a small cab and a big tipping bed
      k.Wheels(WheelStyle::Big, 0.045f, 0.042f, 0.02f, HubTint::Paint);
      k.Box(Coat::Paint, 0.16f, 0.04f, 0.42f, 0.0f, 0.05f, -0.01f, kShade);
      k.Box(Coat::Paint, 0.14f, 0.05f, 0.1f, 0.0f, 0.09f, 0.15f);
      k.Glasshouse(0.13f, 0.04f, 0.08f, 0.14f, 0.15f);
      k.Tilted(Coat::Accent, 0.18f, 0.02f, 0.26f, {0.0f, 0.13f, -0.08f}, -8.0f);
      k.Pair(Coat::Accent, 0.012f, 0.06f, 0.26f, 0.084f, 0.12f, -0.08f);
      k.Box(Coat::Accent, 0.18f, 0.06f, 0.012f, 0.0f, 0.12f, 0.05f);
      k.Pair(Coat::Trim, 0.02f, 0.012f, 0.006f, 0.05f, 0.1f, 0.201f, kHead);
      break;
    case 2:  // road roller: a steel drum in front (its wheels inside), a canopy over the seat
      k.FrontWheels(WheelStyle::Road, 0.035f, 0.03f, 0.0f, HubTint::Chrome);
      k.RearWheels(WheelStyle::Big, 0.05f, 0.04f, 0.02f, HubTint::Paint);
      k.Cyl(Coat::Trim, 0.062f, 0.2f, 12, 'x', 0.0f, 0.062f, 0.13f, kSteel);
      k.Pair(Coat::Accent, 0.01f, 0.05f, 0.05f, 0.106f, 0.06f, 0.13f);  // the drum's yoke
      k.Box(Coat::Accent, 0.2f, 0.012f, 0.06f, 0.0f, 0.11f, 0.13f);
      k.Box(Coat::Paint, 0.14f, 0.07f, 0.22f, 0.0f, 0.04f, -0.07f, kShade);
      k.Box(Coat::Trim, 0.06f, 0.03f, 0.05f, 0.0f, 0.11f, -0.08f, kLeather);
      for (float z : {-0.02f, -0.15f}) k.Pair(Coat::Trim, 0.008f, 0.1f, 0.008f, 0.06f, 0.11f, z, kDark);
      k.Box(Coat::Paint, 0.15f, 0.01f, 0.16f, 0.0f, 0.21f, -0.085f);
      k.shadow = {0.32f, 0.5f};
      break;
    case 3:  // bulldozer: tracks, a wide blade, a cab and its exhaust
      k.Wheels(WheelStyle::Road, 0.03f, 0.03f, 0.015f, HubTint::Paint);
      k.Pair(Coat::Tracks, 0.046f, 0.066f, 0.36f, 0.095f, 0.0f, -0.02f, kTrack);
      k.Pair(Coat::Tracks, 0.048f, 0.008f, 0.33f, 0.095f, 0.062f, -0.02f, kTread);
      k.Box(Coat::Paint, 0.14f, 0.06f, 0.3f, 0.0f, 0.04f, -0.02f, kShade);
      k.Glasshouse(0.11f, 0.07f, 0.1f, 0.1f, -0.07f);
      k.Box(Coat::Accent, 0.26f, 0.08f, 0.02f, 0.0f, 0.01f, 0.21f);
      k.Ramp(Coat::Accent, 0.26f, 0.02f, 0.03f, 0.0f, 0.09f, 0.205f, false);
      k.Pair(Coat::Trim, 0.015f, 0.015f, 0.06f, 0.05f, 0.05f, 0.17f, kSteel);
      k.Cyl(Coat::Trim, 0.008f, 0.07f, 6, 'y', 0.04f, 0.135f, 0.06f, kDark);
      break;
    case 4:  // crane truck: a long chassis and a boom rising over the cab
      k.Wheels(WheelStyle::Big, 0.04f, 0.036f, 0.016f, HubTint::Chrome);
      Cab(k, 0.1f, 0.14f);
      k.Box(Coat::Paint, 0.17f, 0.04f, 0.3f, 0.0f, 0.05f, -0.06f, kShade);
      k.Cyl(Coat::Paint, 0.05f, 0.04f, 10, 'y', 0.0f, 0.11f, -0.1f);
      k.Tilted(Coat::Accent, 0.035f, 0.035f, 0.34f, {0.0f, 0.19f, -0.02f}, 14.0f);
      k.Cyl(Coat::Trim, 0.002f, 0.06f, 3, 'y', 0.0f, 0.2f, 0.15f, kDark);
      k.Box(Coat::Trim, 0.16f, 0.02f, 0.02f, 0.0f, 0.03f, -0.2f, kSteel);
      break;
    default:  // cement mixer: a cab and a tilted, striped drum
      k.Wheels(WheelStyle::Big, 0.04f, 0.036f, 0.016f, HubTint::Accent);
      Cab(k, 0.08f, 0.15f);
      k.Box(Coat::Paint, 0.16f, 0.03f, 0.28f, 0.0f, 0.05f, -0.07f, kShade);
      {
        const Matrix4 tilt = At(0.0f, 0.14f, -0.07f) * RotX(-12.0f) * Along('z');
        k.Put(Coat::Paint, MeshBuilder::Cylinder(0.065f, 0.22f, 10, kWhite, kShade), tilt);
        k.Put(Coat::Paint, MeshBuilder::Cylinder(0.04f, 0.04f, 8, kShade, kShade), tilt * At(0.0f, -0.13f, 0.0f));
        for (float y : {-0.05f, 0.05f})  // the drum's bands
          k.Put(Coat::Accent, MeshBuilder::Cylinder(0.067f, 0.02f, 10, kWhite, kWhite), tilt * At(0.0f, y, 0.0f));
      }
      k.Pair(Coat::Trim, 0.02f, 0.02f, 0.006f, 0.06f, 0.06f, -0.211f, kTail);
      break;
  }
}

// ---- F1: open-wheel single seaters --------------------------------------------------------------

void Formula(Kit& k, int v) {
  const bool classic = v == 0, sixWheels = v == 2, fin = v == 4, wide = v == 5, turbo = v == 6, jetNose = v == 7;
  const bool highNose = v == 3 || v == 1;
  k.FrontWheels(classic ? WheelStyle::Spoked : WheelStyle::Slick, sixWheels ? 0.026f : 0.034f, classic ? 0.024f : 0.036f,
                0.03f, HubTint::Accent);
  k.RearWheels(WheelStyle::Slick, classic ? 0.037f : 0.041f, classic ? 0.03f : 0.048f, 0.032f, HubTint::Accent);
  // Tub, nose and engine cover.
  k.Box(Coat::Paint, 0.08f, 0.05f, 0.24f, 0.0f, 0.03f, -0.05f);
  if (classic) {
    k.Ball(Coat::Paint, {0.08f, 0.06f, 0.22f}, 0.0f, 0.06f, 0.1f, 3, 8);
    k.Pair(Coat::Trim, 0.012f, 0.012f, 0.12f, 0.03f, 0.07f, -0.15f, kChrome);  // exhausts
  } else if (jetNose) {
    k.Ramp(Coat::Paint, 0.06f, 0.05f, 0.18f, 0.0f, 0.03f, 0.16f, false);
  } else {
    k.Ramp(Coat::Paint, 0.05f, highNose ? 0.04f : 0.03f, 0.16f, 0.0f, highNose ? 0.05f : 0.03f, 0.15f, false);
  }
  const float sidepod = wide ? 0.2f : 0.15f;
  if (!classic) k.Box(Coat::Paint, sidepod, 0.03f, 0.14f, 0.0f, 0.03f, -0.04f, kShade);
  if (wide) k.Pair(Coat::Trim, 0.01f, 0.008f, 0.14f, 0.1f, 0.02f, -0.04f, kDark);  // skirts
  k.Driver(0.0f, 0.075f, 0.0f);
  // The air box over the driver's head (a tall one on the turbo car, a fin behind on another).
  if (!classic) k.Ramp(Coat::Paint, 0.04f, turbo ? 0.07f : 0.05f, 0.12f, 0.0f, 0.08f, -0.09f, true);
  if (fin) k.Box(Coat::Accent, 0.004f, 0.06f, 0.12f, 0.0f, 0.1f, -0.15f);
  // Wings.
  if (!classic) {
    k.Box(Coat::Accent, 0.24f, 0.008f, 0.05f, 0.0f, 0.02f, 0.215f);
    k.Pair(Coat::Accent, 0.004f, 0.03f, 0.05f, 0.12f, 0.015f, 0.215f);
    if (v == 1 || v == 3) k.Box(Coat::Accent, 0.2f, 0.006f, 0.03f, 0.0f, 0.04f, 0.2f);  // a second plane
    const float wingY = turbo ? 0.17f : 0.13f, span = turbo ? 0.22f : 0.18f;
    k.Box(Coat::Accent, span, 0.01f, 0.06f, 0.0f, wingY, -0.2f);
    if (v == 3 || v == 7) k.Box(Coat::Accent, span - 0.02f, 0.008f, 0.035f, 0.0f, wingY - 0.025f, -0.205f);
    k.Pair(Coat::Accent, 0.004f, 0.05f, 0.06f, 0.5f * span, wingY - 0.04f, -0.2f);
    k.Pair(Coat::Trim, 0.008f, wingY - 0.06f, 0.01f, 0.02f, 0.06f, -0.2f, kDark);
  }
  if (sixWheels)  // two more small front wheels behind the first pair
    for (float x : {-0.11f, 0.11f}) k.Cyl(Coat::Trim, 0.026f, 0.03f, 8, 'x', x, 0.026f, 0.05f, kRubber);
  k.shadow = {0.32f, 0.5f};
}

// ---- Monster trucks: huge wheels, lifted bodies, roll cages -----------------------------------

void Monster(Kit& k, int v) {
  const int style = v % 4, gen = v / 4;
  const float r = gen == 1 ? 0.064f : gen == 2 ? 0.075f : 0.07f;
  k.Wheels(WheelStyle::Big, r, 0.052f, 0.03f, gen == 1 ? HubTint::Chrome : HubTint::Accent);
  const float base = 2.0f * r - 0.01f;  // the body rides over the wheels' tops
  // The chassis and its shock absorbers down to the axles.
  k.Box(Coat::Trim, 0.12f, 0.02f, 0.34f, 0.0f, r - 0.01f, 0.0f, kDark);
  for (float z : {-0.13f, 0.13f}) k.Tilted(Coat::Trim, 0.01f, 0.01f, r + 0.01f, {0.06f, r + 0.02f, z}, 60.0f, kChrome);
  for (float z : {-0.13f, 0.13f}) k.Tilted(Coat::Trim, 0.01f, 0.01f, r + 0.01f, {-0.06f, r + 0.02f, z}, 60.0f, kChrome);
  switch (style) {
    case 0:  // pickup
      k.Box(Coat::Paint, 0.18f, 0.05f, 0.4f, 0.0f, base, 0.0f, kShade);
      k.Glasshouse(0.16f, 0.045f, 0.12f, base + 0.05f, 0.02f);
      k.Box(Coat::Trim, 0.16f, 0.004f, 0.15f, 0.0f, base + 0.05f, -0.12f, kDark);
      break;
    case 1:  // SUV: a long glasshouse and a spare on the tailgate
      k.Box(Coat::Paint, 0.18f, 0.05f, 0.38f, 0.0f, base, 0.0f, kShade);
      k.Glasshouse(0.16f, 0.045f, 0.26f, base + 0.05f, -0.04f);
      k.Spare(0.04f, base + 0.04f, -0.2f);
      break;
    case 2:  // open buggy: a low tub inside a tube cage
      k.Box(Coat::Paint, 0.15f, 0.04f, 0.34f, 0.0f, base, 0.0f, kShade);
      k.Driver(0.0f, base + 0.03f, -0.02f);
      break;
    default:  // van: one tall box
      k.Box(Coat::Paint, 0.18f, 0.1f, 0.38f, 0.0f, base, -0.01f, kShade);
      k.Box(Coat::Trim, 0.182f, 0.035f, 0.1f, 0.0f, base + 0.055f, 0.1f, kGlass);
      break;
  }
  const float top = style == 3 ? base + 0.1f : base + 0.095f;
  if (style == 2 || gen >= 1) {  // the roll cage
    const float cageTop = std::min(top + 0.03f, kLookHeight - 0.01f);
    for (float z : {0.06f, -0.1f}) k.Pair(Coat::Accent, 0.01f, cageTop - base - 0.04f, 0.01f, 0.075f, base + 0.04f, z);
    k.Pair(Coat::Accent, 0.01f, 0.01f, 0.17f, 0.075f, cageTop - 0.01f, -0.02f);
  }
  if (gen == 2) k.LightBar(0.12f, std::min(top, kLookHeight - 0.025f), 0.04f);
  if (gen != 2) k.Pair(Coat::Accent, 0.004f, 0.02f, 0.2f, 0.091f, base + 0.015f, 0.05f);  // flames down the sides
  k.Lamps(0.06f, base + 0.025f, 0.2f, -0.2f);
  k.shadow = {0.34f, 0.5f};
}

// ---- Planes that drive, and the odd cars parked with them --------------------------------------

// A fuselage with a cockpit, a tail plane and a fin.
void Fuselage(Kit& k, float w, float h, bool twinFins) {
  k.Box(Coat::Paint, w, h, 0.34f, 0.0f, 0.05f, -0.02f);
  k.Ramp(Coat::Paint, w, h, 0.06f, 0.0f, 0.05f, -0.21f, true);
  k.Box(Coat::Trim, 0.5f * w, 0.03f, 0.08f, 0.0f, 0.05f + h, 0.02f, kGlass);
  k.Box(Coat::Accent, 0.16f, 0.008f, 0.06f, 0.0f, 0.05f + 0.5f * h, -0.22f);
  if (twinFins) k.Pair(Coat::Accent, 0.006f, 0.06f, 0.05f, 0.08f, 0.05f + 0.5f * h, -0.22f);
  else k.Box(Coat::Accent, 0.006f, 0.07f, 0.06f, 0.0f, 0.05f + h, -0.22f);
}

void Planes(Kit& k, int v) {
  k.Wheels(WheelStyle::Plain, 0.032f, 0.026f, 0.012f, HubTint::Accent);
  k.shadow = {0.34f, 0.5f};
  const float prop = 720.0f;  // degrees per second: a quick blur of blades
  switch (v) {
    case 0:  // monoplane: a low straight wing, the propeller in the nose
      Fuselage(k, 0.09f, 0.07f, false);
      k.Box(Coat::Accent, 0.32f, 0.012f, 0.1f, 0.0f, 0.06f, 0.04f);
      k.Cyl(Coat::Trim, 0.04f, 0.04f, 8, 'z', 0.0f, 0.085f, 0.17f, kSteel);
      k.Spinner("Propeller", 0.065f, 'z', {0.0f, 0.085f, 0.2f}, prop);
      break;
    case 1:  // biplane: two wings on struts, an open cockpit
      Fuselage(k, 0.08f, 0.06f, false);
      k.Box(Coat::Accent, 0.3f, 0.01f, 0.08f, 0.0f, 0.05f, 0.04f);
      k.Box(Coat::Accent, 0.32f, 0.01f, 0.08f, 0.0f, 0.17f, 0.05f);
      k.Pair(Coat::Trim, 0.006f, 0.11f, 0.006f, 0.12f, 0.06f, 0.045f, kWood);
      k.Pair(Coat::Trim, 0.006f, 0.06f, 0.006f, 0.03f, 0.11f, 0.045f, kWood);
      k.Driver(0.0f, 0.11f, -0.05f, kLeather);
      k.Spinner("Propeller", 0.06f, 'z', {0.0f, 0.08f, 0.2f}, prop);
      break;
    case 2:  // jet: a pointed nose, swept wings, twin fins, no propeller
      Fuselage(k, 0.08f, 0.06f, true);
      k.Ramp(Coat::Paint, 0.08f, 0.06f, 0.06f, 0.0f, 0.05f, 0.18f, false);
      k.Wings(Coat::Accent, 0.04f, 0.12f, 0.01f, 0.16f, 0.07f, -0.02f);
      k.Pair(Coat::Trim, 0.02f, 0.025f, 0.03f, 0.05f, 0.055f, -0.17f, kDark);  // the jet pipes
      break;
    case 3:  // seaplane: a high wing and two floats along its sides
      Fuselage(k, 0.09f, 0.07f, false);
      k.Box(Coat::Accent, 0.32f, 0.01f, 0.09f, 0.0f, 0.13f, 0.02f);
      k.Pair(Coat::Trim, 0.006f, 0.04f, 0.006f, 0.05f, 0.09f, 0.02f, kDark);
      k.Pair(Coat::Paint, 0.03f, 0.025f, 0.3f, 0.13f, 0.03f, 0.0f, kShade);
      k.Spinner("Propeller", 0.055f, 'z', {0.0f, 0.085f, 0.2f}, prop);
      break;
    case 4:  // twin-engine: two propellers on the wing, a blunt nose, twin fins
      Fuselage(k, 0.09f, 0.07f, true);
      k.Box(Coat::Accent, 0.32f, 0.012f, 0.09f, 0.0f, 0.08f, 0.03f);
      for (float x : {-0.1f, 0.1f}) {
        k.Cyl(Coat::Paint, 0.022f, 0.1f, 8, 'z', x, 0.086f, 0.06f);
        k.Spinner(x < 0.0f ? "Propeller_L" : "Propeller_R", 0.05f, 'z', {x, 0.086f, 0.115f}, prop);
      }
      break;
    case 5:  // high-wing cub: the wing on top of a tall cabin, fat tyres
      k.Wheels(WheelStyle::Big, 0.04f, 0.034f, 0.016f, HubTint::Accent);
      Fuselage(k, 0.1f, 0.09f, false);
      k.Box(Coat::Trim, 0.102f, 0.04f, 0.1f, 0.0f, 0.1f, 0.04f, kGlass);
      k.Box(Coat::Accent, 0.32f, 0.012f, 0.09f, 0.0f, 0.16f, 0.04f);
      k.Pair(Coat::Trim, 0.006f, 0.08f, 0.006f, 0.1f, 0.08f, 0.04f, kDark);
      k.Spinner("Propeller", 0.06f, 'z', {0.0f, 0.1f, 0.2f}, prop);
      break;
    case 6:  // limousine: long and low, chrome everywhere, little flags on the wings
      Saloon(k, 0.46f, 0.24f, -0.04f);
      k.Box(Coat::Accent, 0.174f, 0.004f, 0.42f, 0.0f, 0.084f, 0.0f);
      k.Box(Coat::Trim, 0.12f, 0.04f, 0.008f, 0.0f, 0.05f, 0.236f, kChrome);
      k.Pair(Coat::Trim, 0.003f, 0.04f, 0.003f, 0.08f, 0.105f, 0.2f, kChrome);
      k.Pair(Coat::Accent, 0.003f, 0.015f, 0.025f, 0.08f, 0.13f, 0.19f);
      k.shadow = {0.3f, 0.5f};
      break;
    case 7:  // stunt plane: a short body, a bubble canopy, a stubby wing with winglets
      Fuselage(k, 0.1f, 0.06f, false);
      k.Ball(Coat::Trim, {0.06f, 0.06f, 0.1f}, 0.0f, 0.115f, -0.02f, 3, 8, kGlass);
      k.Box(Coat::Accent, 0.3f, 0.012f, 0.11f, 0.0f, 0.07f, 0.0f);
      k.Pair(Coat::Paint, 0.01f, 0.04f, 0.08f, 0.15f, 0.05f, 0.0f);
      k.Spinner("Propeller", 0.06f, 'z', {0.0f, 0.08f, 0.2f}, prop);
      break;
    case 8:  // delta jet: one great triangle of wing, a tall fin, intakes by the cockpit
      k.Box(Coat::Paint, 0.07f, 0.06f, 0.4f, 0.0f, 0.05f, 0.0f);
      k.Ramp(Coat::Paint, 0.07f, 0.06f, 0.06f, 0.0f, 0.05f, 0.21f, false);
      k.Wings(Coat::Accent, 0.035f, 0.13f, 0.01f, 0.3f, 0.06f, -0.06f);
      k.Box(Coat::Accent, 0.006f, 0.09f, 0.1f, 0.0f, 0.11f, -0.15f);
      k.Box(Coat::Trim, 0.04f, 0.03f, 0.09f, 0.0f, 0.11f, 0.09f, kGlass);
      k.Pair(Coat::Trim, 0.02f, 0.03f, 0.05f, 0.045f, 0.05f, 0.06f, kDark);
      break;
    case 9:  // secret agent's car: a sleek coupe with guns behind its lamps and a rocket on the boot
      k.Wheels(WheelStyle::Plain, 0.034f, 0.03f, 0.012f, HubTint::Chrome);
      k.Box(Coat::Paint, 0.18f, 0.04f, 0.42f, 0.0f, 0.04f, 0.0f, kShade);
      k.Ramp(Coat::Paint, 0.17f, 0.02f, 0.16f, 0.0f, 0.08f, 0.12f, false);
      k.Glasshouse(0.13f, 0.035f, 0.13f, 0.08f, -0.04f);
      k.Pair(Coat::Trim, 0.006f, 0.006f, 0.05f, 0.035f, 0.055f, 0.225f, kDark);  // guns
      k.Pair(Coat::Trim, 0.008f, 0.008f, 0.03f, 0.1f, 0.025f, 0.13f, kChrome);   // tyre cutters
      k.Cyl(Coat::Accent, 0.012f, 0.12f, 6, 'z', 0.0f, 0.095f, -0.15f);
      k.Lamps(0.06f, 0.06f, 0.211f, -0.211f);
      break;
    default:  // the ghost car: a rounded old saloon you can see through
      Saloon(k, 0.38f, 0.15f, -0.03f);
      k.Ball(Coat::Paint, {0.16f, 0.06f, 0.2f}, 0.0f, 0.16f, -0.03f, 3, 8);
      k.Box(Coat::Accent, 0.176f, 0.01f, 0.36f, 0.0f, 0.05f, 0.0f);
      k.opacity = 0.45f;
      break;
  }
}

// ---- Sports: low wedges, supercars, GT cars with wings, muscle cars ----------------------------

void Sports(Kit& k, int v) {
  const int style = v % 6, gen = v / 6;
  const float r = gen == 1 ? 0.037f : 0.035f;
  k.FrontWheels(WheelStyle::Slick, r, 0.032f, 0.014f, gen == 2 ? HubTint::Chrome : HubTint::Accent);
  k.RearWheels(WheelStyle::Slick, style == 3 ? r + 0.006f : r, style == 3 ? 0.044f : 0.036f, 0.016f,
               gen == 2 ? HubTint::Chrome : HubTint::Accent);
  k.Box(Coat::Paint, 0.19f, 0.035f, 0.42f, 0.0f, 0.035f, 0.0f, kShade);
  switch (style) {
    case 0:  // wedge: one long ramp from nose to tail, a flat glass canopy
      k.Ramp(Coat::Paint, 0.18f, 0.06f, 0.4f, 0.0f, 0.07f, 0.0f, false);
      k.Ramp(Coat::Trim, 0.12f, 0.03f, 0.1f, 0.0f, 0.1f, 0.0f, false, kGlass);
      break;
    case 1:  // supercar: the cabin far forward, intakes in its flanks, a flat engine deck
      k.Ramp(Coat::Paint, 0.18f, 0.03f, 0.14f, 0.0f, 0.07f, 0.14f, false);
      k.Glasshouse(0.13f, 0.04f, 0.12f, 0.07f, 0.02f);
      k.Box(Coat::Paint, 0.18f, 0.03f, 0.16f, 0.0f, 0.07f, -0.12f);
      k.Pair(Coat::Trim, 0.004f, 0.02f, 0.06f, 0.096f, 0.055f, -0.05f, kDark);
      break;
    case 2:  // GT: a long nose, a cabin set back, a big wing on posts
      k.Box(Coat::Paint, 0.18f, 0.025f, 0.4f, 0.0f, 0.07f, 0.0f);
      k.Glasshouse(0.14f, 0.04f, 0.13f, 0.095f, -0.05f);
      k.Box(Coat::Accent, 0.2f, 0.008f, 0.05f, 0.0f, 0.15f, -0.19f);
      k.Pair(Coat::Trim, 0.008f, 0.055f, 0.02f, 0.06f, 0.095f, -0.19f, kDark);
      break;
    case 3:  // muscle car: a long square bonnet with a scoop, fat rear tyres, a ducktail
      k.Box(Coat::Paint, 0.18f, 0.035f, 0.4f, 0.0f, 0.07f, 0.0f);
      k.Glasshouse(0.14f, 0.04f, 0.13f, 0.105f, -0.07f);
      k.Box(Coat::Accent, 0.05f, 0.018f, 0.08f, 0.0f, 0.105f, 0.1f);
      k.Ramp(Coat::Paint, 0.18f, 0.015f, 0.05f, 0.0f, 0.105f, -0.18f, false);
      break;
    case 4:  // open roadster: twin roll hoops behind the seats, a low windscreen
      k.Box(Coat::Paint, 0.18f, 0.03f, 0.4f, 0.0f, 0.07f, 0.0f);
      k.Box(Coat::Trim, 0.13f, 0.025f, 0.004f, 0.0f, 0.1f, 0.05f, kGlass);
      k.Box(Coat::Trim, 0.13f, 0.006f, 0.1f, 0.0f, 0.1f, -0.02f, kLeather);
      k.Pair(Coat::Accent, 0.04f, 0.035f, 0.03f, 0.035f, 0.1f, -0.08f);
      break;
    default:  // hypercar: a teardrop canopy, a shark fin and a split rear wing
      k.Ramp(Coat::Paint, 0.18f, 0.03f, 0.16f, 0.0f, 0.07f, 0.12f, false);
      k.Ball(Coat::Trim, {0.11f, 0.07f, 0.2f}, 0.0f, 0.1f, -0.02f, 3, 8, kGlass);
      k.Box(Coat::Paint, 0.006f, 0.05f, 0.14f, 0.0f, 0.1f, -0.13f);
      k.Pair(Coat::Accent, 0.08f, 0.008f, 0.05f, 0.05f, 0.13f, -0.195f);
      k.Pair(Coat::Trim, 0.008f, 0.03f, 0.01f, 0.05f, 0.1f, -0.195f, kDark);
      break;
  }
  k.Lamps(0.06f, 0.05f, 0.211f, -0.211f);
  // Later models of each style: racing stripes, side skirts, a bonnet bulge.
  if (gen == 1) k.Box(Coat::Accent, 0.04f, 0.003f, 0.42f, 0.0f, style == 0 ? 0.131f : 0.104f, 0.0f);
  if (gen == 2) {
    k.Pair(Coat::Trim, 0.012f, 0.012f, 0.26f, 0.097f, 0.03f, 0.0f, kDark);
    k.Box(Coat::Paint, 0.08f, 0.012f, 0.1f, 0.0f, style == 0 ? 0.1f : 0.1f, 0.14f);
  }
}

// ---- Sweet: candy cars ------------------------------------------------------------------------

void Sweet(Kit& k, int v) {
  k.Wheels(WheelStyle::Candy, 0.034f, 0.03f, 0.012f, HubTint::Accent);
  switch (v) {
    case 0:  // cake car: two round tiers, icing drips, a candle and cherries
      k.Cyl(Coat::Paint, 0.15f, 0.06f, 12, 'y', 0.0f, 0.07f, 0.0f);
      k.Cyl(Coat::Accent, 0.153f, 0.012f, 12, 'y', 0.0f, 0.1f, 0.0f);
      k.Cyl(Coat::Paint, 0.1f, 0.05f, 10, 'y', 0.0f, 0.125f, -0.01f);
      k.Cyl(Coat::Accent, 0.102f, 0.01f, 10, 'y', 0.0f, 0.15f, -0.01f);
      k.Box(Coat::Trim, 0.012f, 0.05f, 0.012f, 0.0f, 0.155f, -0.01f, kCream);
      k.Box(Coat::Trim, 0.01f, 0.016f, 0.01f, 0.0f, 0.205f, -0.01f, kAmber);
      for (float x : {-0.06f, 0.06f}) k.Ball(Coat::Trim, {0.022f, 0.022f, 0.022f}, x, 0.162f, 0.04f, 3, 6, kTail);
      k.shadow = {0.34f, 0.42f};
      break;
    case 1:  // lollipop car: a small body and a big swirled lollipop standing at its back
      k.Box(Coat::Paint, 0.17f, 0.05f, 0.36f, 0.0f, 0.04f, 0.0f);
      k.Ramp(Coat::Accent, 0.16f, 0.03f, 0.14f, 0.0f, 0.09f, 0.1f, false);
      k.Box(Coat::Trim, 0.012f, 0.09f, 0.012f, 0.0f, 0.09f, -0.12f, kCream);
      k.Cyl(Coat::Paint, 0.08f, 0.02f, 12, 'z', 0.0f, 0.2f, -0.12f);
      k.Cyl(Coat::Accent, 0.055f, 0.022f, 10, 'z', 0.0f, 0.2f, -0.12f);
      k.Cyl(Coat::Paint, 0.03f, 0.024f, 8, 'z', 0.0f, 0.2f, -0.12f);
      break;
    case 2:  // ice-cream van: a van with a wafer cone and two scoops on its roof
      k.Box(Coat::Paint, 0.18f, 0.12f, 0.38f, 0.0f, 0.04f, 0.0f);
      k.Box(Coat::Trim, 0.182f, 0.04f, 0.1f, 0.0f, 0.11f, 0.11f, kGlass);
      k.Box(Coat::Accent, 0.184f, 0.03f, 0.38f, 0.0f, 0.06f, 0.0f);
      k.Box(Coat::Trim, 0.004f, 0.05f, 0.12f, 0.092f, 0.1f, -0.07f, kDark);  // the serving hatch
      for (int i = 0; i < 3; ++i)
        k.Cyl(Coat::Trim, 0.012f + 0.008f * static_cast<float>(i), 0.025f, 6, 'y', 0.0f, 0.172f + 0.025f * static_cast<float>(i), -0.05f, kWood);
      k.Ball(Coat::Accent, {0.06f, 0.05f, 0.06f}, 0.0f, 0.245f, -0.05f, 4, 8);
      k.Ball(Coat::Trim, {0.05f, 0.04f, 0.05f}, 0.0f, 0.28f, -0.05f, 3, 8, kPink);
      break;
    case 3:  // doughnut car: a ring of dough, icing, a hole and sprinkles
      k.Cyl(Coat::Paint, 0.14f, 0.06f, 12, 'y', 0.0f, 0.075f, 0.0f);
      k.Cyl(Coat::Accent, 0.125f, 0.012f, 12, 'y', 0.0f, 0.108f, 0.0f);
      k.Cyl(Coat::Trim, 0.045f, 0.016f, 8, 'y', 0.0f, 0.11f, 0.0f, kCocoa);
      for (int i = 0; i < 6; ++i) {
        const float a = 1.047f * static_cast<float>(i);
        k.Box(Coat::Trim, 0.02f, 0.006f, 0.006f, 0.085f * std::cos(a), 0.114f, 0.085f * std::sin(a),
              i % 2 == 0 ? kMint : kLemon);
      }
      k.shadow = {0.34f, 0.36f};
      break;
    case 4:  // chocolate bar: a slab of squares, half of it still in its wrapper
      k.Box(Coat::Paint, 0.17f, 0.04f, 0.38f, 0.0f, 0.045f, 0.0f, kShade);
      for (int row = 0; row < 3; ++row)
        for (float x : {-0.042f, 0.042f}) k.Box(Coat::Paint, 0.074f, 0.015f, 0.05f, x, 0.085f, 0.16f - 0.06f * static_cast<float>(row));
      k.Box(Coat::Accent, 0.18f, 0.07f, 0.2f, 0.0f, 0.035f, -0.09f);
      k.Box(Coat::Trim, 0.182f, 0.02f, 0.02f, 0.0f, 0.06f, 0.01f, kChrome);  // the foil's edge
      break;
    case 5:  // gummy car: soft round shapes, a gummy bear riding on top
      k.Ball(Coat::Paint, {0.18f, 0.08f, 0.38f}, 0.0f, 0.075f, 0.0f, 4, 10);
      k.Ball(Coat::Accent, {0.07f, 0.08f, 0.07f}, 0.0f, 0.13f, -0.04f, 3, 8);
      k.Ball(Coat::Accent, {0.06f, 0.05f, 0.05f}, 0.0f, 0.19f, -0.04f, 3, 8);
      for (float x : {-0.022f, 0.022f}) k.Ball(Coat::Accent, {0.02f, 0.02f, 0.02f}, x, 0.215f, -0.04f, 2, 6);
      break;
    case 6:  // candy helicopter: a round bubble cabin, a striped tail boom, a rotor on top
      k.Ball(Coat::Paint, {0.16f, 0.12f, 0.22f}, 0.0f, 0.09f, 0.04f, 4, 10);
      k.Ball(Coat::Trim, {0.12f, 0.07f, 0.1f}, 0.0f, 0.11f, 0.09f, 3, 8, kGlass);
      k.Box(Coat::Accent, 0.03f, 0.03f, 0.18f, 0.0f, 0.08f, -0.15f);
      k.Box(Coat::Trim, 0.006f, 0.05f, 0.03f, 0.0f, 0.09f, -0.23f, kPink);
      k.Cyl(Coat::Trim, 0.008f, 0.03f, 6, 'y', 0.0f, 0.165f, 0.03f, kCream);
      k.Spinner("Rotor", 0.16f, 'y', {0.0f, 0.185f, 0.03f}, 540.0f);
      k.Spinner("TailRotor", 0.03f, 'x', {0.014f, 0.115f, -0.225f}, 1080.0f);
      break;
    default:  // twin-rotor candy helicopter: a long candy-cane body, a rotor at each end
      k.Box(Coat::Paint, 0.14f, 0.09f, 0.4f, 0.0f, 0.05f, 0.0f);
      for (int i = 0; i < 4; ++i) k.Box(Coat::Accent, 0.144f, 0.094f, 0.03f, 0.0f, 0.048f, -0.15f + 0.1f * static_cast<float>(i));
      k.Box(Coat::Trim, 0.12f, 0.03f, 0.05f, 0.0f, 0.1f, 0.18f, kGlass);
      for (float z : {0.12f, -0.12f}) {
        k.Box(Coat::Trim, 0.03f, 0.05f, 0.03f, 0.0f, 0.14f, z, kCream);
        k.Spinner(z > 0.0f ? "Rotor_Front" : "Rotor_Rear", 0.12f, 'y', {0.0f, 0.2f + (z > 0.0f ? 0.0f : 0.02f), z},
                  z > 0.0f ? 540.0f : -540.0f);
      }
      break;
  }
}

// ---- Wheels -----------------------------------------------------------------------------------

// One wheel, axis across the car (x): a dark tyre and a white hub, so the renderer's tint is the
// hub's colour and the tyre stays nearly black.
Mesh BuildWheel(WheelStyle style, float r, float w) {
  const Matrix4 across = Along('x');
  const Vector4 tyre = style == WheelStyle::Candy ? Rgb(0.2f, 0.1f, 0.08f) : Rgb(0.12f, 0.12f, 0.13f);
  const Vector4 wall = style == WheelStyle::Candy ? Rgb(0.28f, 0.14f, 0.1f) : Rgb(0.2f, 0.2f, 0.21f);
  const int segments = style == WheelStyle::Big ? 12 : style == WheelStyle::Road ? 8 : 10;
  Mesh m = MeshBuilder::Cylinder(r, w, segments, tyre, wall);
  m.Transform(across);
  switch (style) {
    case WheelStyle::Spoked:  // thin spokes crossing the wheel's face
      for (float a : {0.0f, 90.0f})
        m.Append(MeshBuilder::Box({w + 0.004f, 0.005f, 1.7f * r}, kWhite), RotX(a + 45.0f));
      break;
    case WheelStyle::Road: break;  // hidden in its tracks, one colour
    default: {
      const float hub = style == WheelStyle::Candy ? 0.72f : style == WheelStyle::Big ? 0.45f : 0.52f;
      m.Append(MeshBuilder::Cylinder(hub * r, w + 0.003f, 6, kWhite, Rgb(0.92f, 0.92f, 0.94f)), across);
      break;
    }
  }
  return m;
}

std::shared_ptr<const Mesh> SharedWheel(WheelStyle style, float r, float w) {
  static std::mutex lock;
  static std::map<std::tuple<int, float, float>, std::shared_ptr<const Mesh>> wheels;
  const std::lock_guard<std::mutex> hold(lock);
  auto& mesh = wheels[{static_cast<int>(style), r, w}];
  if (!mesh) mesh = std::make_shared<const Mesh>(BuildWheel(style, r, w));
  return mesh;
}

// The kit's meshes moved from the floor frame into the Body's frame.
std::shared_ptr<const Mesh> InBody(Mesh m, const Vector3& origin = Vector3(0.0f, kFloorToBody, 0.0f)) {
  if (m.empty()) return nullptr;
  m.Transform(At(-origin));
  return std::make_shared<const Mesh>(std::move(m));
}

}  // namespace

CarsType LookType(CarsType type) {
  const int t = static_cast<int>(type);
  return t >= 0 && t < game::CarsTypeCount ? type : CarsType::Antique;
}

int LookVariant(CarsType type, int variant) {
  const int count = kLooksPerType[static_cast<std::size_t>(LookType(type))];
  return ((variant % count) + count) % count;
}

CarShape BuildCarShape(CarsType type, int variant) {
  type = LookType(type);
  variant = LookVariant(type, variant);
  Kit k;
  switch (type) {
    case CarsType::Antique: Antique(k, variant); break;
    case CarsType::Battle: Battle(k, variant); break;
    case CarsType::Casual: Casual(k, variant); break;
    case CarsType::Civil: Civil(k, variant); break;
    case CarsType::Construction: Construction(k, variant); break;
    case CarsType::F1: Formula(k, variant); break;
    case CarsType::MonsterTruck: Monster(k, variant); break;
    case CarsType::Planes: Planes(k, variant); break;
    case CarsType::Sports: Sports(k, variant); break;
    case CarsType::Sweet: Sweet(k, variant); break;
  }
  CarShape s;
  const Vector3 body(0.0f, kFloorToBody, 0.0f);
  s.paint = InBody(std::move(k.paint));
  s.accent = InBody(std::move(k.accent));
  s.trim = InBody(std::move(k.trim));
  s.tracks = InBody(std::move(k.tracks));
  s.turret = InBody(std::move(k.turret), k.turretPivot);
  s.turretPivot = k.turretPivot - body;
  for (SpinningPart& p : k.spinners) {
    p.pivot -= body;
    s.spinners.push_back(std::move(p));
  }
  s.front = k.front;
  s.rear = k.rear;
  s.front.mesh = SharedWheel(k.frontStyle, k.front.radius, k.front.width);
  s.rear.mesh = SharedWheel(k.rearStyle, k.rear.radius, k.rear.width);
  s.shadowSize = k.shadow;
  s.opacity = k.opacity;
  return s;
}

const CarShape& CarShapeOf(CarsType type, int variant) {
  static std::mutex lock;
  static std::map<std::pair<int, int>, std::unique_ptr<const CarShape>> shapes;
  type = LookType(type);
  variant = LookVariant(type, variant);
  const std::lock_guard<std::mutex> hold(lock);
  auto& shape = shapes[{static_cast<int>(type), variant}];
  if (!shape) shape = std::make_unique<const CarShape>(BuildCarShape(type, variant));
  return *shape;
}

}  // namespace content
