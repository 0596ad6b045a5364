/*
 * Moves the selection into a pop-up as it opens and back out as it closes. Open calls Take and
 * Close calls GiveBack; previous_, the one button remembered between them, is all the state there
 * is.
 */
#include "progression/IapFocus.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "progression/MainMenuHandler.h"
#include "progression/MenuFocus.h"

using namespace platform;

namespace game {

void IapFocus::Open(Scene& scene, GameObject* popUp) {
  if (!popUp) return;
  // Read before SetActive, which would hide the difference. Opening a pop-up that already shows
  // leaves the selection alone.
  const bool wasShowing = popUp->activeSelf();
  popUp->SetActive(true);
  if (!wasShowing) Take(scene, popUp);
}

bool IapFocus::Close(Scene& scene, GameObject* popUp) {
  if (!popUp || !popUp->activeSelf()) return false;
  // Hidden before the focus goes back, so GiveBack's activeInHierarchy test sees the screen as it
  // will be left.
  popUp->SetActive(false);
  MainMenuHandler* hub = MainMenuHandler::Instance.get();
  GiveBack(scene, hub ? hub->shopCanvas.get() : nullptr);
  return true;
}

void IapFocus::Take(Scene& scene, GameObject* popUp) {
  if (EventSystem* es = EventSystem::Current(scene)) {
    // A pop-up shown again while it shows keeps the button it first covered.
    GameObject* selected = es->currentSelectedGameObject().get();
    if (!(selected && popUp && selected->transform().IsChildOf(popUp->transform()))) previous_ = selected;
  }
  FocusFirstButton(scene, popUp);
}

void IapFocus::GiveBack(Scene& scene, GameObject* fallback) {
  GameObject* previous = previous_.get();
  // Forgotten at once, so a later GiveBack cannot return to a stale button.
  previous_ = nullptr;
  if (previous && previous->activeInHierarchy())
    if (const Button* b = previous->GetComponent<Button>(); b && b->IsInteractable())
      if (EventSystem* es = EventSystem::Current(scene)) {
        es->SetSelectedGameObject(previous);
        return;
      }
  if (fallback && fallback->activeInHierarchy()) FocusFirstButton(scene, fallback);
}

}  // namespace game
