/*
 * Joins the prefix to the looked-up entry in Refresh, which Start calls once and the locale signal
 * calls from Awake until OnDestroy.
 */
#include "shell/ExtraStringConverter.h"

#include "platform/core/GameObject.h"
#include "saves/LocalizationManager.h"

namespace game {

void ExtraStringConverter::Awake() {
  if (!mainText) mainText = GetComponent<platform::Text>();
  // The listener tests this Ref on each call, so an empty one makes the call do nothing.
  const platform::Ref<ExtraStringConverter> self = this;
  listener_ = LocalizationManager::LocaleChanged().AddListener([self](int) {
    if (ExtraStringConverter* c = self.get()) c->Refresh();
  });
}

void ExtraStringConverter::Start() { Refresh(); }

void ExtraStringConverter::OnDestroy() { LocalizationManager::LocaleChanged().RemoveListener(listener_); }

void ExtraStringConverter::Refresh() {
  if (platform::Text* t = mainText.get()) t->text = extraString + LocalizationManager::LocalizeWord(Table, acutalString);
}

}  // namespace game
