// Particle simulation, headless: emission by burst and by rate, lifetimes, stop, pause and time
// scale, simulation spaces, gravity, seeded randomness, stop actions and the toy-world presets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;

namespace {

// The frame length the tests assume when they turn seconds into frames.
constexpr double kFrame = 1.0 / 60.0;

// A loaded, empty scene in a headless engine.
struct World {
  Engine engine;
  // `seed` drives the random streams of the run, and `presentation` false gives a run that nobody
  // watches, which the Unseen tests compare with a watched one.
  explicit World(std::uint64_t seed = 1, bool presentation = true) : engine(EngineConfig{.seed = seed, .headless = true, .presentation = presentation}) {
    engine.RegisterScene("fx", [](Scene&) {});
    engine.LoadScene("fx");
  }
  Scene& scene() { return *engine.activeScene(); }
  ParticleSystem* Add(ParticleSettings s, const std::string& name = "fx", const Vector3& at = Vector3(0.0f)) {
    GameObject* o = scene().CreateObject(name);
    // Placed before the component is added, so the system starts at `at` and does not see a jump
    // from the origin.
    o->transform().SetPosition(at);
    return o->AddComponent<ParticleSystem>(std::move(s));
  }
  // Rounds to whole frames, because a plain cast could lose a frame when the division lands just
  // under an integer: 0.45 s is 27 frames. Counts on RunFrames stepping by kFrame when given no
  // frame time.
  void Seconds(double s) { engine.RunFrames(static_cast<int>(std::lround(s / kFrame))); }
};

// Still particles from a point, long-lived, no rate: each test turns on what it looks at.
ParticleSettings Still() {
  ParticleSettings s;
  s.duration = 10.0f;
  s.looping = false;
  s.rateOverTime = 0.0f;
  s.maxParticles = 1000;
  // Far longer than the tests run, so no particle dies unless a test sets a shorter life.
  s.startLifetime = 100.0f;
  s.startSpeed = 0.0f;
  s.startSize = 0.1f;
  return s;
}

std::vector<Vector3> WorldPositions(const ParticleSystem& ps) {
  std::vector<Vector3> out;
  // Positions are stored in the system's simulation space. Taking them through this matrix lets
  // Local and World systems be compared by the same numbers.
  const Matrix4 m = ps.simulationToWorld();
  for (const Particle& p : ps.particles()) out.emplace_back(m * Vector4(p.position, 1.0f));
  return out;
}

// ---- emission ------------------------------------------------------------------------------

struct BurstCase {
  // Also becomes the test's name once its spaces are replaced.
  const char* what;
  std::vector<ParticleBurst> bursts;
  int maxParticles;
  bool looping;
  float duration;
  double seconds;
  // Particles alive at the end; Still's long lifetime makes this equal to the number emitted.
  int expected;
};

class Bursts : public ::testing::TestWithParam<BurstCase> {};

TEST_P(Bursts, EmitTheirCountWhenTheClockPassesThem) {
  const BurstCase& c = GetParam();
  World w;
  ParticleSettings s = Still();
  s.bursts = c.bursts;
  s.maxParticles = c.maxParticles;
  s.looping = c.looping;
  s.duration = c.duration;
  ParticleSystem* ps = w.Add(s);
  // The clock starts with the first frame, so a burst at time 0 is already out after a single
  // frame.
  w.Seconds(c.seconds);
  EXPECT_EQ(ps->particleCount(), c.expected);
}

// The looping case runs 1.2 s on a 0.5 s clock, so its burst fires at 0, 0.5 and 1.0 s: 3 * 3 = 9.
// The same case without looping fires once and stays at 3. A burst of 50 under a cap of 20 leaves
// 20.
INSTANTIATE_TEST_SUITE_P(
    ParticleSystem, Bursts,
    ::testing::Values(BurstCase{"one burst in the first frame", {{0.0f, 25}}, 100, false, 1.0f, kFrame, 25},
                      BurstCase{"capped by max particles", {{0.0f, 50}}, 20, false, 1.0f, 0.5, 20},
                      BurstCase{"a later burst waits for its time", {{0.0f, 5}, {0.5f, 7}}, 100, false, 1.0f, 0.45, 5},
                      BurstCase{"both bursts once past", {{0.0f, 5}, {0.5f, 7}}, 100, false, 1.0f, 0.6, 12},
                      BurstCase{"a looping clock repeats its bursts", {{0.0f, 3}}, 100, true, 0.5f, 1.2, 9},
                      BurstCase{"a finished clock does not", {{0.0f, 3}}, 100, false, 0.5f, 1.2, 3}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in parameter names, so a new
      // case's text must have no other punctuation, and must be unique.
      std::string n = info.param.what;
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

TEST(ParticleSystem, ParticlesDieAtTheEndOfTheirLifetime) {
  World w;
  ParticleSettings s = Still();
  // The clock ends before the particles do, so the final isAlive check depends on the particles
  // being gone.
  s.duration = 0.3f;
  s.bursts = {{0.0f, 10}};
  s.startLifetime = 0.5f;
  ParticleSystem* ps = w.Add(s);
  w.Seconds(0.45);
  EXPECT_EQ(ps->particleCount(), 10);
  // 27 frames give an age of 0.45 s, which means that a particle born in the first frame is aged
  // by that whole frame.
  for (const Particle& p : ps->particles()) EXPECT_NEAR(p.age, 0.45f, 1e-4f);
  // Six more frames bring the age to 0.55 s, past the lifetime of 0.5 s.
  w.Seconds(0.1);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isAlive()) << "a finished clock with no particles left is not alive";
}

TEST(ParticleSystem, RandomLifetimesDieEachAtItsOwnTime) {
  World w;
  ParticleSettings s = Still();
  s.bursts = {{0.0f, 200}};
  s.startLifetime = MinMaxFloat::Between(0.2f, 1.0f);
  ParticleSystem* ps = w.Add(s);
  // One frame to let the burst out, so that all 200 lifetimes can be recorded before any particle
  // dies; the shortest is 0.2 s.
  w.engine.RunFrames(1);
  std::vector<float> lifetimes;
  for (const Particle& p : ps->particles()) lifetimes.push_back(p.lifetime);
  w.Seconds(0.6);
  // The run is 37 frames, about 0.617 s. Lifetimes above 0.625 s must have survived and those
  // below 0.6 s must have ended. The narrow band between is left undecided, so the live count is
  // only bracketed by the two.
  const auto longer = std::count_if(lifetimes.begin(), lifetimes.end(), [](float l) { return l > 0.6f + 1.5f / 60.0f; });
  const auto shorter = std::count_if(lifetimes.begin(), lifetimes.end(), [](float l) { return l < 0.6f; });
  // Both groups have to be well filled, or the bounds below would prove little. An even spread
  // would put roughly 94 above and 100 below.
  EXPECT_GT(longer, 50);
  EXPECT_GT(shorter, 50);
  EXPECT_GE(ps->particleCount(), longer);
  EXPECT_LE(ps->particleCount(), 200 - shorter);
  for (const Particle& p : ps->particles()) EXPECT_LT(p.age, p.lifetime);
}

struct RateCase {
  // Particles per second of game time, not of real time.
  float rate;
  double frameTime;
  float timeScale;
  double realSeconds;
};

class RateEmission : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateEmission, GivesRateTimesGameTime) {
  const RateCase& c = GetParam();
  World w;
  w.engine.time().SetTimeScale(c.timeScale);
  ParticleSettings s = Still();
  s.rateOverTime = c.rate;
  ParticleSystem* ps = w.Add(s);
  // Works in whole frames, and the expected count uses the same number, so rounding does not add
  // an error of its own.
  const int frames = static_cast<int>(std::lround(c.realSeconds / c.frameTime));
  w.engine.RunFrames(frames, c.frameTime);
  // At rate 50 and time scale 0.2, 120 frames of 1/60 s give 50 * 2 * 0.2 = 20 particles.
  const double expected = c.rate * frames * c.frameTime * c.timeScale;
  // One particle of slack covers the fraction still owed at the end. At rate 7 a frame owes only
  // about 0.12 of a particle, so the system must carry fractions over from frame to frame to reach
  // 21.
  EXPECT_NEAR(ps->particleCount(), expected, 1.0);
}

INSTANTIATE_TEST_SUITE_P(ParticleSystem, RateEmission,
                         ::testing::Values(RateCase{30.0f, 1.0 / 60.0, 1.0f, 2.0}, RateCase{7.0f, 1.0 / 60.0, 1.0f, 3.0},
                                           RateCase{200.0f, 1.0 / 30.0, 1.0f, 1.5},
                                           RateCase{50.0f, 1.0 / 60.0, 0.2f, 2.0}));

TEST(ParticleSystem, StopEmitsNoMoreAndLetsTheLivingFinish) {
  World w;
  ParticleSettings s = Still();
  s.looping = true;
  s.rateOverTime = 50.0f;
  s.startLifetime = 0.5f;
  ParticleSystem* ps = w.Add(s);
  w.Seconds(1.0);
  const int before = ps->particleCount();
  // At 50 a second and half a second of life about 25 are alive, births and deaths in balance.
  ASSERT_GT(before, 20);
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isAlive());
  int last = before;
  // Twelve frames are 0.2 s, shorter than the 0.5 s lifetime, so the count may only fall but must
  // not reach zero yet.
  for (int f = 0; f < 12; ++f) {
    w.engine.RunFrames(1);
    EXPECT_LE(ps->particleCount(), last) << "frame " << f << " after Stop";
    last = ps->particleCount();
  }
  EXPECT_GT(last, 0) << "particles born just before Stop still live";
  // Makes 0.6 s since Stop, longer than the youngest particle can live.
  w.Seconds(0.4);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isAlive());

  // A stopped system can be started again: 0.2 s at 50 a second gives 10, with none of them old
  // enough to die.
  ps->Play();
  w.Seconds(0.2);
  EXPECT_NEAR(ps->particleCount(), 10, 1);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying()) << "Clear removes particles, not the emission";
}

TEST(ParticleSystem, PlayOnAwakeOffWaitsForPlayOrEmit) {
  World w;
  ParticleSettings s = Still();
  s.playOnAwake = false;
  s.rateOverTime = 60.0f;
  s.bursts = {{0.0f, 4}};
  ParticleSystem* ps = w.Add(s);
  w.Seconds(0.5);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->Emit(3);
  // Emit acts at once, without waiting for a frame.
  EXPECT_EQ(ps->particleCount(), 3);
  w.Seconds(0.5);
  EXPECT_EQ(ps->particleCount(), 3) << "Emit does not start the clock";
  ps->Play();
  w.Seconds(0.5);
  // The 3 emitted by hand, the 4 of the burst at time 0 and 0.5 s * 60 = 30 by rate. The burst
  // counts because the clock had not yet started before Play.
  EXPECT_NEAR(ps->particleCount(), 3 + 4 + 30, 1);
}

// ---- freezing ------------------------------------------------------------------------------

struct Snapshot {
  int count;
  std::vector<Vector3> positions;
  std::vector<float> ages;
  // Compares floats exactly. A frozen system must not change by even a rounding error, so no
  // tolerance is wanted.
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const ParticleSystem& ps) {
  Snapshot s{ps.particleCount(), WorldPositions(ps), {}};
  for (const Particle& p : ps.particles()) s.ages.push_back(p.age);
  return s;
}

// Emits, moves and accelerates all at once, so whichever part fails to freeze shows up in a
// Snapshot. The 3 s life outlasts the pause and time scale tests, so no death disturbs the counts.
ParticleSettings Moving() {
  ParticleSettings s = Still();
  s.looping = true;
  s.rateOverTime = 40.0f;
  s.startSpeed = 1.0f;
  s.gravityModifier = 1.0f;
  s.startLifetime = 3.0f;
  return s;
}

TEST(ParticleSystem, PauseFreezesAgesPositionsAndEmission) {
  World w;
  ParticleSystem* ps = w.Add(Moving());
  w.Seconds(0.5);
  const Snapshot before = Take(*ps);
  ASSERT_GT(before.count, 10);
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  EXPECT_FALSE(ps->isPlaying());
  // Paused is neither playing nor finished: the system still counts as alive.
  EXPECT_TRUE(ps->isAlive());
  w.Seconds(1.0);
  EXPECT_EQ(Take(*ps), before);
  ps->UnPause();
  w.engine.RunFrames(1);
  // One frame is enough to show motion again, as the particles have speed and gravity.
  EXPECT_NE(Take(*ps).positions, before.positions);
  EXPECT_GE(ps->particleCount(), before.count);
}

TEST(ParticleSystem, TimeScaleZeroFreezesAndSlowMotionSlows) {
  World w;
  ParticleSystem* ps = w.Add(Moving());
  w.Seconds(0.5);
  const Snapshot before = Take(*ps);
  w.engine.time().SetTimeScale(0.0f);
  w.Seconds(1.0);
  // Frames still run at time scale zero, but each is worth no game time, so the state must match
  // exactly.
  EXPECT_EQ(Take(*ps), before);
  w.engine.time().SetTimeScale(0.25f);
  w.Seconds(0.4);
  const Snapshot slow = Take(*ps);
  // Guards the max_element calls below, which must not be dereferenced on an empty list.
  ASSERT_FALSE(slow.ages.empty());
  // The oldest particle is alive in both snapshots, so its age measures the game time passed: 0.4
  // s * 0.25 = 0.1 s.
  EXPECT_NEAR(*std::max_element(slow.ages.begin(), slow.ages.end()),
              *std::max_element(before.ages.begin(), before.ages.end()) + 0.1f, 1e-3f);
}

// ---- spaces and motion ---------------------------------------------------------------------

struct SpaceCase {
  ParticleSimulationSpace space;
  float followShare;  // how much of the object's move the particles make
};

class SimulationSpace : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(SimulationSpace, DecidesWhetherParticlesFollowTheObject) {
  World w;
  ParticleSettings s = Still();
  s.simulationSpace = GetParam().space;
  s.bursts = {{0.0f, 5}};
  s.shape.type = ParticleShapeType::Sphere;
  s.shape.radius = 0.2f;
  ParticleSystem* ps = w.Add(s, "fx", {1, 2, 3});
  w.engine.RunFrames(1);
  const std::vector<Vector3> before = WorldPositions(*ps);
  ASSERT_EQ(before.size(), 5u);
  // Checks that the shape is centred on the object, not on the world's origin, before the object
  // moves.
  for (const Vector3& p : before) EXPECT_LE(glm::length(p - Vector3(1, 2, 3)), 0.2f + 1e-4f);
  // The particles have no speed or gravity of their own, so any change in their world positions
  // comes from this move.
  ps->transform().Translate({1.0f, 0.0f, -2.0f});
  w.engine.RunFrames(3);
  const std::vector<Vector3> after = WorldPositions(*ps);
  // Equal sizes make the pairing by index below valid; no particle is born or dies between the two
  // readings.
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_NEAR(glm::length(after[i] - before[i] - GetParam().followShare * Vector3(1, 0, -2)), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(ParticleSystem, SimulationSpace,
                         ::testing::Values(SpaceCase{ParticleSimulationSpace::World, 0.0f},
                                           SpaceCase{ParticleSimulationSpace::Local, 1.0f}));

TEST(ParticleSystem, WorldSpaceRateEmissionSpreadsAlongTheEmittersPath) {
  World w;
  ParticleSettings s = Still();
  s.looping = true;
  s.simulationSpace = ParticleSimulationSpace::World;
  s.rateOverTime = 600.0f;  // ten a frame
  ParticleSystem* ps = w.Add(s);
  w.engine.RunFrames(1);
  // Drops the first frame's particles, born while the emitter stood still, so that only those of
  // the moving frame are measured.
  ps->Clear();
  ps->transform().Translate({0.5f, 0.0f, 0.0f});  // a fast car: 30 m/s
  w.engine.RunFrames(1);
  ASSERT_EQ(ps->particleCount(), 10);
  float lo = 1e9f, hi = -1e9f;
  std::set<float> xs;
  for (const Particle& p : ps->particles()) {
    lo = std::min(lo, p.position.x);
    hi = std::max(hi, p.position.x);
    xs.insert(p.position.x);
  }
  // Emitting all ten at the object's current position would leave a single value here, and a trail
  // of clumps, one a frame.
  EXPECT_EQ(xs.size(), 10u) << "each particle has its own place on the path";
  EXPECT_GE(lo, -1e-5f);
  EXPECT_LE(hi, 0.5f + 1e-5f);
  // Ten births spread evenly over 0.5 m are 0.05 m apart and span 0.45 m, so 0.4 demands nearly
  // the whole path.
  EXPECT_GT(hi - lo, 0.4f);
}

TEST(ParticleSystem, GravityPullsDownInTheWorldWhateverTheObjectsTurn) {
  for (ParticleSimulationSpace space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
    World w;
    ParticleSettings s = Still();
    s.simulationSpace = space;
    s.gravityModifier = 1.0f;
    s.bursts = {{0.0f, 3}};
    ParticleSystem* ps = w.Add(s, "fx", {0, 5, 0});
    ps->transform().SetEulerAngles({0.0f, 0.0f, 90.0f});  // on its side: local down is world sideways
    const int frames = 30;
    w.engine.RunFrames(frames);
    // Semi-implicit Euler from rest: the distance after n steps of dt is g dt^2 n (n + 1) / 2.
    const double fall = 9.81 * kFrame * kFrame * frames * (frames + 1) / 2.0;
    for (const Vector3& p : WorldPositions(*ps)) {
      EXPECT_NEAR(p.y, 5.0 - fall, 1e-3) << "space " << static_cast<int>(space);
      // If gravity were applied in the turned local space without converting it, the fall would
      // appear on this axis.
      EXPECT_NEAR(p.x, 0.0f, 1e-4f);
      EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    }
  }
}

TEST(ParticleSystem, DragSlowsAndShapesAimTheirParticles) {
  World w;
  ParticleSettings s = Still();
  s.bursts = {{0.0f, 200}};
  s.startSpeed = 2.0f;
  s.shape.type = ParticleShapeType::Cone;
  s.shape.angle = 20.0f;
  s.shape.radius = 0.05f;
  s.drag = 2.0f;
  // Add takes the settings by value, so `s` can be altered for the box without touching the cone.
  ParticleSystem* cone = w.Add(s, "cone");
  s.shape.type = ParticleShapeType::Box;
  s.shape.boxSize = Vector3(0.4f, 0.1f, 0.2f);
  s.drag = 0.0f;
  ParticleSystem* box = w.Add(s, "box");
  w.engine.RunFrames(10);
  // A direction within 20 degrees of +y has a y component of at least cos 20, about 0.94. Drag
  // shortens a velocity without turning it, so the limit still holds after ten frames.
  const float coneLimit = std::cos(20.0f * math::Deg2Rad) - 1e-4f;
  for (const Particle& p : cone->particles()) {
    EXPECT_GE(math::Normalized(p.velocity).y, coneLimit);
    // Drag 2 over a sixth of a second leaves about 72% of the speed, some 1.43 m/s, below the
    // limit of 1.6.
    EXPECT_LT(glm::length(p.velocity), 2.0f * 0.8f) << "ten frames of drag 2 take over a fifth";
  }
  for (const Particle& p : box->particles()) {
    // The size is the full width, so particles start within half of it on either side. Only x and
    // z are checked, because the particles travel along y.
    EXPECT_LE(std::abs(p.position.x), 0.2f + 1e-4f);
    EXPECT_LE(std::abs(p.position.z), 0.1f + 1e-4f);
    // Exact equality: with neither drag nor gravity nothing may alter the velocity after birth.
    EXPECT_EQ(p.velocity, Vector3(0.0f, 2.0f, 0.0f));
  }
}

TEST(ParticleSystem, InheritsTheShareOfItsBodysVelocity) {
  World w;
  GameObject* car = w.scene().CreateObject("car");
  car->AddComponent<SphereCollider>()->radius = 0.1f;
  RigidBody* body = car->AddComponent<RigidBody>();
  // Otherwise a falling body would add a vertical part to the inherited velocity.
  body->useGravity = false;
  // The wheel has no body of its own, so the system must find the velocity on its parent.
  GameObject* wheel = w.scene().CreateObject("wheel", &car->transform());
  ParticleSettings s = Still();
  s.simulationSpace = ParticleSimulationSpace::World;
  s.inheritVelocity = 0.5f;
  s.bursts = {{0.0f, 4}};
  ParticleSystem* ps = wheel->AddComponent<ParticleSystem>(s);
  // Set before the first frame, since the burst at time 0 reads the velocity when it is born.
  body->SetVelocity({3.0f, 0.0f, 1.0f});
  w.engine.RunFrames(1);
  ASSERT_EQ(ps->particleCount(), 4);
  // Start speed is zero, so everything here is inherited: 0.5 * (3, 0, 1) = (1.5, 0, 0.5).
  for (const Particle& p : ps->particles()) EXPECT_NEAR(glm::length(p.velocity - Vector3(1.5f, 0.0f, 0.5f)), 0.0f, 1e-4f);
}

TEST(ParticleSystem, SizeAndColourFollowTheirLifetimeCurves) {
  World w;
  ParticleSettings s = Still();
  s.bursts = {{0.0f, 1}};
  s.startLifetime = 1.0f;
  s.startSize = 0.2f;
  s.startColor = Vector4(1.0f, 0.5f, 0.0f, 1.0f);
  s.sizeOverLifetime = Curve::Linear(1.0f, 3.0f);
  // Colour and alpha have separate keys: white turns green while alpha fades from 1 to 0.
  s.colorOverLifetime = ParticleGradient({{0.0f, {1, 1, 1}}, {1.0f, {0, 1, 0}}}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
  ParticleSystem* ps = w.Add(s);
  w.Seconds(0.5);
  ASSERT_EQ(ps->particleCount(), 1);
  const Particle& p = ps->particles()[0];
  // Half of the 1 s life has passed, so the curve from 1 to 3 gives 2, and it multiplies the start
  // size to 0.4.
  EXPECT_NEAR(ps->SizeOf(p), 0.2f * 2.0f, 1e-3f);
  const Vector4 c = ps->ColorOf(p);
  // The gradient at half life is (0.5, 1, 0.5, 0.5) and multiplies the start colour (1, 0.5, 0,
  // 1), giving (0.5, 0.5, 0, 0.5).
  EXPECT_NEAR(c.r, 0.5f, 1e-3f);
  EXPECT_NEAR(c.g, 0.5f, 1e-3f);
  EXPECT_NEAR(c.b, 0.0f, 1e-3f);
  EXPECT_NEAR(c.a, 0.5f, 1e-3f);
}

// ---- determinism ---------------------------------------------------------------------------

std::vector<Vector3> RunRandomCloud(std::uint64_t seed) {
  World w(seed);
  ParticleSettings s = Still();
  s.looping = true;
  s.rateOverTime = 30.0f;
  s.bursts = {{0.0f, 20}};
  s.startSpeed = MinMaxFloat::Between(0.5f, 2.0f);
  s.startLifetime = MinMaxFloat::Between(0.5f, 1.5f);
  s.shape.type = ParticleShapeType::Sphere;
  s.shape.radius = 0.3f;
  s.gravityModifier = 0.5f;
  w.Add(s, "a");
  // The second system is the one returned, so the result must be repeatable even with another
  // system running beside it.
  ParticleSystem* b = w.Add(s, "b");
  w.Seconds(1.0);
  return WorldPositions(*b);
}

TEST(ParticleSystem, SameSeedSameParticlesOtherSeedOthers) {
  const std::vector<Vector3> first = RunRandomCloud(7);
  // Makes sure the equality below compares real particles and not two empty lists.
  ASSERT_GT(first.size(), 20u);
  // Exact equality, position by position, in the same order.
  EXPECT_EQ(RunRandomCloud(7), first);
  const std::vector<Vector3> other = RunRandomCloud(8);
  ASSERT_FALSE(other.empty());
  EXPECT_NE(other, first);
}

TEST(ParticleSystem, TwoSystemsOfOneSceneDoNotRepeatEachOther) {
  World w;
  ParticleSettings s = Still();
  s.bursts = {{0.0f, 10}};
  s.shape.type = ParticleShapeType::Sphere;
  ParticleSystem* a = w.Add(s);
  ParticleSystem* b = w.Add(s);  // same name, same settings
  w.engine.RunFrames(1);
  // Name, settings and seed are all the same, so something else must tell the two random streams
  // apart.
  EXPECT_NE(WorldPositions(*a), WorldPositions(*b));
}

TEST(ParticleSystem, DoesNotDrawFromTheScenesRandomSource) {
  World with;
  World without;
  ParticleSettings s = Still();
  s.rateOverTime = 100.0f;
  // A random speed makes the system really use random numbers; with fixed values the test could
  // pass without proving anything.
  s.startSpeed = MinMaxFloat::Between(0.0f, 1.0f);
  with.Add(s);
  with.Seconds(0.5);
  without.Seconds(0.5);
  // Both worlds have the same seed and ran the same number of frames. If particles drew from the
  // scene's source, adding an effect would shift the random numbers game code gets.
  EXPECT_EQ(with.scene().random().NextU64(), without.scene().random().NextU64());
}

// ---- stop actions --------------------------------------------------------------------------

struct StopCase {
  ParticleStopAction action;
  // Whether the object is still in the scene after the last particle has died.
  bool exists;
  // Looked at only when the object still exists.
  bool active;
};

class StopAction : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopAction, RunsOnceTheLastParticleHasDied) {
  World w;
  ParticleSettings s = Still();
  s.duration = 0.2f;
  s.bursts = {{0.0f, 5}};
  s.startLifetime = 0.5f;
  s.stopAction = GetParam().action;
  ParticleSystem* ps = w.Add(s);
  // Kept because `ps` may be gone after the action has run. Its address is compared first, and it
  // is dereferenced only once found.
  GameObject* obj = &ps->gameObject();
  // The 0.2 s clock has ended but the particles live 0.5 s, so the action must wait for them.
  w.Seconds(0.4);
  EXPECT_FALSE(ps->isEmitting()) << "a finished clock stops emitting";
  EXPECT_EQ(w.scene().Find("fx"), obj) << "still alive: nothing happens yet";
  w.Seconds(0.2);
  // Searches the scene's objects by address, which does not touch the object itself and so works
  // even if it was destroyed.
  const bool exists = std::any_of(w.scene().objects().begin(), w.scene().objects().end(),
                                  [obj](const auto& o) { return o.get() == obj; });
  EXPECT_EQ(exists, GetParam().exists);
  if (exists) {
    EXPECT_EQ(obj->activeSelf(), GetParam().active);
  }
}

INSTANTIATE_TEST_SUITE_P(ParticleSystem, StopAction,
                         ::testing::Values(StopCase{ParticleStopAction::None, true, true},
                                           StopCase{ParticleStopAction::Destroy, false, false},
                                           StopCase{ParticleStopAction::Disable, true, false}));

TEST(ParticleSystem, StoppedLoopingSystemRunsItsStopActionToo) {
  World w;
  ParticleSettings s = Still();
  s.looping = true;
  s.rateOverTime = 20.0f;
  s.startLifetime = 0.3f;
  s.stopAction = ParticleStopAction::Destroy;
  ParticleSystem* ps = w.Add(s);
  w.Seconds(2.0);
  EXPECT_NE(w.scene().Find("fx"), nullptr) << "a looping system never finishes by itself";
  ps->Stop();
  // Longer than the 0.3 s lifetime, so the last particle born before Stop is dead by now.
  w.Seconds(0.4);
  EXPECT_EQ(w.scene().Find("fx"), nullptr);
}

// ---- a run nobody watches -----------------------------------------------------------------

// With nobody watching, particles are not moved, but they are born and die on the same frames,
// so the system ends and removes its object exactly when it does on screen.
struct UnseenCase {
  const char* name;
  // Called once for each world, so the two runs get equal settings without sharing them.
  ParticleSettings (*make)();
};

// Randomises lifetime, speed and colour and turns the shape, so an unseen run that skipped work
// carelessly could fall out of step with the watched one. Emits about 90 * 0.7 = 63 particles and
// then ends.
ParticleSettings ConeRate() {
  ParticleSettings s = Still();
  s.shape.type = ParticleShapeType::Cone;
  s.shape.angle = 30.0f;
  s.shape.radius = 0.1f;
  s.shape.rotation = Vector3(0.0f, 0.0f, 40.0f);
  s.rateOverTime = 90.0f;
  s.duration = 0.7f;
  s.startLifetime = MinMaxFloat::Between(0.1f, 0.9f);
  s.startSpeed = MinMaxFloat::Between(0.5f, 2.0f);
  s.startColor = ParticleColor::Between(Vector4(1.0f), Vector4(0.2f, 0.3f, 0.4f, 1.0f));
  s.stopAction = ParticleStopAction::Destroy;
  return s;
}

ParticleSettings SphereBoxBursts() {
  ParticleSettings s = ConeRate();
  s.shape.type = ParticleShapeType::Sphere;
  s.rateOverTime = 0.0f;
  s.bursts = {{0.0f, 12}, {0.31f, 7}, {0.55f, 30}};
  s.simulationSpace = ParticleSimulationSpace::Local;
  s.startRotation = MinMaxFloat::Between(0.0f, 360.0f);
  s.angularVelocity = MinMaxFloat::Between(-90.0f, 90.0f);
  return s;
}

ParticleSettings BoxLooping() {
  ParticleSettings s = ConeRate();
  s.shape.type = ParticleShapeType::Box;
  s.shape.boxSize = Vector3(0.2f, 0.1f, 0.3f);
  // Does not end by itself, so the test has to stop it. With lives averaging half a second, 90 a
  // second would want about 45 alive, which keeps the system at its cap of 20.
  s.looping = true;
  s.duration = 0.25f;
  s.maxParticles = 20;  // emission beyond the cap is dropped, on both sides alike
  s.startSize = MinMaxFloat::Between(0.01f, 0.05f);
  return s;
}

class Unseen : public ::testing::TestWithParam<UnseenCase> {};

TEST_P(Unseen, LivesAndTheEndMatchTheWatchedRun) {
  // The same seed on both sides; only the presentation flag differs.
  World shown(7, true), unseen(7, false);
  ParticleSystem* a = ParticlePresets::Spawn(shown.scene(), "fx", GetParam().make(), {1, 0.2f, -2});
  ParticleSystem* b = ParticlePresets::Spawn(unseen.scene(), "fx", GetParam().make(), {1, 0.2f, -2});
  // Some settings do not play on awake, so both systems are started explicitly.
  a->Play();
  b->Play();
  int frames = 0, withParticles = 0;
  // Ten seconds of frames at most, so an effect that fails to end fails the test instead of
  // hanging it.
  for (; frames < 600 && shown.scene().Find("fx"); ++frames) {
    if (frames == 150) {  // a looping system goes on until stopped
      a->Stop();
      b->Stop();
    }
    ASSERT_EQ(a->particleCount(), b->particleCount()) << "frame " << frames;
    ASSERT_EQ(a->isEmitting(), b->isEmitting()) << "frame " << frames;
    if (a->particleCount() > 0) {
      ++withParticles;
      // Equal lifetimes show that both sides gave out the same random values, not just the same
      // number of particles. Compared exactly, as both should do the same arithmetic.
      ASSERT_EQ(a->particles().back().lifetime, b->particles().back().lifetime) << "frame " << frames;
      ASSERT_EQ(a->particles().back().age, b->particles().back().age) << "frame " << frames;
    }
    shown.engine.RunFrame(kFrame);
    unseen.engine.RunFrame(kFrame);
    const bool shownGone = !shown.scene().Find("fx"), unseenGone = !unseen.scene().Find("fx");
    // Must come before the moves below: if only one object were gone, its system's pointer would
    // no longer be valid.
    ASSERT_EQ(unseenGone, shownGone) << "the effects end on the same frame: " << frames;
    if (shownGone) break;
    // The moving system: the unseen one must not depend on where its object is.
    a->transform().SetPosition(Vector3(0.01f * static_cast<float>(frames), 0.2f, -2.0f));
    b->transform().SetPosition(Vector3(0.01f * static_cast<float>(frames), 0.2f, -2.0f));
  }
  // Without this, two systems that emitted nothing would agree on every frame and pass.
  EXPECT_GT(withParticles, 10) << "the case emits";
  EXPECT_LT(frames, 600) << "the effect ends";
}

// Without a stop action an unseen system emits nothing, yet plays, stops and finishes as the
// watched one does: game code asks whether an effect is playing.
TEST(ParticleSystem, UnseenWithoutAStopActionPlaysAsTheWatchedOne) {
  World shown(3, true), unseen(3, false);
  ParticleSettings s = ConeRate();
  s.stopAction = ParticleStopAction::None;
  s.looping = false;
  s.duration = 0.5f;
  ParticleSystem* a = shown.Add(s);
  ParticleSystem* b = unseen.Add(s);
  for (int f = 0; f < 120; ++f) {
    // The half-second clock ran out at about frame 30, so this also compares a restart from the
    // finished state. It ends again well before frame 120.
    if (f == 60) {
      a->Play();
      b->Play();
    }
    ASSERT_EQ(a->isPlaying(), b->isPlaying()) << "frame " << f;
    ASSERT_EQ(a->isEmitting(), b->isEmitting()) << "frame " << f;
    ASSERT_EQ(a->systemTime(), b->systemTime()) << "frame " << f;
    // With no stop action waiting for the last particle, nothing depends on the particles, so the
    // unseen side has none while its clock still runs.
    EXPECT_EQ(b->particleCount(), 0);
    shown.engine.RunFrame(kFrame);
    unseen.engine.RunFrame(kFrame);
  }
  EXPECT_FALSE(a->isEmitting()) << "the half-second system has finished";
}

// Each case has to remove its object within 600 frames, with the Stop at frame 150 for those that
// loop; settings that leave it behind fail the test.
INSTANTIATE_TEST_SUITE_P(ParticleSystem, Unseen,
                         ::testing::Values(UnseenCase{"RespawnCloud", &ParticlePresets::RespawnCloud},
                                           UnseenCase{"ImpactSparks", &ParticlePresets::ImpactSparks},
                                           UnseenCase{"WheelDust", &ParticlePresets::WheelDust},
                                           UnseenCase{"Confetti", &ParticlePresets::Confetti},
                                           UnseenCase{"ConeRate", &ConeRate},
                                           UnseenCase{"SphereBoxBursts", &SphereBoxBursts},
                                           UnseenCase{"BoxLooping", &BoxLooping}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- presets -------------------------------------------------------------------------------

struct PresetCase {
  const char* name;
  ParticleSettings (*make)();
  float minSize, maxSize;  // metres, at birth
  float maxReach;          // metres from the emitter after a quarter of a second
};

class Presets : public ::testing::TestWithParam<PresetCase> {};

TEST_P(Presets, BurstAtToyScaleAndCleanUpAfterThemselves) {
  const PresetCase& c = GetParam();
  World w;
  ParticleSettings s = c.make();
  // Read from the settings before Spawn: a preset that does not play on awake is taken to be one
  // the game starts and stops itself.
  const bool rateBased = !s.playOnAwake;
  ParticleSystem* ps = ParticlePresets::Spawn(w.scene(), c.name, s, {2, 0.1f, -1});
  EXPECT_EQ(ps->gameObject().tag(), "ParticleSystem");
  if (rateBased) {
    w.Seconds(0.2);
    EXPECT_EQ(ps->particleCount(), 0) << "wheel dust waits for the car";
    ps->Play();
  }
  w.Seconds(0.25);
  ASSERT_GT(ps->particleCount(), 3);
  for (const Particle& p : ps->particles()) {
    // `size` is the size at birth; SizeOf adds the change over the lifetime, which may reach three
    // times the preset's largest start size.
    EXPECT_GE(p.size, c.minSize);
    EXPECT_LE(p.size, c.maxSize);
    EXPECT_GE(ps->SizeOf(p), 0.0f);
    EXPECT_LE(ps->SizeOf(p), 3.0f * c.maxSize);
    // Four seconds is also the wait below, so no particle may outlive the clean-up check.
    EXPECT_LE(p.lifetime, 4.0f);
  }
  // Measured from the spawn point after 0.25 s of play, to keep effects in proportion to toy-sized
  // cars.
  for (const Vector3& p : WorldPositions(*ps)) EXPECT_LT(glm::length(p - Vector3(2, 0.1f, -1)), c.maxReach);
  // A preset the test started does not have to finish by itself, and its stop action waits for the
  // emission to end.
  if (rateBased) ps->Stop();
  w.Seconds(4.0);
  EXPECT_EQ(w.scene().Find(c.name), nullptr) << "a spawned effect removes its object when done";
}

INSTANTIATE_TEST_SUITE_P(ParticleSystem, Presets,
                         ::testing::Values(PresetCase{"RespawnCloud", &ParticlePresets::RespawnCloud, 0.05f, 0.3f, 0.6f},
                                           PresetCase{"ImpactSparks", &ParticlePresets::ImpactSparks, 0.005f, 0.05f, 1.0f},
                                           PresetCase{"WheelDust", &ParticlePresets::WheelDust, 0.01f, 0.1f, 0.2f},
                                           PresetCase{"Confetti", &ParticlePresets::Confetti, 0.01f, 0.08f, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticlePresets, SparksFallAndConfettiFallsSlower) {
  World w;
  ParticleSystem* sparks = ParticlePresets::Spawn(w.scene(), "sparks", ParticlePresets::ImpactSparks(), {0, 1, 0});
  ParticleSystem* confetti = ParticlePresets::Spawn(w.scene(), "confetti", ParticlePresets::Confetti(), {0, 1, 0});
  w.Seconds(0.15);
  auto meanVy = [](const ParticleSystem& ps) {
    double sum = 0;
    for (const Particle& p : ps.particles()) sum += p.velocity.y;
    // The lower bound of 1 turns an empty system into a mean of 0 instead of a division by zero.
    return sum / std::max(ps.particleCount(), 1);
  };
  const double sparksBefore = meanVy(*sparks), confettiBefore = meanVy(*confetti);
  w.engine.RunFrames(3);
  // Three frames of full gravity would take 9.81 * 0.05, about 0.49 m/s. Asking for 0.3 leaves
  // room for other effects on the mean; confetti need only lose some speed.
  EXPECT_LT(meanVy(*sparks), sparksBefore - 0.3) << "gravity acts on sparks";
  EXPECT_LT(meanVy(*confetti), confettiBefore);
  // Sparks glow and streak along their motion, so the preset has to keep these two settings.
  EXPECT_EQ(sparks->settings.blend, ParticleBlend::Additive);
  EXPECT_EQ(sparks->settings.renderMode, ParticleRenderMode::Stretched);
}

}  // namespace
