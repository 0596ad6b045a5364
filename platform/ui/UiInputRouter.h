#pragma once
// UiInputRouter: hands the pointer, the pad and the keyboard to the widgets, once a frame.
//
// Call Route once per frame after Input::NewFrame (so in Update, before game code reads the
// widgets' state), with a UiLayout computed this frame.
//
// Pointer
// - Hit testing goes from the topmost element down (the reverse of the layout's draw order).
//   An element is hit when it is active, the pointer is inside its rectangle and it takes
//   pointer presses: an enabled Image with raycastTarget, or a Button, Toggle, Slider or
//   ScrollRect. An image with raycastEllipse takes them only inside the ellipse inscribed in
//   its rectangle (a disc lets a press at its corners through). The first one hit takes the
//   press and blocks everything below it, even when it does nothing with it (a disabled button
//   over another one swallows the press, as a panel's background image does).
// - The press goes to the nearest widget at or above the hit element (a button's child image
//   presses the button). A widget that is not interactable takes nothing; a button only hears
//   of it (onRefusedPointerDown).
// - Button: PointerDown when the pointer goes down on it; when it goes up, PointerUp on the
//   button that was pressed, wherever the pointer is, then Press (onClick) if the pointer is
//   still over that button. A draggable button (one with drag listeners) pressed and moved
//   `dragThreshold` pixels from where the pointer went down begins a drag: BeginDrag at the press point, then
//   Drag on every frame the pointer moves until the release, and the release is no click.
//   Toggle: flips when released over it. Slider: follows the pointer
//   from the press until the release. ScrollRect: scrolls with the drag, the content following
//   the pointer (see UiLayout for how the content is placed).
// - A press and a release in one frame are handled in the order they happened.
// - hovered() is the widget under the pointer, for drawing.
//
// Pad and keyboard, through the scene's StandaloneInputModule and EventSystem (nothing
// without both, or while the module is disabled: a race switches it off while the keys drive):
// - The cancel button ("Cancel": Escape, a pad's B) runs Back on the topmost UiBack in draw order
//   (see UiBack.h); this one needs the module only. It is handled before the submit.
// - The submit button ("Submit": Return, KeypadEnter, a pad's A) presses the selected Button (or
//   flips the selected Toggle).
// - The horizontal and vertical axes (the arrows and WASD), and with the module's padNavigation
//   every pad's d-pad and left stick (the strongest push of them all counts), past a threshold,
//   move the selection to the nearest interactable widget in that direction on the selection's
//   own canvas: once when the direction is pushed, again after a repeat delay while it is held,
//   and then at the repeat interval. On a selected slider, a push along the slider's own axis
//   changes its value by a step instead. With nothing selected (or a selection that is inactive
//   or not laid out), a push selects the first interactable widget, in tree order, of the
//   topmost canvas that has one: a pause menu over the HUD takes the focus, the HUD's buttons
//   never do. A screen that opens over another one and wants its own first button focused
//   sets EventSystem::SetSelectedGameObject (or clears the selection) as it opens. A widget
//   the selection moves to inside a scroll view's content is scrolled into view, by the least
//   that shows it whole (the level map follows the focus along its row).
//
// Handlers may deactivate or destroy objects, or unload the scene: the router keeps Refs and
// checks them after every handler; the rest of a frame's events see the objects as they are then.
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace platform {

class EventSystem;
class GameObject;
class Input;
class Scene;
class StandaloneInputModule;
class UiLayout;
struct UiElement;

enum class UiVisualState { Normal, Highlighted, Pressed, Disabled };

struct UiRouterOptions {
  float navigationThreshold = 0.5f;  // axis value that counts as a push
  double repeatDelay = 0.5;          // seconds held before the first repeat
  double repeatInterval = 0.15;      // seconds between repeats after that
  float sliderStep = 0.1f;           // of the slider's range, per pad step (1 for whole numbers)
  float dragThreshold = 10.0f;       // pixels a press on a draggable button moves before it drags
};

class UiInputRouter {
 public:
  explicit UiInputRouter(UiRouterOptions options = {}) : options_(options) {}

  // One frame; `unscaledTime` is the frame's unscaled time in seconds (for the pad's repeats).
  void Route(Scene& scene, const Input& input, const UiLayout& layout, double unscaledTime);

  // The topmost element under `point` that takes presses (null over nothing), and the widget
  // that would take its press (null when it has none).
  struct Hit {
    GameObject* target = nullptr;
    GameObject* widget = nullptr;
  };
  static Hit HitTest(const UiLayout& layout, Vector2 point);

  // The push of every pad's d-pad and left stick together, x right and y up (the strongest on
  // each axis), as navigation reads it.
  static Vector2 PadPush(const Input& input);
  const UiRouterOptions& options() const { return options_; }

  GameObject* hovered() const { return hovered_.get(); }
  GameObject* pressed() const { return pressed_.get(); }
  // How a widget should be drawn: Disabled when not interactable, Pressed while it is held
  // with the pointer over it, Highlighted under the pointer or when selected, else Normal.
  UiVisualState StateOf(const GameObject& object) const;
  // The event system's selection at the end of the last Route.
  GameObject* selected() const { return selected_.get(); }
  // The selection when it is worth a focus ring: active, laid out in `layout` and interactable
  // (a Button, Toggle or Slider); else null.
  GameObject* focused(const UiLayout& layout) const;

  // Forgets the press, the hover and the pad's repeat (a scene change).
  void Reset();

 private:
  enum class PressKind { None, Button, Toggle, Slider, Scroll };
  void PointerDown(const UiLayout& layout, Vector2 point);
  void PointerUp(const UiLayout& layout, Vector2 point);
  void Drag(const UiLayout& layout, Vector2 point, Vector2 delta);
  void Navigate(const UiLayout& layout, Vector2 direction);
  // Scrolls every scroll view the widget lies in so that it shows whole.
  void ScrollIntoView(const UiLayout& layout, const GameObject& widget);
  void Back(const UiLayout& layout);

  UiRouterOptions options_;
  Ref<GameObject> pressed_;
  PressKind pressKind_ = PressKind::None;
  Vector2 pressPoint_{0.0f};  // where the pointer went down on the pressed button
  bool dragging_ = false;     // the press on a draggable button has become a drag
  Ref<GameObject> hovered_;
  Ref<GameObject> selected_;  // the event system's selection at the end of the last Route
  Ref<GameObject> eventSystem_;
  Ref<EventSystem> events_;              // the scene's, as last found
  Ref<StandaloneInputModule> module_;
  Vector2 navDirection_{0.0f};
  double nextRepeat_ = 0.0;
};

}  // namespace platform
