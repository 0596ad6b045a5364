#include "race/ShowOnPointer.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

using namespace platform;

namespace game {

void ShowOnPointer::Awake() { SetShown(false); }

void ShowOnPointer::SetShown(bool shown) {
  shown_ = shown;
  if (Canvas* c = GetComponent<Canvas>()) c->SetEnabled(shown);
}

void ShowOnPointer::Update() {
  if (shown_) return;
  const Input& in = input();
  const Vector2 at = in.pointerPosition();
  if (!startSeen_) startSeen_ = at;
  // The first report of a position is the pointer being located (a window opening under it),
  // not the player moving it.
  if (!firstSeen_ && at != *startSeen_) firstSeen_ = at;
  if (in.pointerDown() || in.pointerHeld() || (firstSeen_ && glm::length(at - *firstSeen_) > moveThreshold)) {
    SetShown(true);
    SetEnabled(false);
  }
}

}  // namespace game
