/*
 * Turns one frame of pointer, pad and axis input into calls on the widgets of a laid-out UI. Route
 * drives it: pointer press, drag and release come first, then Back, submit and navigation, and
 * last the hovered and selected objects that StateOf and focused read. The layout's element list
 * is walked from its end, so the topmost element is asked first. A press is remembered from
 * PointerDown through Drag to PointerUp, and goes on belonging to the widget it began on. Handlers
 * can destroy or hide objects, so references are looked up again after they run.
 */
#include "platform/ui/UiInputRouter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBack.h"
#include "platform/ui/UiLayout.h"

namespace platform {

namespace {

// These are the same four types PointerDown can capture; a new widget type has to be added in both
// places.
bool IsWidget(const GameObject& o) {
  return o.GetComponent<Button>() || o.GetComponent<Toggle>() || o.GetComponent<Slider>() ||
         o.GetComponent<ScrollRect>();
}

// Dividing the offset from the centre by half the size turns the ellipse into a unit circle. In a
// 200 by 100 rectangle, a point 50 right and 25 up becomes (0.5, 0.5), whose squared length 0.5 is
// inside; a corner becomes (1, 1), giving 2, outside. An empty rectangle is refused first, which
// also avoids dividing by zero.
bool InsideEllipse(const Rect& r, Vector2 p) {
  if (r.size.x <= 0.0f || r.size.y <= 0.0f) return false;
  const Vector2 d = (p - r.center()) / (0.5f * r.size);
  return glm::dot(d, d) <= 1.0f;
}

// Whether the element takes a press at `p`, a point inside its rectangle `r`.
bool TakesPressAt(const GameObject& o, const Rect& r, Vector2 p) {
  const Image* img = o.GetComponent<Image>();
  // The ellipse is tested before anything can accept the press, so it also trims the corners of a
  // widget whose image is not a raycast target.
  if (img && img->enabled() && img->raycastEllipse && !InsideEllipse(r, p)) return false;
  if (img && img->enabled() && img->raycastTarget) return true;
  // Without a raycast image, a widget still takes presses over its whole rectangle.
  return IsWidget(o);
}

// Whether the object carries a widget the pad can select now.
bool Selectable(const GameObject& o) {
  // The first of these components found decides alone: a Button that is not interactable makes the
  // object unselectable even if it also has a Toggle. A ScrollRect by itself cannot be selected.
  if (const Button* b = o.GetComponent<Button>()) return b->IsInteractable();
  if (const Toggle* t = o.GetComponent<Toggle>()) return t->IsInteractable();
  if (const Slider* s = o.GetComponent<Slider>()) return s->IsInteractable();
  return false;
}

// 0..1 along the slider's direction for a point in its rectangle.
float SliderFraction(const Slider& s, const Rect& r, Vector2 p) {
  // The clamp matters because a drag can leave the rectangle. For a slider starting at x 100 and
  // 200 wide, a point at 150 gives 0.25, or 0.75 from right to left. A rectangle without size
  // yields 0, hence 1 for the reversed directions.
  const auto frac = [](float v, float lo, float size) { return size > 0.0f ? math::Clamp01((v - lo) / size) : 0.0f; };
  switch (s.direction) {
    case SliderDirection::LeftToRight: return frac(p.x, r.min.x, r.size.x);
    case SliderDirection::RightToLeft: return 1.0f - frac(p.x, r.min.x, r.size.x);
    case SliderDirection::BottomToTop: return frac(p.y, r.min.y, r.size.y);
    case SliderDirection::TopToBottom: return 1.0f - frac(p.y, r.min.y, r.size.y);
  }
  return 0.0f;
}

// The stronger of two pushes along one axis.
float Stronger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

}  // namespace

// The push of every pad's d-pad and left stick, x right and y up (a stick reads y down).
Vector2 UiInputRouter::PadPush(const Input& input) {
  static constexpr std::string_view kStickX[] = {"Joystick1Axis1", "Joystick2Axis1", "Joystick3Axis1", "Joystick4Axis1"};
  static constexpr std::string_view kStickY[] = {"Joystick1Axis2", "Joystick2Axis2", "Joystick3Axis2", "Joystick4Axis2"};
  Vector2 push(0.0f);
  // JoystickButton5..8: the d-pad's up, down, left and right of any pad.
  const auto held = [&input](KeyCode k) { return input.GetKey(k) ? 1.0f : 0.0f; };
  // Opposite directions held together cancel to 0.
  push.x = held(KeyCode::JoystickButton8) - held(KeyCode::JoystickButton7);
  push.y = held(KeyCode::JoystickButton5) - held(KeyCode::JoystickButton6);
  for (std::size_t pad = 0; pad < 4; ++pad) {
    // Pushes are compared, not added, so two pads cannot sum beyond a full push: 1 from the d-pad
    // against -0.4 from a stick stays 1. On equal strength the earlier one is kept.
    push.x = Stronger(push.x, input.GetAxisRaw(kStickX[pad]));
    push.y = Stronger(push.y, -input.GetAxisRaw(kStickY[pad]));
  }
  return push;
}

// Finds the topmost element that takes the press, then the widget it belongs to. A target without
// a widget still ends the search, so a plain raycast image blocks the widgets beneath it.
UiInputRouter::Hit UiInputRouter::HitTest(const UiLayout& layout, Vector2 point) {
  const std::vector<UiElement>& els = layout.elements();
  for (std::size_t i = els.size(); i-- > 0;) {
    const UiElement& e = els[i];
    GameObject* o = e.ref.get();
    // Activity is checked again here since a handler may have hidden the object after the layout
    // was made. Contains has to come before TakesPressAt, which expects a point inside the
    // rectangle.
    if (!o || !o->activeInHierarchy() || !e.rect.Contains(point) || !TakesPressAt(*o, e.rect, point)) continue;
    Hit hit;
    hit.target = o;
    // Climbs from the element itself through its parent indices until one is negative, so a press
    // on a button's label reaches the button.
    for (int k = static_cast<int>(i); k >= 0; k = els[static_cast<std::size_t>(k)].parent) {
      GameObject* up = els[static_cast<std::size_t>(k)].ref.get();
      if (up && IsWidget(*up)) {
        hit.widget = up;
        break;
      }
    }
    return hit;
  }
  return {};
}

// Forgets any press without telling the pressed widget. With navDirection_ cleared, a direction
// still held counts as a new push; nextRepeat_ can stay, as a new push sets it before it is read.
void UiInputRouter::Reset() {
  pressed_.reset();
  pressKind_ = PressKind::None;
  dragging_ = false;
  hovered_.reset();
  selected_.reset();
  eventSystem_.reset();
  events_.reset();
  module_.reset();
  navDirection_ = Vector2(0.0f);
}

void UiInputRouter::Route(Scene& scene, const Input& input, const UiLayout& layout, double unscaledTime) {
  // Everything taken from the scene is taken before any handler runs: a handler may unload it.
  // The scene's event system and input module are looked for again only when the ones found
  // before are gone or hidden: a search visits every object of the scene.
  if (!events_ || !events_->gameObject().activeInHierarchy()) events_ = EventSystem::Current(scene);
  if (!module_ || !module_->gameObject().activeInHierarchy()) module_ = scene.FindObjectOfType<StandaloneInputModule>();
  // Local copies, so that a disabled module is dropped for this frame only. It stays cached in
  // module_ and is picked up without a search once it is enabled again.
  Ref<EventSystem> events = events_;
  Ref<StandaloneInputModule> module = module_;
  if (module && !module->isActiveAndEnabled()) module.reset();  // switched off: the keys drive, not the menus
  eventSystem_ = events ? Ref<GameObject>(&events->gameObject()) : Ref<GameObject>();

  const Vector2 point = input.pointerPosition();
  const bool down = input.pointerDown(), up = input.pointerUp();
  if (down && up && input.pointerHeld()) {  // released, then pressed again
    PointerUp(layout, point);
    PointerDown(layout, point);
  } else {
    // A quick tap can go down and up within one frame; with the pointer no longer held, this order
    // still delivers a full press and release.
    if (down) PointerDown(layout, point);
    if (pressed_ && input.pointerHeld()) Drag(layout, point, input.pointerDragDelta());
    if (up) PointerUp(layout, point);
  }

  // Back needs the input module but no event system, so it works in a scene without one.
  if (module && input.GetButtonDown(module->cancelButton)) Back(layout);
  if (module && events) {  // Back's handler may have destroyed them
    if (input.GetButtonDown(module->submitButton)) {
      if (GameObject* sel = events->currentSelectedGameObject().get()) {
        if (Button* b = sel->GetComponent<Button>())
          b->Press();
        else if (Toggle* t = sel->GetComponent<Toggle>())
          t->Press();
      }
    }
    if (module && events) {  // the submit's handler may have destroyed them
      float h = input.GetAxisRaw(module->horizontalAxis);
      float v = input.GetAxisRaw(module->verticalAxis);
      if (module->padNavigation) {
        const Vector2 pad = PadPush(input);
        h = Stronger(h, pad.x);
        v = Stronger(v, pad.y);
      }
      Vector2 dir(0.0f);
      // The stronger axis alone decides, with ties going to horizontal. With a threshold of 0.5, h
      // 0.6 and v -0.8 give (0, -1), straight down.
      if (std::max(std::abs(h), std::abs(v)) >= options_.navigationThreshold)
        dir = std::abs(h) >= std::abs(v) ? Vector2(h > 0 ? 1.0f : -1.0f, 0.0f) : Vector2(0.0f, v > 0 ? 1.0f : -1.0f);
      if (dir == Vector2(0.0f)) {
        // Letting go clears the direction, so the next push moves at once instead of waiting for a
        // repeat.
        navDirection_ = dir;
      } else if (dir != navDirection_) {
        navDirection_ = dir;
        nextRepeat_ = unscaledTime + options_.repeatDelay;
        Navigate(layout, dir);
      } else if (unscaledTime >= nextRepeat_) {
        // Counted from now, not from the missed deadline, so a long frame causes one move and no
        // burst. With a delay of 0.5 and an interval of 0.125, a push at 10.0 moves at 10.0, then
        // at 10.5 and 10.625 at the earliest.
        nextRepeat_ = unscaledTime + options_.repeatInterval;
        Navigate(layout, dir);
      }
    }
  }

  // Tested again after the handlers, so hover and selection match what they showed, hid or
  // selected.
  hovered_ = HitTest(layout, point).widget;
  EventSystem* es = eventSystem_ ? eventSystem_->GetComponent<EventSystem>() : nullptr;
  selected_ = es ? es->currentSelectedGameObject() : Ref<GameObject>();
}

void UiInputRouter::PointerDown(const UiLayout& layout, Vector2 point) {
  // The old press is cleared first, so a press on empty space leaves nothing for Drag or PointerUp
  // to act on.
  pressed_.reset();
  pressKind_ = PressKind::None;
  dragging_ = false;
  pressPoint_ = point;
  GameObject* w = HitTest(layout, point).widget;
  if (!w) return;
  if (Button* b = w->GetComponent<Button>()) {
    if (!b->IsInteractable()) {
      b->RefusedPointerDown();
      return;
    }
    // Recorded before the handler runs; the button is not touched after it, since the handler may
    // destroy it.
    pressed_ = w;
    pressKind_ = PressKind::Button;
    b->PointerDown();
  } else if (Toggle* t = w->GetComponent<Toggle>()) {
    if (!t->IsInteractable()) return;
    pressed_ = w;
    // A toggle gets no call yet; it changes on release, if the pointer is still over it.
    pressKind_ = PressKind::Toggle;
  } else if (Slider* s = w->GetComponent<Slider>()) {
    if (!s->IsInteractable()) return;
    pressed_ = w;
    pressKind_ = PressKind::Slider;
    // The value jumps to the pressed point at once, before any drag.
    if (const std::optional<Rect> r = layout.RectOf(*w)) s->SetNormalizedValue(SliderFraction(*s, *r, point));
  } else if (ScrollRect* sr = w->GetComponent<ScrollRect>()) {
    if (!sr->isActiveAndEnabled()) return;
    pressed_ = w;
    pressKind_ = PressKind::Scroll;
  }
}

void UiInputRouter::Drag(const UiLayout& layout, Vector2 point, Vector2 delta) {
  GameObject* w = pressed_.get();
  if (!w || !w->activeInHierarchy()) return;
  if (pressKind_ == PressKind::Button) {
    Button* b = w->GetComponent<Button>();
    if (!b || !b->draggable()) return;
    if (!dragging_) {
      // Measured from the press point, not from the last frame, so slow movement adds up. With a
      // threshold of 10, an offset of (6, 8) has length 10 and starts the drag.
      if (glm::length(point - pressPoint_) < options_.dragThreshold) return;
      dragging_ = true;
      // The drag begins at the press point and then gets the current one, so the distance spent
      // reaching the threshold is not lost.
      b->BeginDrag(pressPoint_);
      // The handler may have destroyed or hidden it.
      w = pressed_.get();
      b = w && w->activeInHierarchy() ? w->GetComponent<Button>() : nullptr;
      if (b) b->Drag(point);
    } else if (delta != Vector2(0.0f)) {
      b->Drag(point);
    }
  } else if (pressKind_ == PressKind::Slider) {
    Slider* s = w->GetComponent<Slider>();
    const std::optional<Rect> r = layout.RectOf(*w);
    // Uses the pointer's position, not its movement, so the handle meets the pointer again after
    // it has run past the end of the track.
    if (s && s->IsInteractable() && r) s->SetNormalizedValue(SliderFraction(*s, *r, point));
  } else if (pressKind_ == PressKind::Scroll) {
    ScrollRect* sr = w->GetComponent<ScrollRect>();
    if (!sr || !sr->isActiveAndEnabled() || !sr->content) return;
    const std::optional<Rect> view = layout.RectOf(*w);
    const std::optional<Rect> content = layout.RectOf(*sr->content.get());
    if (!view || !content) return;
    // The content follows the pointer: dragging it left shows more of its right side.
    const Vector2 overflow = content->size - view->size;
    Vector2 pos = sr->normalizedPosition();
    // Pointer movement is scaled by the hidden length. Content 1000 wide in a view of 400 hides
    // 600, so dragging 60 to the left adds 0.1. Content that fits is skipped, which also avoids
    // dividing by zero.
    if (sr->horizontal && overflow.x > 0.0f) pos.x -= delta.x / overflow.x;
    if (sr->vertical && overflow.y > 0.0f) pos.y -= delta.y / overflow.y;
    sr->SetNormalizedPosition(pos);
  }
}

// Ends the press. The state is copied and cleared before any handler runs, so none of them meets a
// press that is half over.
void UiInputRouter::PointerUp(const UiLayout& layout, Vector2 point) {
  const Ref<GameObject> was = pressed_;
  const PressKind kind = pressKind_;
  const bool dragged = dragging_;
  pressed_.reset();
  pressKind_ = PressKind::None;
  dragging_ = false;
  GameObject* w = was.get();
  if (!w) return;
  if (kind == PressKind::Button) {
    if (Button* b = w->GetComponent<Button>()) {
      // The button hears the release wherever it lands, while Press also needs the pointer over
      // the same widget and no drag in between.
      b->PointerUp();
      // The handler may have destroyed or hidden it: look again.
      w = was.get();
      if (w && !dragged && HitTest(layout, point).widget == w)
        if (Button* still = w->GetComponent<Button>()) still->Press();
    }
  } else if (kind == PressKind::Toggle) {
    if (HitTest(layout, point).widget == w)
      if (Toggle* t = w->GetComponent<Toggle>()) t->Press();
  } else if (kind == PressKind::Slider) {
    Slider* s = w->GetComponent<Slider>();
    const std::optional<Rect> r = layout.RectOf(*w);
    // Drag does not run once the pointer is up, so the release point is applied here as the final
    // value.
    if (s && s->IsInteractable() && r) s->SetNormalizedValue(SliderFraction(*s, *r, point));
  }
}

void UiInputRouter::Back(const UiLayout& layout) {
  const std::vector<UiElement>& els = layout.elements();
  for (std::size_t i = els.size(); i-- > 0;) {
    GameObject* o = els[i].ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    // A disabled UiBack returns false and the search goes on below it. The first that runs ends
    // the loop, so one press closes one screen and the list is not read after its handler.
    if (UiBack* back = o->GetComponent<UiBack>(); back && back->Back()) return;
  }
}

// A push along a selected slider changes its value. Otherwise it selects a first widget when
// nothing usable is selected, or moves to the best neighbour in that direction.
void UiInputRouter::Navigate(const UiLayout& layout, Vector2 dir) {
  GameObject* esObject = eventSystem_.get();
  EventSystem* es = esObject ? esObject->GetComponent<EventSystem>() : nullptr;
  if (!es) return;
  GameObject* sel = es->currentSelectedGameObject().get();
  // A selection that is hidden or not laid out counts as none, so navigation starts afresh instead
  // of getting stuck.
  const UiElement* from = sel && sel->activeInHierarchy() ? layout.Find(sel) : nullptr;

  if (from) {
    if (Slider* s = sel->GetComponent<Slider>(); s && s->IsInteractable()) {
      const bool horizontalSlider =
          s->direction == SliderDirection::LeftToRight || s->direction == SliderDirection::RightToLeft;
      const float along = horizontalSlider ? dir.x : dir.y;
      // A push across the slider's axis falls through and moves the selection, which is how the
      // pad leaves a slider.
      if (along != 0.0f) {
        const bool reversed =
            s->direction == SliderDirection::RightToLeft || s->direction == SliderDirection::TopToBottom;
        // With sliderStep 0.1 and a range of 0 to 50, one push moves the value by 5.
        const float step = s->wholeNumbers() ? 1.0f : options_.sliderStep * std::abs(s->maxValue() - s->minValue());
        const float sign = (along > 0.0f) != reversed ? 1.0f : -1.0f;
        // With maxValue below minValue, going up the track means a falling value. From left to
        // right with min 10 and max 0, a push right gives sign 1 and up -1, so the value falls
        // toward maxValue.
        const float up = s->maxValue() >= s->minValue() ? 1.0f : -1.0f;
        s->SetValue(s->value() + sign * up * step);
        return;
      }
    }
  }

  const std::vector<UiElement>& els = layout.elements();
  const auto selectable = [&](const UiElement& e) {
    GameObject* o = e.ref.get();
    return o && o != sel && o->activeInHierarchy() && Selectable(*o) ? o : nullptr;
  };
  if (!from) {
    // Nothing selected: the first widget of the topmost canvas that has one, so a menu over the
    // HUD takes the focus, never the HUD's buttons under it.
    const std::vector<UiCanvasLayout>& canvases = layout.canvases();
    // Canvases are walked from the last, the topmost, but elements within one from the first.
    for (std::size_t c = canvases.size(); c-- > 0;) {
      const auto first = static_cast<std::size_t>(canvases[c].firstElement);
      const std::size_t last = first + static_cast<std::size_t>(canvases[c].elementCount);
      for (std::size_t i = first; i < last && i < els.size(); ++i)
        if (GameObject* o = selectable(els[i])) {
          es->SetSelectedGameObject(o);
          return;
        }
    }
    return;
  }

  // The selection moves among the widgets of its own canvas only.
  GameObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const UiElement& e : els) {
    if (e.canvas != from->canvas) continue;
    GameObject* o = selectable(e);
    if (!o) continue;
    const Vector2 d = e.rect.center() - from->rect.center();
    const float along = d.x * dir.x + d.y * dir.y;
    // Widgets behind the selection or level with it are no candidates.
    if (along <= 0.0f) continue;
    // As dir has length 1, this is the distance off the line of the push.
    const float across = std::abs(d.x * dir.y - d.y * dir.x);
    // Straight ahead wins over a closer widget far off to the side.
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = o;
    }
  }
  if (best) {
    es->SetSelectedGameObject(best);
    ScrollIntoView(layout, *best);
  }
}

// Climbs through the parents and adjusts every enabled ScrollRect on the way, so a widget in
// nested views is handled at each level.
void UiInputRouter::ScrollIntoView(const UiLayout& layout, const GameObject& widget) {
  const UiElement* w = layout.Find(&widget);
  if (!w) return;
  for (Transform* t = widget.transform().parent(); t; t = t->parent()) {
    ScrollRect* sr = t->gameObject().GetComponent<ScrollRect>();
    if (!sr || !sr->isActiveAndEnabled()) continue;
    const GameObject* content = sr->content.get();
    const UiElement* view = layout.Find(&t->gameObject());
    const UiElement* c = content ? layout.Find(content) : nullptr;
    if (!view || !c) continue;
    // Moves the content by the least that brings the widget wholly into the view, on each axis
    // the view scrolls; the content's edge then sits where the new position puts it.
    Vector2 p = sr->normalizedPosition();
    const auto along = [&](int axis, bool scrolls) {
      // The hidden length, as in Drag; at zero or less there is nothing to scroll and no valid
      // divisor.
      const float room = c->rect.size[axis] - view->rect.size[axis];
      if (!scrolls || room <= 0.0f) return;
      float shift = 0.0f;  // how far the content moves toward higher coordinates
      const float lo = w->rect.min[axis], hi = w->rect.min[axis] + w->rect.size[axis];
      const float viewLo = view->rect.min[axis], viewHi = viewLo + view->rect.size[axis];
      // For a view from 0 to 400 and content 1000 long, a widget from 460 to 520 gives shift -120,
      // and with room 600 the position rises by 0.2. A widget overhanging both ends is aligned at
      // its low edge.
      if (lo < viewLo) shift = viewLo - lo;
      else if (hi > viewHi) shift = viewHi - hi;
      p[axis] = std::clamp(p[axis] - shift / room, 0.0f, 1.0f);
    };
    along(0, sr->horizontal);
    along(1, sr->vertical);
    sr->SetNormalizedPosition(p);
  }
}

// Reads what the last Route left behind. Disabled outranks Pressed, which outranks Highlighted; an
// object with none of the three components counts as interactable.
UiVisualState UiInputRouter::StateOf(const GameObject& object) const {
  bool interactable = true;
  if (const Button* b = object.GetComponent<Button>())
    interactable = b->IsInteractable();
  else if (const Toggle* t = object.GetComponent<Toggle>())
    interactable = t->IsInteractable();
  else if (const Slider* s = object.GetComponent<Slider>())
    interactable = s->IsInteractable();
  if (!interactable) return UiVisualState::Disabled;
  const bool hover = hovered_.get() == &object;
  // Needs the pointer still over the pressed widget, so sliding off drops the pressed look while
  // the press itself goes on.
  if (hover && pressed_.get() == &object) return UiVisualState::Pressed;
  if (hover || selected_.get() == &object) return UiVisualState::Highlighted;
  return UiVisualState::Normal;
}

GameObject* UiInputRouter::focused(const UiLayout& layout) const {
  GameObject* o = selected_.get();
  // Checked again on each call, because the selected object may have been hidden, disabled or left
  // out of this layout since Route stored it.
  if (!o || !o->activeInHierarchy() || !layout.Find(o) || !Selectable(*o)) return nullptr;
  return o;
}

}  // namespace platform
