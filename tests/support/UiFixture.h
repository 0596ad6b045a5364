#pragma once
// What the UI tests share: a component that lays the scene's UI out and routes the pointer to it
// every frame, as the windowed game does, and rectangle checks.
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/UiInputRouter.h"
#include "platform/ui/UiLayout.h"

namespace testing_support {

class UiDriver : public platform::Component {
 public:
  platform::UiLayout layout;
  platform::UiInputRouter router;
  platform::Vector2 screen{1280.0f, 720.0f};

 protected:
  void Update() override {
    layout.Compute(scene(), {screen.x, screen.y});
    router.Route(scene(), input(), layout, time().unscaledTime());
  }
};

// Whether `inner` lies inside `outer`, give or take half a unit.
inline bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
  const float e = 0.5f;
  return inner.min.x >= outer.min.x - e && inner.min.y >= outer.min.y - e && inner.max().x <= outer.max().x + e &&
         inner.max().y <= outer.max().y + e;
}

inline bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

}  // namespace testing_support
