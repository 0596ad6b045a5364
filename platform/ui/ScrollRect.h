#pragma once
// ScrollRect: a scroll view over a larger content element (the level map, the car list). Its
// scroll positions are normalised, 0..1 on each axis (0 = left or bottom edge of the content,
// 1 = right or top), and kept in that range. onValueChanged runs with (horizontal, vertical)
// whenever a setter changes either.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class ScrollRect : public Component {
 public:
  Ref<GameObject> content;
  bool horizontal = true;
  bool vertical = true;
  UiEvent<Vector2> onValueChanged;

  float horizontalNormalizedPosition() const { return position_.x; }
  float verticalNormalizedPosition() const { return position_.y; }
  Vector2 normalizedPosition() const { return position_; }
  void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition(Vector2(x, position_.y)); }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition(Vector2(position_.x, y)); }
  void SetNormalizedPosition(Vector2 p);

 private:
  Vector2 position_{0.0f, 1.0f};  // a new view shows the content's top left
};

}  // namespace platform
