#include "content/CarLook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/CarFrame.h"
#include "content/CarShapes.h"
#include "content/Layers.h"
#include "content/LiftedWheel.h"
#include "content/PartSpinner.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/ParticleSystem.h"
#include "race/CarController.h"

using namespace platform;

namespace content {

namespace {

// The car's frame (CarFrame.h): the root rides 11 cm above the floor at rest, the Body object
// 2 cm above the root, the wheel pivots at the four corners. The shadow lies just over the floor.
using namespace car_frame;
constexpr float kShadowY = -0.092f;
const Vector4 kChromeHub(0.85f, 0.85f, 0.88f, 1.0f);  // the hub of a wheel that is neither painted nor in the accent

// A soft dark disc 1 m across, scaled to each shape's shadow size.
const std::shared_ptr<const Mesh>& Shadow() {
  static const auto mesh = std::make_shared<const Mesh>(
      MeshBuilder::Disc(0.5f, 16, Vector4(0.0f, 0.0f, 0.0f, 0.5f), Vector4(0.0f, 0.0f, 0.0f, 0.0f)));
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

Vector4 Faded(Vector4 colour, float opacity) {
  colour.a *= opacity;
  return colour;
}

GameObject* Drawn(Scene& s, GameObject& parent, const std::string& name, const Vector3& local,
                  const std::shared_ptr<const Mesh>& mesh, const Vector4& tint, ShadowCasting shadow = ShadowCasting::On) {
  GameObject* o = Child(s, parent, name, local);
  o->AddComponent<MeshRenderer>(mesh, tint, shadow);
  return o;
}

// Puts the drawn parts of `look` on a car's (or a model's) body, its shadow's group and its four
// wheel holders; any of them may be missing.
void Dress(Scene& s, const CarLook& look, GameObject* group, GameObject* body, const std::array<GameObject*, 4>& wheels) {
  const CarShape& shape = CarShapeOf(look.type, look.variant);
  const float opacity = shape.opacity;
  const Vector4 paint = Faded(look.paint, opacity), accent = Faded(look.accent, opacity), clear = Faded(Vector4(1.0f), opacity);
  if (body) {
    body->AddComponent<MeshRenderer>(shape.paint, paint);
    const Vector3 here(0.0f);
    if (shape.accent) Drawn(s, *body, "Accent", here, shape.accent, accent);
    if (shape.trim) Drawn(s, *body, "Trim", here, shape.trim, clear, ShadowCasting::Off);
    if (shape.tracks) Drawn(s, *body, "Tracks", here, shape.tracks, clear);
    if (shape.turret) Drawn(s, *body, "Turret", shape.turretPivot, shape.turret, paint);
    for (const SpinningPart& part : shape.spinners) {
      auto* spin = Drawn(s, *body, part.name, part.pivot, part.mesh, accent, ShadowCasting::Off)->AddComponent<PartSpinner>();
      spin->axis = part.axis;
      spin->degreesPerSecond = part.degreesPerSecond;
    }
  }
  if (group) {
    GameObject* shadow = Drawn(s, *group, "BlobShadow", {0.0f, kShadowY, 0.0f}, Shadow(), Vector4(1.0f), ShadowCasting::Off);
    shadow->transform().SetLocalScale(Vector3(shape.shadowSize.x, 1.0f, shape.shadowSize.y));
  }
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    if (!wheels[i]) continue;
    const WheelShape& w = i < 2 ? shape.front : shape.rear;
    const Vector4 hub = w.hub == HubTint::Accent ? accent : w.hub == HubTint::Paint ? paint : Faded(kChromeHub, opacity);
    const Vector3 offset(i % 2 == 0 ? -w.out : w.out, w.Lift(), 0.0f);
    GameObject* wheel = Drawn(s, *wheels[i], "Wheel", offset, w.mesh, hub, ShadowCasting::Off);
    if (std::abs(w.Lift()) > 1e-4f) wheel->AddComponent<LiftedWheel>()->offset = offset;
  }
}

}  // namespace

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
  GameObject& root = car.gameObject();
  std::array<GameObject*, 4> wheels{};
  for (std::size_t i = 0; i < wheels.size(); ++i) wheels[i] = car.Wheel_Z_Rotate[i].get();
  GameObject* body = car.meshes.empty() ? nullptr : car.meshes.front().get();
  Dress(s, look, car.Grp_BodyPlusBlobShadow.get(), body, wheels);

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
    GameObject* o = Child(s, root, "WheelDust", {0.0f, -kRideHeight + 0.02f, -0.19f});
    o->SetTag("ParticleSystem");
    // Up and back, behind the rear axle.
    o->transform().SetLocalRotation(math::LookRotation(math::Normalized(Vector3(0, 1, 1)), math::Normalized(Vector3(0, 1, -1))));
    o->AddComponent<ParticleSystem>(std::move(dust));
    effects->dust = Ref<GameObject>(o);
  }
}

GameObject* BuildCarModel(Scene& s, const CarLook& look, Transform* parent) {
  GameObject* root = s.CreateObject("CarModel", parent);
  GameObject* group = Child(s, *root, "Grp_BodyPlusBlobShadow", {0.0f, kRideHeight, 0.0f});
  GameObject* body = Child(s, *group, "Body", {0.0f, kBodyY, 0.0f});
  std::array<GameObject*, 4> wheels{};
  for (std::size_t i = 0; i < wheels.size(); ++i)
    wheels[i] = Child(s, *root, "Wheel_Z_Rotate", {i % 2 == 0 ? -kTrack : kTrack, kAxleHeight, i < 2 ? kWheelBase : -kWheelBase});
  Dress(s, look, group, body, wheels);
  return root;
}

}  // namespace content
