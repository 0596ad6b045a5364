#pragma once
// SafeAreaScaler: scales its object by `scale` on all three axes when it wakes (1.2: the
// settings screen's root, drawn a little larger than the other screens). The UI layout places
// elements by their rectangles and does not apply a transform's scale, so on the desktop this
// changes the transform only.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace platform {

class SafeAreaScaler : public Component {
 public:
  float scale = 1.2f;

 protected:
  void Awake() override { transform().SetLocalScale(Vector3(scale)); }
};

}  // namespace platform
