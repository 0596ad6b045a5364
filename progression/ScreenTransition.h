#pragma once
// ScreenTransition: how a hub screen comes in. Each time its object becomes active, the panel
// slides in from `slideFrom` (canvas units away from where it was laid out) and the cover image
// fades from `fadeFrom` alpha to clear, over `duration` seconds of game time, through the scene's
// Tweens. Presentation only: nothing waits for it, and the screen works from its first frame.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tweens.h"

namespace game {

class ScreenTransition : public platform::Component {
 public:
  platform::Ref<platform::Tweens> tweens;
  platform::Ref<platform::RectTransform> panel;  // slides in (none: nothing slides)
  platform::Vector2 slideFrom{0.0f, -80.0f};
  platform::Ref<platform::Image> fade;           // fades out (none: nothing fades)
  float fadeFrom = 0.6f;
  float duration = 0.35f;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  platform::Vector2 rest_{0.0f};
};

}  // namespace game
