#pragma once
// IapButtonHandler: one item of the store: a gold pack, a chest, a diamond pack or a daily deal.
//
// Gold packs (Gold100 ... Gold100000) trade diamonds for gold, GoldPacks() gives their table.
// With enough diamonds a pack is ONE pay-out of the diamonds spent and the gold bought (see
// RewardLedger), then the confirmation panel says "BROUGHT - 1,500 Coins" ("Brought" and "Coins"
// from "Store_Menu", the first upper-cased). With fewer diamonds nothing is spent and the detail
// pop-up of `recommendedGemPack` opens instead. Gold100 costs nothing.
//
// Chests (LuckyChest 10 diamonds, EpicChest 60): with enough diamonds the chest handler rolls
// the contents and credits them with the price in one pay-out, and the confirmation says
// "BROUGHT - Lucky Chest"; the hand-out follows (IapChestHandler). With fewer diamonds nothing
// is spent and the item's refusal line says "Not enough diamonds" for a moment.
//
// Diamond packs and daily deals open the detail pop-up (OpenBuyCanvas) with their reward lines.
// Nothing is sold for money: their `description` says they are not for sale, and the pop-up's
// confirm (CallPurchase) closes it and changes nothing.
//
// A daily deal's timer (`timerText`) shows the time left before its saved expiry "IAPDAILY" +
// `iapIndex`, on world time, as "23h 0m": the hours of the day part only (0 to 23) and the
// minutes. It is refreshed whenever the item shows and while it shows.
//
// Events: "purchase" {item: the product ("1500Gold"), diamonds_spent, gold, diamonds} after a
// gold pack's pay-out; gold and diamonds are what it brings.
#include <array>
#include <string>
#include <vector>

#include "platform/clock/DateTime.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "progression/IapPopData.h"

namespace platform {
class Text;
}

namespace game {

class IapChestHandler;
class IapPopUp;
class IapSuccessCanvas;

class IapButtonHandler : public platform::Component {
 public:
  struct GoldPack {
    int diamonds;         // the price
    int gold;             // what it brings
    const char* product;  // the confirmation's product name, and the event's item
  };
  // Gold100, Gold1500, Gold5000, Gold15000, Gold35000, Gold60000, Gold100000, in that order.
  static const std::array<GoldPack, 7>& GoldPacks();
  static constexpr int kLuckyChestPrice = 10;
  static constexpr int kEpicChestPrice = 60;

  int iapIndex = 0;
  std::string title;  // key in "Store_Menu"
  IapPicture mainSprite;
  std::vector<IapPopData> rewardData;  // the detail pop-up's reward lines, at most 3
  std::string description;  // key of the pop-up's information text; empty for none
  std::string buyPrice;     // key of the pop-up's confirm label
  platform::Ref<IapSuccessCanvas> purchaseSuccessfulCanvas;
  platform::Ref<IapPopUp> popUp;
  platform::Ref<IapButtonHandler> recommendedGemPack;
  platform::Ref<platform::Text> timerText;
  platform::Ref<IapChestHandler> chestHandler;  // ours: rolls and hands out the chests
  platform::Ref<platform::GameObject> refusalLine;  // ours: the chests' "Not enough diamonds", and its text
  platform::Ref<platform::Text> refusalText;
  float refusalSeconds = 2.0f;

  void Gold100();
  void Gold1500();
  void Gold5000();
  void Gold15000();
  void Gold35000();
  void Gold60000();
  void Gold100000();
  void LuckyChest();
  void EpicChest();
  void OpenBuyCanvas();
  // The detail pop-up's confirm: nothing is for sale; it closes the pop-up.
  void CallPurchase();
  void UpdateTimer();

  // "23h 0m": the hours of the day part and the minutes of `left`; no time left shows "0h 0m".
  static std::string TimerText(platform::TimeSpan left);
  // The confirmation's text: "BROUGHT - " + `what`.
  static std::string BroughtText(const std::string& what);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void BuyGold(std::size_t pack);
  void BuyChest(bool lucky);
};

}  // namespace game
