/*
 * Tracks the selected object and tells listeners when it changes.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Scene.h"
#include "platform/log/Log.h"

namespace platform {

void EventSystem::SetSelectedGameObject(GameObject* obj) {
  // A destroyed selection already reads as null, so clearing it then raises no event.
  if (selected_.get() == obj) return;
  // Stored before the event, so listeners already read the new selection.
  selected_ = obj;
  onSelectionChanged.Invoke(obj);
}

EventSystem* EventSystem::Current(const Scene& scene) { return scene.FindObjectOfType<EventSystem>(); }

void EventSystem::Awake() {
  for (EventSystem* other : scene().FindObjectsOfType<EventSystem>())
    if (other != this) {
      log().Warn("There can be only one active EventSystem in a scene; \"" + name() + "\" is not used");
      break;
    }
}

void EventSystem::Start() {
  // A selection made before Start is kept.
  if (firstSelectedGameObject && !selected_) SetSelectedGameObject(firstSelectedGameObject.get());
}

}  // namespace platform
