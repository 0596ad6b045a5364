/*
 * Turns waypoints into a closed smooth curve and answers questions about it by distance.
 * SetWaypoints and CollectWaypoints both end in Rebuild, which drops duplicates, works out one
 * Hermite per segment and integrates a table of distances. GetRoutePoint reads that table to turn
 * a distance into a segment and a parameter; NearestDistance goes the other way, searching the
 * samples and then refining with GetRoutePoint. An empty table_ marks a route without a curve, so
 * lookups test it before they touch segments_.
 */
#include "platform/route/RouteCircuit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace platform {

namespace {

constexpr int kStepsPerSegment = 64;
constexpr float kDuplicateDistance = 1e-4f;
constexpr float kAlpha = 0.5f;  // centripetal

// 5-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr std::array<double, 5> kGaussX = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                           0.9061798459386640};
constexpr std::array<double, 5> kGaussW = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                           0.2369268850561891, 0.2369268850561891};

}  // namespace

void RouteCircuit::Awake() {
  if (!explicitWaypoints_) CollectWaypoints();
}

void RouteCircuit::SetWaypoints(std::vector<Vector3> points) {
  explicitWaypoints_ = true;
  waypoints_ = std::move(points);
  Rebuild();
}

void RouteCircuit::CollectWaypoints() {
  std::vector<Vector3> points;
  for (Transform* child : transform().children()) points.push_back(child->position());
  waypoints_ = std::move(points);
  Rebuild();
}

void RouteCircuit::Rebuild() {
  points_.clear();
  pointOf_.clear();
  knots_.clear();
  table_.clear();
  segments_.clear();
  segmentStart_.clear();
  length_ = 0.0f;

  for (const Vector3& p : waypoints_) {
    // Compares with the last kept point, not the last given one, so a creep of tiny steps still
    // adds a point once it has gone far enough. Waypoints A, A, B give points_ {A, B} and pointOf_
    // {0, 0, 1}.
    if (points_.empty() || glm::length(p - points_.back()) >= kDuplicateDistance) points_.push_back(p);
    pointOf_.push_back(points_.size() - 1);
  }
  // The loop closes on itself: a last point that repeats the first is the same point.
  while (points_.size() > 1 && glm::length(points_.back() - points_.front()) < kDuplicateDistance) {
    points_.pop_back();
    // Waypoints that mapped to the dropped last point now map to point 0. For A, B, A the points
    // shrink from three to two and pointOf_ goes from {0, 1, 2} to {0, 1, 0}.
    for (std::size_t& i : pointOf_)
      if (i >= points_.size()) i = 0;
  }
  const std::size_t n = points_.size();
  if (n < 2) return;

  knots_.resize(n);
  // Each interval is the square root of the chord, so a chord of 4 gives 2. The duplicate checks
  // above keep every chord, the closing one included, at 1e-4 or more, so SegmentHermite can
  // divide by these values.
  for (std::size_t i = 0; i < n; ++i)
    knots_[i] = std::pow(glm::length(points_[(i + 1) % n] - points_[i]), kAlpha);

  double total = 0.0;
  table_.reserve(n * kStepsPerSegment + 1);
  segments_.reserve(n);
  // SegmentHermite also reads the knots of the neighbouring segments, wrapping round the ends, so
  // knots_ has to be complete first.
  for (std::size_t s = 0; s < n; ++s) segments_.push_back(SegmentHermite(s));
  for (std::size_t s = 0; s < n; ++s) {
    segmentStart_.push_back(total);
    const Hermite& h = segments_[s];
    for (int j = 0; j < kStepsPerSegment; ++j) {
      const double u0 = static_cast<double>(j) / kStepsPerSegment;
      const double u1 = static_cast<double>(j + 1) / kStepsPerSegment;
      table_.push_back(Sample{total, s, static_cast<float>(u0)});
      const double half = 0.5 * (u1 - u0);
      const double mid = 0.5 * (u1 + u0);
      double stepLength = 0.0;
      for (std::size_t g = 0; g < kGaussX.size(); ++g)
        stepLength += kGaussW[g] * glm::length(Derivative(h, static_cast<float>(mid + half * kGaussX[g])));
      total += half * stepLength;
    }
  }
  table_.push_back(Sample{total, n - 1, 1.0f});
  length_ = static_cast<float>(total);
}

// The centripetal segment from point s to s + 1 written as a cubic Hermite on u in 0..1, with
// the tangents of the Barry-Goldman pyramid (the standard non-uniform Catmull-Rom tangents).
RouteCircuit::Hermite RouteCircuit::SegmentHermite(std::size_t s) const {
  const std::size_t n = points_.size();
  const Vector3& p0 = points_[(s + n - 1) % n];
  const Vector3& p1 = points_[s];
  const Vector3& p2 = points_[(s + 1) % n];
  const Vector3& p3 = points_[(s + 2) % n];
  const float d0 = knots_[(s + n - 1) % n], d1 = knots_[s], d2 = knots_[(s + 1) % n];
  // The final factor d1 converts the tangent from knot units to u in 0..1. With equal intervals of
  // 1, m1 is (p1 - p0) - (p2 - p0) / 2 + (p2 - p1), which comes to (p2 - p0) / 2, the uniform
  // Catmull-Rom tangent.
  const Vector3 m1 = ((p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1) * d1;
  const Vector3 m2 = ((p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2) * d1;
  return {p1, m1, p2, m2};
}

Vector3 RouteCircuit::Evaluate(const Hermite& h, float u) {
  const float u2 = u * u, u3 = u2 * u;
  return (2.0f * u3 - 3.0f * u2 + 1.0f) * h.p1 + (u3 - 2.0f * u2 + u) * h.m1 + (-2.0f * u3 + 3.0f * u2) * h.p2 +
         (u3 - u2) * h.m2;
}

Vector3 RouteCircuit::Derivative(const Hermite& h, float u) {
  const float u2 = u * u;
  return (6.0f * u2 - 6.0f * u) * h.p1 + (3.0f * u2 - 4.0f * u + 1.0f) * h.m1 + (-6.0f * u2 + 6.0f * u) * h.p2 +
         (3.0f * u2 - 2.0f * u) * h.m2;
}

RoutePoint RouteCircuit::GetRoutePoint(float dist) const {
  RoutePoint out;
  if (points_.empty()) return out;
  if (table_.empty() || !(length_ > 0.0f)) {
    out.position = points_.front();
    return out;
  }
  const double total = table_.back().distance;
  double d = std::fmod(static_cast<double>(dist), total);
  // fmod gives NaN for an infinite or NaN dist; such input reads as the start.
  if (!std::isfinite(d)) d = 0.0;
  if (d < 0.0) d += total;
  if (d >= total) d = 0.0;

  // First sample beyond d; the step is [k - 1, k].
  auto it = std::upper_bound(table_.begin(), table_.end(), d,
                             [](double v, const Sample& smp) { return v < smp.distance; });
  if (it == table_.begin()) it = table_.begin() + 1;
  if (it == table_.end()) it = table_.end() - 1;
  const Sample& a = *(it - 1);
  const Sample& b = *it;
  // When b opens the next segment its u is 0, while the step really runs to the end of a's
  // segment. From u = 63/64 the interpolation must go up to 1, not back to 0.
  const float ub = b.segment == a.segment ? b.u : 1.0f;
  const double span = b.distance - a.distance;
  const float f = span > 0.0 ? static_cast<float>((d - a.distance) / span) : 0.0f;
  const float u = a.u + (ub - a.u) * f;

  const Hermite& h = segments_[a.segment];
  out.position = Evaluate(h, u);
  Vector3 tangent = Derivative(h, u);
  if (glm::length(tangent) < 1e-6f) tangent = points_[(a.segment + 1) % points_.size()] - points_[a.segment];
  const float len = glm::length(tangent);
  out.direction = len > 1e-9f ? tangent / len : Vector3(0.0f, 0.0f, 1.0f);
  return out;
}

float RouteCircuit::DistanceAtWaypoint(std::size_t i) const {
  if (i >= pointOf_.size() || segmentStart_.empty()) return 0.0f;
  return static_cast<float>(segmentStart_[pointOf_[i]]);
}

float RouteCircuit::NearestDistance(const Vector3& point) const {
  if (table_.size() < 2 || !(length_ > 0.0f)) return 0.0f;
  auto gap = [&](double d) { return glm::length(GetRoutePosition(static_cast<float>(d)) - point); };
  std::size_t best = 0;
  float bestGap = gap(table_[0].distance);
  for (std::size_t i = 1; i + 1 < table_.size(); ++i) {
    const Hermite& h = segments_[table_[i].segment];
    const float g = glm::length(Evaluate(h, table_[i].u) - point);
    if (g < bestGap) {
      bestGap = g;
      best = i;
    }
  }
  // The nearest point lies within one step of the best sample: narrow that stretch down by
  // thirds (a stretch this short bends too little to hold two nearest points).
  const double total = table_.back().distance;
  // Around the first sample the stretch reaches back over the seam, so lo is negative: with total
  // 100 and the last step starting at 99, it is -1. GetRoutePoint wraps such distances.
  double lo = best == 0 ? -(total - table_[table_.size() - 2].distance) : table_[best - 1].distance;
  double hi = table_[best + 1].distance;
  // Each round keeps two thirds, so 40 rounds shrink the stretch to about 1e-7 of its width; a tie
  // keeps the lower part.
  for (int i = 0; i < 40; ++i) {
    const double a = lo + (hi - lo) / 3.0, b = hi - (hi - lo) / 3.0;
    if (gap(a) <= gap(b)) hi = b;
    else lo = a;
  }
  double d = std::fmod(0.5 * (lo + hi), total);
  if (d < 0.0) d += total;
  return static_cast<float>(d);
}

}  // namespace platform
