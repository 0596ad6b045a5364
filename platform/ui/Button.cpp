/*
 * Checks the button's state on each call before invoking the matching event; the result says
 * whether the button took the action, not whether anything was listening.
 */
#include "platform/ui/Button.h"

namespace platform {

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

bool Button::PointerDown() {
  if (!IsInteractable()) return false;
  onPointerDown.Invoke();
  return true;
}

bool Button::PointerUp() {
  if (!IsInteractable()) return false;
  onPointerUp.Invoke();
  return true;
}

bool Button::BeginDrag(Vector2 position) {
  if (!IsInteractable()) return false;
  onBeginDrag.Invoke(position);
  return true;
}

bool Button::Drag(Vector2 position) {
  if (!IsInteractable()) return false;
  onDrag.Invoke(position);
  return true;
}

bool Button::RefusedPointerDown() {
  // Not simply the opposite of IsInteractable: an inactive or disabled button fails both tests.
  if (interactable || !isActiveAndEnabled()) return false;
  onRefusedPointerDown.Invoke();
  return true;
}

}  // namespace platform
