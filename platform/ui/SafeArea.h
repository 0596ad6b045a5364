#pragma once
// SafeArea: stretches its element over the screen's safe area, the part no notch, rounded
// corner or system bar covers, by setting its RectTransform's anchors to that area's corners
// as fractions of the screen size (sizeDelta and anchoredPosition go to 0). On the desktop the
// safe area is the whole window, so the element fills its canvas; a test or a front end that
// knows of a smaller one calls Apply with it.
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class SafeArea : public Component {
 public:
  // Fits the element to `safeArea` on a screen of `screenSize` pixels (y up).
  void Apply(const Rect& safeArea, Vector2 screenSize);

 protected:
  void Awake() override { Apply(Rect{Vector2(0.0f), Vector2(1.0f)}, Vector2(1.0f)); }
};

}  // namespace platform
