/*
 * Each frame's turn builds on the object's current local rotation.
 */
#include "content/PartSpinner.h"

#include "platform/core/Engine.h"
#include "platform/time/Time.h"

namespace content {

void PartSpinner::Update() {
  if (!engine().config().presentation) return;
  platform::Transform& t = transform();
  // The right-hand factor keeps `axis` in the part's own frame, however it is tilted.
  t.SetLocalRotation(t.localRotation() * platform::math::AngleAxis(degreesPerSecond * time().deltaTime(), axis));
}

}  // namespace content
