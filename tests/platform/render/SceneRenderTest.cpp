// The 3D pass on a tiny scene rendered off screen at 320x240: colours, the sun's shadow, fog,
// batching and culling, mirrored parts, blended blob shadows, and following a resize.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <set>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/GpuMesh.h"
#include "platform/render/MeshBuilder.h"
#include "tests/platform/render/RenderFixture.h"

using namespace platform;
using namespace testing_render;

namespace {

Matrix4 At(const Vector3& p) { return glm::translate(Matrix4(1.0f), p); }

// A floor, a red box at the origin, a blue cylinder, and a circular road around them.
struct TinyScene {
  GpuMesh floor{MeshBuilder::Quad({14, 14}, Vector4(0.62f, 0.62f, 0.60f, 1))};
  GpuMesh box{MeshBuilder::Box({1, 1, 1}, Vector4(0.85f, 0.08f, 0.06f, 1))};
  GpuMesh cylinder{MeshBuilder::Cylinder(0.4f, 0.8f, 20, Vector4(0.1f, 0.2f, 0.9f, 1), Vector4(0.1f, 0.2f, 0.9f, 1))};
  GpuMesh road;
  Vector3 boxCentre{0, 0.5f, 0};
  Vector3 cylinderCentre{-2.5f, 0.4f, -1.5f};
  Vector3 roadPoint{0, 0.0f, -4.0f};
  Camera camera = Camera::LookAt({0, 5, -7}, {0, 0, 0});
  Environment env;

  TinyScene() {
    std::vector<Vector3> circle;
    for (int i = 0; i < 48; ++i) {
      const float a = 2.0f * math::Pi * static_cast<float>(i) / 48.0f;
      circle.push_back({4.0f * std::cos(a), 0.0f, 4.0f * std::sin(a)});
    }
    RibbonOptions o;
    o.width = 1.0f;
    o.lift = 0.01f;
    o.leftColor = o.rightColor = Vector4(0.18f, 0.18f, 0.2f, 1);
    road.Upload(MeshBuilder::Ribbon(circle, o));
    env.sun.direction = Vector3(1.0f, -0.6f, 0.3f);
    env.shadows.distance = 15.0f;
    env.fog.start = 30.0f;
    env.fog.end = 120.0f;
  }

  void Submit(Renderer& r) const {
    r.Submit(floor, Matrix4(1.0f), Vector4(1.0f), ShadowCasting::Off);
    r.Submit(road, Matrix4(1.0f), Vector4(1.0f), ShadowCasting::Off);
    r.Submit(box, At(boxCentre));
    r.Submit(cylinder, At(cylinderCentre));
  }
};

class SceneRenderTest : public GlTest {
 protected:
  PixelImage Render(const TinyScene& scene, const Environment& env) {
    renderer().BeginFrame(width(), height());
    scene.Submit(renderer());
    renderer().DrawScene(scene.camera, env);
    return Read();
  }
  Rgb PixelOf(const PixelImage& image, const Camera& camera, const Vector3& world) {
    int x = 0, y = 0;
    EXPECT_TRUE(Project(camera, world, x, y)) << "point off screen";
    return PixelAt(image, x, y);
  }
};

TEST_F(SceneRenderTest, ObjectsShowInTheirOwnColours) {
  TinyScene scene;
  const PixelImage image = Render(scene, scene.env);
  ASSERT_EQ(image.width, width());
  std::set<int> colours;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.At(x, y);
      colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
  EXPECT_GT(colours.size(), 50u) << "the image is (nearly) a single colour";

  const Rgb box = PixelOf(image, scene.camera, scene.boxCentre);
  EXPECT_GT(box.r, 90);
  EXPECT_GT(box.r, 2 * box.g) << "box pixel " << box.r << "," << box.g << "," << box.b;
  EXPECT_GT(box.r, 2 * box.b);
  const Rgb cylinder = PixelOf(image, scene.camera, scene.cylinderCentre);
  EXPECT_GT(cylinder.b, 2 * cylinder.r) << "cylinder pixel " << cylinder.r << "," << cylinder.g << "," << cylinder.b;
  const Rgb floor = PixelOf(image, scene.camera, {-1.5f, 0, 2.0f});
  const Rgb road = PixelOf(image, scene.camera, scene.roadPoint);
  EXPECT_LT(std::abs(floor.r - floor.b), 25) << "the floor stays grey";
  EXPECT_LT(road.Luma() * 2, floor.Luma()) << "the road is darker than the floor";
  EXPECT_EQ(renderer().stats().drawCalls, 4);
  EXPECT_EQ(renderer().stats().culled, 0);
}

TEST_F(SceneRenderTest, TheBoxCastsTheSunsShadowOnTheFloor) {
  ASSERT_TRUE(renderer().shadowsAvailable()) << renderer().shadowWarning();
  EXPECT_EQ(renderer().shadowMapSize(), 2048);
  TinyScene scene;
  // The sun travels along +x (and down, and a little along +z): the floor point reached by a
  // ray from the middle of the box's upper half is in its shadow. The open point mirrors it
  // across the box, at the same distance from the camera.
  const Vector3 travel = scene.env.sun.direction;
  const Vector3 throughBox(0.0f, 0.75f, 0.0f);
  const Vector3 shaded = throughBox + travel * (0.75f / -travel.y);
  const Vector3 open(-shaded.x, 0.0f, shaded.z);
  ASSERT_GT(shaded.x, 0.7f) << "the shaded point must lie beyond the box's foot";

  const PixelImage lit = Render(scene, scene.env);
  const int withShadow = PixelOf(lit, scene.camera, shaded).Luma();
  const int openFloor = PixelOf(lit, scene.camera, open).Luma();
  EXPECT_LT(withShadow * 4, openFloor * 3) << "shadowed " << withShadow << " open " << openFloor;
  EXPECT_GT(renderer().stats().shadowDrawCalls, 0);

  Environment noShadows = scene.env;
  noShadows.shadows.enabled = false;
  const PixelImage flat = Render(scene, noShadows);
  const int without = PixelOf(flat, scene.camera, shaded).Luma();
  EXPECT_GT(without * 10, PixelOf(flat, scene.camera, open).Luma() * 9) << "the darkening is the shadow's";
  EXPECT_EQ(renderer().stats().shadowDrawCalls, 0);
}

TEST_F(SceneRenderTest, AShadowMapThatCannotBeMadeFallsBackToASmallerOneOrToNone) {
  struct Case {
    int asked;
    int filter;
    int expectedSize;  // 0: no shadows
    const char* warning;
  };
  const Case cases[] = {
      {1024, 2, 1024, ""},
      {1 << 20, 3, 1024, "using a 1024 map"},  // beyond any driver's texture size limit
      {0, 3, 0, "shadows are off"},
  };
  TinyScene scene;
  const Vector3 shaded = Vector3(0.0f, 0.75f, 0.0f) + scene.env.sun.direction * (0.75f / -scene.env.sun.direction.y);
  const Vector3 open(-shaded.x, 0.0f, shaded.z);
  for (const Case& c : cases) {
    RendererOptions options;
    options.shadowMapSize = c.asked;
    options.shadowFilter = c.filter;
    Created<Renderer> r = Renderer::Create(options);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r->shadowsAvailable(), c.expectedSize > 0) << c.asked;
    EXPECT_EQ(r->shadowMapSize(), c.expectedSize) << c.asked;
    EXPECT_NE(r->shadowWarning().find(c.warning), std::string::npos) << r->shadowWarning();
    r->BeginFrame(width(), height());
    scene.Submit(*r);
    r->DrawScene(scene.camera, scene.env);
    const PixelImage image = Read();
    const bool darker = PixelOf(image, scene.camera, shaded).Luma() * 4 < PixelOf(image, scene.camera, open).Luma() * 3;
    EXPECT_EQ(darker, c.expectedSize > 0) << "asked for " << c.asked;
  }
}

TEST_F(SceneRenderTest, ACasterOutsideTheViewStillShadowsTheFloorInIt) {
  TinyScene scene;
  // A pillar off the left edge of the view, toward the sun: its shadow reaches into the view.
  GpuMesh pillar(MeshBuilder::Box({0.4f, 4.0f, 0.4f}, Vector4(0.8f, 0.8f, 0.8f, 1)));
  const Vector3 pillarAt(-10.0f, 2.0f, 0.0f);
  const Vector3 travel = scene.env.sun.direction;
  const Vector3 shaded = Vector3(pillarAt.x, 3.0f, pillarAt.z) + travel * (3.0f / -travel.y);
  int x = 0, y = 0;
  ASSERT_FALSE(Project(scene.camera, pillarAt + Vector3(0.2f, 0, 0), x, y)) << "the pillar must be out of view";
  Environment env = scene.env;
  env.shadows.lowestGround = 0.0f;
  auto render = [&](bool withPillar) {
    renderer().BeginFrame(width(), height());
    renderer().Submit(scene.floor, Matrix4(1.0f), Vector4(1.0f), ShadowCasting::Off);
    renderer().Submit(scene.box, At({0.0f, 0.5f, -12.0f}));  // behind the camera: no shadow of it can be seen
    if (withPillar) renderer().Submit(pillar, At(pillarAt));
    renderer().DrawScene(scene.camera, env);
    return Read();
  };
  const PixelImage without = render(false);
  EXPECT_EQ(renderer().stats().shadowCasters, 0);
  const PixelImage with = render(true);
  EXPECT_EQ(renderer().stats().shadowCasters, 1) << "the pillar casts; the box behind the camera is skipped";
  EXPECT_EQ(renderer().stats().culled, 2) << "neither is drawn in the lit pass";
  const int open = PixelOf(without, scene.camera, shaded).Luma();
  const int dark = PixelOf(with, scene.camera, shaded).Luma();
  EXPECT_LT(dark * 4, open * 3) << "open " << open << " in the pillar's shadow " << dark;
}

TEST_F(SceneRenderTest, FogPullsFarObjectsTowardTheFogColour) {
  GpuMesh box(MeshBuilder::Box({1, 1, 1}, Vector4(0.1f, 0.75f, 0.2f, 1)));
  Environment env;
  env.fog.color = Vector3(0.6f, 0.7f, 0.9f);
  env.clearColor = Vector4(env.fog.color, 1.0f);
  env.fog.start = 5.0f;
  env.fog.end = 40.0f;
  env.shadows.enabled = false;
  const Camera camera = Camera::LookAt({0, 1, -10}, {0, 1, 0});
  const Vector3 nearBox(-1.0f, 1.0f, -4.0f);  // 6 m from the camera
  const Vector3 farBox(3.0f, 1.0f, 24.0f);    // 34 m
  renderer().BeginFrame(width(), height());
  renderer().Submit(box, At(nearBox));
  renderer().Submit(box, glm::scale(At(farBox), Vector3(3.0f)));
  renderer().DrawScene(camera, env);
  const PixelImage image = Read();
  int nx, ny, fx, fy;
  ASSERT_TRUE(Project(camera, nearBox, nx, ny));
  ASSERT_TRUE(Project(camera, farBox, fx, fy));
  const Rgb fog = ToRgb(env.fog.color);
  const double nearToFog = ColorDistance(PixelAt(image, nx, ny), fog);
  const double farToFog = ColorDistance(PixelAt(image, fx, fy), fog);
  EXPECT_GT(nearToFog, 60.0) << "the near box keeps its own colour";
  EXPECT_LT(farToFog, nearToFog * 0.5) << "near " << nearToFog << " far " << farToFog;

  env.fog.enabled = false;
  renderer().BeginFrame(width(), height());
  renderer().Submit(box, At(nearBox));
  renderer().Submit(box, glm::scale(At(farBox), Vector3(3.0f)));
  renderer().DrawScene(camera, env);
  const PixelImage clear = Read();
  EXPECT_GT(ColorDistance(PixelAt(clear, fx, fy), fog), 60.0) << "without fog the far box keeps its colour";
}

TEST_F(SceneRenderTest, CopiesOfAMeshGoOutInOneDrawCallAndUnseenItemsAreSkipped) {
  TinyScene scene;
  renderer().BeginFrame(width(), height());
  renderer().Submit(scene.floor, Matrix4(1.0f), Vector4(1.0f), ShadowCasting::Off);
  auto spot = [](int i) { return Vector3(-1.8f + 0.4f * static_cast<float>(i % 10), 0.1f, -1.8f + 0.4f * static_cast<float>(i / 10)); };
  for (int i = 0; i < 100; ++i) renderer().Submit(scene.box, glm::scale(At(spot(i)), Vector3(0.2f)));
  renderer().Submit(scene.box, At({0, 0.5f, -12}));  // behind the camera
  renderer().Submit(scene.box, At({60, 0.5f, 0}));   // far off to the side
  renderer().DrawScene(scene.camera, scene.env);
  const RenderStats& stats = renderer().stats();
  EXPECT_EQ(stats.submitted, 103);
  EXPECT_EQ(stats.culled, 2);
  EXPECT_EQ(stats.drawCalls, 2) << "one call for the floor, one for all the boxes";
  EXPECT_EQ(stats.triangles, 2 + 100 * 12);
  // Every copy is drawn, each where its own matrix puts it.
  const PixelImage image = Read();
  for (int i : {0, 9, 45, 90, 99}) {
    const Rgb p = PixelOf(image, scene.camera, spot(i) + Vector3(0.0f, 0.1f, 0.0f));
    EXPECT_GT(p.r, 2 * p.g) << "box " << i;
  }
}

TEST_F(SceneRenderTest, AMirroredPartLooksLikeItsOriginal) {
  // The box is symmetric in x, so mirrored in x it must look exactly the same; drawn with the
  // unmirrored front-face rule its near faces would be culled and its inside would show.
  TinyScene scene;
  Environment env = scene.env;
  env.shadows.enabled = false;
  auto render = [&](const Matrix4& model) {
    renderer().BeginFrame(width(), height());
    renderer().Submit(scene.box, model);
    renderer().DrawScene(scene.camera, env);
    return Read();
  };
  const PixelImage plain = render(At(scene.boxCentre));
  const PixelImage mirrored = render(glm::scale(At(scene.boxCentre), Vector3(-1, 1, 1)));
  int different = 0;
  for (std::size_t i = 0; i < plain.rgba.size(); i += 4)
    if (std::abs(plain.rgba[i] - mirrored.rgba[i]) > 2 || std::abs(plain.rgba[i + 1] - mirrored.rgba[i + 1]) > 2) ++different;
  EXPECT_LT(different, 10) << "a mirrored box must not be drawn inside out";
  const Rgb centre = PixelOf(mirrored, scene.camera, scene.boxCentre);
  EXPECT_GT(centre.r, 90);
}

TEST_F(SceneRenderTest, ABlobShadowDarkensTheGroundBeneathItWithoutHidingIt) {
  TinyScene scene;
  GpuMesh blob(MeshBuilder::Disc(0.6f, 24, Vector4(0, 0, 0, 0.6f), Vector4(0, 0, 0, 0)));
  ASSERT_TRUE(blob.transparent());
  const Vector3 spot(-1.5f, 0.0f, 2.0f);
  const PixelImage before = Render(scene, scene.env);
  renderer().BeginFrame(width(), height());
  scene.Submit(renderer());
  renderer().Submit(blob, At(spot));  // lying on the floor itself: it must not flicker into it
  renderer().DrawScene(scene.camera, scene.env);
  const PixelImage after = Read();
  const int ground = PixelOf(before, scene.camera, spot).Luma();
  const int shaded = PixelOf(after, scene.camera, spot).Luma();
  EXPECT_LT(shaded * 10, ground * 7) << "ground " << ground << " under the blob " << shaded;
  EXPECT_GT(shaded * 10, ground * 2) << "the blob is blended, not opaque";
  EXPECT_EQ(renderer().stats().drawCalls, 5);
}

TEST_F(SceneRenderTest, TheFrameFollowsAResizedDrawable) {
  TinyScene scene;
  window().SetSize(200, 100);
  window().PollEvents();
  ASSERT_EQ(window().drawableWidth(), 200);
  ASSERT_EQ(window().drawableHeight(), 100);
  EXPECT_TRUE(window().TakeResized());
  EXPECT_FALSE(window().TakeResized());
  const PixelImage image = Render(scene, scene.env);
  EXPECT_EQ(image.width, 200);
  EXPECT_EQ(image.height, 100);
  // The box lands where the 2:1 view puts it: drawn with the old 320x240 viewport it would sit
  // at (160, 120), outside this picture.
  const Rgb box = PixelOf(image, scene.camera, scene.boxCentre);
  EXPECT_GT(box.r, 2 * box.g);
  window().SetSize(kWidth, kHeight);
  window().PollEvents();
}

TEST_F(SceneRenderTest, ABrokenShaderSaysWhichProgramStageAndLine) {
  const char* vertex = "#version 330 core\nlayout(location = 0) in vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n";
  const char* fragment = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0) * undefinedThing; }\n";
  const Created<ShaderProgram> broken = ShaderProgram::Build("kerb glow", vertex, fragment);
  ASSERT_FALSE(broken.ok());
  EXPECT_NE(broken.error.find("'kerb glow'"), std::string::npos) << broken.error;
  EXPECT_NE(broken.error.find("fragment"), std::string::npos) << broken.error;
  EXPECT_NE(broken.error.find("undefinedThing"), std::string::npos) << broken.error;
  EXPECT_NE(broken.error.find("3 | void main()"), std::string::npos) << "quotes the line: " << broken.error;
  const Created<ShaderProgram> fine = ShaderProgram::Build("plain", vertex, "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
  EXPECT_TRUE(fine.ok()) << fine.error;
}

}  // namespace

TEST_F(SceneRenderTest, LightingPerVertexLooksLikeLightingPerPixel) {
  // The cheap path for software rasterisers: the same colours on flat faces, the same shadow.
  TinyScene scene;
  RendererOptions fast;
  fast.lighting = Lighting::PerVertex;
  fast.shadowFilter = 2;
  Created<Renderer> vertexLit = Renderer::Create(fast);
  ASSERT_TRUE(vertexLit) << vertexLit.error;
  const PixelImage reference = Render(scene, scene.env);
  vertexLit->BeginFrame(width(), height());
  scene.Submit(*vertexLit);
  vertexLit->DrawScene(scene.camera, scene.env);
  const PixelImage cheap = Read();
  const Vector3 travel = scene.env.sun.direction;
  const Vector3 shaded = Vector3(0.0f, 0.75f, 0.0f) + travel * (0.75f / -travel.y);
  const Vector3 open(-shaded.x, 0.0f, shaded.z);
  for (const Vector3& p : {scene.boxCentre, scene.cylinderCentre, scene.roadPoint, open}) {
    const Rgb a = PixelOf(reference, scene.camera, p), b = PixelOf(cheap, scene.camera, p);
    EXPECT_LT(ColorDistance(a, b), 25.0) << "at " << p.x << "," << p.z << ": " << a.r << "," << a.g << "," << a.b
                                         << " vs " << b.r << "," << b.g << "," << b.b;
  }
  EXPECT_LT(PixelOf(cheap, scene.camera, shaded).Luma() * 4, PixelOf(cheap, scene.camera, open).Luma() * 3)
      << "the box's shadow is still on the floor";
}

// On a software rasteriser every pixel that passes the depth test is shaded, so a big backdrop
// drawn before the things standing on it pays for pixels they then cover. However the items are
// submitted, each pixel of a view filled by a floor with boxes on it must pass the depth test
// once, not once for the floor and again for a box.
TEST_F(SceneRenderTest, TheFloorIsDrawnAfterWhatStandsOnItSoHiddenFloorIsNotShaded) {
  const GpuMesh floor{MeshBuilder::Quad({400, 400}, Vector4(0.62f, 0.62f, 0.60f, 1))};
  const GpuMesh box{MeshBuilder::Box({1, 1, 1}, Vector4(0.85f, 0.08f, 0.06f, 1))};
  const GpuMesh post{MeshBuilder::Cylinder(0.3f, 1.2f, 12, Vector4(0.1f, 0.2f, 0.9f, 1), Vector4(0.1f, 0.2f, 0.9f, 1))};
  const Camera camera = Camera::LookAt({0, 6, -2}, {0, 0, 0});  // looking down: the floor fills the view
  Environment env;
  env.shadows.enabled = false;  // only the lit pass's pixels are counted
  env.fog.enabled = false;
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  const long long pixels = static_cast<long long>(width()) * height() * std::max(samples, 1);

  struct Case {
    const char* order;
    bool floorFirst;
  };
  const Case cases[] = {{"floor submitted first", true}, {"floor submitted last", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    renderer().BeginFrame(width(), height());
    if (c.floorFirst) renderer().Submit(floor, Matrix4(1.0f), Vector4(1.0f), ShadowCasting::Off);
    for (float x : {-1.5f, 0.0f, 1.5f}) renderer().Submit(box, At({x, 0.5f, 0.0f}));
    renderer().Submit(post, At({0.0f, 0.6f, 1.5f}));
    if (!c.floorFirst) renderer().Submit(floor, Matrix4(1.0f), Vector4(1.0f), ShadowCasting::Off);
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    renderer().DrawScene(camera, env);
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint64 passed = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &passed);
    glDeleteQueries(1, &query);
    EXPECT_EQ(renderer().stats().drawCalls, 3) << "floor, boxes, post";
    EXPECT_LE(static_cast<long long>(passed), pixels);
    // The boxes and the post are there, in front of the floor.
    const PixelImage image = Read();
    EXPECT_GT(PixelOf(image, camera, {0.0f, 1.0f, 0.0f}).r, 150);
    EXPECT_GT(PixelOf(image, camera, {0.0f, 1.2f, 1.5f}).b, 120);
    EXPECT_GT(PixelOf(image, camera, {-3.0f, 0.0f, 0.0f}).g, 100);
  }
}
