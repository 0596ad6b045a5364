#include "content/ColourSafeLook.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "saves/Accessibility.h"

using namespace platform;

namespace content {

void ColourSafeLook::Awake() {
  // Awake, not Start: the part may wake hidden (the wrong-way sign) and must look right the first
  // time it shows.
  Show(game::ReadAccessibility(engine()).colourSafe);
  Ref<ColourSafeLook> self(this);
  listener_ = game::AccessibilityChanged(engine()).AddListener([self](const game::AccessibilityChoices& c) {
    if (ColourSafeLook* look = self.get()) look->Show(c.colourSafe);
  });
}

void ColourSafeLook::OnDestroy() { game::AccessibilityChanged(engine()).RemoveListener(listener_); }

void ColourSafeLook::Show(bool colourSafe) {
  for (const Look& l : images)
    if (Image* image = l.image.get()) {
      image->color = colourSafe ? l.safeColour : l.colour;
      image->sprite = colourSafe ? l.safeSprite : l.sprite;
    }
  for (const Ref<GameObject>& m : marks)
    if (GameObject* o = m.get()) o->SetActive(colourSafe);
}

}  // namespace content
