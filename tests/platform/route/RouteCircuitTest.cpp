#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/route/RouteCircuit.h"

using namespace platform;

namespace {

std::vector<Vector3> Circle(float radius, int count) {
  std::vector<Vector3> out;
  for (int i = 0; i < count; ++i) {
    const float a = 2.0f * math::Pi * static_cast<float>(i) / static_cast<float>(count);
    out.emplace_back(radius * std::cos(a), 0.5f, radius * std::sin(a));
  }
  return out;
}

// A route object with its component, in a scene of its own.
struct RouteFixture : ::testing::Test {
  Engine engine;
  RouteCircuit* route = nullptr;
  void SetUp() override {
    engine.RegisterScene("s", [this](Scene& s) { route = s.CreateObject("Track_Path")->AddComponent<RouteCircuit>(); });
    engine.LoadScene("s");
  }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST_F(RouteFixture, CircleLengthIsCloseToTheCircumference) {
  for (int count : {16, 64}) {
    SCOPED_TRACE(count);
    const float r = 7.0f;
    route->SetWaypoints(Circle(r, count));
    EXPECT_EQ(route->waypointCount(), static_cast<std::size_t>(count));
    EXPECT_NEAR(route->Length(), 2.0f * math::Pi * r, 0.005f * 2.0f * math::Pi * r);
  }
}

TEST_F(RouteFixture, CurvePassesThroughEveryWaypointInOrder) {
  const std::vector<Vector3> pts = Circle(5.0f, 16);
  route->SetWaypoints(pts);
  float last = -1.0f;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const float d = route->DistanceAtWaypoint(i);
    EXPECT_GT(d, last);
    last = d;
    ExpectNear(route->GetRoutePosition(d), pts[i], 1e-3f);
  }
  ExpectNear(route->GetRoutePosition(0.0f), pts[0], 1e-4f);
}

TEST_F(RouteFixture, DistanceWrapsByLengthBothWays) {
  route->SetWaypoints(Circle(4.0f, 16));
  const float len = route->Length();
  for (float d : {0.0f, 1.3f, 7.9f, len * 0.75f}) {
    SCOPED_TRACE(d);
    const RoutePoint p = route->GetRoutePoint(d);
    for (float other : {d + len, d - len, d + 3.0f * len, d - 2.0f * len}) {
      const RoutePoint q = route->GetRoutePoint(other);
      ExpectNear(q.position, p.position, 2e-3f);
      ExpectNear(q.direction, p.direction, 2e-3f);
    }
  }
  // Exactly Length is the start again.
  ExpectNear(route->GetRoutePosition(len), route->GetRoutePosition(0.0f), 1e-3f);
}

TEST_F(RouteFixture, DistanceIsArcLength) {
  // Walking the route in small steps covers about the distance asked for.
  route->SetWaypoints({{0, 0, 0}, {10, 0, 0}, {12, 0, 6}, {4, 0, 9}, {-3, 0, 5}});
  const float len = route->Length();
  const int steps = 2000;
  double walked = 0.0;
  Vector3 prev = route->GetRoutePosition(0.0f);
  for (int i = 1; i <= steps; ++i) {
    const Vector3 p = route->GetRoutePosition(len * static_cast<float>(i) / steps);
    walked += glm::length(p - prev);
    prev = p;
  }
  EXPECT_NEAR(walked, len, 0.002 * len);
  // And a short stretch: 1 unit along the route is about 1 unit of travel on a gentle part.
  const float d0 = route->DistanceAtWaypoint(0) + 3.0f;
  EXPECT_NEAR(glm::length(route->GetRoutePosition(d0 + 1.0f) - route->GetRoutePosition(d0)), 1.0f, 0.01f);
}

TEST_F(RouteFixture, DirectionIsTheUnitTangent) {
  route->SetWaypoints({{0, 0, 0}, {10, 0, 0}, {12, 1, 6}, {4, 0, 9}, {-3, 0, 5}});
  const float len = route->Length();
  for (int i = 0; i < 50; ++i) {
    const float d = len * static_cast<float>(i) / 50.0f;
    const RoutePoint p = route->GetRoutePoint(d);
    EXPECT_NEAR(glm::length(p.direction), 1.0f, 1e-4f);
    const Vector3 chord = math::Normalized(route->GetRoutePosition(d + 0.01f) - route->GetRoutePosition(d - 0.01f));
    EXPECT_GT(glm::dot(chord, p.direction), 0.999f) << "at " << d;
  }
  // On a circle run counter-clockwise seen from above (+x toward +z), the tangent at the first
  // waypoint (r, y, 0) points along +z.
  route->SetWaypoints(Circle(3.0f, 32));
  ExpectNear(route->GetRouteDirection(0.0f), Vector3(0, 0, 1), 1e-3f);
}

TEST_F(RouteFixture, ThreeWaypointRoute) {
  const std::vector<Vector3> pts = {{0, 0, 0}, {6, 0, 0}, {3, 0, 5}};
  route->SetWaypoints(pts);
  const float perimeter = 6.0f + 2.0f * std::sqrt(9.0f + 25.0f);
  // A smooth loop through a triangle's corners is longer than the triangle, but not by much.
  EXPECT_GT(route->Length(), perimeter);
  EXPECT_LT(route->Length(), perimeter * 1.35f);
  for (std::size_t i = 0; i < pts.size(); ++i)
    ExpectNear(route->GetRoutePosition(route->DistanceAtWaypoint(i)), pts[i], 1e-3f);
  // Halfway along the first side the curve heads from waypoint 0 toward waypoint 1.
  const float mid = 0.5f * (route->DistanceAtWaypoint(0) + route->DistanceAtWaypoint(1));
  EXPECT_GT(route->GetRouteDirection(mid).x, 0.9f);
}

TEST_F(RouteFixture, NearestDistanceFindsTheCurvesNearestPoint) {
  // Points around a circle of radius 5 (its zero point at +x, running toward +z): the curve point
  // found is as near as the nearest of 20000 evenly spaced ones, found the slow way.
  route->SetWaypoints(Circle(5.0f, 16));
  const float len = route->Length();
  struct Case {
    const char* name;
    Vector3 point;
  };
  const Case cases[] = {
      {"outside, a quarter of the way round", {0.0f, 0.5f, 8.0f}},
      {"inside, just before the zero point", {3.0f, 0.5f, -0.2f}},
      {"just after the zero point, above the floor", {5.5f, 2.0f, 0.1f}},
      {"on the curve between two waypoints", route->GetRoutePosition(0.37f * len)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float slowBest = 1e9f, slowAt = 0.0f;
    for (int i = 0; i < 20000; ++i) {
      const float d = len * static_cast<float>(i) / 20000.0f;
      const float g = glm::length(route->GetRoutePosition(d) - c.point);
      if (g < slowBest) {
        slowBest = g;
        slowAt = d;
      }
    }
    const float d = route->NearestDistance(c.point);
    EXPECT_GE(d, 0.0f);
    EXPECT_LT(d, len);
    EXPECT_LE(glm::length(route->GetRoutePosition(d) - c.point), slowBest + 1e-4f);
    // The same place (distances across the zero point compared round the loop).
    const float apart = std::fabs(d - slowAt);
    EXPECT_LT(std::min(apart, len - apart), 0.01f);
  }
  route->SetWaypoints({});
  EXPECT_EQ(route->NearestDistance(Vector3(1.0f, 0.0f, 1.0f)), 0.0f);
}

TEST_F(RouteFixture, TightHairpinStaysCloseToItsWaypoints) {
  // A 0.3-unit hairpin at the end of 10-unit straights. A uniform Catmull-Rom swings about 1.25
  // units past the turn (and the route marker with it); the centripetal curve stays within a
  // fraction of the hairpin's width and never turns back on itself.
  route->SetWaypoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 0.3f}, {0, 0, 0.3f}});
  const float len = route->Length();
  float maxX = -1e9f;
  Vector3 prev = route->GetRouteDirection(0.0f);
  for (int i = 1; i <= 4000; ++i) {
    const float d = len * static_cast<float>(i) / 4000.0f;
    maxX = std::max(maxX, route->GetRoutePosition(d).x);
    const Vector3 dir = route->GetRouteDirection(d);
    EXPECT_GT(glm::dot(prev, dir), 0.0f) << "direction reverses near " << d;
    prev = dir;
  }
  EXPECT_LT(maxX, 10.2f);
}

TEST_F(RouteFixture, DegenerateRoutesHaveNoLength) {
  struct Case {
    const char* name;
    std::vector<Vector3> points;
    Vector3 expected;
  };
  const std::vector<Case> cases = {
      {"none", {}, Vector3(0.0f)},
      {"one", {{2, 1, 3}}, Vector3(2, 1, 3)},
      {"repeated", {{2, 1, 3}, {2, 1, 3}, {2, 1, 3}}, Vector3(2, 1, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    route->SetWaypoints(c.points);
    EXPECT_EQ(route->waypointCount(), c.points.size());
    EXPECT_EQ(route->Length(), 0.0f);
    for (float d : {0.0f, 5.0f, -3.0f, 1e9f}) {
      const RoutePoint p = route->GetRoutePoint(d);
      ExpectNear(p.position, c.expected, 0.0f);
      ExpectNear(p.direction, Vector3(0, 0, 1), 0.0f);
    }
  }
}

TEST_F(RouteFixture, TwoWaypointsGoThereAndBack) {
  route->SetWaypoints({{0, 0, 0}, {4, 0, 0}});
  EXPECT_NEAR(route->Length(), 8.0f, 1e-3f);
  ExpectNear(route->GetRoutePosition(2.0f), Vector3(2, 0, 0), 1e-3f);
  ExpectNear(route->GetRouteDirection(2.0f), Vector3(1, 0, 0), 1e-4f);
  ExpectNear(route->GetRouteDirection(6.0f), Vector3(-1, 0, 0), 1e-4f);
  // At the turning points the direction is still a unit vector.
  EXPECT_NEAR(glm::length(route->GetRouteDirection(0.0f)), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(route->GetRouteDirection(4.0f)), 1.0f, 1e-5f);
}

TEST_F(RouteFixture, ClosingDuplicateIsDropped) {
  std::vector<Vector3> pts = Circle(5.0f, 16);
  route->SetWaypoints(pts);
  const float open = route->Length();
  pts.push_back(pts.front());  // an author closed the loop by hand
  pts.insert(pts.begin() + 3, pts[3]);
  route->SetWaypoints(pts);
  EXPECT_EQ(route->waypointCount(), 18u);
  EXPECT_NEAR(route->Length(), open, 1e-3f);
}

TEST(RouteCircuitScene, WaypointsAreTheChildTransformsInOrder) {
  Engine engine;
  RouteCircuit* route = nullptr;
  engine.RegisterScene("s", [&](Scene& s) {
    GameObject* path = s.CreateObject("Track_Path");
    path->transform().SetPosition(Vector3(100, 0, 0));
    const std::vector<Vector3> local = {{0, 0, 0}, {5, 0, 0}, {5, 0, 5}, {0, 0, 5}};
    for (std::size_t i = 0; i < local.size(); ++i) {
      GameObject* wp = s.CreateObject("Waypoint " + std::to_string(i), &path->transform());
      wp->transform().SetLocalPosition(local[i]);
    }
    route = path->AddComponent<RouteCircuit>();
  });
  engine.LoadScene("s");
  ASSERT_EQ(route->waypointCount(), 4u);
  EXPECT_EQ(route->waypoints()[0], Vector3(100, 0, 0));
  EXPECT_EQ(route->waypoints()[2], Vector3(105, 0, 5));
  EXPECT_GT(route->Length(), 19.0f);
  // A builder's explicit waypoints win over the children.
  route->SetWaypoints({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
  EXPECT_EQ(route->waypointCount(), 3u);
}
