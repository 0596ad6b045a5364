#pragma once
// UiLayout: where every UI element of a scene sits on the screen this frame, and in which order
// the elements are drawn.
//
// Compute walks the scene's canvases and gives each active element its rectangle in drawable
// pixels (origin at the lower-left, y up, as Canvas2D and the pointer use):
// - A canvas is any active object with an enabled Canvas component and no Canvas above it
//   (a Canvas nested inside another one is laid out as an ordinary element of the outer tree).
//   World-space canvases are not laid out here.
// - Each canvas is scaled from its reference resolution to the screen: the width ratio and the
//   height ratio are blended in log space by matchWidthOrHeight (0 = width only, 1 = height
//   only), so 0.5 on a screen twice as wide and half as tall stays at 1.
// - The canvas's root rectangle is the safe area (the whole screen when none is given) in
//   canvas units, that is divided by the scale; the canvas object's own RectTransform, if it
//   has one, is ignored, the way a screen-space canvas drives its own rectangle.
// - Below the root, RectTransforms place elements inside their parent element's rectangle in
//   canvas units; an element without a RectTransform fills its parent's rectangle. The result
//   is scaled back to pixels.
// - The content of a ScrollRect is moved by the view's scroll position: at 0 the content's
//   left (bottom) edge is on the view's left (bottom) edge, at 1 its right (top) edge on the
//   view's right (top) edge. Content no larger than the view stays where its RectTransform puts it.
// - Inactive objects and everything below them are left out.
// - When the engine's language reads right to left (UiLanguage), every screen canvas is laid out
//   mirrored: each element's rectangle is reflected inside its parent's, so a row of buttons
//   reads from the right and the hub's columns swap sides. Scroll positions are not mirrored.
//
// Draw order: canvases by sortingOrder (lower first), canvases of equal order in scene
// (creation) order; inside a canvas, tree order with each element after its parent and children
// in their sibling order. The last element drawn is the topmost one.
//
// The layout keeps plain pointers to the objects it saw, valid until the scene destroys them at
// the end of the frame; each element also carries a Ref for code that must outlive handlers.
// Compute it again every frame (or whenever the tree or the screen changed).
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Canvas;
class GameObject;
class Scene;

struct UiElement {
  GameObject* object = nullptr;
  Ref<GameObject> ref;
  int canvas = 0;    // index into UiLayout::canvases()
  int parent = -1;   // index of the parent element; -1 for a canvas root
  int depth = 0;     // 0 for a canvas root
  Rect rect;         // drawable pixels
};

struct UiCanvasLayout {
  Canvas* canvas = nullptr;
  float scale = 1.0f;  // canvas units to pixels
  Rect rect;           // the root rectangle in pixels (the safe area)
  int firstElement = 0;
  int elementCount = 0;
};

class UiLayout {
 public:
  // The scale of a canvas on a screen of this size (1 when either size is not positive).
  static float CanvasScale(const Canvas& canvas, Vector2 screenSize);

  void Compute(const Scene& scene, Vector2 screenSize, std::optional<Rect> safeArea = std::nullopt);

  Vector2 screenSize() const { return screenSize_; }
  const Rect& safeArea() const { return safeArea_; }
  // Every laid-out element, in draw order.
  const std::vector<UiElement>& elements() const { return elements_; }
  const std::vector<UiCanvasLayout>& canvases() const { return canvases_; }

  // The element of that object, or null when it was not laid out (inactive, not under a canvas).
  const UiElement* Find(const GameObject* object) const;
  std::optional<Rect> RectOf(const GameObject& object) const;
  // The scale of the canvas the object is drawn on (1 when it was not laid out).
  float ScaleOf(const GameObject& object) const;

 private:
  struct ScrollContent {
    const GameObject* content;
    Rect viewUnits;
    Vector2 position;
  };
  void Visit(GameObject& object, int canvas, int parent, int depth, const Rect& parentUnits, float scale);

  bool mirrored_ = false;  // this frame's language reads right to left
  Vector2 screenSize_{0.0f};
  Rect safeArea_;
  std::vector<UiElement> elements_;
  std::vector<UiCanvasLayout> canvases_;
  std::vector<ScrollContent> scrolls_;  // scroll views above the element being visited
  std::unordered_map<const GameObject*, std::size_t> index_;
};

}  // namespace platform
