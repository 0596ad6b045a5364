/*
 * Looks the input module up once in Start, then lets one press of its cancel button reach one
 * button only: the first interactable entry, so the order of the list is the priority.
 */
#include "progression/BackKey.h"

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/StandaloneInputModule.h"

using namespace platform;

namespace game {

void BackKey::Start() { module_ = scene().FindObjectOfType<StandaloneInputModule>(); }

void BackKey::Update() {
  const StandaloneInputModule* module = module_.get();
  if (!module || !module->isActiveAndEnabled() || !input().GetButtonDown(module->cancelButton)) return;
  for (const Ref<Button>& b : buttons)
    if (Button* button = b.get(); button && button->IsInteractable()) {
      button->Press();
      return;
    }
}

}  // namespace game
