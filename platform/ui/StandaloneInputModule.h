#pragma once
// StandaloneInputModule: which Input axes and buttons drive UI navigation (moving the selection,
// submitting the selected element, cancelling). Names are Input axis and button names; the race
// sets submitButton to "Submit" when it finishes. Data only: the pointer and selection router
// reads it.
//
// "Submit" is Return, KeypadEnter or any pad's A; "Cancel" is Escape or any pad's B (it runs the
// top screen's UiBack). The selection moves with the two axes (the arrow keys and WASD through
// "Horizontal" and "Vertical") and, with padNavigation, with every pad's d-pad and left stick as
// well; the pads are read by the router only, so the race's driving axes are left as they are.
#include <string>

#include "platform/core/Component.h"

namespace platform {

class StandaloneInputModule : public Component {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string submitButton = "Submit";
  std::string cancelButton = "Cancel";
  bool padNavigation = true;  // the d-pads and left sticks of pads 1..4 move the selection too
};

}  // namespace platform
