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

}  // namespace platform
