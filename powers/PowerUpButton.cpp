/*
 * Passes a wheel button's input on: Start binds the events, drags become turn directions for the
 * wheel, and a click invokes the callback.
 */
#include "powers/PowerUpButton.h"

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "powers/NitrosHandler.h"

using namespace platform;

namespace game {

void PowerUpButton::Start() {
  if (!nitroHandler)
    if (GameObject* o = scene().Find("NitrosHandler")) nitroHandler = o->GetComponent<NitrosHandler>();
  if (Button* button = GetComponent<Button>()) {
    button->onBeginDrag.AddListener([this](Vector2 p) { BeginDrag(p); });
    button->onDrag.AddListener([this](Vector2 p) { Drag(p); });
    button->onClick.AddListener([this] { PointerClick(); });
  }
}

void PowerUpButton::BeginDrag(Vector2 position) { beginPosition = position; }

void PowerUpButton::Drag(Vector2 position) {
  // With y upward, a pointer going from 300 to 280 gives 1; an unchanged y, as in a level sideways
  // drag, gives -1.
  direction = position.y < beginPosition.y ? 1 : -1;
  if (NitrosHandler* wheel = nitroHandler.get()) wheel->DragMeDown(direction);
  beginPosition = position;
}

void PowerUpButton::PointerClick() { callBackEvent.Invoke(); }

}  // namespace game
