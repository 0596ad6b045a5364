/*
 * Cancels the holder's spin in a wheel's local position each frame, so its centre stays put.
 */
#include "content/LiftedWheel.h"

#include "platform/core/Engine.h"

namespace content {

void LiftedWheel::LateUpdate() {
  if (!engine().config().presentation) return;
  const platform::Transform* holder = transform().parent();
  if (!holder) return;
  // The parent's rotation is applied after this, so its inverse leaves just `offset`.
  const platform::Vector3 local = glm::inverse(holder->localRotation()) * offset;
  if (transform().localPosition() != local) transform().SetLocalPosition(local);
}

}  // namespace content
