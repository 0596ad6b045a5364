/*
 * Fills a detail pop-up from an item's data and keeps the action its confirm button will run. Fill
 * writes the texts, pictures and action without showing anything; Show and Close then move the
 * panel and the focus through focus_.
 */
#include "progression/IapPopUp.h"

#include <utility>

#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "saves/LocalizationManager.h"

using namespace platform;

namespace game {

namespace {

std::string Store(std::string_view key) { return LocalizationManager::LocalizeWord("Store_Menu", key); }

void SetText(const Ref<Text>& t, std::string text) {
  if (Text* label = t.get()) label->text = std::move(text);
}

void Paint(const Ref<Image>& image, const IapPicture& picture) {
  if (Image* i = image.get()) {
    i->sprite = picture.sprite;
    i->color = picture.color;
  }
}

}  // namespace

void IapPopUp::Fill(const std::string& title, const IapPicture& picture, const std::vector<IapPopData>& rows,
                    const std::string& info, const std::string& buyLabel, std::function<void()> action) {
  callActionEvent = std::move(action);
  SetText(titleText, Store(title));
  Paint(mainImage, picture);
  SetText(mainMarkText, picture.mark);
  for (std::size_t i = 0; i < propertyContent.size(); ++i) {
    // The loop runs over the fixed rows, not the data: with two reward lines the third row is
    // hidden, and a fourth line is never reached.
    const bool shown = i < rows.size();
    if (GameObject* row = propertyContent[i].get()) row->SetActive(shown);
    if (!shown) continue;
    Paint(propertyImages[i], rows[i].icon);
    SetText(propertyTexts[i], Store(rows[i].info));
  }
  if (GameObject* block = infoContent.get()) block->SetActive(!info.empty());
  // An empty key is not looked up; the label is cleared so that no text from an earlier item
  // stays.
  SetText(infoText, info.empty() ? std::string() : Store(info));
  SetText(buttonBuyText, buyLabel.empty() ? std::string() : Store(buyLabel));
}

void IapPopUp::Show() { focus_.Open(scene(), mainCanvas.get()); }

void IapPopUp::CallPurchase() {
  if (callActionEvent) {
    // The action may fill the pop-up again; it runs from a copy.
    const std::function<void()> action = callActionEvent;
    // Assigning callActionEvent while it runs would destroy the function being executed, hence the
    // call through the copy.
    action();
  }
}

void IapPopUp::Close() { focus_.Close(scene(), mainCanvas.get()); }

bool IapPopUp::showing() const {
  const GameObject* canvas = mainCanvas.get();
  return canvas && canvas->activeInHierarchy();
}

}  // namespace game
