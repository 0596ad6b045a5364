#pragma once
// EventSystem: the scene's current selected UI element (the button a pad or keyboard acts on).
//
// One per scene, found with Scene::FindObjectOfType<EventSystem>() (or EventSystem::Current).
// The selection is a Ref, so it reads as empty once the selected object is destroyed; a
// deactivated object stays selected. `firstSelectedGameObject`, when set, is selected at Start.
// A second active EventSystem in a scene logs one warning when it wakes; the first one found
// remains the scene's.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class EventSystem : public Component {
 public:
  Ref<GameObject> firstSelectedGameObject;
  // Called with the newly selected object (nullptr when the selection is cleared).
  UiEvent<GameObject*> onSelectionChanged;

  void SetSelectedGameObject(GameObject* obj);
  Ref<GameObject> currentSelectedGameObject() const { return selected_; }

  // The scene's event system (the first active one), or nullptr.
  static EventSystem* Current(const Scene& scene);

 protected:
  void Awake() override;
  void Start() override;

 private:
  Ref<GameObject> selected_;
};

}  // namespace platform
