#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/CarLook.h"
#include "content/Scenes.h"
#include "content/TrackData.h"
#include "content/WorldLook.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneDrawer.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/route/RouteCircuit.h"
#include "progression/Levels.h"
#include "race/CarController.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/support/CarFixture.h"

using namespace platform;

namespace {

// A frame with everything in view draws each renderer once in the lit pass and the opaque,
// shadow-casting ones once more in the sun's map. The budget of a software-rendered frame.
constexpr long kFrameTriangleBudget = 15000;
constexpr long kCarTriangleBudget = 600;

struct Triangles {
  long lit = 0;
  long shadow = 0;
  long frame() const { return lit + shadow; }
};

Triangles CountUnder(const std::vector<MeshRenderer*>& renderers) {
  Triangles t;
  for (const MeshRenderer* mr : renderers) {
    if (!mr->mesh) continue;
    const auto n = static_cast<long>(mr->mesh->triangleCount());
    t.lit += n;
    if (mr->shadowCasting == ShadowCasting::On && !mr->mesh->HasTransparency()) t.shadow += n;
  }
  return t;
}

std::vector<MeshRenderer*> RenderersUnder(GameObject& root) {
  std::vector<MeshRenderer*> out;
  std::vector<Transform*> todo{&root.transform()};
  while (!todo.empty()) {
    Transform* t = todo.back();
    todo.pop_back();
    for (MeshRenderer* mr : t->gameObject().GetComponents<MeshRenderer>()) out.push_back(mr);
    for (std::size_t i = 0; i < t->childCount(); ++i) todo.push_back(t->GetChild(i));
  }
  return out;
}

// The world box (x, z) a renderer's mesh covers where its object stands.
void Footprint(const MeshRenderer& mr, Vector2& lo, Vector2& hi) {
  Mesh placed = *mr.mesh;
  placed.Transform(mr.transform().localToWorldMatrix());
  Vector3 a, b;
  placed.Bounds(a, b);
  lo = {a.x, a.z};
  hi = {b.x, b.z};
}

// The first track, loaded and run until its grid of four cars is on the road.
struct RaceLook : ::testing::Test {
  Engine engine;
  const RouteCircuit* route = nullptr;
  content::TrackData data;
  void SetUp() override {
    engine.log().SetQuiet(true);
    ASSERT_GE(content::RegisterScenes(engine), 1);
    ASSERT_TRUE(engine.LoadScene("RaceTrack1_1"));
    engine.RunFrames(10);
    route = scene().Find("Track_Path")->GetComponent<RouteCircuit>();
    ASSERT_NE(route, nullptr);
    std::string error;
    auto loaded = content::TrackData::Load(content::DataDir() + "/tracks/RaceTrack1_1.json", error);
    ASSERT_TRUE(loaded) << error;
    data = *loaded;
    ASSERT_EQ(scene().FindGameObjectsWithTag("Car").size(), 4u);
  }
  Scene& scene() { return *engine.activeScene(); }
};

}  // namespace

TEST_F(RaceLook, EveryPropStandsClearOfTheRoad) {
  GameObject* props = scene().Find("Room_Props");
  ASSERT_NE(props, nullptr);
  const float clearance = content::PropClearance(data);
  std::set<std::string> shown;
  for (MeshRenderer* mr : RenderersUnder(*props)) {
    ASSERT_TRUE(mr->mesh && !mr->mesh->empty()) << mr->gameObject().name();
    Vector2 lo, hi;
    Footprint(*mr, lo, hi);
    EXPECT_GE(content::RouteDistanceToFootprint(*route, lo, hi), clearance) << mr->gameObject().name();
    shown.insert(mr->gameObject().name());
  }
  // The room is furnished on this track: nothing had to be left out.
  for (const char* name : {"Rug", "Sofa", "CoffeeTable", "TvCabinet", "DiningSet", "Bookcase", "ToyChest", "PottedPlant",
                           "FloorLamp", "BlockTower", "Ball", "BookPile", "RingStacker"})
    EXPECT_TRUE(shown.count(name)) << name;
}

TEST_F(RaceLook, TheSceneHasOneWarmLightWithShadows) {
  const auto environments = scene().FindObjectsOfType<SceneEnvironment>();
  ASSERT_EQ(environments.size(), 1u);
  const Environment& env = environments.front()->environment;
  EXPECT_TRUE(env.shadows.enabled);
  EXPECT_LT(env.sun.direction.y, -0.5f) << "the light falls from high up";
  EXPECT_GE(env.sun.color.r, env.sun.color.b) << "warm, not blue daylight";
  EXPECT_GE(env.clearColor.r, env.clearColor.b);
  EXPECT_TRUE(env.fog.enabled);
  EXPECT_GT(env.fog.start, 2.0f) << "the chase view's near road stays clear";
}

TEST_F(RaceLook, EveryCarHasAPaintedBodyAndFourWheelsThatTurnWithIt) {
  std::set<std::vector<float>> paints;
  for (GameObject* car : scene().FindGameObjectsWithTag("Car")) {
    SCOPED_TRACE(car->name());
    auto* cc = car->GetComponent<game::CarController>();
    ASSERT_NE(cc, nullptr);
    ASSERT_FALSE(cc->meshes.empty());
    GameObject* body = cc->meshes.front().get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->transform().parent(), &cc->Grp_BodyPlusBlobShadow->transform()) << "the body leans with its group";
    auto* paint = body->GetComponent<MeshRenderer>();
    ASSERT_NE(paint, nullptr);
    ASSERT_TRUE(paint->mesh && !paint->mesh->empty());
    EXPECT_EQ(paint->tint.a, 1.0f);
    paints.insert({paint->tint.r, paint->tint.g, paint->tint.b});
    for (const auto& holder : cc->Wheel_Z_Rotate) {
      ASSERT_TRUE(holder);
      const std::vector<MeshRenderer*> wheel = RenderersUnder(*holder);
      ASSERT_EQ(wheel.size(), 1u);
      EXPECT_FALSE(wheel.front()->mesh->empty());
      // The wheel is round about the axle the presentation spins it on (local x): a polygon, as
      // tall as it is long within a tenth.
      Vector3 lo, hi;
      wheel.front()->mesh->Bounds(lo, hi);
      EXPECT_NEAR(hi.y - lo.y, hi.z - lo.z, 0.1f * (hi.y - lo.y));
      EXPECT_LT(hi.x - lo.x, hi.y - lo.y);
    }
    // The wheels touch the floor the car stands on.
    Vector3 lo, hi;
    Mesh wheel = *RenderersUnder(*cc->Wheel_Z_Rotate[0]).front()->mesh;
    wheel.Transform(RenderersUnder(*cc->Wheel_Z_Rotate[0]).front()->transform().localToWorldMatrix());
    wheel.Bounds(lo, hi);
    EXPECT_NEAR(lo.y, 0.0f, 0.03f);
  }
  EXPECT_EQ(paints.size(), 4u) << "the four cars on the grid are told apart by their paint";
}

TEST_F(RaceLook, TheWholeFrameStaysWithinTheSoftwareRenderersBudget) {
  const Triangles all = CountUnder(scene().FindObjectsOfType<MeshRenderer>());
  GameObject* car = scene().FindGameObjectsWithTag("Car").front();
  const Triangles one = CountUnder(RenderersUnder(*car));
  const Triangles track = CountUnder(RenderersUnder(*scene().Find("World_Look")));
  RecordProperty("track_triangles", static_cast<int>(track.lit));
  RecordProperty("track_shadow_triangles", static_cast<int>(track.shadow));
  RecordProperty("scene_triangles", static_cast<int>(all.lit));
  RecordProperty("frame_triangles", static_cast<int>(all.frame()));
  RecordProperty("car_triangles", static_cast<int>(one.lit));
  EXPECT_LE(all.frame(), kFrameTriangleBudget);
  EXPECT_LE(one.lit, kCarTriangleBudget);
  // The cars are where the player looks: they get a real share of it.
  EXPECT_GE(one.lit, 200);
  // The flat floor and road are large and cast no shadow.
  for (const char* flat : {"Floor_Boards", "Road_Surface", "Start_Finish", "Room"})
    EXPECT_EQ(CountUnder(RenderersUnder(*scene().Find(flat))).shadow, 0) << flat;
}

TEST_F(RaceLook, CarsOfOneLookShareTheirMeshes) {
  // Each catalogue car (named after its row) has a look of its own; two cars of one look draw
  // the same body mesh, the paint being a tint.
  std::set<const Mesh*> bodies;
  std::set<std::string> names;
  for (GameObject* car : scene().FindGameObjectsWithTag("Car")) {
    bodies.insert(car->GetComponent<game::CarController>()->meshes.front()->GetComponent<MeshRenderer>()->mesh.get());
    names.insert(car->name());
  }
  EXPECT_EQ(bodies.size(), names.size()) << "one body mesh per look, built once";
}

// A track whose loop runs across the middle of the room: the rug and the toys on it would lie on
// its road and are left out; the furniture along the walls stays.
TEST(WorldLookPlacement, PropsThatWouldStandOnTheRoadAreLeftOut) {
  Engine engine;
  engine.log().SetQuiet(true);
  std::string error;
  auto loaded = content::TrackData::Load(content::DataDir() + "/tracks/RaceTrack1_1.json", error);
  ASSERT_TRUE(loaded) << error;
  content::TrackData t = *loaded;
  t.corners = {{-3.0f, -1.5f, 1.0f}, {3.0f, -1.5f, 1.0f}, {3.0f, 1.5f, 1.0f}, {-3.0f, 1.5f, 1.0f}};
  const std::vector<Vector3> centre = t.CentreLine(error);
  ASSERT_GE(centre.size(), 3u) << error;
  RouteCircuit* route = nullptr;
  engine.RegisterScene("Small", [&](Scene& s) {
    route = s.CreateObject("Track_Path")->AddComponent<RouteCircuit>();
    route->SetWaypoints(centre);
    content::BuildWorldLook(s, t, *route);
  });
  ASSERT_TRUE(engine.LoadScene("Small"));
  Scene& s = *engine.activeScene();
  GameObject* props = s.Find("Room_Props");
  ASSERT_NE(props, nullptr);
  std::set<std::string> shown;
  for (MeshRenderer* mr : RenderersUnder(*props)) {
    Vector2 lo, hi;
    Footprint(*mr, lo, hi);
    EXPECT_GE(content::RouteDistanceToFootprint(*route, lo, hi), content::PropClearance(t)) << mr->gameObject().name();
    shown.insert(mr->gameObject().name());
  }
  for (const char* gone : {"Rug", "BlockTower", "RingStacker"}) EXPECT_FALSE(shown.count(gone)) << gone;
  for (const char* kept : {"Sofa", "Bookcase", "DiningSet"}) EXPECT_TRUE(shown.count(kept)) << kept;
}

TEST(WorldLookPlacement, DistanceToAFootprintIsMeasuredInTheFloorPlane) {
  Engine engine;
  RouteCircuit* route = nullptr;
  engine.RegisterScene("Line", [&](Scene& s) {
    route = s.CreateObject("Track_Path")->AddComponent<RouteCircuit>();
    // A long thin loop along the x axis, its sides 4 m apart: straight away from its ends.
    std::vector<Vector3> loop;
    for (int x = -10; x <= 10; ++x) loop.push_back({static_cast<float>(x), 0.0f, 0.0f});
    for (int x = 10; x >= -10; --x) loop.push_back({static_cast<float>(x), 0.0f, 4.0f});
    route->SetWaypoints(loop);
  });
  ASSERT_TRUE(engine.LoadScene("Line"));
  struct Case {
    Vector2 lo, hi;
    float distance;
  };
  const Case cases[] = {
      {{-1.0f, 1.0f}, {1.0f, 1.5f}, 1.0f},   // between the two sides, nearer the first
      {{-1.0f, -3.0f}, {1.0f, -2.0f}, 2.0f}, // outside the loop
      {{-1.0f, -1.0f}, {1.0f, 1.0f}, 0.0f},  // across the route
  };
  for (const Case& c : cases) EXPECT_NEAR(content::RouteDistanceToFootprint(*route, c.lo, c.hi), c.distance, 0.1f);
}

// A car from the game's template driven into a wall: how hard it meets the wall decides whether
// sparks fly.
TEST(CarSparks, OnlyAHardHitThrowsSparks) {
  struct Case {
    const char* name;
    float speed;      // m/s along the car's heading
    float yaw;        // degrees between the heading and the wall's normal
    bool sparks;
  };
  const Case cases[] = {
      {"head-on at full speed", 3.0f, 0.0f, true},
      {"head-on, just hard enough", 1.6f, 0.0f, true},
      {"a gentle nudge", 0.5f, 0.0f, false},
      {"scraping along at full speed", 3.0f, 80.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::DrivingGround g;
    g.Build({testing_support::CarSpot{{0.0f, 0.2f, 0.0f}, c.yaw}},
            [](Scene& s) { testing_support::DrivingGround::Wall(s, {0.0f, 0.25f, 0.7f}, {40.0f, 0.5f, 0.2f}); });
    game::CarController& car = g.car(0);
    car.SetOwnValue(game::CarValue::TopSpeed, 10.0f);
    g.Run(1.0);  // settle on the floor
    GameObject* holder = car.transform().Find("ImpactSparks") ? &car.transform().Find("ImpactSparks")->gameObject() : nullptr;
    ASSERT_NE(holder, nullptr);
    ParticleSystem* sparks = holder->GetComponent<ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->particleCount(), 0) << "settling on the floor throws none";
    const float a = c.yaw * math::Deg2Rad;
    const Vector3 v(c.speed * std::sin(a), 0.0f, c.speed * std::cos(a));
    // Pushed at the speed until well after it meets the wall.
    int most = 0;
    float reach = 0.0f;
    g.RunUntil(
        [&] {
          most = std::max(most, sparks->particleCount());
          reach = std::max(reach, car.transform().position().z);
          g.body(0).SetVelocity(v);
          g.body(0).SetAngularVelocity(Vector3(0.0f));
          return false;
        },
        1.5);
    const bool touched = reach > 0.3f;
    EXPECT_TRUE(touched) << "the car never reached the wall";
    EXPECT_EQ(most > 0, c.sparks) << most << " sparks";
    if (c.sparks) {
      // Thrown from the wall's face, not from the middle of the car.
      const Vector3 from = holder->transform().position();
      EXPECT_NEAR(from.z, 0.6f, 0.06f);
    }
  }
}

TEST(CarSparks, HarderHitsThrowMore) {
  content::CarEffects effects;
  EXPECT_EQ(effects.SparksFor(effects.hardImpactSpeed - 0.01f), 0);
  EXPECT_GT(effects.SparksFor(effects.hardImpactSpeed), 0);
  EXPECT_GT(effects.SparksFor(3.0f), effects.SparksFor(1.5f));
  EXPECT_LE(effects.SparksFor(100.0f), 48) << "bounded by what the system holds";
}

TEST(CarDust, RisesBehindAFastCarAndStopsWhenItSlows) {
  testing_support::DrivingGround g;
  g.Build({testing_support::CarSpot{}});
  game::CarController& car = g.car(0);
  g.Run(1.0);
  ParticleSystem* dust = car.transform().Find("WheelDust")->gameObject().GetComponent<ParticleSystem>();
  ASSERT_NE(dust, nullptr);
  EXPECT_FALSE(dust->isEmitting()) << "standing still";
  g.Key(KeyCode::UpArrow, true);
  g.Run(1.5);
  EXPECT_TRUE(dust->isEmitting());
  EXPECT_GT(dust->particleCount(), 0);
  // Behind the car: the particles lie back along its heading.
  Vector3 mean(0.0f);
  for (const Particle& p : dust->particles()) mean += p.position;
  mean /= static_cast<float>(dust->particleCount());
  EXPECT_LT(glm::dot(mean - car.transform().position(), car.transform().forward()), 0.0f);
  g.Key(KeyCode::UpArrow, false);
  g.Run(3.0);
  EXPECT_FALSE(dust->isEmitting());
}

// The track scene drawn from above the room, as a window would show it.
class RaceLookPicture : public testing_render::GlTest {};

TEST_F(RaceLookPicture, FromAboveTheRoadTheRugAndTheCarsShow) {
  Engine engine;
  engine.log().SetQuiet(true);
  ASSERT_GE(content::RegisterScenes(engine), 1);
  ASSERT_TRUE(engine.LoadScene("RaceTrack1_1"));
  engine.RunFrames(10);
  Scene& s = *engine.activeScene();
  const Environment env = s.FindObjectsOfType<SceneEnvironment>().front()->environment;
  const Camera camera = Camera::LookAt({0.0f, 14.0f, -6.0f}, {0.0f, 0.0f, 0.5f});
  SceneDrawer drawer;
  renderer().BeginFrame(width(), height());
  drawer.Submit(s, renderer(), 1.0f);
  renderer().DrawScene(camera, env);
  const PixelImage image = Read();

  std::set<int> colours;
  for (int y = 0; y < height(); y += 4)
    for (int x = 0; x < width(); x += 4) {
      const testing_render::Rgb c = testing_render::PixelAt(image, x, y);
      colours.insert((c.r / 16) * 256 + (c.g / 16) * 16 + c.b / 16);
    }
  EXPECT_GT(colours.size(), 12u) << "a furnished room, not a flat fill";

  // The road is grey asphalt where the route runs (off its painted centre line)...
  const RouteCircuit* route = s.Find("Track_Path")->GetComponent<RouteCircuit>();
  int grey = 0, looked = 0;
  for (float d = 0.0f; d < route->Length(); d += route->Length() / 12.0f) {
    const RoutePoint p = route->GetRoutePoint(d);
    const Vector3 side = math::Normalized(glm::cross(math::Up, p.direction));
    int x = 0, y = 0;
    if (!Project(camera, p.position + side * 0.4f, x, y)) continue;
    ++looked;
    const testing_render::Rgb c = testing_render::PixelAt(image, x, y);
    if (std::abs(c.r - c.g) < 25 && std::abs(c.g - c.b) < 30 && c.Luma() < 170) ++grey;
  }
  ASSERT_GE(looked, 8);
  EXPECT_GE(grey, looked - 1);
  // ...and the rug in the middle is warm, not the floor's wood or the background.
  int x = 0, y = 0;
  ASSERT_TRUE(Project(camera, {0.0f, 0.0f, 0.2f}, x, y));
  const testing_render::Rgb rug = testing_render::PixelAt(image, x, y);
  const testing_render::Rgb background = testing_render::ToRgb(Vector3(env.clearColor));
  EXPECT_GT(rug.r, rug.b + 40);
  EXPECT_GT(testing_render::ColorDistance(rug, background), 30.0);
}

// The largest track of each room, with its grid on the road: the room's own floor and light, its
// flat layers without shadows.
TEST(RoomLooks, EachRoomHasItsOwnFloorAndLightWithItsFlatLayersCastingNoShadow) {
  struct Case {
    const char* scene;
    const char* floor;
  };
  const Case cases[] = {{"RaceTrack1_4", "Floor_Boards"},
                        {"RaceTrack2_4", "Floor_Tiles"},
                        {"RaceTrack3_4", "Floor_Carpet"},
                        {"RaceTrack4_4", "Floor_Planks"}};
  std::set<std::vector<float>> lights;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Engine engine;
    engine.log().SetQuiet(true);
    ASSERT_GE(content::RegisterScenes(engine), 1);
    ASSERT_TRUE(engine.LoadScene(c.scene));
    engine.RunFrames(10);
    Scene& s = *engine.activeScene();
    ASSERT_EQ(s.FindGameObjectsWithTag("Car").size(), 4u);
    for (const Case& other : cases)
      EXPECT_EQ(s.Find(other.floor) != nullptr, &other == &c) << other.floor;
    for (const char* flat : {c.floor, "Road_Surface", "Start_Finish", "Room"}) {
      ASSERT_NE(s.Find(flat), nullptr) << flat;
      EXPECT_EQ(CountUnder(RenderersUnder(*s.Find(flat))).shadow, 0) << flat;
    }
    EXPECT_GE(RenderersUnder(*s.Find("Room_Props")).size(), 8u) << "the room is furnished";
    const Environment& env = s.FindObjectOfType<SceneEnvironment>()->environment;
    lights.insert({env.clearColor.r, env.clearColor.g, env.clearColor.b, env.sun.direction.x, env.sun.intensity});
  }
  EXPECT_EQ(lights.size(), std::size(cases)) << "each room has its own light";
}

// Every level's track, its grid of four on the road: the whole frame within the software
// renderer's budget, however long its lap and whatever room it is in.
TEST(RoomLooks, EveryLevelsFrameStaysWithinTheSoftwareRenderersBudget) {
  Engine engine;
  engine.log().SetQuiet(true);
  ASSERT_GE(content::RegisterScenes(engine), 1);
  for (int level = 1; level <= game::LevelCount; ++level) {
    const std::string scene = game::LevelNumberToNameConverter(level);
    ASSERT_TRUE(engine.LoadScene(scene)) << scene;
    engine.RunFrames(10);
    Scene& s = *engine.activeScene();
    ASSERT_EQ(s.FindGameObjectsWithTag("Car").size(), 4u) << scene;
    const Triangles all = CountUnder(s.FindObjectsOfType<MeshRenderer>());
    RecordProperty(scene + "_frame_triangles", static_cast<int>(all.frame()));
    EXPECT_LE(all.frame(), kFrameTriangleBudget) << scene;
  }
}
