// Particles drawn off screen at 320x240 over the 3D pass: where a burst shows, how additive and
// alpha-blended particles change what is behind them, streaks along the velocity, and the scene's
// depth hiding particles behind an opaque box.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "tests/platform/render/RenderFixture.h"

using namespace platform;
using namespace testing_render;

namespace {

// A grey sky with nothing in it, seen from 3 m in front of (0, 1, 0).
struct Stage {
  // The engine is never stepped by these tests, so emitted particles are drawn at age zero,
  // exactly where they were born.
  Engine engine;
  // Looks along +z from z = -3, so a larger z is farther away and anything below z = -3 lies
  // behind the camera.
  Camera camera = Camera::LookAt({0, 1, -3}, {0, 1, 0});
  Environment env;
  Stage() {
    // The scene has to be registered before LoadScene can find it by name; scene() then relies on
    // it being the active one.
    engine.RegisterScene("fx", [](Scene&) {});
    engine.LoadScene("fx");
    // 0.4 * 255 = 102, the value kSky holds. Change one and the other has to follow, or every
    // comparison with the sky fails.
    env.clearColor = Vector4(0.4f, 0.4f, 0.4f, 1.0f);
    env.fog.enabled = false;
    env.shadows.enabled = false;
  }
  Scene& scene() { return *engine.activeScene(); }
  // A still cloud of `n` particles about `at`, emitted at once.
  ParticleSystem* Cloud(const Vector3& at, const Vector4& color, ParticleBlend blend, int n = 60) {
    ParticleSettings s;
    // With no play on awake and a zero rate, the Emit call below is the only source of particles,
    // so the count is exactly `n`.
    s.playOnAwake = false;
    s.rateOverTime = 0.0f;
    s.startLifetime = 10.0f;
    s.startSpeed = 0.0f;
    s.startSize = 0.25f;
    s.startColor = color;
    s.blend = blend;
    s.shape.type = ParticleShapeType::Sphere;
    s.shape.radius = 0.12f;
    s.simulationSpace = ParticleSimulationSpace::World;
    GameObject* o = scene().CreateObject("cloud");
    o->transform().SetPosition(at);
    ParticleSystem* ps = o->AddComponent<ParticleSystem>(s);
    ps->Emit(n);
    return ps;
  }
};

// The clear colour of Stage as 8-bit channels.
const Rgb kSky{102, 102, 102};

class ParticleRendererTest : public GlTest {
 protected:
  // The shared renderer goes before the base fixture is torn down, so whatever GL objects it holds
  // are released ahead of the base's own cleanup.
  static void TearDownTestSuite() {
    particles_.reset();
    GlTest::TearDownTestSuite();
  }
  void SetUp() override {
    GlTest::SetUp();
    // A skip or fatal failure inside the base SetUp only returns from that function, so it has to
    // be checked here before anything touches GL.
    if (IsSkipped() || HasFatalFailure()) return;
    // Created by the first test that gets this far and reused by the rest of the suite.
    if (!particles_) {
      Created<ParticleRenderer> made = ParticleRenderer::Create();
      ASSERT_TRUE(made) << made.error;
      particles_ = std::move(made.object);
    }
  }

  // Draws the optional box and the sky first and the particles last, because particles blend over
  // the finished picture and are tested against the depth it left. Passing false for
  // `withParticles` gives the reference picture.
  PixelImage Render(Stage& stage, const GpuMesh* box = nullptr, const Vector3& boxAt = Vector3(0.0f),
                    bool withParticles = true) {
    renderer().BeginFrame(width(), height());
    if (box) renderer().Submit(*box, glm::translate(Matrix4(1.0f), boxAt));
    renderer().DrawScene(stage.camera, stage.env);
    if (withParticles) particles_->Draw(stage.scene(), stage.camera, width(), height());
    return Read();
  }
  Rgb PixelOf(const PixelImage& image, const Camera& camera, const Vector3& world) {
    int x = 0, y = 0;
    // An expectation rather than an assertion, since a fatal assertion cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(Project(camera, world, x, y)) << "point off screen";
    return PixelAt(image, x, y);
  }

  inline static std::unique_ptr<ParticleRenderer> particles_;
};

TEST_F(ParticleRendererTest, ABurstShowsAroundItsCentreAndNowhereElse) {
  Stage stage;
  stage.Cloud({0, 1, 0}, Vector4(0.9f, 0.15f, 0.1f, 1.0f), ParticleBlend::Alpha);
  const PixelImage image = Render(stage);
  const Rgb centre = PixelOf(image, stage.camera, {0, 1, 0});
  EXPECT_GT(ColorDistance(centre, kSky), 60.0) << centre.r << "," << centre.g << "," << centre.b;
  // Being different from grey is not enough: red must lead green, which shows the particle's own
  // colour arrived.
  EXPECT_GT(centre.r, centre.g + 40);
  // Two opposite corners, a few pixels in, stand for the rest of the frame.
  EXPECT_LT(ColorDistance(PixelAt(image, 4, 4), kSky), 2.0);
  EXPECT_LT(ColorDistance(PixelAt(image, width() - 5, height() - 5), kSky), 2.0);
  // Half a metre to the side is clear of a cloud 0.12 m in radius with 0.25 m puffs.
  EXPECT_LT(ColorDistance(PixelOf(image, stage.camera, {0.55f, 1, 0}), kSky), 2.0);
  EXPECT_EQ(particles_->stats().particles, 60);
  EXPECT_EQ(particles_->stats().drawCalls, 1);
}

TEST_F(ParticleRendererTest, NothingToDrawLeavesTheFrameAlone) {
  Stage stage;
  ParticleSystem* ps = stage.Cloud({0, 1, 0}, Vector4(1.0f), ParticleBlend::Alpha);
  // The system stays in the scene with no particles, so this covers an empty system rather than a
  // missing one.
  ps->Clear();
  const PixelImage image = Render(stage);
  EXPECT_LT(ColorDistance(PixelOf(image, stage.camera, {0, 1, 0}), kSky), 2.0);
  EXPECT_EQ(particles_->stats().drawCalls, 0);
  // Behind the camera is not drawn either.
  stage.Cloud({0, 1, -4}, Vector4(1.0f), ParticleBlend::Alpha);
  // The camera sits at z = -3 and looks towards +z, so the cloud at z = -4 is culled. The first
  // system is still empty, hence a total of zero.
  Render(stage);
  EXPECT_EQ(particles_->stats().particles, 0);
}

TEST_F(ParticleRendererTest, AdditiveBrightensAndAlphaTints) {
  Stage stage;
  const Vector3 left(-0.6f, 1, 0), right(0.6f, 1, 0);
  stage.Cloud(left, Vector4(0.5f, 0.4f, 0.1f, 1.0f), ParticleBlend::Additive);
  stage.Cloud(right, Vector4(0.1f, 0.2f, 0.9f, 1.0f), ParticleBlend::Alpha);
  const PixelImage image = Render(stage);
  EXPECT_EQ(particles_->stats().drawCalls, 1) << "both blends go out in one call";
  EXPECT_EQ(particles_->stats().systems, 2);

  // Additive red of 0.5 can add up to about 127 to the sky's 102. Asking for 60 leaves room for
  // the soft edges and overlap of the puffs.
  const Rgb added = PixelOf(image, stage.camera, left);
  EXPECT_GE(added.r, kSky.r + 60) << "additive adds light: " << added.r << "," << added.g << "," << added.b;
  EXPECT_GE(added.g, kSky.g + 40);
  // The cloud has little blue, but adding light must not lower a channel.
  EXPECT_GE(added.b, kSky.b);

  const Rgb tinted = PixelOf(image, stage.camera, right);
  // A covering tint pulls each channel towards its own colour: blue rises towards 0.9 and red
  // falls from 0.4 towards 0.1. The drop in red is what additive blending could not produce.
  EXPECT_GT(tinted.b, kSky.b + 60) << "alpha blending covers: " << tinted.r << "," << tinted.g << "," << tinted.b;
  EXPECT_LT(tinted.r, kSky.r - 40) << "and takes away what it covers";
}

TEST_F(ParticleRendererTest, StretchedSparksStreakAlongTheirVelocity) {
  Stage stage;
  ParticleSettings s;
  s.playOnAwake = false;
  s.startLifetime = 10.0f;
  s.startSpeed = 20.0f;  // straight up (a box emits along +y): a streak a metre long
  s.startSize = 0.05f;
  s.startColor = Vector4(1.0f, 0.9f, 0.4f, 1.0f);
  s.blend = ParticleBlend::Additive;
  s.renderMode = ParticleRenderMode::Stretched;
  s.stretchLength = 0.05f;
  s.shape.type = ParticleShapeType::Box;
  // A box of zero size puts the particle exactly on the object, so the head of the streak is known
  // to be at y = 1.
  s.shape.boxSize = Vector3(0.0f);
  s.simulationSpace = ParticleSimulationSpace::World;
  GameObject* o = stage.scene().CreateObject("spark");
  o->transform().SetPosition({0, 1, 0});
  o->AddComponent<ParticleSystem>(s)->Emit(1);
  const PixelImage image = Render(stage);
  // Length is 20 * 0.05 = 1 m, trailing from the head at y = 1 down to about y = 0, so y = 0.6 is
  // well inside it.
  EXPECT_GT(PixelOf(image, stage.camera, {0, 0.6f, 0}).Luma(), kSky.Luma() + 40) << "the tail";
  EXPECT_LT(ColorDistance(PixelOf(image, stage.camera, {0, 1.3f, 0}), kSky), 2.0) << "nothing ahead of the head";
  EXPECT_LT(ColorDistance(PixelOf(image, stage.camera, {0.2f, 0.6f, 0}), kSky), 2.0) << "a thin streak";
}

TEST_F(ParticleRendererTest, TheScenesDepthHidesParticlesBehindABox) {
  Stage stage;
  GpuMesh box(MeshBuilder::Box({0.8f, 0.8f, 0.2f}, Vector4(0.1f, 0.6f, 0.2f, 1.0f)));
  const Vector3 boxAt(0, 1, 0);
  // The box without particles is the reference for both halves of the test; its shaded colour is
  // measured rather than assumed.
  const Rgb boxAlone = PixelOf(Render(stage, &box, boxAt, false), stage.camera, boxAt);
  ASSERT_GT(ColorDistance(boxAlone, kSky), 40.0) << "the box shows";

  // White and additive, so any particle that got past the depth test would visibly brighten the
  // box.
  ParticleSystem* behind = stage.Cloud({0, 1, 1.0f}, Vector4(1.0f, 1.0f, 1.0f, 1.0f), ParticleBlend::Additive);
  const PixelImage hidden = Render(stage, &box, boxAt);
  EXPECT_EQ(particles_->stats().particles, 60) << "drawn, and rejected by the depth test";
  EXPECT_LT(ColorDistance(PixelOf(hidden, stage.camera, boxAt), boxAlone), 3.0);

  // Empties the first cloud so that only the one between the camera and the box can change the
  // pixel.
  behind->Clear();
  stage.Cloud({0, 1, -0.6f}, Vector4(1.0f, 1.0f, 1.0f, 1.0f), ParticleBlend::Alpha);
  const PixelImage inFront = Render(stage, &box, boxAt);
  EXPECT_GT(ColorDistance(PixelOf(inFront, stage.camera, boxAt), boxAlone), 60.0) << "in front of the box it shows";
}

}  // namespace
