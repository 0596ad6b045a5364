#pragma once
// SetActiveIf: shows or hides a screen's part through its handle, when the part is there (the
// screens' parts are set in the scene, and a scene may leave one out).
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

inline void SetActiveIf(const platform::Ref<platform::GameObject>& o, bool active) {
  if (platform::GameObject* g = o.get()) g->SetActive(active);
}

}  // namespace game
