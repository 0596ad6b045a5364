#pragma once
// Toggle: an on/off switch (sound on, music on). onValueChanged runs with the new state whenever
// SetIsOn changes it; a press (Press) flips it, and is ignored unless the toggle is interactable
// and its object active. SetIsOnWithoutNotify changes the state silently.
#include "platform/core/Component.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Toggle : public Component {
 public:
  bool interactable = true;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  // Returns whether the toggle took the press.
  bool Press();

 private:
  bool isOn_ = true;
};

}  // namespace platform
