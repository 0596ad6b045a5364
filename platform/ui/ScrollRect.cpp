/*
 * Cleans and stores the scroll position, raising the event only on a real change.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

namespace platform {

namespace {
float Clean(float v) { return std::isnan(v) ? 0.0f : math::Clamp01(v); }
}  // namespace

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  const Vector2 next(Clean(p.x), Clean(p.y));
  // Compared after clamping, so pushing past an edge stays silent.
  if (next == position_) return;
  position_ = next;
  onValueChanged.Invoke(position_);
}

}  // namespace platform
