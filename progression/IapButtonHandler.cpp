/*
 * Carries out a tap on a store item and keeps a deal's timer current. Gold and chests share one
 * path: compare the diamond balance with the price, on a shortfall show a hint and return before
 * anything is spent, otherwise pay and open the confirmation. BuyGold credits price and goods
 * itself, while BuyChest hands both to the chest handler. OpenBuyCanvas fills the detail pop-up
 * and gives it CallPurchase as its confirm action.
 */
#include "progression/IapButtonHandler.h"

#include <cctype>
#include <cstdint>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/events/EventStream.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"
#include "progression/CurrencyText.h"
#include "progression/DailyIapHandler.h"
#include "progression/IapChestHandler.h"
#include "progression/IapPopUp.h"
#include "progression/IapSuccessCanvas.h"
#include "progression/RewardLedger.h"
#include "progression/SoundManager.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

namespace {

std::string Store(std::string_view key) { return LocalizationManager::LocalizeWord("Store_Menu", key); }

// Letters a to z upper-cased; every other byte (the letters of other scripts) as it is.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

// A row's position is the index the Gold methods pass to BuyGold, so reordering or inserting rows
// means changing those calls too.
const std::array<IapButtonHandler::GoldPack, 7>& IapButtonHandler::GoldPacks() {
  static const std::array<GoldPack, 7> kPacks{{
      {0, 100, "100Gold"},
      {12, 1500, "1500Gold"},
      {48, 5000, "5000Gold"},
      {120, 15000, "15000Gold"},
      {240, 35000, "35000Gold"},
      {360, 60000, "60000Gold"},
      {499, 100000, "100000Gold"},
  }};
  return kPacks;
}

std::string IapButtonHandler::BroughtText(const std::string& what) { return Upper(Store("Brought")) + " - " + what; }

std::string IapButtonHandler::TimerText(TimeSpan left) {
  if (left < TimeSpan(0)) left = TimeSpan(0);
  return std::to_string(left.Hours()) + "h " + std::to_string(left.Minutes()) + "m";
}

void IapButtonHandler::Gold100() { BuyGold(0); }
void IapButtonHandler::Gold1500() { BuyGold(1); }
void IapButtonHandler::Gold5000() { BuyGold(2); }
void IapButtonHandler::Gold15000() { BuyGold(3); }
void IapButtonHandler::Gold35000() { BuyGold(4); }
void IapButtonHandler::Gold60000() { BuyGold(5); }
void IapButtonHandler::Gold100000() { BuyGold(6); }

void IapButtonHandler::BuyGold(std::size_t index) {
  const GoldPack& pack = GoldPacks()[index];
  // A balance equal to the price is enough: 12 diamonds buy the 1500 pack and leave 0.
  if (ledger::DiamondBalance(engine()) < pack.diamonds) {
    if (IapButtonHandler* gems = recommendedGemPack.get()) gems->OpenBuyCanvas();
    return;
  }
  if (SoundManager* sm = SoundManager::Instance.get()) SoundManager::Play(pack.diamonds > 0 ? sm->diamondBuySnd : sm->purchaseSnd);
  Payout p;
  // The price enters the same pay-out as a negative amount: the 1500 pack is gold 1500 and
  // diamonds -12.
  p.gold = pack.gold;
  p.diamonds = -pack.diamonds;
  ledger::Credit(engine(), p);
  events().Emit("purchase", {{"item", std::string(pack.product)},
                             {"diamonds_spent", std::int64_t{pack.diamonds}},
                             {"gold", std::int64_t{pack.gold}},
                             {"diamonds", std::int64_t{0}}});
  if (IapSuccessCanvas* success = purchaseSuccessfulCanvas.get())
    success->Open(pack.product, BroughtText(FormatCurrency(pack.gold) + " " + Store("Coins")));
}

void IapButtonHandler::LuckyChest() { BuyChest(true); }
void IapButtonHandler::EpicChest() { BuyChest(false); }

void IapButtonHandler::BuyChest(bool lucky) {
  IapChestHandler* chests = chestHandler.get();
  // Tested first, because the handler both rolls and charges; without it nothing is shown or
  // spent.
  if (!chests) return;
  const int price = lucky ? kLuckyChestPrice : kEpicChestPrice;
  if (ledger::DiamondBalance(engine()) < price) {
    if (Text* t = refusalText.get()) t->text = Store("Not enough diamonds");
    if (GameObject* line = refusalLine.get()) {
      line->SetActive(true);
      // A second refusal restarts the wait. With 2 seconds and taps at 0 and 1.5, the line goes at
      // 3.5; the first tap's timer would have hidden it at 2.
      CancelInvoke("HideRefusal");
      const Ref<GameObject> ref = line;
      Invoke("HideRefusal", refusalSeconds, [ref] {
        if (GameObject* o = ref.get()) o->SetActive(false);
      });
    }
    return;
  }
  if (SoundManager* sm = SoundManager::Instance.get()) SoundManager::Play(sm->diamondBuySnd);
  // The contents are rolled only after the price test has passed. BuyChest takes the price along
  // with them, so this method must not debit it as well.
  chests->BuyChest(lucky, price, lucky ? chests->RollLuckyChest() : chests->RollEpicChest());
  if (IapSuccessCanvas* success = purchaseSuccessfulCanvas.get())
    success->Open(lucky ? "LuckyChest" : "EpicChest", BroughtText(Store(lucky ? "Lucky Chest" : "Epic Chest")));
}

void IapButtonHandler::OpenBuyCanvas() {
  IapPopUp* pop = popUp.get();
  if (!pop) return;
  // The confirm runs later, when this item may be gone, so the action holds a Ref.
  const Ref<IapButtonHandler> self = this;
  pop->Fill(title, mainSprite, rewardData, description, buyPrice, [self] {
    if (IapButtonHandler* item = self.get()) item->CallPurchase();
  });
  pop->Show();
}

void IapButtonHandler::CallPurchase() {
  if (IapPopUp* pop = popUp.get()) pop->Close();
}

void IapButtonHandler::OnEnable() { UpdateTimer(); }

void IapButtonHandler::Update() {
  // Items without a timer skip the work each frame; UpdateTimer tests again because OnEnable calls
  // it directly.
  if (timerText) UpdateTimer();
}

void IapButtonHandler::UpdateTimer() {
  Text* t = timerText.get();
  if (!t) return;
  const std::optional<DateTime> now = DailyIapHandler::WorldNow();
  if (!now) {
    t->text.clear();
    return;
  }
  const std::string key = keys::IapDaily(iapIndex);
  const SaveStore& save = SaveStore::Of(engine());
  // A deal with no saved expiry counts as run out and shows "0h 0m". An expiry 5 hours, 7 minutes
  // and 40 seconds ahead shows "5h 7m".
  const TimeSpan left = save.KeyExists(key) ? save.Load(key, *now) - *now : TimeSpan(0);
  std::string text = TimerText(left);
  // Runs every frame while the text changes about once a minute, so it is assigned only when it
  // differs.
  if (t->text != text) t->text = std::move(text);
}

}  // namespace game
