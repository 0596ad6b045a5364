/*
 * Mirrors one saved counter onto a badge: enabling the component reads it, and a reset writes zero
 * back so that the next enable hides the badge.
 */
#include "progression/NewItemIndication.h"

#include "saves/SaveStore.h"

namespace game {

void NewItemIndication::OnEnable() { CheckItemUnlocked(); }

void NewItemIndication::CheckItemUnlocked() {
  // Without a key nothing is read, and the badge keeps the state it had.
  if (itemName.empty()) return;
  itemUnlocked = SaveStore::Of(engine()).Load(itemName, 0);
  platform::GameObject* badge = alarmObj.get();
  if (!badge) return;
  if (itemUnlocked <= 0) {
    badge->SetActive(false);
    return;
  }
  badge->SetActive(true);
  if (platform::Text* t = countText.get()) t->text = std::to_string(itemUnlocked);
}

void NewItemIndication::ResetItemUnlocked() {
  if (!itemName.empty()) SaveStore::Of(engine()).Save(itemName, 0);
  itemUnlocked = 0;
  if (platform::GameObject* badge = alarmObj.get()) badge->SetActive(false);
}

}  // namespace game
