#pragma once
// BackKey: Escape (or a pad's B) on the race's result and reward screens. While the scene's
// StandaloneInputModule is switched on (a screen holds the keys), a press of "Cancel" presses the
// first of `buttons` that shows and takes presses: the bonus card's close, the chest's keep for
// later, the failed race's way back to the hub.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class StandaloneInputModule;
}

namespace game {

class BackKey : public platform::Component {
 public:
  std::vector<platform::Ref<platform::Button>> buttons;

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::Ref<platform::StandaloneInputModule> module_;  // the scene's, found once
};

}  // namespace game
