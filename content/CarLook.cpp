#include "content/CarLook.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Layers.h"
#include "content/LookParts.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/ParticleSystem.h"
#include "race/CarController.h"

using namespace platform;

namespace content {

using look::At;

namespace {

// Heights in the car's frame: the root rides 10 cm above the floor; the Body object sits 2 cm
// above the root (CarTemplates), so body parts are placed relative to that.
constexpr float kBodyY = 0.02f;
constexpr float kGroundY = -0.1f;
constexpr float kWheelRadius = 0.035f;
constexpr float kWheelWidth = 0.03f;
constexpr float kWheelOut = 0.012f;  // the tyre sits this far outside the wheel's pivot


// A box centred at (x, y, z) in the car's frame.
void Part(Mesh& m, const Vector3& size, const Vector4& colour, float x, float y, float z) {
  m.Append(MeshBuilder::Box(size, colour), At(x, y - kBodyY, z));
}

Mesh BuildPaint() {
  // White, so that the renderer's tint is the car's colour; the lower body a shade darker.
  Mesh m;
  const Vector4 white(1.0f), shade(0.82f, 0.82f, 0.82f, 1.0f);
  Part(m, {0.18f, 0.045f, 0.38f}, shade, 0.0f, -0.04f, 0.0f);     // lower body, over the wheels
  Part(m, {0.17f, 0.02f, 0.36f}, white, 0.0f, -0.0075f, 0.0f);    // shoulders and bonnet
  Part(m, {0.13f, 0.045f, 0.16f}, white, 0.0f, 0.025f, -0.03f);   // cabin
  Part(m, {0.14f, 0.008f, 0.15f}, white, 0.0f, 0.0515f, -0.03f);  // roof
  return m;
}

Mesh BuildTrim() {
  Mesh m;
  const Vector4 glass(0.2f, 0.3f, 0.45f, 1.0f), rubber(0.16f, 0.16f, 0.18f, 1.0f), stripe(0.97f, 0.97f, 0.94f, 1.0f);
  Part(m, {0.12f, 0.036f, 0.004f}, glass, 0.0f, 0.026f, 0.052f);    // windscreen
  Part(m, {0.12f, 0.032f, 0.004f}, glass, 0.0f, 0.026f, -0.112f);   // rear window
  for (float x : {-0.0665f, 0.0665f}) Part(m, {0.004f, 0.032f, 0.13f}, glass, x, 0.026f, -0.03f);
  for (float z : {0.195f, -0.195f}) Part(m, {0.186f, 0.022f, 0.02f}, rubber, 0.0f, -0.055f, z);
  for (float x : {-0.058f, 0.058f}) {
    Part(m, {0.032f, 0.014f, 0.006f}, Vector4(1.0f, 0.97f, 0.78f, 1.0f), x, -0.03f, 0.1915f);  // headlights
    Part(m, {0.032f, 0.012f, 0.006f}, Vector4(0.9f, 0.08f, 0.08f, 1.0f), x, -0.03f, -0.1915f);  // tail lights
  }
  Part(m, {0.07f, 0.014f, 0.004f}, rubber, 0.0f, -0.03f, 0.1915f);  // grille
  Part(m, {0.036f, 0.002f, 0.36f}, stripe, 0.0f, 0.0035f, 0.0f);    // racing stripe over the bonnet...
  Part(m, {0.036f, 0.002f, 0.15f}, stripe, 0.0f, 0.0565f, -0.03f);  // ...and the roof
  // A little rear wing on two posts.
  for (float x : {-0.06f, 0.06f}) Part(m, {0.01f, 0.028f, 0.012f}, rubber, x, 0.016f, -0.17f);
  Part(m, {0.18f, 0.007f, 0.045f}, rubber, 0.0f, 0.033f, -0.172f);
  return m;
}

Mesh BuildWheel() {
  // Axis across the car (x), centred on the wheel's holder; the hub's hexagon shows it turning.
  const Matrix4 across = glm::rotate(Matrix4(1.0f), math::Pi / 2.0f, Vector3(0, 0, 1));
  Mesh m = MeshBuilder::Cylinder(kWheelRadius, kWheelWidth, 10, Vector4(0.12f, 0.12f, 0.13f, 1.0f), Vector4(0.2f, 0.2f, 0.21f, 1.0f));
  m.Transform(across);
  m.Append(MeshBuilder::Cylinder(0.018f, kWheelWidth + 0.003f, 6, Vector4(0.8f, 0.8f, 0.82f, 1.0f), Vector4(0.86f, 0.86f, 0.88f, 1.0f)),
           across);
  return m;
}

Mesh BuildShadow() {
  Mesh m = MeshBuilder::Disc(0.5f, 16, Vector4(0.0f, 0.0f, 0.0f, 0.5f), Vector4(0.0f, 0.0f, 0.0f, 0.0f));
  m.Transform(glm::scale(Matrix4(1.0f), Vector3(0.3f, 1.0f, 0.54f)));
  return m;
}

const std::shared_ptr<const Mesh>& Paint() {
  static const auto mesh = std::make_shared<const Mesh>(BuildPaint());
  return mesh;
}
const std::shared_ptr<const Mesh>& Trim() {
  static const auto mesh = std::make_shared<const Mesh>(BuildTrim());
  return mesh;
}
const std::shared_ptr<const Mesh>& Wheel() {
  static const auto mesh = std::make_shared<const Mesh>(BuildWheel());
  return mesh;
}
const std::shared_ptr<const Mesh>& Shadow() {
  static const auto mesh = std::make_shared<const Mesh>(BuildShadow());
  return mesh;
}

GameObject* Child(Scene& s, GameObject& parent, const std::string& name, const Vector3& local) {
  GameObject* o = s.CreateObject(name, &parent.transform());
  o->transform().SetLocalPosition(local);
  o->SetLayer(layers::CarBody);
  return o;
}

// A rotation that turns the local +y axis to `up`.
Quaternion UpTo(const Vector3& up) {
  const Vector3 side = std::abs(up.x) < 0.9f ? math::Right : math::Forward;
  return math::LookRotation(math::Normalized(glm::cross(side, up)), up);
}

}  // namespace

const Mesh& CarPaintMesh() { return *Paint(); }
const Mesh& CarTrimMesh() { return *Trim(); }
const Mesh& CarWheelMesh() { return *Wheel(); }

int CarEffects::SparksFor(float speed) const {
  if (!(speed >= hardImpactSpeed)) return 0;
  return std::min(32, 10 + static_cast<int>(speed * 6.0f));
}

void CarEffects::OnCollisionEnter(const Collision& collision) {
  GameObject* holder = sparks.get();
  if (!holder) return;
  Vector3 normal = math::Up, point = transform().position();
  float speed = math::Magnitude(collision.relativeVelocity);
  if (!collision.contacts.empty()) {
    normal = collision.contacts.front().normal;
    point = collision.contacts.front().point;
    speed = std::abs(glm::dot(collision.relativeVelocity, normal));  // into the other side, not along it
  }
  // Settling on the floor or landing from a bump is not a crash.
  if (std::abs(normal.y) > 0.6f) return;
  const int count = SparksFor(speed);
  if (count == 0) return;
  ParticleSystem* ps = holder->GetComponent<ParticleSystem>();
  if (!ps) return;
  // Thrown off the contact, away from what was hit and upward.
  holder->transform().SetPositionAndRotation(point, UpTo(math::Normalized(normal + Vector3(0.0f, 0.8f, 0.0f))));
  ps->Emit(count);
}

void CarEffects::FixedUpdate() {
  GameObject* holder = dust.get();
  const RigidBody* body = GetComponent<RigidBody>();
  if (!holder || !body) return;
  ParticleSystem* ps = holder->GetComponent<ParticleSystem>();
  if (!ps || ps->isPaused()) return;
  Vector3 v = body->velocity();
  v.y = 0.0f;
  const bool fast = !body->isKinematic() && math::Magnitude(v) > dustSpeed;
  if (fast && !ps->isEmitting()) ps->Play();
  else if (!fast && ps->isEmitting()) ps->Stop();
}

void AddCarLook(Scene& s, game::CarController& car, const CarLook& look) {
  const Vector4& paint = look.paint;
  GameObject& root = car.gameObject();
  GameObject* group = car.Grp_BodyPlusBlobShadow.get();
  GameObject* body = car.meshes.empty() ? nullptr : car.meshes.front().get();
  if (group && body) {
    body->AddComponent<MeshRenderer>(Paint(), paint);
    Child(s, *body, "Trim", {0.0f, 0.0f, 0.0f})->AddComponent<MeshRenderer>(Trim());
    Child(s, *group, "BlobShadow", {0.0f, kGroundY + 0.008f, 0.0f})
        ->AddComponent<MeshRenderer>(Shadow(), Vector4(1.0f), ShadowCasting::Off);
  }
  for (std::size_t i = 0; i < car.Wheel_Z_Rotate.size(); ++i)
    if (GameObject* spin = car.Wheel_Z_Rotate[i].get())
      Child(s, *spin, "Wheel", {i % 2 == 0 ? -kWheelOut : kWheelOut, 0.0f, 0.0f})->AddComponent<MeshRenderer>(Wheel());

  auto* effects = root.AddComponent<CarEffects>();
  {
    ParticleSettings sp = ParticlePresets::ImpactSparks();
    sp.playOnAwake = false;
    sp.bursts.clear();
    sp.maxParticles = 48;
    GameObject* o = Child(s, root, "ImpactSparks", {0.0f, 0.0f, 0.0f});
    o->SetTag("ParticleSystem");
    o->AddComponent<ParticleSystem>(std::move(sp));
    effects->sparks = Ref<GameObject>(o);
  }
  {
    ParticleSettings dust = ParticlePresets::WheelDust();
    dust.rateOverTime = 24.0f;
    dust.maxParticles = 24;
    GameObject* o = Child(s, root, "WheelDust", {0.0f, kGroundY + 0.01f, -0.19f});
    o->SetTag("ParticleSystem");
    // Up and back, behind the rear axle.
    o->transform().SetLocalRotation(math::LookRotation(math::Normalized(Vector3(0, 1, 1)), math::Normalized(Vector3(0, 1, -1))));
    o->AddComponent<ParticleSystem>(std::move(dust));
    effects->dust = Ref<GameObject>(o);
  }
}

}  // namespace content
