#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "content/Layers.h"
#include "content/Scenes.h"
#include "content/TrackBuilder.h"
#include "content/TrackData.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/route/RouteCircuit.h"

using namespace platform;

namespace {

struct FirstTrack : ::testing::Test {
  Engine engine;
  RouteCircuit* route = nullptr;
  void SetUp() override {
    engine.log().SetQuiet(true);
    ASSERT_GE(content::RegisterScenes(engine), 1);
    ASSERT_TRUE(engine.LoadScene("RaceTrack1_1"));
    route = engine.activeScene()->Find("Track_Path")->GetComponent<RouteCircuit>();
    ASSERT_NE(route, nullptr);
  }
  Scene& scene() { return *engine.activeScene(); }
};

}  // namespace

TEST_F(FirstTrack, LapLengthAndCornersSuitToyCars) {
  EXPECT_GE(route->Length(), 30.0f);
  EXPECT_LE(route->Length(), 60.0f);
  std::string error;
  auto data = content::TrackData::Load(content::DataDir() + "/tracks/RaceTrack1_1.json", error);
  ASSERT_TRUE(data) << error;
  std::set<float> radii;
  for (const auto& c : data->corners) radii.insert(c.radius);
  EXPECT_GE(radii.size(), 4u) << "at least four corners of different radius";
  EXPECT_GE(data->roadWidth, 4 * 0.2f + 0.4f) << "four toy cars abreast with room between";
  // The route through the corners is closed and smooth: no two route points a step apart turn
  // by more than a few degrees.
  for (float d = 0.0f; d < route->Length(); d += 0.1f) {
    const float turn = math::Angle(route->GetRouteDirection(d), route->GetRouteDirection(d + 0.1f));
    ASSERT_LT(turn, 8.0f) << "at " << d;
  }
}

TEST_F(FirstTrack, NamedObjectsAndTagsTheRaceLooksUp) {
  for (const char* name : {"Game_Manager", "StartLine_lapCounter", "Track_Path", "RespawnOrderList", "PauseManager",
                           "Start_Position_01", "Start_Position_02", "Start_Position_03", "Start_Position_04",
                           "P1_Target", "P2_Target", "P3_Target", "P4_Target"})
    EXPECT_NE(scene().Find(name), nullptr) << name;
  for (int n = 1; n <= 4; ++n) {
    GameObject* marker = scene().Find("P" + std::to_string(n) + "_Target");
    EXPECT_NE(marker->transform().Find("P" + std::to_string(n) + "_Target_Part2"), nullptr);
  }
  auto checkpoints = scene().FindGameObjectsWithTag("Checkpoint");
  EXPECT_GE(checkpoints.size(), 8u);
  std::set<int> numbers;
  for (GameObject* cp : checkpoints) numbers.insert(std::stoi(cp->name()));  // names are whole numbers
  EXPECT_EQ(numbers.size(), checkpoints.size());
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_GT(scene().FindGameObjectsWithTag("Wall").size(), 50u);
  EXPECT_NE(scene().FindWithTag("CarCamera"), nullptr);
}

TEST_F(FirstTrack, RoadFacesUpAndWallsStandOnBothSides) {
  PhysicsWorld& physics = scene().physics();
  for (float d = 0.0f; d < route->Length(); d += route->Length() / 17.0f) {
    const RoutePoint p = route->GetRoutePoint(d);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(p.position + Vector3(0, 1, 0), {0, -1, 0}, hit, 2.0f, content::layers::GroundMask())) << d;
    EXPECT_EQ(hit.gameObject->name(), "Road") << "at " << d;
    EXPECT_GT(hit.normal.y, 0.99f);
    // Sideways from the centre line, a wall stops the ray on each side within the road's half width.
    const Vector3 side = math::Normalized(glm::cross(math::Up, p.direction));
    for (float s : {1.0f, -1.0f}) {
      RaycastHit wall;
      ASSERT_TRUE(physics.Raycast(p.position + Vector3(0, 0.05f, 0), side * s, wall, 1.5f)) << d;
      EXPECT_TRUE(wall.gameObject->CompareTag("Wall"));
      EXPECT_GT(wall.distance, 0.7f);
      EXPECT_LT(wall.distance, 0.9f);
    }
  }
}

TEST_F(FirstTrack, LapCountRisesBeforeACarReachesTheLine) {
  GameObject* line = scene().Find("StartLine_lapCounter");
  auto* box = line->GetComponent<BoxCollider>();
  ASSERT_TRUE(box && box->isTrigger);
  // The line spans the road.
  EXPECT_GE(box->size.x, 1.6f);
  // Its near edge lies past the route's zero point by more than half a car's length, so a car's
  // lap count (which rises as its centre passes the zero point) is up before its nose enters.
  const Vector3 zero = route->GetRoutePosition(0.0f);
  const float along = glm::dot(line->transform().position() - zero, route->GetRouteDirection(0.0f));
  EXPECT_GT(along - box->size.z * 0.5f, 0.2f + 0.3f);
  // The grid stands behind the zero point, within the 15 m the route followers allow.
  for (int n = 1; n <= 4; ++n) {
    const Vector3 p = scene().Find("Start_Position_0" + std::to_string(n))->transform().position();
    EXPECT_LT(glm::dot(p - zero, route->GetRouteDirection(0.0f)), -0.3f) << n;
    EXPECT_LT(math::Distance(p, route->GetRoutePosition(1.45f)), 15.0f);
  }
}

TEST(TrackMarkers, EveryGridSlotHasItsRouteMarkerAndSteeringTarget) {
  // The first track widened to an eight-by-eight grid: 64 cars, 64 markers.
  std::string error;
  std::optional<content::TrackData> track = content::TrackData::Load(std::string(TOYRACE_DATA_DIR) + "/tracks/RaceTrack1_1.json", error);
  ASSERT_TRUE(track) << error;
  track->gridRows = {0.7f, 1.3f, 1.9f, 2.5f, 3.1f, 3.7f, 4.3f, 4.9f};
  track->gridLanes = {-0.6f, -0.45f, -0.3f, -0.1f, 0.1f, 0.3f, 0.45f, 0.6f};
  Engine engine;
  engine.log().SetQuiet(true);
  engine.RegisterScene("Wide", [&track](Scene& s) { content::BuildTrackScene(s, *track, {}); });
  ASSERT_TRUE(engine.LoadScene("Wide"));
  Scene& s = *engine.activeScene();
  for (int n = 1; n <= 64; ++n) {
    GameObject* marker = s.Find("P" + std::to_string(n) + "_Target");
    ASSERT_NE(marker, nullptr) << n;
    EXPECT_NE(marker->transform().Find("P" + std::to_string(n) + "_Target_Part2"), nullptr) << n;
  }
  EXPECT_EQ(s.Find("P65_Target"), nullptr);
}
