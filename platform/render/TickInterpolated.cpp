/*
 * Keeps a sliding pair of world poses per component: each recording moves the newest pose into the
 * previous slot before reading the transform.
 */
#include "platform/render/TickInterpolated.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace platform {

void TickInterpolated::Record() {
  // Runs before pos_ and rot_ are overwritten; a first recording fills both slots with one pose.
  prevPos_ = recorded_ > 0 ? pos_ : transform().position();
  prevRot_ = recorded_ > 0 ? rot_ : transform().rotation();
  pos_ = transform().position();
  rot_ = transform().rotation();
  if (recorded_ < 2) ++recorded_;
}

void TickInterpolated::RecordAll(const Scene& scene) {
  for (const auto& obj : scene.objects()) {
    if (!obj->activeInHierarchy()) continue;
    for (TickInterpolated* t : obj->GetComponents<TickInterpolated>())
      if (t->isActiveAndEnabled()) t->Record();
  }
}

}  // namespace platform
