#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"

namespace platform {

void TrailRenderer::Clear() {
  points_.clear();
  unseenPoint_ = false;
  hasLivePoint_ = false;
  stale_ = true;
}

void TrailRenderer::LateUpdate() {
  const float dt = Component::time().deltaTime();
  const float life = std::max(lifetime, 1e-4f);
  bool changed = false;
  if (dt > 0.0f) clock_ += dt;
  if (!engine().config().presentation) {
    // Nobody sees the ribbon: only when its newest point fades matters (an autodestructing
    // trail goes then). The newest point is born again every frame the trail emits.
    if (dt > 0.0f && unseenPoint_ && !(clock_ - unseenBorn_ < life)) unseenPoint_ = false;
    if (emitting) {
      unseenPoint_ = true;
      unseenBorn_ = clock_;
    }
    if (autodestruct && !emitting && !unseenPoint_) scene().Destroy(&gameObject());
    return;
  }
  if (dt > 0.0f && !points_.empty()) {
    // Points are in the order they were laid: the faded ones are at the front.
    const double clock = clock_;
    const auto firstAlive =
        std::find_if(points_.begin(), points_.end(), [clock, life](const Point& p) { return clock - p.born < life; });
    points_.erase(points_.begin(), firstAlive);
    if (points_.empty()) hasLivePoint_ = false;
    changed = true;  // the points faded, some may be gone
  }
  if (emitting) {
    const Vector3 here = transform().position();
    if (!hasLivePoint_) {
      if (points_.empty() || points_.back().position != here) points_.push_back({here, clock_});
      points_.push_back({here, clock_});  // the live point, riding on the object
      hasLivePoint_ = true;
      changed = true;
    } else {
      // The kept point before the live one may have faded away: start again from here.
      if (points_.size() < 2) points_.insert(points_.begin(), points_.back());
      Point& live = points_.back();
      live.born = clock_;
      if (live.position != here) {
        live.position = here;
        changed = true;
      }
      const Point& kept = points_[points_.size() - 2];
      if (glm::length(here - kept.position) >= minVertexDistance) points_.push_back({here, clock_});
    }
  } else {
    hasLivePoint_ = false;  // the last point stays where the object left it
  }
  if (changed) stale_ = true;
  if (autodestruct && !emitting && points_.empty()) scene().Destroy(&gameObject());
}

void TrailRenderer::Rebuild() const {
  stale_ = false;
  Mesh& m = *mesh_;
  m.vertices.clear();
  m.indices.clear();
  ++revision_;
  // Two points at one place make no strip: skip repeats.
  std::vector<const Point*>& pts = distinct_;
  pts.clear();
  for (const Point& p : points_)
    if (pts.empty() || glm::length(p.position - pts.back()->position) > 1e-5f) pts.push_back(&p);
  if (pts.size() < 2) return;
  const Vector3 n = glm::length(up) > 1e-6f ? glm::normalize(up) : Vector3(0, 1, 0);
  const float life = std::max(lifetime, 1e-4f);
  const float half = 0.5f * width;
  Vector3 lastRight(0.0f);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Vector3 a = pts[i > 0 ? i - 1 : i]->position;
    const Vector3 b = pts[i + 1 < pts.size() ? i + 1 : i]->position;
    Vector3 along = b - a;
    along -= n * glm::dot(along, n);  // across direction stays in the plane of `up`
    Vector3 right = glm::cross(n, along);
    if (glm::length(right) < 1e-6f) right = lastRight;
    else right = glm::normalize(right);
    lastRight = right;
    Vector4 c = color;
    c.a *= std::clamp(1.0f - static_cast<float>(clock_ - pts[i]->born) / life, 0.0f, 1.0f);
    const Vector3 p = pts[i]->position + n * lift;
    m.vertices.push_back({p - right * half, n, c});
    m.vertices.push_back({p + right * half, n, c});
  }
  for (std::uint32_t i = 0; i + 1 < pts.size(); ++i) {
    const std::uint32_t l0 = 2 * i, r0 = 2 * i + 1, l1 = 2 * i + 2, r1 = 2 * i + 3;
    m.indices.insert(m.indices.end(), {l0, l1, r0, r0, l1, r1});
  }
}

}  // namespace platform
