#pragma once
// Canvas: the root of a UI tree; its descendants are drawn in tree order, canvases by sortingOrder
// (higher on top). The reference resolution is the screen size the layout was made for: a canvas
// is scaled to the real screen by blending the width and height ratios (matchWidthOrHeight 0 =
// width only, 1 = height only).
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  Vector2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.5f;
};

}  // namespace platform
