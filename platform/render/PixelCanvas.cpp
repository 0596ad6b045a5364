/*
 * Paints shapes by reducing each one to a box, a distance function and a colour function, which
 * Fill evaluates pixel by pixel. Covered pixels go through Blend into the float array pixels_, so
 * a later shape lies over the earlier ones. Drawing only marks the byte copy stale; rgba()
 * rebuilds it on the next call, so a run of shapes costs one conversion.
 */
#include "platform/render/PixelCanvas.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Projects p onto the line and clamps t to the segment, so beyond an end the distance is to that
// end point: with a (0,0), b (10,0) and p (13,4), t goes from 1.3 to 1 and the result is 5. A
// zero-length segment keeps t at 0 instead of dividing by zero.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

float RoundedRectDistance(Vector2 p, Vector2 min, Vector2 size, float radius) {
  const Vector2 half = size * 0.5f;
  const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  // Symmetry folds p into one quadrant, with q measured from the centre of the corner arc. For a
  // 20 by 10 box with radius 2, the middle gives q (-8,-3) and a distance of 0 - 3 - 2 = -5, the
  // depth to the nearest side.
  const Vector2 q = glm::abs(p - (min + half)) - (half - Vector2(r));
  return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Signed distance to a closed polygon: the nearest edge, negative where the winding number is
// not zero.
float PolygonDistance(Vector2 p, std::span<const Vector2> pts) {
  float d = 1e30f;
  int winding = 0;
  for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
    const Vector2 a = pts[i], b = pts[(i + 1) % n];
    d = std::min(d, SegmentDistance(p, a, b));
    const float cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    // The test is half-open in y, so an outline passing through a vertex level with p is counted
    // once there, not twice.
    if (a.y <= p.y) {
      if (b.y > p.y && cross > 0.0f) ++winding;
    } else if (b.y <= p.y && cross < 0.0f) {
      --winding;
    }
  }
  return winding != 0 ? -d : d;
}

// One colour all over.
std::function<Vector4(Vector2)> Solid(const Vector4& color) {
  return [color](Vector2) { return color; };
}

// With no points lo stays above hi; both callers return before that.
void Bounds(std::span<const Vector2> points, Vector2& lo, Vector2& hi) {
  lo = Vector2(1e30f);
  hi = Vector2(-1e30f);
  for (const Vector2& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
}

}  // namespace

PixelCanvas::PixelCanvas(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Vector4(0.0f)) {}

Vector4 PixelCanvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Vector4(0.0f);
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

// The span looks into bytes_, so painting again and calling this once more overwrites what an
// earlier span shows.
std::span<const std::uint8_t> PixelCanvas::rgba() const {
  if (bytesStale_) {
    bytes_.resize(pixels_.size() * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i)
      for (int c = 0; c < 4; ++c)
        bytes_[i * 4 + static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(std::lround(std::clamp(pixels_[i][c], 0.0f, 1.0f) * 255.0f));
    bytesStale_ = false;
  }
  return bytes_;
}

void PixelCanvas::Blend(int x, int y, const Vector4& color, float coverage) {
  Vector4& d = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
  const float sa = std::clamp(color.a * coverage, 0.0f, 1.0f);
  // Past this point outA is at least sa and so above zero, which the division below needs.
  if (sa <= 0.0f) return;
  const float outA = sa + d.a * (1.0f - sa);
  // The old colour is weighted by its own alpha, so a fully transparent pixel adds no black to an
  // edge.
  const Vector3 rgb = (Vector3(color) * sa + Vector3(d) * d.a * (1.0f - sa)) / outA;
  d = Vector4(rgb, outA);
}

void PixelCanvas::Fill(Vector2 min, Vector2 max, const std::function<float(Vector2)>& distance,
                       const std::function<Vector4(Vector2)>& color) {
  // Coverage reaches half a pixel past the outline, so the box grows by one pixel before it is
  // clipped to the canvas; Blend has no bounds check of its own and relies on this clip.
  const int x0 = std::max(0, static_cast<int>(std::floor(min.x - 1.0f)));
  const int y0 = std::max(0, static_cast<int>(std::floor(min.y - 1.0f)));
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(max.x + 1.0f)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(max.y + 1.0f)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
      if (coverage > 0.0f) Blend(x, y, color(p), coverage);
    }
  bytesStale_ = true;
}

void PixelCanvas::Clear(const Vector4& color) {
  std::fill(pixels_.begin(), pixels_.end(), color);
  bytesStale_ = true;
}

void PixelCanvas::FillCircle(Vector2 c, float r, const Vector4& color) {
  Fill(c - Vector2(r), c + Vector2(r), [c, r](Vector2 p) { return glm::length(p - c) - r; },
       Solid(color));
}

void PixelCanvas::StrokeCircle(Vector2 c, float r, float w, const Vector4& color) {
  const float o = r + 0.5f * w;
  Fill(c - Vector2(o), c + Vector2(o), [c, r, w](Vector2 p) { return std::abs(glm::length(p - c) - r) - 0.5f * w; },
       Solid(color));
}

void PixelCanvas::StrokeArc(Vector2 c, float r, float w, float fromDegrees, float toDegrees, const Vector4& color) {
  // Swapping keeps the span from going negative, and the 360 cap turns a longer sweep into a full
  // ring.
  if (toDegrees < fromDegrees) std::swap(fromDegrees, toDegrees);
  const float from = fromDegrees * math::Deg2Rad, span = std::min(toDegrees - fromDegrees, 360.0f) * math::Deg2Rad;
  const Vector2 e0 = c + r * Vector2(std::cos(from), std::sin(from));
  const Vector2 e1 = c + r * Vector2(std::cos(from + span), std::sin(from + span));
  const float o = r + 0.5f * w;
  Fill(c - Vector2(o), c + Vector2(o),
       [=](Vector2 p) {
         float a = std::atan2(p.y - c.y, p.x - c.x) - from;  // y down: angles run clockwise on screen
         // fmod keeps the sign of its input, so negatives are lifted into one turn: for an arc
         // from 350 to 380 degrees, a pixel at 5 gives -345, then 15, which lies within the span
         // of 20.
         a = std::fmod(a, 2.0f * math::Pi);
         if (a < 0.0f) a += 2.0f * math::Pi;
         if (a <= span) return std::abs(glm::length(p - c) - r) - 0.5f * w;
         return std::min(glm::length(p - e0), glm::length(p - e1)) - 0.5f * w;  // round ends
       },
       Solid(color));
}

void PixelCanvas::FillRoundedRect(Vector2 min, Vector2 size, float radius, const Vector4& color) {
  FillRoundedRectGradient(min, size, radius, color, color);
}

void PixelCanvas::FillRoundedRectGradient(Vector2 min, Vector2 size, float radius, const Vector4& top, const Vector4& bottom) {
  Fill(min, min + size, [=](Vector2 p) { return RoundedRectDistance(p, min, size, radius); },
       [=](Vector2 p) {
         const float t = size.y > 0.0f ? std::clamp((p.y - min.y) / size.y, 0.0f, 1.0f) : 0.0f;
         return top + (bottom - top) * t;
       });
}

void PixelCanvas::StrokeRoundedRect(Vector2 min, Vector2 size, float radius, float w, const Vector4& color) {
  Fill(min - Vector2(w), min + size + Vector2(w),
       [=](Vector2 p) { return std::abs(RoundedRectDistance(p, min, size, radius)) - 0.5f * w; },
       Solid(color));
}

void PixelCanvas::FillPolygon(std::span<const Vector2> points, const Vector4& color) {
  if (points.size() < 3) return;
  Vector2 lo, hi;
  Bounds(points, lo, hi);
  // The lambda holds only a view of the caller's points, which is enough because Fill finishes
  // with it before returning.
  Fill(lo, hi, [points](Vector2 p) { return PolygonDistance(p, points); }, Solid(color));
}

void PixelCanvas::StrokeLine(Vector2 a, Vector2 b, float w, const Vector4& color) {
  const Vector2 pad(0.5f * w);
  Fill(glm::min(a, b) - pad, glm::max(a, b) + pad, [=](Vector2 p) { return SegmentDistance(p, a, b) - 0.5f * w; },
       Solid(color));
}

void PixelCanvas::StrokePolyline(std::span<const Vector2> points, float w, const Vector4& color) {
  if (points.empty()) return;
  Vector2 lo, hi;
  Bounds(points, lo, hi);
  // One shape for the whole line, so joints are not painted twice (no darker knots where a
  // translucent line bends).
  Fill(lo - Vector2(0.5f * w), hi + Vector2(0.5f * w),
       [points, w](Vector2 p) {
         // Starting from the first point makes a one-point line a round dot of diameter w.
         float d = glm::length(p - points[0]);
         for (std::size_t i = 1; i < points.size(); ++i) d = std::min(d, SegmentDistance(p, points[i - 1], points[i]));
         return d - 0.5f * w;
       },
       Solid(color));
}

}  // namespace platform
