/*
 * Turns a scene's canvas trees into a flat list of pixel rectangles in draw order. Compute clears
 * the previous frame, sorts the root canvases, then sends Visit depth first through each tree,
 * working in canvas units and scaling to pixels only when an element is stored. Visit shares a
 * stack of enclosing scroll views, so content is shifted before its children are placed. The
 * lookups read the index built on the way and reflect the last Compute.
 */
#include "platform/ui/UiLayout.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiLanguage.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"

namespace platform {

namespace {

// An enabled canvas above makes this one part of the outer tree; treating it as a root too would
// list its elements twice. A disabled canvas above does not count.
bool HasCanvasAbove(const GameObject& object) {
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return true;
  return false;
}

Rect Scaled(const Rect& r, float s) { return Rect{r.min * s, r.size * s}; }

}  // namespace

// With a reference of 800x600, a 1600x600 screen and a match of 0.5, the logs are 1 and 0, the
// blend is 0.5 and the scale is about 1.41.
float UiLayout::CanvasScale(const Canvas& canvas, Vector2 screenSize) {
  const Vector2 ref = canvas.referenceResolution;
  // Written as negated comparisons so that NaN sizes also end up at 1.
  if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f) || !(ref.x > 0.0f) || !(ref.y > 0.0f)) return 1.0f;
  const float match = std::isnan(canvas.matchWidthOrHeight) ? 0.0f : math::Clamp01(canvas.matchWidthOrHeight);
  const float logW = std::log2(screenSize.x / ref.x);
  const float logH = std::log2(screenSize.y / ref.y);
  return std::exp2(logW + (logH - logW) * match);
}

void UiLayout::Compute(const Scene& scene, Vector2 screenSize, std::optional<Rect> safeArea) {
  screenSize_ = screenSize;
  // Read without creating the record: an engine that has none is laid out left to right.
  const UiLanguage* language = scene.engine().services().Get<UiLanguage>();
  mirrored_ = language && language->rightToLeft;
  safeArea_ = safeArea ? *safeArea : Rect{Vector2(0.0f), screenSize};
  elements_.clear();
  canvases_.clear();
  index_.clear();

  std::vector<Canvas*> roots;
  for (const auto& o : scene.objects()) {
    if (!o->activeInHierarchy()) continue;
    Canvas* c = o->GetComponent<Canvas>();
    if (!c || !c->enabled() || c->renderMode == CanvasRenderMode::WorldSpace || HasCanvasAbove(*o)) continue;
    roots.push_back(c);
  }
  // The stable sort keeps canvases of equal order in scene order.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

  for (Canvas* c : roots) {
    UiCanvasLayout cl;
    cl.canvas = c;
    cl.scale = CanvasScale(*c, screenSize);
    cl.rect = safeArea_;
    cl.firstElement = static_cast<int>(elements_.size());
    canvases_.push_back(cl);
    const int ci = static_cast<int>(canvases_.size()) - 1;
    const Rect rootUnits = Scaled(safeArea_, 1.0f / cl.scale);
    scrolls_.clear();
    GameObject& root = c->gameObject();
    // The root takes the whole safe area whatever its own RectTransform says.
    UiElement e;
    e.object = &root;
    e.ref = Ref<GameObject>(&root);
    e.canvas = ci;
    e.rect = safeArea_;
    index_[&root] = elements_.size();
    elements_.push_back(e);
    const int rootIndex = static_cast<int>(elements_.size()) - 1;
    if (const ScrollRect* s = root.GetComponent<ScrollRect>(); s && s->content)
      scrolls_.push_back({s->content.get(), rootUnits, s->normalizedPosition()});
    for (Transform* ch : root.transform().children()) Visit(ch->gameObject(), ci, rootIndex, 1, rootUnits, cl.scale);
    // Set on the stored copy, because cl was copied into the list before its elements were
    // counted.
    canvases_[static_cast<std::size_t>(ci)].elementCount = static_cast<int>(elements_.size()) - cl.firstElement;
  }
  scrolls_.clear();
}

void UiLayout::Visit(GameObject& object, int canvas, int parent, int depth, const Rect& parentUnits, float scale) {
  // Checking the object's own flag is enough: the root is active in the hierarchy and the walk
  // stops at the first inactive object.
  if (!object.activeSelf()) return;
  Rect units = parentUnits;
  if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
    units = rt->RectIn(parentUnits);
    // Reflected inside the parent, which is itself already reflected: the whole tree mirrors.
    if (mirrored_) units.min.x = 2.0f * parentUnits.min.x + parentUnits.size.x - units.min.x - units.size.x;
  }
  // Each axis moves only if the content overflows it. Content 300 high in a view 100 high
  // overflows by 200: position 1 puts its bottom 200 below the view's, so the tops meet.
  for (const ScrollContent& sc : scrolls_) {
    if (sc.content != &object) continue;
    const Vector2 overflow = units.size - sc.viewUnits.size;
    if (overflow.x > 0.0f) units.min.x = sc.viewUnits.min.x - sc.position.x * overflow.x;
    if (overflow.y > 0.0f) units.min.y = sc.viewUnits.min.y - sc.position.y * overflow.y;
  }
  UiElement e;
  e.object = &object;
  e.ref = Ref<GameObject>(&object);
  e.canvas = canvas;
  e.parent = parent;
  e.depth = depth;
  e.rect = Scaled(units, scale);
  index_[&object] = elements_.size();
  elements_.push_back(e);
  const int self = static_cast<int>(elements_.size()) - 1;
  // Views pushed here are dropped again after the children, so siblings do not see them.
  const std::size_t scrollMark = scrolls_.size();
  if (const ScrollRect* s = object.GetComponent<ScrollRect>(); s && s->content)
    scrolls_.push_back({s->content.get(), units, s->normalizedPosition()});
  for (Transform* ch : object.transform().children()) Visit(ch->gameObject(), canvas, self, depth + 1, units, scale);
  scrolls_.resize(scrollMark);
}

const UiElement* UiLayout::Find(const GameObject* object) const {
  const auto it = index_.find(object);
  return it == index_.end() ? nullptr : &elements_[it->second];
}

std::optional<Rect> UiLayout::RectOf(const GameObject& object) const {
  if (const UiElement* e = Find(&object)) return e->rect;
  return std::nullopt;
}

float UiLayout::ScaleOf(const GameObject& object) const {
  if (const UiElement* e = Find(&object)) return canvases_[static_cast<std::size_t>(e->canvas)].scale;
  return 1.0f;
}

}  // namespace platform
