/*
 * Ages particles in a packed array and gives birth to new ones as a clock passes bursts and builds
 * up rate emission. Awake seeds the generator and reads whether anyone is watching, then may call
 * Play; from there Update feeds each frame's time to Simulate. Both Simulate and Emit create
 * particles through EmitOne, which relies on the emitter pose and velocity its caller has just
 * stored. With presentation off, motion is skipped but the random draws are still made, so
 * lifetimes match. The stop action is decided at the end of Simulate.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

constexpr float kGravity = 9.81f;      // m/s^2, the physics world's
constexpr float kMinDuration = 1e-3f;  // seconds: a shorter clock would loop without end

// The bytes are read as unsigned char so that values above 127 do not sign-extend into the high
// bits before the xor.
std::uint64_t Fnv1a(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Slices of equal height on a sphere have equal area, so a uniform height and a uniform angle give
// directions without bunching at the poles.
Vector3 RandomDirection(Random& random) {
  const float z = random.Range(-1.0f, 1.0f);
  const float phi = random.Range(0.0f, 2.0f * math::Pi);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), z, r * std::sin(phi)};
}

}  // namespace

ParticleGradient::ParticleGradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
    : colors_(std::move(colors)), alphas_(std::move(alphas)) {
  // A stable sort keeps keys of equal time in the order given, which allows a hard step: with two
  // keys at 0.5, the first ends the blend before it and the second starts the one after.
  std::stable_sort(colors_.begin(), colors_.end(), [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
  std::stable_sort(alphas_.begin(), alphas_.end(), [](const AlphaKey& a, const AlphaKey& b) { return a.time < b.time; });
}

namespace {
// Blends between the first key at or after t and the one before it: for keys at 0.2 and 0.6, t =
// 0.3 lies a quarter of the way.
template <class Key, class Value, class Get>
Value Interpolate(const std::vector<Key>& keys, float t, Value none, Get get) {
  if (keys.empty()) return none;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    const float span = keys[i].time - keys[i - 1].time;
    const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
    return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
  }
  return get(keys.back());
}
}  // namespace

Vector4 ParticleGradient::Evaluate(float t) const {
  const Vector3 c = Interpolate(colors_, t, Vector3(1.0f), [](const ColorKey& k) { return k.color; });
  const float a = Interpolate(alphas_, t, 1.0f, [](const AlphaKey& k) { return k.alpha; });
  return {c, a};
}

void ParticleSystem::Awake() {
  std::uint64_t seed = settings.randomSeed;
  if (seed == 0) {
    // The scene's seed (read, not drawn from), the object's name, and when and where in the
    // scene's creation order the system woke: same run, same particles; two systems apart.
    seed = scene().random().seed() ^ Fnv1a(name()) ^ (scene().objects().size() * 0x9E3779B97F4A7C15ull) ^
           (time().frameCount() * 0xC2B2AE3D27D4EB4Full);
  }
  random_.Seed(seed);
  presenting_ = engine().config().presentation;
  Reserve();
  if (settings.playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(time().deltaTime()); }

void ParticleSystem::Reserve() {
  // A negative maxParticles would turn into a huge size_t, so it is raised to 0 first.
  const auto cap = static_cast<std::size_t>(std::max(settings.maxParticles, 0));
  if (particles_.capacity() < cap) particles_.reserve(cap);
}

void ParticleSystem::Play() {
  paused_ = false;
  // Resuming from a pause keeps the clock and the fractional particle; only a system that had
  // stopped emitting starts over.
  if (!emitting_) {
    emitting_ = true;
    clock_ = 0.0f;
    rateCarry_ = 0.0f;
  }
  // Arms the stop action again, so a replayed system runs it once more when it finishes.
  stopActionDone_ = false;
}

// The stop action is left to a later Simulate, so on a paused system it waits for UnPause.
void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

Matrix4 ParticleSystem::simulationToWorld() const {
  return settings.simulationSpace == ParticleSimulationSpace::Local ? transform().localToWorldMatrix() : Matrix4(1.0f);
}

// EmitOne keeps lifetime at 1e-4 or more, so the division is defined, and particles are retired on
// reaching their lifetime, so the ratio stays below 1.
float ParticleSystem::SizeOf(const Particle& p) const {
  return p.size * settings.sizeOverLifetime.Evaluate(p.age / p.lifetime);
}

Vector4 ParticleSystem::ColorOf(const Particle& p) const {
  return p.color * settings.colorOverLifetime.Evaluate(p.age / p.lifetime);
}

Vector3 ParticleSystem::Gravity() const {
  const Vector3 g(0.0f, -kGravity * settings.gravityModifier, 0.0f);
  if (settings.simulationSpace == ParticleSimulationSpace::World) return g;
  // With w = 0 the object's position has no effect, but its scale does: at scale 2 the local pull
  // is halved, and the matrix used for drawing doubles it back.
  return Vector3(transform().worldToLocalMatrix() * Vector4(g, 0.0f));
}

void ParticleSystem::Integrate(Particle& p, float dt, const Vector3& gravity) const {
  p.velocity += gravity * dt;
  // The clamp makes heavy drag stop a particle rather than reverse it: drag 3 with dt 0.5 would
  // otherwise give a factor of -0.5.
  if (settings.drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - settings.drag * dt);
  p.position += p.velocity * dt;
  p.rotation += p.angularVelocity * dt;
}

void ParticleSystem::Emit(int n) {
  if (n <= 0) return;
  Reserve();
  // The pose is refreshed here because Emit may run before the first step or after the object has
  // moved.
  emitterNow_ = transform().localToWorldMatrix();
  lastPosition_ = transform().position();
  havePosition_ = true;
  emitterVelocity_ = Vector3(0.0f);
  if (settings.inheritVelocity != 0.0f)
    if (const RigidBody* body = gameObject().GetComponentInParent<RigidBody>())
      emitterVelocity_ = body->velocity() * settings.inheritVelocity;
  for (int i = 0; i < n; ++i) EmitOne(0.0f, 1.0f);
  // Lets a system that was never played still run its stop action once these particles die.
  stopActionDone_ = false;
}

void ParticleSystem::EmitOne(float age, float along) {
  // A dropped particle leaves before any random draw, so it does not advance the generator.
  if (static_cast<int>(particles_.size()) >= settings.maxParticles) return;
  // Nobody watches and no stop action waits for the last particle: no particle can be told
  // apart from none (whether the system plays and its clock do not depend on its particles).
  if (!presenting_ && settings.stopAction == ParticleStopAction::None) return;
  Particle p;
  // The order of these draws is part of the result: moving or adding one changes the particles a
  // given seed produces.
  p.lifetime = std::max(settings.startLifetime.Draw(random_), 1e-4f);
  const float speed = settings.startSpeed.Draw(random_);
  p.size = settings.startSize.Draw(random_);
  p.rotation = settings.startRotation.Draw(random_);
  p.angularVelocity = settings.angularVelocity.Draw(random_);
  p.color = settings.startColor.Draw(random_);

  const ParticleShape& shape = settings.shape;
  // The upward default direction is what Box uses, since it sets only a position.
  Vector3 pos(0.0f), dir(0.0f, 1.0f, 0.0f);
  switch (shape.type) {
    case ParticleShapeType::Point:
      dir = RandomDirection(random_);
      break;
    case ParticleShapeType::Sphere: {
      dir = RandomDirection(random_);
      // Volume grows with the cube of the radius, so the cube root spreads points evenly: u =
      // 0.125 lands at half the radius. The draw is made for a shell as well.
      const float u = random_.Value();
      pos = dir * (shape.fromShell ? shape.radius : shape.radius * std::cbrt(u));
      break;
    }
    case ParticleShapeType::Cone: {
      const float phi = random_.Range(0.0f, 2.0f * math::Pi);
      // The square root does the same for a disc's area: a draw of 0.25 lands at half the radius.
      const float r = shape.radius * std::sqrt(random_.Value());
      pos = Vector3(r * std::cos(phi), 0.0f, r * std::sin(phi));
      // Uniform over the cone's solid angle.
      const float cosTheta = math::Lerp(1.0f, std::cos(math::Clamp(shape.angle, 0.0f, 180.0f) * math::Deg2Rad), random_.Value());
      const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
      const float psi = random_.Range(0.0f, 2.0f * math::Pi);
      dir = Vector3(sinTheta * std::cos(psi), cosTheta, sinTheta * std::sin(psi));
      break;
    }
    case ParticleShapeType::Box:
      pos = Vector3(random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f)) * shape.boxSize;
      break;
  }
  if (!presenting_) {
    // Nobody sees where a particle goes: its life is all that counts (the system has died out
    // when the last one ends). The shape's draws above are still made, so the lives stay the same.
    if (age > 0.0f) {
      if (age >= p.lifetime) return;
      p.age = age;
    }
    particles_.push_back(p);
    return;
  }
  // Turned before the offset is added, so shape.position stays in the object's axes.
  if (shape.rotation != Vector3(0.0f)) {
    const Quaternion q = math::Euler(shape.rotation);
    pos = q * pos;
    dir = q * dir;
  }
  pos += shape.position;

  if (settings.simulationSpace == ParticleSimulationSpace::World) {
    const Vector3 now(emitterNow_[3]);
    // If the emitter went from x = 0 to x = 1, along = 0.25 shifts the birth by -0.75, to x =
    // 0.25. Only position is traced back; the orientation is the current one.
    p.position = Vector3(emitterNow_ * Vector4(pos, 1.0f)) + (lastPosition_ - now) * (1.0f - along);
    // Normalising after the transform keeps the object's scale out of the speed.
    p.velocity = math::Normalized(Vector3(emitterNow_ * Vector4(dir, 0.0f))) * speed + emitterVelocity_;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  if (age > 0.0f) {
    if (age >= p.lifetime) return;  // born and gone inside this step
    p.age = age;
    Integrate(p, age, Gravity());
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  // Zero, negative and NaN steps all stop here; emission below divides by dt.
  if (paused_ || !(dt > 0.0f)) return;
  Reserve();
  // Where the emitter is and how fast it goes matter only to particles someone sees.
  Vector3 now(0.0f), gravity(0.0f);
  if (presenting_) {
    emitterNow_ = transform().localToWorldMatrix();
    now = Vector3(emitterNow_[3]);
    // The first step has no earlier pose, and without this its particles would be strung out from
    // the world origin.
    if (!havePosition_) {
      lastPosition_ = now;
      havePosition_ = true;
    }
    emitterVelocity_ = Vector3(0.0f);
    if (settings.inheritVelocity != 0.0f && emitting_)
      if (const RigidBody* body = gameObject().GetComponentInParent<RigidBody>())
        emitterVelocity_ = body->velocity() * settings.inheritVelocity;
    gravity = Gravity();
  }

  // Age, move and retire the living; a dead particle's slot takes the last one.
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The index does not advance, so the particle moved into this slot is aged in the same step.
      // Emission follows this loop because newborns already carry their age within the step.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    if (presenting_) Integrate(p, dt, gravity);
    ++i;
  }

  // Emission over this step of the system's clock, loop by loop.
  const float duration = std::max(settings.duration, kMinDuration);
  float elapsed = 0.0f;  // seconds into this step
  while (emitting_ && elapsed < dt) {
    // A step may cross the end of the clock several times. With duration 1, clock 0.9 and dt 0.3,
    // the first pass covers 0.1 and a looping system spends the other 0.2 from clock 0.
    const bool reachesEnd = dt - elapsed >= duration - clock_;
    const float step = reachesEnd ? duration - clock_ : dt - elapsed;
    const float start = clock_;
    // Using duration itself avoids a rounding gap that could skip a burst near the end.
    const float end = reachesEnd ? duration : clock_ + step;
    for (const ParticleBurst& b : settings.bursts) {
      // The start is included and the end is not, so a burst on the border between two steps fires
      // once, and one at time 0 fires on the first pass.
      if (b.time < start || b.time >= end) continue;
      const float bornAt = elapsed + (b.time - start);  // seconds into this step
      for (int k = 0; k < b.count; ++k) EmitOne(dt - bornAt, bornAt / dt);
    }
    if (settings.rateOverTime > 0.0f) {
      const float carry = rateCarry_;
      // At rate 10 and steps of 0.25, the first step owes 2.5 and emits 2, at 0.1 and 0.2. The
      // next starts with 0.5, reaches 3 and emits at 0.05, 0.15 and 0.25, keeping the 0.1 spacing.
      rateCarry_ += settings.rateOverTime * step;
      const int n = static_cast<int>(std::floor(rateCarry_));
      rateCarry_ -= static_cast<float>(n);
      for (int k = 1; k <= n; ++k) {
        const float bornAt = elapsed + std::min((static_cast<float>(k) - carry) / settings.rateOverTime, step);
        EmitOne(dt - bornAt, bornAt / dt);
      }
    }
    elapsed += step;
    clock_ = end;
    if (reachesEnd) {
      if (settings.looping) {
        clock_ = 0.0f;
      } else {
        emitting_ = false;
      }
    }
  }
  // Stored only after emission, because EmitOne needs the previous position to trace the path.
  if (presenting_) lastPosition_ = now;

  if (!emitting_ && particles_.empty() && !stopActionDone_) {
    // Set before the action runs, so later steps do not repeat it. Nothing after the switch
    // touches the particles or the object.
    stopActionDone_ = true;
    switch (settings.stopAction) {
      case ParticleStopAction::None:
        break;
      case ParticleStopAction::Destroy:
        scene().Destroy(&gameObject());
        break;
      case ParticleStopAction::Disable:
        gameObject().SetActive(false);
        break;
    }
  }
}

}  // namespace platform
