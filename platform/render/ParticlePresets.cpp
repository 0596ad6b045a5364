/*
 * Describes four particle effects as plain settings and places any such settings in a scene. The
 * preset functions build and return a fresh value each time, so a caller can adjust one before
 * handing it to Spawn. Three are single bursts, while the dust is a looping stream. All four
 * simulate in world space, so particles already released are not tied to a moving emitter.
 */
#include "platform/render/ParticlePresets.h"

#include <string>
#include <utility>

#include "platform/core/Scene.h"

namespace platform {

ParticleSettings ParticlePresets::RespawnCloud() {
  ParticleSettings s;
  s.duration = 1.0f;
  s.looping = false;
  s.rateOverTime = 0.0f;
  s.bursts = {{0.0f, 18}, {0.08f, 10}};  // a second, smaller puff keeps the cloud from popping
  // Both bursts together make 28 particles, which fit under this cap.
  s.maxParticles = 40;
  s.startLifetime = MinMaxFloat::Between(0.7f, 1.1f);
  s.startSpeed = MinMaxFloat::Between(0.25f, 0.6f);
  s.startSize = MinMaxFloat::Between(0.12f, 0.2f);
  s.startRotation = MinMaxFloat::Between(0.0f, 360.0f);
  s.angularVelocity = MinMaxFloat::Between(-40.0f, 40.0f);
  s.startColor = ParticleColor::Between({1.0f, 1.0f, 1.0f, 0.9f}, {0.78f, 0.8f, 0.82f, 0.9f});
  s.shape.type = ParticleShapeType::Sphere;
  s.shape.radius = 0.15f;  // about a car's half length
  s.simulationSpace = ParticleSimulationSpace::World;
  s.gravityModifier = -0.02f;  // drifts up a little
  s.drag = 2.5f;               // puffs burst out, then hang
  s.sizeOverLifetime = Curve::EaseInOut(0.0f, 0.6f, 1.0f, 1.8f);
  // No colour keys are given, just alpha: it rises from 0 to full in the first tenth of a life,
  // then thins to 0.8 by halfway and to nothing at the end.
  s.colorOverLifetime = ParticleGradient({}, {{0.0f, 0.0f}, {0.1f, 1.0f}, {0.5f, 0.8f}, {1.0f, 0.0f}});
  s.blend = ParticleBlend::Alpha;
  return s;
}

ParticleSettings ParticlePresets::ImpactSparks() {
  ParticleSettings s;
  s.duration = 0.5f;
  s.looping = false;
  s.rateOverTime = 0.0f;
  s.bursts = {{0.0f, 24}};
  s.maxParticles = 32;
  // The longest life, 0.45, ends within the 0.5 duration, as the burst comes at time 0.
  s.startLifetime = MinMaxFloat::Between(0.2f, 0.45f);
  s.startSpeed = MinMaxFloat::Between(1.2f, 2.8f);
  s.startSize = MinMaxFloat::Between(0.012f, 0.022f);
  s.startColor = ParticleColor::Between({1.0f, 0.95f, 0.45f, 1.0f}, {1.0f, 0.6f, 0.15f, 1.0f});
  s.shape.type = ParticleShapeType::Cone;
  s.shape.angle = 65.0f;
  s.shape.radius = 0.01f;
  s.simulationSpace = ParticleSimulationSpace::World;
  s.gravityModifier = 1.0f;
  s.drag = 1.0f;
  s.sizeOverLifetime = Curve::Linear(1.0f, 0.4f);
  s.colorOverLifetime = ParticleGradient({{0.0f, {1.0f, 1.0f, 1.0f}}, {1.0f, {1.0f, 0.45f, 0.2f}}},
                                         {{0.0f, 1.0f}, {0.7f, 0.9f}, {1.0f, 0.0f}});
  // Additive blending brightens what lies behind, so overlapping sparks glow.
  s.blend = ParticleBlend::Additive;
  s.renderMode = ParticleRenderMode::Stretched;
  s.stretchLength = 0.025f;  // a 2 m/s spark is a 5 cm streak
  return s;
}

ParticleSettings ParticlePresets::WheelDust() {
  ParticleSettings s;
  s.duration = 1.0f;
  s.looping = true;
  // Unlike the other presets, this one is not set to play on awake.
  s.playOnAwake = false;
  // At 35 a second and lives of up to 0.6 s, about 21 particles are alive at once, well under the
  // cap of 40. Raise the cap along with the rate or lifetime.
  s.rateOverTime = 35.0f;
  s.maxParticles = 40;
  s.startLifetime = MinMaxFloat::Between(0.35f, 0.6f);
  s.startSpeed = MinMaxFloat::Between(0.05f, 0.25f);
  s.startSize = MinMaxFloat::Between(0.03f, 0.06f);
  s.startRotation = MinMaxFloat::Between(0.0f, 360.0f);
  s.startColor = ParticleColor::Between({0.76f, 0.64f, 0.48f, 0.55f}, {0.66f, 0.55f, 0.4f, 0.55f});
  s.shape.type = ParticleShapeType::Cone;
  s.shape.angle = 40.0f;
  s.shape.radius = 0.02f;  // the width of a toy tyre
  s.simulationSpace = ParticleSimulationSpace::World;
  s.gravityModifier = 0.05f;  // settles back toward the road
  s.drag = 3.0f;
  s.inheritVelocity = 0.15f;
  s.sizeOverLifetime = Curve::Linear(1.0f, 2.5f);
  // Multiplies down from a start alpha of 0.55, so the dust is see-through from the beginning.
  s.colorOverLifetime = ParticleGradient::Fade(1.0f, 0.0f);
  s.blend = ParticleBlend::Alpha;
  return s;
}

ParticleSettings ParticlePresets::Confetti() {
  ParticleSettings s;
  s.duration = 3.0f;
  s.looping = false;
  s.rateOverTime = 0.0f;
  s.bursts = {{0.0f, 60}};
  s.maxParticles = 80;
  // The duration of 3 covers the longest life here.
  s.startLifetime = MinMaxFloat::Between(2.0f, 3.0f);
  s.startSpeed = MinMaxFloat::Between(1.5f, 2.6f);
  s.startSize = MinMaxFloat::Between(0.025f, 0.04f);
  s.startRotation = MinMaxFloat::Between(0.0f, 360.0f);
  s.angularVelocity = MinMaxFloat::Between(-540.0f, 540.0f);
  s.startColor = ParticleColor::Palette({{0.95f, 0.2f, 0.25f, 1.0f},
                                         {1.0f, 0.8f, 0.15f, 1.0f},
                                         {0.2f, 0.75f, 0.3f, 1.0f},
                                         {0.2f, 0.5f, 0.95f, 1.0f},
                                         {0.85f, 0.35f, 0.9f, 1.0f}});
  s.shape.type = ParticleShapeType::Cone;
  s.shape.angle = 30.0f;
  s.shape.radius = 0.05f;
  s.simulationSpace = ParticleSimulationSpace::World;
  s.gravityModifier = 0.3f;  // paper falls slowly...
  s.drag = 1.8f;             // ...once the air has stopped it
  // Paper stays solid for 85% of its life: a piece living 2 s starts to fade at 1.7 s.
  s.colorOverLifetime = ParticleGradient({}, {{0.0f, 1.0f}, {0.85f, 1.0f}, {1.0f, 0.0f}});
  s.blend = ParticleBlend::Alpha;
  s.sprite = ParticleSprite::Square;
  s.tumble = true;
  return s;
}

// Takes the settings by value, so the change to stopAction stays out of the caller's copy and
// replaces whatever it held. The object is placed before the component is added, so the system
// finds its final pose when attached. The returned pointer is not owned by the caller and should
// not be kept past the effect's end, since the system is set to destroy on stop.
ParticleSystem* ParticlePresets::Spawn(Scene& scene, const std::string& name, ParticleSettings settings,
                                       const Vector3& position, const Quaternion& rotation) {
  GameObject* obj = scene.CreateObject(name);
  obj->SetTag("ParticleSystem");
  obj->transform().SetPositionAndRotation(position, rotation);
  settings.stopAction = ParticleStopAction::Destroy;
  return obj->AddComponent<ParticleSystem>(std::move(settings));
}

}  // namespace platform
