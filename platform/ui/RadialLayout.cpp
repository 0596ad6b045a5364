/*
 * Collects the active children first, because their number sets the angle between them, then pins
 * each one on the circle.
 */
#include "platform/ui/RadialLayout.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void RadialLayout::Arrange() {
  std::vector<RectTransform*> children;
  for (Transform* ch : transform().children()) {
    if (!ch->gameObject().activeSelf()) continue;
    if (auto* rt = ch->gameObject().GetComponent<RectTransform>()) children.push_back(rt);
  }
  // Set before the early return, so an empty layout reports 0.
  placed_ = static_cast<int>(children.size());
  if (children.empty()) return;
  // Divides by n, not n - 1: four children over 360 degrees sit 90 apart, and the last never lands
  // on the first.
  const float step = (maxAngle - minAngle) / static_cast<float>(children.size());
  float angle = startAngle;
  for (RectTransform* rt : children) {
    const float a = angle * math::Deg2Rad;
    rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.5f, 0.5f);
    rt->anchoredPosition = Vector2(std::cos(a), std::sin(a)) * distance;
    angle += step;
  }
}

}  // namespace platform
