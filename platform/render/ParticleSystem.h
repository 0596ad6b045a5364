#pragma once
// ParticleSystem: a cloud of short-lived points emitted by a scene object (respawn puffs, sparks,
// wheel dust, confetti), simulated on the CPU, drawn by ParticleRenderer.
//
// Simulation needs no GL context: headless runs and tests step the same systems the windowed game
// draws. In a run nobody watches (EngineConfig::presentation off) particles are born, age and die
// exactly as they do on screen, so a system ends and runs its stop action at the same frame, but
// nothing works out where they are; a system with no stop action emits none at all (it plays, and
// its clock runs, as it would on screen). Each frame's Update ages, moves and retires the live particles with the frame's scaled
// delta time (so time scale 0 freezes them, and the power wheel's slow motion slows them), then
// emits: `rateOverTime` particles a second while playing, plus each burst when the system's clock
// passes its time. The clock runs from 0 to `duration`; a looping system starts over, a
// non-looping one stops emitting at the end. Stop() ends emission and lets the live particles
// finish their lives; Clear() removes them at once; Pause() freezes everything until UnPause().
//
// Particles live in one flat array of `Particle` records sized to `maxParticles` when the system
// wakes (or when `maxParticles` grows): emitting and retiring never allocate. A dead particle is
// replaced by the last one, so the array stays packed; emission beyond `maxParticles` is dropped.
//
// Emitted particles start on the shape (point, sphere, cone, box, in the object's local frame
// turned by `shape.rotation`) and move along its direction at `startSpeed`. A cone opens around
// the local +y axis (up: sparks, dust and confetti rise), a box emits along +y, a sphere and a
// point emit outward in every direction. Rate-emitted particles are spread over the frame:
// each is born at its own moment inside it, aged by the rest of the frame and, in world space,
// placed along the emitter's path since the last frame, so a fast car leaves an even dust trail
// rather than a clump per frame.
//
// Simulation space. World: particles are stored in world coordinates and stay where they were
// emitted when the object moves (dust behind wheels). Local: they are stored in the object's
// local frame and move with it (a nitro flame on the exhaust). Gravity (9.81 m/s^2 down in the
// world, times `gravityModifier`) is turned into the local frame for local systems. Drag takes
// `drag * dt` of the velocity each frame. `inheritVelocity` adds that share of the velocity of the
// RigidBody on the object or its nearest parent to each particle born (world space only).
//
// Randomness. Each system has its own generator (Random.h), seeded from the scene's seed, the
// object's name and the moment it woke (or from `randomSeed` when set): a headless run with a
// seed gives the same particles every time, and whether effects exist at all never shifts the
// scene's random stream that the race draws from.
//
// Size and colour over lifetime are multipliers evaluated at the particle's normalised age
// (0 at birth, 1 at death) when the particle is drawn: `sizeOverLifetime` is a Curve,
// `colorOverLifetime` a ParticleGradient (colour keys and alpha keys, linear between keys).
//
// When a non-looping system has finished (or has been stopped) and its last particle has died,
// `stopAction` runs once: Destroy removes the object (one-shot effects made by Instantiate),
// Disable deactivates it. Objects carrying particle systems are tagged "ParticleSystem" by the
// presets, so the race's pause can find them.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Curve.h"
#include "platform/math/Math.h"
#include "platform/random/Random.h"

namespace platform {

// A float that is either a constant or drawn uniformly between two values.
struct MinMaxFloat {
  float min = 0.0f;
  float max = 0.0f;
  MinMaxFloat() = default;
  MinMaxFloat(float constant) : min(constant), max(constant) {}  // a plain number converts
  static MinMaxFloat Between(float a, float b) {
    MinMaxFloat v;
    v.min = a;
    v.max = b;
    return v;
  }
  float Draw(Random& random) const { return min == max ? min : random.Range(min, max); }
};

// A colour (sRGB 0..1, straight alpha): constant, a random blend of two, or one picked at random
// from a palette (when the palette is not empty).
struct ParticleColor {
  Vector4 a{1.0f};
  Vector4 b{1.0f};
  std::vector<Vector4> palette;
  ParticleColor() = default;
  ParticleColor(const Vector4& constant) : a(constant), b(constant) {}  // a plain colour converts
  static ParticleColor Between(const Vector4& first, const Vector4& second) {
    ParticleColor c;
    c.a = first;
    c.b = second;
    return c;
  }
  static ParticleColor Palette(std::vector<Vector4> colors) {
    ParticleColor c;
    c.palette = std::move(colors);
    return c;
  }
  Vector4 Draw(Random& random) const {
    if (!palette.empty()) return palette[static_cast<std::size_t>(random.Range(0, static_cast<int>(palette.size())))];
    return a == b ? a : glm::mix(a, b, random.Value());
  }
};

// Colour and alpha keyed over a particle's normalised age, linear between keys, holding the end
// keys outside them. No colour keys means white, no alpha keys means opaque.
class ParticleGradient {
 public:
  struct ColorKey {
    float time = 0.0f;
    Vector3 color{1.0f};
  };
  struct AlphaKey {
    float time = 0.0f;
    float alpha = 1.0f;
  };
  ParticleGradient() = default;
  ParticleGradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
  // Fades alpha from `start` to `end` over the lifetime, colour white.
  static ParticleGradient Fade(float start, float end) { return ParticleGradient({}, {{0.0f, start}, {1.0f, end}}); }

  Vector4 Evaluate(float t) const;
  const std::vector<ColorKey>& colorKeys() const { return colors_; }
  const std::vector<AlphaKey>& alphaKeys() const { return alphas_; }

 private:
  std::vector<ColorKey> colors_;  // sorted by time
  std::vector<AlphaKey> alphas_;
};

enum class ParticleShapeType { Point, Sphere, Cone, Box };

struct ParticleShape {
  ParticleShapeType type = ParticleShapeType::Point;
  float radius = 0.1f;            // metres: sphere radius, cone base radius
  float angle = 25.0f;            // degrees: the cone's half angle around its axis
  Vector3 boxSize{0.1f};          // metres, the whole box
  bool fromShell = false;         // sphere: emit on the surface rather than in the volume
  Vector3 position{0.0f};         // offset from the object, in its local frame
  Vector3 rotation{0.0f};         // Euler degrees turning the shape (the cone's axis is its +y)
};

struct ParticleBurst {
  float time = 0.0f;  // seconds on the system's clock, in [0, duration)
  int count = 10;
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopAction { None, Destroy, Disable };
enum class ParticleBlend { Alpha, Additive };
// Billboard: camera-facing quads turned by the particle's rotation. Stretched: quads drawn along
// the particle's velocity (sparks, streaks), `stretchLength` long per metre per second.
enum class ParticleRenderMode { Billboard, Stretched };
enum class ParticleSprite { Soft, Square };  // soft round puff, or a flat square (confetti)

struct ParticleSettings {
  // Clock and playback.
  float duration = 1.0f;  // seconds
  bool looping = true;
  bool playOnAwake = true;
  ParticleStopAction stopAction = ParticleStopAction::None;

  // Each particle at birth.
  MinMaxFloat startLifetime = 1.0f;   // seconds
  MinMaxFloat startSpeed = 1.0f;      // metres per second along the shape's direction
  MinMaxFloat startSize = 0.1f;       // metres, the quad's width
  MinMaxFloat startRotation = 0.0f;   // degrees, around the view axis
  MinMaxFloat angularVelocity = 0.0f; // degrees per second
  ParticleColor startColor;

  // Emission.
  float rateOverTime = 10.0f;  // particles per second while playing
  std::vector<ParticleBurst> bursts;
  int maxParticles = 200;
  ParticleShape shape;

  // Motion.
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  float gravityModifier = 0.0f;  // times 9.81 m/s^2 downward
  float drag = 0.0f;             // share of the velocity lost per second
  float inheritVelocity = 0.0f;  // share of the emitter's RigidBody velocity (world space)

  // Over the lifetime (normalised age 0..1).
  Curve sizeOverLifetime = Curve::Constant(1.0f);
  ParticleGradient colorOverLifetime;

  // Drawing.
  ParticleBlend blend = ParticleBlend::Alpha;
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  ParticleSprite sprite = ParticleSprite::Soft;
  float stretchLength = 0.05f;  // Stretched: extra length in metres per metre per second of speed
  bool tumble = false;          // Billboard: the quad flips as it turns (falling paper)

  std::uint64_t randomSeed = 0;  // 0: derived from the scene's seed
};

// One live particle. Position and velocity are in the simulation space.
struct Particle {
  Vector3 position{0.0f};
  Vector3 velocity{0.0f};
  Vector4 color{1.0f};  // start colour
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 0.1f;      // start size
  float rotation = 0.0f;  // degrees
  float angularVelocity = 0.0f;
};

class ParticleSystem : public Component {
 public:
  // Settings are best given here (AddComponent<ParticleSystem>(ParticlePresets::ImpactSparks())):
  // an active object wakes the component inside AddComponent, and playOnAwake and randomSeed are
  // read then. Other settings may be changed at any time.
  explicit ParticleSystem(ParticleSettings s = {}) : settings(std::move(s)) {}

  ParticleSettings settings;

  // Starts (or resumes after Pause) emitting; a stopped or finished system starts its clock over.
  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  // Removes every live particle at once (emission goes on if playing).
  void Clear();
  void Pause() { paused_ = true; }
  void UnPause() { paused_ = false; }
  // Emits n particles now, whether or not the system is playing (bounded by maxParticles).
  void Emit(int n);

  bool isPlaying() const { return emitting_ && !paused_; }
  bool isEmitting() const { return emitting_; }
  bool isPaused() const { return paused_; }
  // Emitting, or with particles still alive.
  bool isAlive() const { return emitting_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float systemTime() const { return clock_; }  // seconds on the system's clock

  const std::vector<Particle>& particles() const { return particles_; }
  // From the simulation space to the world: identity for world space, the object's matrix for local.
  Matrix4 simulationToWorld() const;
  // Multipliers at a particle's age: size (of the start size) and colour (of the start colour).
  float SizeOf(const Particle& p) const;
  Vector4 ColorOf(const Particle& p) const;

  // Steps the system by dt seconds (what Update does with the frame's scaled delta time).
  void Simulate(float dt);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Reserve();
  // Emits one particle born `age` seconds ago; `along` 0..1 places it on the emitter's path
  // since the last frame (world space: 0 the old pose, 1 the current one).
  void EmitOne(float age, float along);
  void Integrate(Particle& p, float dt, const Vector3& gravity) const;
  Vector3 Gravity() const;  // in the simulation space

  std::vector<Particle> particles_;
  Random random_;
  bool presenting_ = true;  // someone sees the particles move (the engine's presentation)
  float clock_ = 0.0f;
  float rateCarry_ = 0.0f;  // fractional particles owed by rate emission
  bool emitting_ = false;
  bool paused_ = false;
  bool stopActionDone_ = true;
  // World pose of the emitter at the last step and now, for placing world-space particles.
  Vector3 lastPosition_{0.0f};
  bool havePosition_ = false;
  Matrix4 emitterNow_{1.0f};
  Vector3 emitterVelocity_{0.0f};
};

}  // namespace platform
