#pragma once
// Button: a pressable UI element. onClick runs on a press (pointer up over the button, or a
// submit on the selected button); onPointerDown and onPointerUp run as the pointer goes down and
// up on it (the on-screen driving buttons act on those). A button that is not interactable, or
// whose object is inactive or whose component is disabled, ignores all three.
#include "platform/core/Component.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Button : public Component {
 public:
  bool interactable = true;
  UiEvent<> onClick;
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;

  // Whether the button takes presses now.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  // Each returns whether the button took it.
  bool Press();
  bool PointerDown();
  bool PointerUp();
};

}  // namespace platform
