#pragma once
// StandaloneInputModule: which Input axes and buttons drive UI navigation (moving the selection,
// submitting the selected element, cancelling). Names are Input axis and button names; the race
// sets submitButton to "Submit" when it finishes. Data only: the pointer and selection router
// reads it.
#include <string>

#include "platform/core/Component.h"

namespace platform {

class StandaloneInputModule : public Component {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string submitButton = "Submit";
  std::string cancelButton = "Cancel";
};

}  // namespace platform
