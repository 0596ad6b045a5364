/*
 * Converts a pixel rectangle into anchor fractions on the object's own RectTransform.
 */
#include "platform/ui/SafeArea.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace platform {

void SafeArea::Apply(const Rect& safeArea, Vector2 screenSize) {
  RectTransform* rt = gameObject().GetComponent<RectTransform>();
  // A zero screen size would divide by zero below.
  if (!rt || screenSize.x <= 0.0f || screenSize.y <= 0.0f) return;
  const auto fraction = [](float v, float total) { return std::clamp(v / total, 0.0f, 1.0f); };
  // A lower edge at 40 of 800 pixels becomes 0.05.
  rt->anchorMin = Vector2(fraction(safeArea.min.x, screenSize.x), fraction(safeArea.min.y, screenSize.y));
  rt->anchorMax = Vector2(fraction(safeArea.max().x, screenSize.x), fraction(safeArea.max().y, screenSize.y));
  // Any leftover size would push the element past its anchors.
  rt->sizeDelta = Vector2(0.0f);
  rt->anchoredPosition = Vector2(0.0f);
}

}  // namespace platform
