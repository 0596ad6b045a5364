/*
 * Turns anchors into rectangles, working down from the screen through the parent elements.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace platform {

// In a parent 200 wide starting at 0, centred anchors and pivot with a sizeDelta of 100 give min
// 50.
Rect RectTransform::RectIn(const Rect& parent) const {
  const Vector2 aMin = parent.min + parent.size * anchorMin;
  const Vector2 aMax = parent.min + parent.size * anchorMax;
  Rect r;
  r.size = (aMax - aMin) + sizeDelta;
  const Vector2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition;
  r.min = pivotPoint - r.size * pivot;
  return r;
}

Rect RectTransform::ScreenRect(Vector2 screenSize) const {
  Rect parentRect{Vector2(0.0f), screenSize};
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (const RectTransform* p = t->gameObject().GetComponent<RectTransform>()) {
      // The recursion covers all higher ancestors, so the walk stops here.
      parentRect = p->ScreenRect(screenSize);
      break;
    }
  return RectIn(parentRect);
}

}  // namespace platform
