#include "progression/ChestData.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/BonusCard.h"
#include "progression/MenuFocus.h"
#include "progression/RewardLedger.h"
#include "progression/ShowIf.h"
#include "progression/TreasureHandler.h"
#include "progression/TreasureMenu.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

namespace {

constexpr double kAdCoolDownHours = 1.0;

std::string L(std::string_view key) { return LocalizationManager::LocalizeWord("Store_Menu", key); }

// A line of the slot: its text, and its row (the text's parent, with the line's picture) shown
// only when the line has something to say.
void ShowLine(const Ref<Text>& line, const std::string& text) {
  Text* t = line.get();
  if (!t) return;
  t->text = text;
  Transform* row = t->transform().parent();
  (row ? row->gameObject() : t->gameObject()).SetActive(!text.empty());
}

// "mm:ss" of a wait: the whole minutes (a full hour is 60:00) and the seconds.
std::string WaitText(TimeSpan left) {
  const long long minutes = left.Ticks() / TimeSpan::TicksPerMinute;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02d", minutes, left.Seconds());
  return buf;
}

}  // namespace

void ChestData::Assign(const ChestInfo& record) {
  chestInfo = record;
  ShowContents();
  Refresh();
}

void ChestData::ShowContents() {
  const TreasureMenu* menu = treasureMenu.get();
  const RewardData r = TreasureHandler::ChestDataToRewardData(chestInfo);
  if (Text* t = titleText.get()) t->text = L("Chest") + " " + std::to_string(chestInfo.chestIndex);
  ShowLine(goldText, r.chestCoins > 0 ? "+" + L("Gold") + " " + std::to_string(r.chestCoins) : "");
  ShowLine(diamondsText, r.chestDiamonds > 0 ? "+" + L("Gems") + " " + std::to_string(r.chestDiamonds) : "");
  const std::string power = menu ? menu->PowerName(r.chestPower) : std::string();
  ShowLine(powerText, power.empty() ? "" : "+1 " + power);
  // The first car the catalogue names (the number of cars when it names none), and on the
  // line's picture how many cars there are.
  std::string cars;
  for (int car : r.carTypes)
    if (cars.empty() && menu) cars = menu->CarName(car);
  if (cars.empty() && r.chestCars > 0) cars = "+" + std::to_string(r.chestCars) + " " + L("Cars");
  ShowLine(carsText, cars);
  if (Text* mark = carsMarkText.get()) mark->text = r.chestCars > 1 ? "x" + std::to_string(r.chestCars) : "C";
}

void ChestData::Refresh() {
  if (Text* t = timeLeftText.get()) t->text = L("Open Now");
  SetActiveIf(optionsButton, false);
  SetActiveIf(directOpenButton, true);
  const TimeSpan left = treasureMenu ? treasureMenu->AdTimeLeft() : TimeSpan(0);
  const bool watchable = left.TotalSeconds() <= 0.0;
  if (Button* b = adButton.get()) b->interactable = watchable;
  if (Text* t = adButtonText.get()) t->color = Vector4(1.0f, 1.0f, 1.0f, watchable ? 1.0f : 0.35f);
  if (Text* t = adButtonTimerText.get()) t->text = watchable ? std::string() : L("wait") + " " + WaitText(left);
}

void ChestData::Update() {
  Refresh();
  if (!chestInfo.isChestOpened) {
    chestInfo.isChestOpened = true;
    SaveStore::Of(engine()).Save(keys::InfoChest(chestInfo.chestIndex), true);
  }
}

void ChestData::OpenChest() {
  if (!chestInfo.isChestOpened) return;
  TreasureHandler* handler = treasureHandler.get();
  if (!handler) return;
  // The reward screen shows first: its first step takes the focus.
  SetActiveIf(rewardingCanvas, true);
  TreasureMenu* menu = treasureMenu.get();
  if (!handler->OpenStoredChest(chestInfo)) {
    // The list no longer holds this chest: the screen shows what it does hold.
    SetActiveIf(rewardingCanvas, false);
    if (menu) {
      menu->CloseAllChest();
      menu->CheckChest();
    }
    return;
  }
  if (menu) menu->CloseAllChest();
}

void ChestData::SaveReadyMark() {
  chestInfo.isChestOpened = true;
  SaveStore& save = SaveStore::Of(engine());
  std::vector<ChestInfo> list = save.Load(keys::ListOfChest, std::vector<ChestInfo>{});
  if (const int at = FindStoredChest(list, chestInfo); at >= 0) {
    list[static_cast<std::size_t>(at)].isChestOpened = true;
    save.Save(keys::ListOfChest, list);
  }
  save.Save(keys::InfoChest(chestInfo.chestIndex), true);
}

void ChestData::OpenChestWithDiamond() {
  // A ready chest opens for nothing: there is nothing to pay for.
  if (chestInfo.isChestOpened) return;
  const int cost = chestDiamondCost;
  if (ledger::DiamondBalance(engine()) < cost) return;
  Payout price;
  price.diamonds = -cost;
  ledger::Credit(engine(), price, [this](SaveStore&) { SaveReadyMark(); });
}

void ChestData::OpenChestWithAd() {
  TreasureMenu* menu = treasureMenu.get();
  BonusCard* card = rewardAd.get();
  if (chestInfo.isChestOpened || !menu || !card || menu->AdTimeLeft().TotalSeconds() > 0.0) return;
  const Ref<ChestData> self = this;
  card->Show(
      [self] {
        ChestData* slot = self.get();
        TreasureMenu* m = slot ? slot->treasureMenu.get() : nullptr;
        // The slot may have marked the chest ready while the card counted: the mark is the same.
        if (!m || m->AdTimeLeft().TotalSeconds() > 0.0) return;
        SaveStore& save = SaveStore::Of(slot->engine());
        const DateTime next = save.Now() + TimeSpan::FromHours(kAdCoolDownHours);
        auto tx = save.Begin();
        save.Save(keys::AdChestTimer, next);
        slot->SaveReadyMark();
        tx.Commit();
        m->adWatchedTimer = next;
      },
      [self] {
        if (ChestData* slot = self.get()) FocusFirstButton(slot->scene(), slot->adButton ? &slot->adButton->gameObject() : nullptr);
      });
}

}  // namespace game
