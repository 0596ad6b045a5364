#pragma once
// RouteCircuit: a track's closed route, a smooth loop through its waypoints measured by distance.
//
// The component sits on the route object ("Track_Path" in a track scene). Its waypoints are the
// world positions of that object's child transforms, in child order, read when it wakes (Awake),
// unless a builder or a test has already given them with SetWaypoints; CollectWaypoints reads
// the children again.
//
// The curve is a closed centripetal Catmull-Rom spline (alpha 0.5, Barry-Goldman evaluation):
// unlike the uniform form it never makes cusps or loops where waypoints are unevenly spaced,
// and for evenly spaced waypoints the two coincide. Consecutive duplicate waypoints (closer than
// 1e-4 units, the last compared with the first too) are dropped before the curve is built.
//
// Distances are arc length along the curve, starting at the first waypoint and running in
// waypoint order. When the waypoints are set, every segment is cut into 64 parameter steps and
// each step's length is integrated (5-point Gauss-Legendre on the speed), giving a table of
// (distance, segment, parameter); a lookup takes the distance modulo Length (negative ones
// too), finds its step by binary search, interpolates the parameter within the step and
// evaluates the spline there, so positions always lie on the curve. Cost: O(log n) a lookup.
//
// Degenerate routes never divide by zero: with no waypoint Length is 0, every point is the
// origin; with one distinct waypoint Length is 0 and every point is that waypoint; in both the
// direction is +z. Two distinct waypoints make a there-and-back loop of twice their distance.
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {

struct RoutePoint {
  Vector3 position{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};  // unit tangent, in the direction of growing distance
};

class RouteCircuit : public Component {
 public:
  // Replaces the waypoints (world positions) and rebuilds the curve and its distance table.
  void SetWaypoints(std::vector<Vector3> points);
  // Reads the child transforms' world positions as the waypoints.
  void CollectWaypoints();

  const std::vector<Vector3>& waypoints() const { return waypoints_; }
  // Waypoints as given (duplicates included).
  std::size_t waypointCount() const { return waypoints_.size(); }
  // Length of the closed curve, in units.
  float Length() const { return length_; }

  RoutePoint GetRoutePoint(float dist) const;
  Vector3 GetRoutePosition(float dist) const { return GetRoutePoint(dist).position; }
  Vector3 GetRouteDirection(float dist) const { return GetRoutePoint(dist).direction; }

  // Route distance at which the curve passes waypoint i (its first appearance), 0 when unknown.
  float DistanceAtWaypoint(std::size_t i) const;
  // Route distance (0 .. Length) of the curve's point nearest `point`: every sample of the
  // distance table is tried, then the stretch between the best one's neighbours is narrowed
  // down. Where two stretches of the curve are equally near, the one earlier along the route
  // wins. 0 on a route without length. Cost: O(samples), for a query now and then (a power
  // placing something on the route), not for every tick.
  float NearestDistance(const Vector3& point) const;

 protected:
  void Awake() override;

 private:
  struct Sample {
    double distance;     // arc length from the start to this sample
    std::size_t segment; // segment index, 0 .. points_.size() - 1
    float u;             // parameter within the segment, 0..1
  };
  void Rebuild();
  // A segment as a cubic Hermite: its end points and end tangents.
  struct Hermite {
    Vector3 p1, m1, p2, m2;
  };
  Hermite SegmentHermite(std::size_t segment) const;
  static Vector3 Evaluate(const Hermite& h, float u);
  static Vector3 Derivative(const Hermite& h, float u);

  std::vector<Vector3> waypoints_;
  std::vector<Vector3> points_;          // distinct waypoints used by the curve
  std::vector<std::size_t> pointOf_;     // for each waypoint, the index of its distinct point
  std::vector<float> knots_;             // centripetal knot interval from point i to i + 1
  std::vector<Sample> table_;
  std::vector<Hermite> segments_;        // each segment's Hermite, worked out once per rebuild
  std::vector<double> segmentStart_;     // distance at the start of each segment
  float length_ = 0.0f;
  bool explicitWaypoints_ = false;
};

}  // namespace platform
