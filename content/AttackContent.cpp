// The attack powers' pieces: the fire and freeze balls with their bursts and the effects a hit car
// shows, the thunder burst and the throw and thunder sounds.
//
// A ball is a small bright sphere inside a see-through glow, trailing particles, on a kinematic
// body with a trigger sphere a little larger than the glow (so it meets a car it grazes). The
// sizes are for the toy scale: a car is 0.4 m long, a ball about a third of its width.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Layers.h"
#include "content/PowerContent.h"
#include "content/ReducedMotion.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TickInterpolated.h"
#include "platform/time/Time.h"
#include "powers/CustomProjectile.h"
#include "powers/FreezeEffectHandler.h"
#include "powers/NitrosHandler.h"

using namespace platform;

namespace content {

namespace {

constexpr float kCoreRadius = 0.045f;     // m: the ball's bright core
constexpr float kGlowRadius = 0.07f;      // m: the see-through glow around it
constexpr float kTriggerRadius = 0.09f;   // m: a little past the glow, so a grazed car is hit
constexpr float kHitSoundVolume = 0.75f;  // over the motors, under the music's peaks

// The thunder bolt flickers and fades within this (s), well before the burst is removed.
constexpr float kBoltSeconds = 0.45f;
constexpr float kBoltHeight = 1.1f;  // m: about the height of a coffee table's top above the floor

AudioSource* Sound(Scene& s, GameObject& parent, const std::string& name, const char* clip, float length, float volume) {
  auto* a = s.CreateObject(name, &parent.transform())->AddComponent<AudioSource>();
  a->clip = std::make_shared<const AudioClip>(AudioClip{clip, length, nullptr});
  a->volume = volume;
  a->spatialBlend = 0.0f;  // the race is watched from just behind the player: heard flat
  return a;
}

AudioSource* OneShot(Scene& s, GameObject& parent, const std::string& name, const char* clip, float length, float volume) {
  AudioSource* a = Sound(s, parent, name, clip, length, volume);
  a->playOnAwake = true;
  return a;
}

MeshRenderer* Ball(Scene& s, GameObject& parent, const Vector4& core, const Vector4& glow) {
  GameObject* coreObj = s.CreateObject("Core", &parent.transform());
  auto* r = coreObj->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(MeshBuilder::Sphere(kCoreRadius, 8, 12, core)),
                                                Vector4(1.0f), ShadowCasting::Off);
  GameObject* glowObj = s.CreateObject("Glow", &parent.transform());
  glowObj->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(MeshBuilder::Sphere(kGlowRadius, 8, 12, glow)),
                                      Vector4(1.0f), ShadowCasting::Off);
  return r;
}

ParticleSystem* Particles(Scene& s, GameObject& parent, const std::string& name, const ParticleSettings& settings) {
  GameObject* o = s.CreateObject(name, &parent.transform());
  o->SetTag("ParticleSystem");
  return o->AddComponent<ParticleSystem>(settings);
}

// --- Particle looks ------------------------------------------------------------------------

ParticleSettings FlameTrail() {
  ParticleSettings p;
  p.rateOverTime = 90.0f;  // a continuous tongue of flame behind a ball at 10 m/s
  p.maxParticles = 60;
  p.startLifetime = MinMaxFloat::Between(0.18f, 0.32f);
  p.startSpeed = MinMaxFloat::Between(0.05f, 0.25f);
  p.startSize = MinMaxFloat::Between(0.06f, 0.1f);
  p.startRotation = MinMaxFloat::Between(0.0f, 360.0f);
  p.startColor = ParticleColor::Between({1.0f, 0.85f, 0.3f, 0.9f}, {1.0f, 0.5f, 0.1f, 0.9f});
  p.shape.type = ParticleShapeType::Sphere;
  p.shape.radius = 0.03f;
  p.simulationSpace = ParticleSimulationSpace::World;  // left behind as the ball flies on
  p.gravityModifier = -0.1f;                            // flames lick upward
  p.sizeOverLifetime = Curve::Linear(1.0f, 0.3f);
  p.colorOverLifetime = ParticleGradient({{0.0f, {1.0f, 1.0f, 0.8f}}, {0.5f, {1.0f, 0.55f, 0.2f}}, {1.0f, {0.6f, 0.1f, 0.05f}}},
                                         {{0.0f, 1.0f}, {1.0f, 0.0f}});
  p.blend = ParticleBlend::Additive;
  return p;
}

ParticleSettings FrostTrail() {
  ParticleSettings p;
  p.rateOverTime = 60.0f;
  p.maxParticles = 50;
  p.startLifetime = MinMaxFloat::Between(0.3f, 0.55f);
  p.startSpeed = MinMaxFloat::Between(0.02f, 0.15f);
  p.startSize = MinMaxFloat::Between(0.025f, 0.05f);
  p.startRotation = MinMaxFloat::Between(0.0f, 360.0f);
  p.startColor = ParticleColor::Between({0.9f, 0.97f, 1.0f, 0.85f}, {0.65f, 0.85f, 1.0f, 0.85f});
  p.shape.type = ParticleShapeType::Sphere;
  p.shape.radius = 0.04f;
  p.simulationSpace = ParticleSimulationSpace::World;
  p.gravityModifier = 0.05f;  // frost settles slowly
  p.drag = 2.0f;
  p.sizeOverLifetime = Curve::Linear(1.0f, 0.5f);
  p.colorOverLifetime = ParticleGradient::Fade(1.0f, 0.0f);
  return p;
}

// A burst thrown out in every direction (the shape is a sphere, so it reads the same however the
// effect is turned).
ParticleSettings Burst(int count, float speed, float size, const ParticleColor& color, ParticleBlend blend) {
  ParticleSettings p;
  p.duration = 0.6f;
  p.looping = false;
  p.rateOverTime = 0.0f;
  p.bursts = {{0.0f, count}};
  p.maxParticles = count;
  p.startLifetime = MinMaxFloat::Between(0.35f, 0.7f);
  p.startSpeed = MinMaxFloat::Between(0.4f * speed, speed);
  p.startSize = MinMaxFloat::Between(0.6f * size, size);
  p.startRotation = MinMaxFloat::Between(0.0f, 360.0f);
  p.startColor = color;
  p.shape.type = ParticleShapeType::Sphere;
  p.shape.radius = 0.04f;
  p.simulationSpace = ParticleSimulationSpace::World;
  p.drag = 3.0f;
  p.sizeOverLifetime = Curve::Linear(1.0f, 1.6f);
  p.colorOverLifetime = ParticleGradient({}, {{0.0f, 1.0f}, {0.6f, 0.8f}, {1.0f, 0.0f}});
  p.blend = blend;
  return p;
}

// Sparks that streak off and fall.
ParticleSettings Sparks(int count, float speed, const ParticleColor& color) {
  ParticleSettings p = Burst(count, speed, 0.02f, color, ParticleBlend::Additive);
  p.startLifetime = MinMaxFloat::Between(0.2f, 0.45f);
  p.gravityModifier = 0.8f;
  p.drag = 1.0f;
  p.sizeOverLifetime = Curve::Linear(1.0f, 0.4f);
  p.renderMode = ParticleRenderMode::Stretched;
  p.stretchLength = 0.03f;
  return p;
}

// Flames rising from a burning car, for as long as the car burns (the state removes them).
ParticleSettings CarFlames() {
  ParticleSettings p = FlameTrail();
  p.rateOverTime = 70.0f;
  p.maxParticles = 70;
  p.startLifetime = MinMaxFloat::Between(0.35f, 0.6f);
  p.startSpeed = MinMaxFloat::Between(0.1f, 0.3f);
  p.startSize = MinMaxFloat::Between(0.05f, 0.09f);
  p.shape.type = ParticleShapeType::Box;
  p.shape.boxSize = Vector3(0.16f, 0.02f, 0.32f);  // the car's roof and bonnet
  p.gravityModifier = -0.35f;                      // the flames stand up off the moving car
  p.inheritVelocity = 0.3f;
  return p;
}

ParticleSettings CarSmoke() {
  ParticleSettings p;
  p.rateOverTime = 14.0f;
  p.maxParticles = 30;
  p.startLifetime = MinMaxFloat::Between(0.8f, 1.3f);
  p.startSpeed = MinMaxFloat::Between(0.05f, 0.15f);
  p.startSize = MinMaxFloat::Between(0.08f, 0.14f);
  p.startRotation = MinMaxFloat::Between(0.0f, 360.0f);
  p.angularVelocity = MinMaxFloat::Between(-30.0f, 30.0f);
  p.startColor = ParticleColor::Between({0.25f, 0.22f, 0.2f, 0.55f}, {0.4f, 0.38f, 0.36f, 0.5f});
  p.shape.type = ParticleShapeType::Sphere;
  p.shape.radius = 0.08f;
  p.simulationSpace = ParticleSimulationSpace::World;
  p.gravityModifier = -0.08f;
  p.drag = 0.5f;
  p.sizeOverLifetime = Curve::Linear(0.6f, 2.2f);
  p.colorOverLifetime = ParticleGradient({}, {{0.0f, 0.0f}, {0.15f, 1.0f}, {1.0f, 0.0f}});
  return p;
}

// Frost specks drifting off a frozen car; FreezeEffectHandler sets their life to the freeze's.
ParticleSettings CarFrost() {
  ParticleSettings p = FrostTrail();
  p.rateOverTime = 18.0f;
  p.maxParticles = 80;
  p.startSpeed = MinMaxFloat::Between(0.01f, 0.05f);
  p.shape.type = ParticleShapeType::Box;
  p.shape.boxSize = Vector3(0.24f, 0.14f, 0.44f);  // the ice shell
  p.gravityModifier = 0.0f;
  p.sizeOverLifetime = Curve::EaseInOut(0.0f, 0.5f, 1.0f, 0.2f);
  p.colorOverLifetime = ParticleGradient({}, {{0.0f, 0.0f}, {0.1f, 1.0f}, {0.7f, 0.8f}, {1.0f, 0.0f}});
  p.blend = ParticleBlend::Additive;
  return p;
}

// --- The thunder bolt ----------------------------------------------------------------------

// A jagged bolt from kBoltHeight down to the origin, bright and slightly see-through.
Mesh BoltMesh() {
  Mesh m;
  const Vector4 white(1.0f, 1.0f, 0.85f, 0.95f), blue(0.6f, 0.8f, 1.0f, 0.6f);
  // Kinks of the bolt (x, y, z), top to bottom.
  const Vector3 kinks[] = {{0.0f, kBoltHeight, 0.0f}, {0.07f, 0.85f, 0.02f}, {-0.04f, 0.62f, -0.03f},
                           {0.05f, 0.4f, 0.03f},      {-0.03f, 0.2f, 0.0f},  {0.0f, 0.0f, 0.0f}};
  auto segment = [&m](const Vector3& a, const Vector3& b, float width, const Vector4& colour) {
    const Vector3 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length <= 0.0f) return;
    // A thin box along y, turned from the vertical onto the segment and centred on it.
    Matrix4 place = glm::translate(Matrix4(1.0f), 0.5f * (a + b));
    const Vector3 axis = glm::cross(Vector3(0.0f, 1.0f, 0.0f), d / length);
    const float sine = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    if (sine > 1e-5f) place = glm::rotate(place, std::asin(std::min(sine, 1.0f)), axis / sine);
    m.Append(MeshBuilder::Box(Vector3(width, length, width), colour), place);
  };
  for (std::size_t i = 0; i + 1 < std::size(kinks); ++i) {
    segment(kinks[i], kinks[i + 1], 0.035f, blue);   // the glow around the bolt
    segment(kinks[i], kinks[i + 1], 0.014f, white);  // its white-hot core
  }
  // Two forks off the main bolt.
  segment(kinks[1], Vector3(0.16f, 0.7f, 0.05f), 0.01f, white);
  segment(kinks[3], Vector3(-0.12f, 0.28f, -0.06f), 0.01f, white);
  return m;
}

// The bolt stands upright whichever way its effect was placed (on a slowed car the effect is
// turned on its side), flickers twice and fades.
class ThunderBoltLook : public Component {
 public:
  Ref<MeshRenderer> bolt;
  bool steady = false;  // reduced motion: one soft fade, no flicker

 protected:
  void LateUpdate() override {
    elapsed_ += time().deltaTime();
    transform().SetRotation(math::Identity());
    if (MeshRenderer* r = bolt.get()) {
      float a = 0.0f;
      if (steady) a = elapsed_ < kBoltSeconds ? kCalmAlpha * (1.0f - elapsed_ / kBoltSeconds) : 0.0f;
      else if (elapsed_ < 0.07f) a = 1.0f;
      else if (elapsed_ < 0.11f) a = 0.15f;
      else if (elapsed_ < 0.2f) a = 1.0f;
      else if (elapsed_ < kBoltSeconds) a = 1.0f - (elapsed_ - 0.2f) / (kBoltSeconds - 0.2f);
      r->tint.a = a;
      r->SetEnabled(a > 0.0f);
    }
  }

 private:
  float elapsed_ = 0.0f;
};

// --- Templates -----------------------------------------------------------------------------

TemplateRef FireBurstTemplate() {
  static const TemplateRef t = MakeTemplate("FireBurst", [](Scene& s) {
    GameObject* o = s.CreateObject("FireBurst");
    Particles(s, *o, "Flames", Burst(36, 1.4f, 0.12f, ParticleColor::Between({1.0f, 0.85f, 0.3f, 1.0f}, {1.0f, 0.4f, 0.08f, 1.0f}),
                                     ParticleBlend::Additive));
    Particles(s, *o, "Sparks", Sparks(28, 2.4f, ParticleColor::Between({1.0f, 0.95f, 0.5f, 1.0f}, {1.0f, 0.55f, 0.15f, 1.0f})));
    Particles(s, *o, "Smoke", Burst(12, 0.5f, 0.16f, ParticleColor::Between({0.2f, 0.18f, 0.16f, 0.6f}, {0.35f, 0.32f, 0.3f, 0.5f}),
                                    ParticleBlend::Alpha));
    OneShot(s, *o, "a_FireHit", "fire_crackle", 0.7f, kHitSoundVolume);
    CalmEffectIfChosen(s, *o);
    return o;
  });
  return t;
}

TemplateRef IceBurstTemplate() {
  static const TemplateRef t = MakeTemplate("IceBurst", [](Scene& s) {
    GameObject* o = s.CreateObject("IceBurst");
    // Shards: flat pale squares that tumble as they fall.
    ParticleSettings shards = Sparks(26, 1.8f, ParticleColor::Between({0.85f, 0.95f, 1.0f, 1.0f}, {0.55f, 0.8f, 1.0f, 1.0f}));
    shards.renderMode = ParticleRenderMode::Billboard;
    shards.sprite = ParticleSprite::Square;
    shards.tumble = true;
    shards.startSize = MinMaxFloat::Between(0.015f, 0.03f);
    shards.angularVelocity = MinMaxFloat::Between(-360.0f, 360.0f);
    shards.blend = ParticleBlend::Alpha;
    shards.sizeOverLifetime = Curve::Constant(1.0f);
    Particles(s, *o, "Shards", shards);
    Particles(s, *o, "Frost", Burst(24, 0.9f, 0.1f, ParticleColor::Between({0.95f, 0.98f, 1.0f, 0.8f}, {0.7f, 0.88f, 1.0f, 0.7f}),
                                    ParticleBlend::Additive));
    OneShot(s, *o, "a_FreezeHit", "ice_crack", 0.6f, kHitSoundVolume);
    CalmEffectIfChosen(s, *o);
    return o;
  });
  return t;
}

// The flames a burning car shows; placed under the car's body group just above the roof.
TemplateRef BurningCarTemplate() {
  static const TemplateRef t = MakeTemplate("CarOnFire", [](Scene& s) {
    GameObject* o = s.CreateObject("CarOnFire");
    o->transform().SetLocalPosition(Vector3(0.0f, 0.06f, 0.0f));
    Particles(s, *o, "Flames", CarFlames());
    Particles(s, *o, "Smoke", CarSmoke())->transform().SetLocalPosition(Vector3(0.0f, 0.05f, 0.0f));
    return o;
  });
  return t;
}

// The ice a frozen car is locked in. The freeze places its effect turned -90 degrees about x at
// half scale; the shell's holder turns and scales it back, so the ice sits square on the car.
TemplateRef FrozenCarTemplate() {
  static const TemplateRef t = MakeTemplate("CarInIce", [](Scene& s) {
    GameObject* o = s.CreateObject("CarInIce");
    GameObject* holder = s.CreateObject("Upright", &o->transform());
    holder->transform().SetLocalRotation(math::Euler(90.0f, 0.0f, 0.0f));
    holder->transform().SetLocalScale(Vector3(2.0f));
    GameObject* shellObj = s.CreateObject("IceShell", &holder->transform());
    shellObj->transform().SetLocalPosition(Vector3(0.0f, -0.005f, 0.0f));
    Mesh ice = MeshBuilder::Box(Vector3(0.25f, 0.17f, 0.45f), Vector4(0.72f, 0.9f, 1.0f, 0.5f));
    // A few crystals standing on the block.
    const Vector4 crystal(0.85f, 0.96f, 1.0f, 0.65f);
    const float spots[][3] = {{0.06f, 0.1f, 0.12f}, {-0.07f, 0.1f, -0.05f}, {0.02f, 0.1f, -0.16f}};
    for (const auto& p : spots)
      ice.Append(MeshBuilder::Box(Vector3(0.035f, 0.06f, 0.035f), crystal),
                 glm::rotate(glm::translate(Matrix4(1.0f), Vector3(p[0], p[1], p[2])), 0.6f, Vector3(0.3f, 0.2f, 1.0f)));
    auto* shell = shellObj->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(std::move(ice)), Vector4(1.0f), ShadowCasting::Off);
    ParticleSystem* frost = Particles(s, *holder, "Frost", CarFrost());
    auto* fade = o->AddComponent<game::FreezeEffectHandler>();
    fade->particles = frost;
    fade->shell = shell;
    return o;
  });
  return t;
}

TemplateRef ProjectileTemplate(const std::string& name, bool freeze) {
  return MakeTemplate(name, [name, freeze](Scene& s) {
    GameObject* o = s.CreateObject(name);
    o->SetLayer(layers::IgnoreRaycast);  // the cars' rays look through it
    // A trigger of its own, without a body: it moves itself, and a bodiless trigger is tested
    // against the cars' bodies only, not against the road and the floor every tick.
    auto* trigger = o->AddComponent<SphereCollider>();
    trigger->radius = kTriggerRadius;
    trigger->isTrigger = true;
    if (freeze) {
      Ball(s, *o, Vector4(0.82f, 0.94f, 1.0f, 1.0f), Vector4(0.55f, 0.82f, 1.0f, 0.4f));
      Particles(s, *o, "FrostTrail", FrostTrail());
    } else {
      Ball(s, *o, Vector4(1.0f, 0.78f, 0.25f, 1.0f), Vector4(1.0f, 0.42f, 0.08f, 0.45f));
      Particles(s, *o, "FlameTrail", FlameTrail());
    }
    OneShot(s, *o, "a_Throw", "whoosh", 0.45f, 0.6f);
    auto* flight = o->AddComponent<game::CustomProjectile>();
    o->AddComponent<TickInterpolated>();  // it flies in the physics tick: drawn between its ticks
    flight->isFreezePower = freeze;
    flight->explodeEffect = freeze ? IceBurstTemplate() : FireBurstTemplate();
    flight->carEffect = freeze ? FrozenCarTemplate() : BurningCarTemplate();
    return o;
  });
}

TemplateRef ThunderBurstTemplate() {
  static const TemplateRef t = MakeTemplate("ThunderBurst", [](Scene& s) {
    GameObject* o = s.CreateObject("ThunderBurst");
    ParticleSettings flash = Burst(6, 0.05f, 0.5f, ParticleColor(Vector4(0.85f, 0.92f, 1.0f, 0.9f)), ParticleBlend::Additive);
    flash.startLifetime = MinMaxFloat::Between(0.1f, 0.18f);
    flash.sizeOverLifetime = Curve::Linear(0.6f, 1.4f);
    Particles(s, *o, "Flash", flash);
    Particles(s, *o, "Sparks", Sparks(34, 2.2f, ParticleColor::Between({0.8f, 0.9f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.7f, 1.0f})));
    GameObject* boltObj = s.CreateObject("Bolt", &o->transform());
    auto* bolt = boltObj->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(BoltMesh()), Vector4(1.0f), ShadowCasting::Off);
    auto* look = boltObj->AddComponent<ThunderBoltLook>();
    look->bolt = bolt;
    look->steady = ReducedMotionChosen(s);
    CalmEffectIfChosen(s, *o);
    return o;
  });
  return t;
}

}  // namespace

void BuildAttackContent(Scene& s, game::NitrosHandler& powers) {
  powers.grenadeFire = ProjectileTemplate("FireBallProjectile", false);
  powers.grenadeFreeze = ProjectileTemplate("FreezeBallProjectile", true);
  powers.thorEffect = ThunderBurstTemplate();
  Sound(s, powers.gameObject(), "a_ThunderClap", "thunder_clap", 1.6f, 0.9f);
}

// The fire burst and the flames of a burning car, shared with the agent's missile.
platform::TemplateRef FireHitBurst() { return FireBurstTemplate(); }
platform::TemplateRef BurningCarEffect() { return BurningCarTemplate(); }

}  // namespace content
