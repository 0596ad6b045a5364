/*
 * Rebuilds the chest screen from the save each time it is shown. OnEnable hides the slots before
 * CheckChest fills them, because CheckChest only switches slots on and a slot from an earlier,
 * longer list would otherwise stay visible. Update works from the cool-down end read in OnEnable,
 * so a change saved while the screen is open shows at the next enable.
 */
#include "progression/TreasureMenu.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "progression/ChestData.h"
#include "saves/CarsList.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

void TreasureMenu::OnEnable() {
  adWatchedTimer = SaveStore::Of(engine()).Load(keys::AdChestTimer, keys::AdChestTimerDefault);
  if (GameObject* reward = rewardScreen.get()) reward->SetActive(false);
  CloseAllChest();
  CheckChest();
}

void TreasureMenu::CheckChest() {
  const std::vector<ChestInfo> list = SaveStore::Of(engine()).Load(keys::ListOfChest, std::vector<ChestInfo>{});
  std::size_t shown = 0;
  for (std::size_t k = 0; k < list.size() && k < chest.size(); ++k) {
    ChestData* slot = chest[k].get();
    if (!slot) continue;
    ChestInfo record = list[k];
    // The number comes from the place in the list, not from the saved field: record 0 becomes
    // chest 1. Only this copy changes; the save is not written.
    record.chestIndex = static_cast<int>(k) + 1;
    slot->gameObject().SetActive(true);
    slot->Assign(record);
    ++shown;
  }
  if (GameObject* note = emptyNote.get()) note->SetActive(shown == 0);
}

void TreasureMenu::CloseAllChest() {
  for (const Ref<ChestData>& slot : chest)
    if (ChestData* c = slot.get()) c->gameObject().SetActive(false);
}

TimeSpan TreasureMenu::AdTimeLeft() const { return adWatchedTimer - SaveStore::Of(engine()).Now(); }

void TreasureMenu::Update() {
  adTimeSpan = AdTimeLeft();
  isAdWatchable = adTimeSpan.TotalSeconds() <= 0.0;
}

std::string TreasureMenu::PowerName(int power) const {
  // The lower bound is tested before the cast, since a negative number would turn into a huge
  // unsigned one.
  if (power < 1 || static_cast<std::size_t>(power) > powerNames.size()) return {};
  return powerNames[static_cast<std::size_t>(power - 1)];
}

std::string TreasureMenu::CarName(int car) const {
  if (!carsList || car < 0 || static_cast<std::size_t>(car) >= carsList->Cars.size()) return {};
  return LocalizationManager::LocalizeWord("Car Menu", carsList->Cars[static_cast<std::size_t>(car)].carName);
}

}  // namespace game
