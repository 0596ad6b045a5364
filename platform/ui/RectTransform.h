#pragma once
// RectTransform: where a UI element sits inside its parent element's rectangle.
//
// The editor's anchoring model: anchorMin and anchorMax are fractions of the parent rectangle
// (equal anchors pin the element to a point, different ones stretch it), sizeDelta is the size
// added to the anchors' span, pivot is the fraction of the element that anchoredPosition places
// relative to the pivot's point between the anchors. Coordinates are pixels, y up.
// The element's parent rectangle is that of the nearest parent object carrying a RectTransform,
// or the screen for the top element; scaling of canvases is not applied here.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {

struct Rect {
  Vector2 min{0.0f};   // lower-left corner
  Vector2 size{0.0f};
  Vector2 max() const { return min + size; }
  Vector2 center() const { return min + 0.5f * size; }
  bool Contains(Vector2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};

  // This element's rectangle inside the given parent rectangle.
  Rect RectIn(const Rect& parent) const;
  // This element's rectangle on a screen of the given size, through its parent elements.
  Rect ScreenRect(Vector2 screenSize) const;
};

}  // namespace platform
