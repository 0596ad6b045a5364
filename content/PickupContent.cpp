#include "content/PickupContent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Layers.h"
#include "content/PowerContent.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/route/RouteCircuit.h"
#include "platform/time/Time.h"
#include "powers/PowerSpawner.h"
#include "powers/PowerUpActivator.h"

using namespace platform;
using game::PowerPickUp;

namespace content {

namespace {

constexpr float kTwoPi = 6.2831853f;

// Each kind's gift: the paper and the ribbon round it. Colours say what is inside at a glance:
// warm for the attacks, icy for the freeze, blue for the nitro and the police.
struct GiftColours {
  Vector4 paper, ribbon;
};
const Vector4 kGold{1.0f, 0.84f, 0.32f, 1.0f};
const Vector4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const std::array<GiftColours, game::kPowerKinds> kGifts{{
    {{0.15f, 0.7f, 1.0f, 1.0f}, kWhite},                 // Nitro: bright blue, like its flame
    {{1.0f, 0.4f, 0.08f, 1.0f}, kGold},                  // Fireball: orange
    {{0.7f, 0.93f, 1.0f, 1.0f}, {0.2f, 0.45f, 0.9f, 1.0f}},  // FreezeBall: ice with a deep blue ribbon
    {{0.98f, 0.84f, 0.12f, 1.0f}, {0.5f, 0.2f, 0.75f, 1.0f}},  // SlowDown (the thunder): yellow and violet
    {{0.62f, 0.4f, 0.2f, 1.0f}, kGold},                  // HorsePower: chestnut
    {{0.36f, 0.52f, 0.24f, 1.0f}, kGold},                // TankPower: olive
    {{0.82f, 0.1f, 0.1f, 1.0f}, kGold},                  // BullPower: red
    {{1.0f, 0.5f, 0.76f, 1.0f}, kWhite},                 // CallBaby: pink
    {{0.12f, 0.25f, 0.85f, 1.0f}, {0.95f, 0.15f, 0.15f, 1.0f}},  // CallPolice: blue with a red band
    {{0.2f, 0.2f, 0.24f, 1.0f}, kGold},                  // CallJW: black and gold
}};

Vector4 Lighter(const Vector4& c, float towardWhite) { return {glm::mix(Vector3(c), Vector3(1.0f), towardWhite), c.a}; }

// The gift box with its ribbon crossing over the top and a bow: about 80 triangles.
Mesh GiftMesh(const GiftColours& c) {
  const float e = kPickupGiftSize, band = 0.035f, over = e + 0.006f;
  Mesh m = MeshBuilder::Box(Vector3(e), c.paper);
  m.Append(MeshBuilder::Box({over, over, band}, c.ribbon));
  m.Append(MeshBuilder::Box({band, over, over}, c.ribbon));
  // Two loops of the bow, leaning apart on the lid.
  const Mesh loop = MeshBuilder::Box({0.07f, 0.035f, 0.03f}, c.ribbon);
  for (float side : {-1.0f, 1.0f}) {
    Matrix4 at = glm::translate(Matrix4(1.0f), Vector3(side * 0.03f, 0.5f * e + 0.02f, 0.0f));
    at = at * glm::mat4_cast(math::Euler(0.0f, 0.0f, side * -35.0f));
    m.Append(loop, at);
  }
  return m;
}

// A soft spot of the power's colour on the road under the gift.
Mesh HaloMesh(const GiftColours& c) {
  // Opaque, its rim the road's own grey, so it reads as light on the road: a see-through disc
  // costs the software rasteriser a blended pass of its own, several milliseconds a frame for six
  // items on two threads.
  const Vector4 centre{Vector3(Lighter(c.paper, 0.3f)), 1.0f};
  const Vector4 road{0.36f, 0.37f, 0.41f, 1.0f};  // the asphalt's colour
  return MeshBuilder::Disc(0.2f, 16, centre, road);
}

// Sparkles rising slowly round the floating gift (the item's main particle).
ParticleSettings Sparkles(const GiftColours& c) {
  ParticleSettings s;
  s.duration = 1.0f;
  s.looping = true;
  s.playOnAwake = false;  // played by the item when it floats
  s.rateOverTime = 14.0f;
  s.maxParticles = 24;
  s.startLifetime = MinMaxFloat::Between(0.6f, 1.0f);
  s.startSpeed = MinMaxFloat::Between(0.04f, 0.12f);
  s.startSize = MinMaxFloat::Between(0.015f, 0.03f);
  s.startColor = ParticleColor::Between(Lighter(c.paper, 0.5f), kWhite);
  s.shape.type = ParticleShapeType::Sphere;
  s.shape.radius = 0.14f;  // just outside the box
  s.shape.fromShell = true;
  s.shape.position = {0.0f, 0.17f, 0.0f};
  s.gravityModifier = -0.02f;  // drift upward
  s.colorOverLifetime = ParticleGradient({}, {{0.0f, 0.0f}, {0.2f, 1.0f}, {1.0f, 0.0f}});
  s.blend = ParticleBlend::Additive;
  return s;
}

// Sparkles climbing from a ring on the road: the effect of an item lying on the ground.
ParticleSettings GroundSparkles(const GiftColours& c) {
  ParticleSettings s = Sparkles(c);
  s.playOnAwake = true;
  s.rateOverTime = 10.0f;
  s.shape.type = ParticleShapeType::Cone;
  s.shape.angle = 8.0f;
  s.shape.radius = 0.16f;
  s.shape.position = {0.0f, 0.0f, 0.0f};
  s.startSpeed = MinMaxFloat::Between(0.1f, 0.2f);
  return s;
}

// The burst a collected item leaves: sparkles of its colour, gold and white thrown out in every
// direction, falling a little as they fade. It removes its object when done.
ParticleSettings CollectBurst(const GiftColours& c) {
  ParticleSettings s;
  s.duration = 1.0f;  // longer than the chime, which goes with the object
  s.looping = false;
  s.playOnAwake = true;
  s.stopAction = ParticleStopAction::Destroy;
  s.rateOverTime = 0.0f;
  s.bursts = {{0.0f, 44}, {0.06f, 20}};
  s.maxParticles = 64;
  s.startLifetime = MinMaxFloat::Between(0.45f, 0.85f);
  s.startSpeed = MinMaxFloat::Between(0.6f, 1.4f);
  s.startSize = MinMaxFloat::Between(0.03f, 0.05f);  // a little larger than the glow's: it must read from the chase camera
  s.startColor = ParticleColor::Palette({c.paper, Lighter(c.paper, 0.5f), kGold, kWhite});
  s.shape.type = ParticleShapeType::Sphere;
  s.shape.radius = 0.05f;
  s.shape.position = {0.0f, 0.17f, 0.0f};
  s.simulationSpace = ParticleSimulationSpace::World;
  s.gravityModifier = 0.3f;
  s.drag = 2.0f;
  s.sizeOverLifetime = Curve::Linear(1.0f, 0.3f);
  s.colorOverLifetime = ParticleGradient::Fade(1.0f, 0.0f);
  s.blend = ParticleBlend::Additive;
  return s;
}

GameObject* Child(Scene& s, GameObject* parent, const std::string& name, const Vector3& at, const char* tag = nullptr) {
  GameObject* o = s.CreateObject(name, &parent->transform());
  o->SetLayer(layers::IgnoreRaycast);
  if (tag) o->SetTag(tag);
  o->transform().SetLocalPosition(at);
  return o;
}

TemplateRef MakePickupTemplate(PowerPickUp::PowerType kind) {
  const GiftColours& c = kGifts[static_cast<std::size_t>(kind)];
  auto gift = std::make_shared<const Mesh>(GiftMesh(c));
  auto halo = std::make_shared<const Mesh>(HaloMesh(c));
  const std::string name = "PowerUp_" + std::string(game::KindOf(kind).name);
  return MakeTemplate(name, [kind, c, gift, halo, name](Scene& s) {
    GameObject* root = s.CreateObject(name);
    root->SetTag("PowerUp");
    root->SetLayer(layers::IgnoreRaycast);
    // A trigger without a body of its own: it hears every car body that enters it (dynamic, or
    // kinematic while a car is put back or moved by hand), and no test is spent on the road and
    // the floor under it, which a trigger on a body of its own would meet every physics tick.
    auto* box = root->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // Across and along: the gift and a little more, so a car brushing its side still takes it;
    // up: from the road to above a car's roof.
    box->size = Vector3(2.0f * kPickupHalfSize, 0.26f, 2.0f * kPickupHalfSize);
    box->center = Vector3(0.0f, 0.13f, 0.0f);
    auto* item = root->AddComponent<PowerPickUp>();
    item->power = kind;
    item->isInAir = true;

    GameObject* giftObj = Child(s, root, "Gift", {0.0f, 0.17f, 0.0f});  // floats over a car's bonnet
    giftObj->AddComponent<MeshRenderer>(gift);
    giftObj->AddComponent<PickupSpin>();
    // Just above the road, which lies 6 mm over the floor.
    Child(s, root, "Halo", {0.0f, 0.011f, 0.0f})->AddComponent<MeshRenderer>(halo, Vector4(1.0f), ShadowCasting::Off);
    item->mainParticle = Child(s, root, "Sparkles", Vector3(0.0f), "ParticleSystem")->AddComponent<ParticleSystem>(Sparkles(c));
    item->landParticles.push_back(
        Child(s, root, "Ground_Sparkles", Vector3(0.0f), "ParticleSystem")->AddComponent<ParticleSystem>(GroundSparkles(c)));

    GameObject* effect = Child(s, root, "PickUp_Effect", Vector3(0.0f), "ParticleSystem");
    effect->SetActive(false);
    effect->AddComponent<ParticleSystem>(CollectBurst(c));
    auto* chime = effect->AddComponent<AudioSource>();
    chime->clip = std::make_shared<const AudioClip>(AudioClip{"pickup_chime", 0.5f, nullptr});
    chime->volume = 0.8f;
    chime->spatialBlend = 0.0f;  // the player's own reward: heard wherever the camera is
    chime->playOnAwake = true;
    item->pickUpEffect = effect;
    return root;
  });
}

}  // namespace

void PickupSpin::Start() {
  baseY_ = transform().localPosition().y;
  // Neighbouring items do not turn in step.
  const Vector3 p = transform().position();
  angle_ = std::fmod(std::fabs(p.x * 37.0f + p.z * 53.0f), 360.0f);
}

void PickupSpin::Update() {
  // The gift turns and bobs for the eye alone (the pick-up's box stays put): a race nobody
  // watches leaves it as it was placed.
  if (!engine().config().presentation) return;
  const float dt = time().deltaTime();
  angle_ = std::fmod(angle_ + degreesPerSecond * dt, 360.0f);
  clock_ += dt;
  transform().SetLocalRotation(math::Euler(0.0f, angle_, 0.0f));
  Vector3 at = transform().localPosition();
  at.y = baseY_ + bobHeight * std::sin(kTwoPi * bobPerSecond * clock_);
  transform().SetLocalPosition(at);
}

Vector4 PickupColour(PowerPickUp::PowerType kind) { return kGifts[static_cast<std::size_t>(kind)].paper; }

TemplateRef PickupTemplate(PowerPickUp::PowerType kind) {
  static const std::array<TemplateRef, game::kPowerKinds> templates = [] {
    std::array<TemplateRef, game::kPowerKinds> out;
    for (const game::PowerKind& k : game::kPowerKindTable) out[static_cast<std::size_t>(k.type)] = MakePickupTemplate(k.type);
    return out;
  }();
  return game::IsPowerType(static_cast<int>(kind)) ? templates[static_cast<std::size_t>(kind)] : nullptr;
}

std::vector<TemplateRef> PickupTemplates() {
  std::vector<TemplateRef> out;
  for (const game::PowerKind& k : game::kPowerKindTable) out.push_back(PickupTemplate(k.type));
  return out;
}

Vector3 PickupSlotPosition(const RouteCircuit& route, const PickupSlot& slot) {
  const RoutePoint p = route.GetRoutePoint(slot.distance);
  const Vector3 right = math::Normalized(glm::cross(math::Up, p.direction));
  return p.position + right * slot.offset;
}

std::vector<Footprint> PropFootprints(const Scene& scene) {
  std::vector<Footprint> out;
  const GameObject* holder = scene.Find("Room_Props");
  if (!holder) return out;
  for (const MeshRenderer* mr : holder->GetComponentsInChildren<MeshRenderer>()) {
    if (!mr->mesh || mr->mesh->empty()) continue;
    Vector3 lo, hi;
    mr->mesh->Bounds(lo, hi);
    const Matrix4 world = mr->transform().localToWorldMatrix();
    Footprint f;
    f.min = Vector2(std::numeric_limits<float>::max());
    f.max = Vector2(std::numeric_limits<float>::lowest());
    f.name = mr->gameObject().name();
    // The corners of the mesh's box where it stands: a turned prop's footprint errs on the large side.
    for (int i = 0; i < 8; ++i) {
      const Vector3 local((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
      const Vector3 w = Vector3(world * Vector4(local, 1.0f));
      f.min = glm::min(f.min, Vector2(w.x, w.z));
      f.max = glm::max(f.max, Vector2(w.x, w.z));
    }
    out.push_back(std::move(f));
  }
  return out;
}

float DistanceToFootprint(const Vector3& p, const Footprint& f) {
  const float dx = std::max({f.min.x - p.x, 0.0f, p.x - f.max.x});
  const float dz = std::max({f.min.y - p.z, 0.0f, p.z - f.max.y});
  return std::sqrt(dx * dx + dz * dz);
}

std::string PickupSlotProblem(const TrackData& track, const RouteCircuit& route, const std::vector<Footprint>& props,
                              const PickupSlot& slot) {
  char buf[160];
  const float length = route.Length();
  if (!(slot.distance >= 0.0f && slot.distance < length)) {
    std::snprintf(buf, sizeof buf, "lies past the end of the lap (%.1f m)", static_cast<double>(length));
    return buf;
  }
  if (std::fabs(slot.offset) > 0.5f * track.roadWidth - kPickupHalfSize) return "lies off the road";
  const Vector3 at = PickupSlotPosition(route, slot);
  for (const Footprint& f : props)
    if (DistanceToFootprint(at, f) < kPickupPropClearance) return "is within a metre of the " + f.name;
  return {};
}

void BuildPickups(Scene& s, const TrackData& t, const RouteCircuit& route) {
  const float length = route.Length();
  if (!(length > 0.0f)) return;
  GameObject* root = s.CreateObject("PowerPoints");
  auto* activator = root->AddComponent<game::PowerUpActivator>();
  const std::vector<Footprint> props = PropFootprints(s);
  const std::vector<TemplateRef> everyKind = PickupTemplates();
  const std::vector<PickupGroup> groups = t.PickupGroups(length);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    GameObject* group = s.CreateObject("PowerPoint_" + std::to_string(g + 1), &root->transform());
    group->SetActive(false);  // shown when its lap begins
    activator->powerPoints.push_back(group);
    for (std::size_t i = 0; i < groups[g].size(); ++i) {
      const PickupSlot& slot = groups[g][i];
      if (const std::string why = PickupSlotProblem(t, route, props, slot); !why.empty()) {
        char where[96];
        std::snprintf(where, sizeof where, " (at %.2f m, offset %.2f m) ", static_cast<double>(slot.distance),
                      static_cast<double>(slot.offset));
        s.engine().log().Warn("Track " + t.scene + ": pickup " + std::to_string(i + 1) + " of lap " + std::to_string(g + 1) +
                              where + why + "; left out");
        continue;
      }
      GameObject* o = nullptr;
      if (slot.kind == kRandomPickup) {
        o = s.CreateObject("PowerSpawner_" + std::to_string(i + 1), &group->transform());
        auto* spawner = o->AddComponent<game::PowerSpawner>();
        spawner->powers = everyKind;
        spawner->isInAir = true;
      } else if (game::IsPowerType(slot.kind)) {
        const auto kind = static_cast<PowerPickUp::PowerType>(slot.kind);
        o = s.Instantiate(*PickupTemplate(kind), &group->transform());
        if (o) o->SetName("PowerUp_" + std::string(game::KindOf(kind).name) + "_" + std::to_string(i + 1));
      }
      if (o) o->transform().SetPositionAndRotation(PickupSlotPosition(route, slot), math::LookRotation(route.GetRouteDirection(slot.distance)));
    }
  }
}

}  // namespace content
