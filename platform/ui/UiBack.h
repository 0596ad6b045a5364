#pragma once
// UiBack: what Back does on the screen that shows it.
//
// Put one on a screen's panel (an object under the screen's canvas) and listen to onBack: the
// hub's panel quits to the title, a pop-up closes itself, the pause menu resumes the race. When
// the scene's StandaloneInputModule's cancel button goes down (Escape, a pad's B), the
// UiInputRouter runs onBack of exactly one UiBack: the topmost active and enabled one in the UI's
// draw order, that is the one on the highest canvas (sortingOrder), and on that canvas the last
// in tree order. So a pop-up over a menu hears Back, not the menu below it, and the menu hears it
// again once the pop-up's object is deactivated. Only laid-out objects count (active, under a
// screen-space canvas): a UiBack on an object outside every canvas is never heard. Nothing runs
// while the input module is disabled (a race switches it off while the keys drive).
#include "platform/core/Component.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class UiBack : public Component {
 public:
  UiEvent<> onBack;

  // Runs onBack when the component is active and enabled; returns whether it ran.
  bool Back() {
    if (!isActiveAndEnabled()) return false;
    onBack.Invoke();
    return true;
  }
};

}  // namespace platform
