// Drawing a scene's mesh renderers: what is queued, what is uploaded once and what is freed, and
// a moving body drawn between its ticks.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneDrawer.h"
#include "platform/render/TrailRenderer.h"
#include "tests/platform/render/RenderFixture.h"

using namespace platform;
using namespace testing_render;

namespace {

// Puts objects into a real scene, draws it off screen and judges the outcome by the drawer's
// counters and by pixels read at projected world points. Every test gets its own engine and scene,
// while the window and renderer are shared by the suite. One draw runs BeginFrame, Submit,
// DrawScene and the read-back in that order. A test that checks caching has to pass the same
// SceneDrawer to each draw, as the uploads are remembered there.
class SceneDrawerTest : public GlTest {
 protected:
  Engine engine;
  Scene* scene = nullptr;
  std::shared_ptr<const Mesh> cone = std::make_shared<const Mesh>(MeshBuilder::Box({0.4f, 0.4f, 0.4f}, Vector4(0.9f, 0.1f, 0.05f, 1)));
  Camera camera = Camera::LookAt({0, 6, -6}, {0, 0, 0});

  void SetUp() override {
    GlTest::SetUp();
    // GTEST_SKIP in the base SetUp returns only from that function, so the skip has to be looked
    // at here before a scene is built.
    if (IsSkipped()) return;
    engine.RegisterScene("t", [](Scene&) {});
    ASSERT_TRUE(engine.LoadScene("t"));
    scene = engine.activeScene();
  }
  GameObject* Put(const char* name, const Vector3& at, std::shared_ptr<const Mesh> mesh) {
    GameObject* o = scene->CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<MeshRenderer>(std::move(mesh));
    return o;
  }
  PixelImage Draw(SceneDrawer& drawer, float fraction) {
    renderer().BeginFrame(width(), height());
    // Fraction 0 shows a moving body at its previous tick, 1 at its latest.
    drawer.Submit(*scene, renderer(), fraction);
    Environment env;
    env.fog.enabled = false;
    renderer().DrawScene(camera, env);
    return Read();
  }
  bool RedAt(const PixelImage& image, const Vector3& world) {
    int x = 0, y = 0;
    if (!Project(camera, world, x, y)) return false;
    const Rgb p = PixelAt(image, x, y);
    // Red must be bright and more than twice each other channel: (120, 50, 40) passes, while a
    // light grey (200, 200, 200) fails.
    return p.r > 90 && p.r > 2 * p.g && p.r > 2 * p.b;
  }
};

}  // namespace

TEST_F(SceneDrawerTest, SharedMeshesUploadOnceAndHiddenObjectsAreSkipped) {
  Put("ConeA", {-1, 0.2f, 0}, cone);
  Put("ConeB", {0, 0.2f, 0}, cone);
  GameObject* hidden = Put("ConeC", {1, 0.2f, 0}, cone);
  GameObject* off = Put("ConeD", {2, 0.2f, 0}, cone);
  Put("Empty", {0, 0, 2}, std::make_shared<const Mesh>());
  // A renderer with no mesh and, above, one with an empty mesh: neither may show up in the
  // submitted count of 2.
  scene->CreateObject("NoMesh")->AddComponent<MeshRenderer>();
  hidden->SetActive(false);
  off->GetComponent<MeshRenderer>()->SetEnabled(false);

  SceneDrawer drawer;
  const PixelImage image = Draw(drawer, 1.0f);
  EXPECT_EQ(drawer.stats().submitted, 2);
  EXPECT_EQ(drawer.stats().uploads, 1);
  EXPECT_EQ(drawer.stats().cached, 1);
  EXPECT_EQ(renderer().stats().drawCalls, 1) << "two copies of one mesh go out in one call";
  EXPECT_TRUE(RedAt(image, {-1, 0.2f, 0}));
  EXPECT_TRUE(RedAt(image, {0, 0.2f, 0}));
  EXPECT_FALSE(RedAt(image, {1, 0.2f, 0}));
  EXPECT_FALSE(RedAt(image, {2, 0.2f, 0}));
  Draw(drawer, 1.0f);
  // The counters cover one submission, not the drawer's life: the 1 from the first draw is gone.
  EXPECT_EQ(drawer.stats().uploads, 0) << "a drawn mesh is not uploaded again";
}

TEST_F(SceneDrawerTest, RebuiltMeshesAreReplacedAndDroppedOnesFreed) {
  auto trail = std::make_shared<Mesh>(MeshBuilder::Box({0.2f, 0.2f, 0.2f}, Vector4(0.9f, 0.1f, 0.05f, 1)));
  GameObject* o = Put("Trail", {0, 0.1f, 0}, trail);
  SceneDrawer drawer;
  Draw(drawer, 1.0f);
  EXPECT_EQ(drawer.stats().uploads, 1);
  // The owner grows the trail and says so: the GPU copy follows.
  trail->Append(MeshBuilder::Box({0.2f, 0.2f, 0.2f}, Vector4(0.9f, 0.1f, 0.05f, 1)),
                glm::translate(Matrix4(1.0f), Vector3(1.5f, 0, 0)));
  // The mesh pointer is the same as before, so the revision is what tells the drawer that the
  // content changed.
  o->GetComponent<MeshRenderer>()->meshRevision++;
  PixelImage image = Draw(drawer, 1.0f);
  EXPECT_EQ(drawer.stats().uploads, 1);
  EXPECT_TRUE(RedAt(image, {1.5f, 0.1f, 0}));
  // Once every owner lets go, the GPU copy goes too.
  o->GetComponent<MeshRenderer>()->mesh.reset();
  // The second of the two owners, after the renderer's pointer. The drawer's cache must not keep
  // the mesh alive, and the next draw is what clears its entry.
  trail.reset();
  Draw(drawer, 1.0f);
  EXPECT_EQ(drawer.stats().cached, 0);
}

TEST_F(SceneDrawerTest, AMovingBodyIsDrawnBetweenItsTicks) {
  GameObject* car = Put("Car", {0, 0.2f, 0}, cone);
  auto* body = car->AddComponent<RigidBody>();
  body->useGravity = false;
  body->SetVelocity({25.0f, 0, 0});  // 0.5 m a tick: far enough to see on screen
  engine.RunFrame(0.02);
  const Vector3 before = body->previousPosition();
  const Vector3 now = car->transform().position();
  ASSERT_NEAR(now.x - before.x, 0.5f, 1e-3f);
  SceneDrawer drawer;
  PixelImage image = Draw(drawer, 0.0f);
  EXPECT_TRUE(RedAt(image, before));
  // The body goes from x = 0 to 0.5 in the tick. The point at 0.65 lies on the box drawn at 0.5
  // but beyond the one drawn at 0, so it tells the two apart.
  EXPECT_FALSE(RedAt(image, now + Vector3(0.15f, 0, 0)));
  image = Draw(drawer, 1.0f);
  EXPECT_TRUE(RedAt(image, now + Vector3(0.15f, 0, 0)));
}

TEST_F(SceneDrawerTest, TrailsAreDrawnWhereTheyLieInTheWorld) {
  GameObject* floor = Put("Floor", {0, 0, 0}, std::make_shared<const Mesh>(MeshBuilder::Quad({8, 8}, Vector4(0.95f, 0.95f, 0.95f, 1))));
  floor->GetComponent<MeshRenderer>()->shadowCasting = ShadowCasting::Off;
  GameObject* wheel = scene->CreateObject("Wheel");
  auto* trail = wheel->AddComponent<TrailRenderer>();
  trail->width = 0.3f;
  trail->color = Vector4(0.05f, 0.05f, 0.05f, 0.9f);
  // Walks x from -1.5 to 1.5 in 21 frames, passing x = 0 at i = 10, where the mark is looked for
  // below.
  for (int i = 0; i <= 20; ++i) {
    wheel->transform().SetPosition({-1.5f + 0.15f * static_cast<float>(i), 0, 0});
    engine.RunFrame(1.0 / 60.0);
  }
  SceneDrawer drawer;
  const PixelImage image = Draw(drawer, 1.0f);
  // The floor and the trail; the wheel has no mesh of its own.
  EXPECT_EQ(drawer.stats().submitted, 2);
  int x = 0, y = 0;
  ASSERT_TRUE(Project(camera, {0, 0, 0}, x, y));
  EXPECT_LT(PixelAt(image, x, y).Luma(), 80) << "the mark on the floor";
  ASSERT_TRUE(Project(camera, {0, 0, 1.0f}, x, y));
  EXPECT_GT(PixelAt(image, x, y).Luma(), 150) << "the floor beside it";
}
