/*
 * Binds one power tile at a time to a single information panel. ShowPopUp reloads the tile, copies
 * its values out through Fill and keeps a reference to it, which UpgradePower, BuyPower and Update
 * then work on. The tile does the paying and makes the captions, so a change to it appears here
 * only after another Fill, except for the units and time that Update repeats. Opening records the
 * focused object and closing restores it, so the two belong together as a pair.
 */
#include "progression/PowerUpPopup.h"

#include <utility>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progression/MenuFocus.h"
#include "progression/PowerUpVideoPlayer.h"
#include "saves/LocalizationManager.h"

using namespace platform;

namespace game {

namespace {

void SetText(const Ref<Text>& t, std::string text) {
  if (Text* label = t.get()) label->text = std::move(text);
}

std::string Sentence(std::string_view key) { return LocalizationManager::LocalizeWord("Long Sentence", key); }

}  // namespace

bool PowerUpPopup::showing() const {
  const GameObject* panel = holder.get();
  return panel && panel->activeInHierarchy();
}

void PowerUpPopup::Fill(const PowerUpInfo& info) {
  SetText(nameText, LocalizationManager::LocalizeWord("Power Menu", info.powerName));
  SetText(typeText, LocalizationManager::LocalizeWord("Power Menu", info.typeName));
  SetText(valueText, info.ValueCaption());
  SetText(otherValueText, info.ProgressCaption(false));
  // From 100 on, the power counts as fully upgraded: 99 still gets the panel's own sprites, 100
  // the tile's two "max" sprites. Both branches set both images because the panel is reused, and a
  // maxed tile shown earlier would otherwise leave its sprites behind.
  if (info.upgradeCount >= 100) {
    ShowSprite(sliderImage.get(), info.sliderMaxSprite);
    ShowSprite(sliderValueImage.get(), info.valueMaxSprite);
  } else {
    ShowSprite(sliderImage.get(), sliderPanelSprite);
    ShowSprite(sliderValueImage.get(), sliderPanelBgSprite);
  }
  SetText(totalNumberText, info.UnitsCaption());
  SetText(totalTimeText, info.TimeCaption());
  // The slider only displays here; setting it without notifying keeps its change listeners from
  // taking this for input.
  if (Slider* s = upgradeSlider.get()) s->SetValueWithoutNotify(static_cast<float>(info.upgradeCount));
  SetText(buyText, std::to_string(info.buyCost));
  SetText(upgradeText, info.UpgradeCaption());
  if (Button* b = upgradeButton.get()) b->interactable = info.HasNextStep();
  if (GameObject* coin = upgradeCoin.get()) coin->SetActive(info.HasNextStep());
  SetText(useText, Sentence("Use") + " : " + Sentence(info.powerUse));
  SetText(recommedText, Sentence("Recommeded") + " : " + Sentence(info.powerRecommed));
  if (Image* picture = powerImage.get())
    if (const Image* tile = info.powerSprite.get()) {
      picture->sprite = tile->sprite;
      picture->color = tile->color;
    }
}

void PowerUpPopup::ShowPopUp(PowerUpInfo* _info) {
  if (!_info) return;
  // Load comes before Fill, since Fill only copies what the tile holds at that moment.
  _info->Load();
  Fill(*_info);
  currentPowerInfo = _info;
  GameObject* panel = holder.get();
  if (!panel) return;
  // Read before SetActive(true), which would make it always true. If the panel was already up,
  // focusBefore_ keeps the object from the first opening instead of one of the panel's own
  // buttons.
  const bool wasShown = panel->activeSelf();
  panel->SetActive(true);
  // The clip's player lies in the panel: it starts once the panel shows.
  if (PowerUpVideoPlayer* player = videoPlayer.get()) player->Play(_info->vclip);
  EventSystem* es = EventSystem::Current(scene());
  if (!wasShown && es) focusBefore_ = es->currentSelectedGameObject();
  // The first button that takes presses: the upgrade button gives way to the others at "Max".
  FocusFirstButton(scene(), panel);
}

void PowerUpPopup::ClosePanel() {
  // Stopped ahead of the early return, so the clip ends even when the panel is missing or already
  // inactive.
  if (PowerUpVideoPlayer* player = videoPlayer.get()) player->Stop();
  GameObject* panel = holder.get();
  if (!panel || !panel->activeSelf()) return;
  panel->SetActive(false);
  // Drops the pending hide, so a timer left from this showing cannot cut short a refusal line
  // shown after the next opening.
  CancelInvoke("HideRefusal");
  if (GameObject* l = refusalLine.get()) l->SetActive(false);
  if (GameObject* back = focusBefore_.get(); back && back->activeInHierarchy())
    if (EventSystem* es = EventSystem::Current(scene())) es->SetSelectedGameObject(back);
  focusBefore_ = nullptr;
}

void PowerUpPopup::UpgradePower() {
  PowerUpInfo* info = currentPowerInfo.get();
  if (!info || !showing()) return;
  // A false result means the tile did not upgrade, so the panel shows the refusal line and skips
  // Fill.
  if (!info->UpgradePower()) return Refuse();
  Fill(*info);
  // At the last step the upgrade button stops taking presses: the focus moves on.
  if (Button* b = upgradeButton.get(); b && !b->interactable) FocusFirstButton(scene(), holder.get());
}

void PowerUpPopup::BuyPower() {
  PowerUpInfo* info = currentPowerInfo.get();
  if (!info || !showing()) return;
  if (!info->BuyPower()) return Refuse();
  Fill(*info);
}

void PowerUpPopup::Refuse() { ShowForAWhile(*this, refusalLine, refusalSeconds); }

void PowerUpPopup::Update() {
  if (!showing()) return;
  // Only these two captions are rewritten each frame; everything else waits for the next Fill.
  if (const PowerUpInfo* info = currentPowerInfo.get()) {
    SetText(totalNumberText, info->UnitsCaption());
    SetText(totalTimeText, info->TimeCaption());
  }
}

}  // namespace game
