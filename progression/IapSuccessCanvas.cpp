/*
 * Fills the confirmation panel with a product's picture and text, then swaps it in for the detail
 * pop-up.
 */
#include "progression/IapSuccessCanvas.h"

#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace game {

void IapSuccessCanvas::Open(const std::string& product, const std::string& text) {
  const IapPicture* picture = nullptr;
  // There is no early exit, so the last entry wins if a name appears twice.
  for (const auto& [name, p] : productIcos)
    if (name == product) picture = &p;
  if (Image* icon = iconImg.get()) {
    icon->sprite = picture ? picture->sprite : std::string();
    icon->color = picture ? picture->color : Vector4(0.0f);
  }
  if (Text* mark = iconMarkText.get()) mark->text = picture ? picture->mark : std::string();
  if (Text* name = iapName.get()) name->text = text;
  // Hidden before the focus moves. If the covered button sat on this pop-up, Close finds it
  // inactive and falls back to the store's screen.
  if (GameObject* pop = popCanvas.get()) pop->SetActive(false);
  focus_.Open(scene(), mainCanvas.get());
}

void IapSuccessCanvas::Close() { focus_.Close(scene(), mainCanvas.get()); }

bool IapSuccessCanvas::showing() const {
  const GameObject* canvas = mainCanvas.get();
  return canvas && canvas->activeInHierarchy();
}

}  // namespace game
