#include "progression/MenuFocus.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/StandaloneInputModule.h"

using namespace platform;

namespace game {

void FocusFirstButton(Scene& scene, GameObject* row) {
  if (!row) return;
  // The module is found whether it is switched on or off (its object is active either way).
  for (const auto& o : scene.objects())
    if (o->activeInHierarchy())
      if (auto* module = o->GetComponent<StandaloneInputModule>()) module->SetEnabled(true);
  EventSystem* events = EventSystem::Current(scene);
  if (!events) return;
  Button* first = nullptr;
  for (Button* b : row->GetComponentsInChildren<Button>())
    if (b->IsInteractable()) {
      first = b;
      break;
    }
  if (first) events->SetSelectedGameObject(&first->gameObject());
}

}  // namespace game
