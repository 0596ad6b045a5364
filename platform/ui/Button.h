#pragma once
// Button: a pressable UI element. onClick runs on a press (pointer up over the button, or a
// submit on the selected button); onPointerDown and onPointerUp run as the pointer goes down and
// up on it (the on-screen driving buttons act on those). A button that is not interactable, or
// whose object is inactive or whose component is disabled, ignores them all.
//
// A button with drag listeners (onBeginDrag or onDrag) can also be dragged, the way the power
// wheel is turned by a finger on one of its buttons: once the held pointer has moved the
// router's drag threshold from where it went down, onBeginDrag runs with the point where it went
// down (where the drag started), then onDrag on that frame and on every frame after it that the
// pointer moves, with the pointer's position (screen pixels, y up). A press that became
// a drag is not a click. Buttons without drag listeners never drag: a press that wanders stays a
// press.
//
// A press on a button that is there but not interactable (active and enabled, `interactable`
// off) runs onRefusedPointerDown and nothing else, so a control waiting for its moment can say
// why it does not act; it still swallows the press, as any disabled button does.
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Button : public Component {
 public:
  bool interactable = true;
  UiEvent<> onClick;
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;
  UiEvent<Vector2> onBeginDrag;
  UiEvent<Vector2> onDrag;
  UiEvent<> onRefusedPointerDown;

  // Whether the button takes presses now.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  // Each returns whether the button took it.
  bool Press();
  bool PointerDown();
  bool PointerUp();
  bool BeginDrag(Vector2 position);
  bool Drag(Vector2 position);
  // The pointer went down on it while it is active and enabled but not interactable; returns
  // whether it ran onRefusedPointerDown.
  bool RefusedPointerDown();
  // Whether a press on it may become a drag.
  bool draggable() const { return onBeginDrag.listenerCount() > 0 || onDrag.listenerCount() > 0; }
};

}  // namespace platform
