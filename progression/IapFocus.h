#pragma once
// IapFocus: how the store's pop-ups show and hide, taking the keyboard's and the pad's focus and
// giving it back.
//
// Open shows a pop-up; when it was hidden, it remembers the button selected under it and
// selects the pop-up's first button. Close hides it and selects the remembered button again when
// that still shows and takes presses, else the first button of the store's screen (the hub's
// `shopCanvas`), so the arrows and Enter always act on something that is there. Take and
// GiveBack are the two halves for a pop-up that shows itself (the bonus card).
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace game {

class IapFocus {
 public:
  void Open(platform::Scene& scene, platform::GameObject* popUp);
  // False when it was hidden already.
  bool Close(platform::Scene& scene, platform::GameObject* popUp);

  void Take(platform::Scene& scene, platform::GameObject* popUp);
  void GiveBack(platform::Scene& scene, platform::GameObject* fallback);

 private:
  platform::Ref<platform::GameObject> previous_;
};

}  // namespace game
