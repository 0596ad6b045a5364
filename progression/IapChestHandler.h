#pragma once
// IapChestHandler: the chests the store sells and the lucky car chest: what they hold and how
// it is handed out.
//
// Contents (uniform draws on the scene's random source, upper bounds exclusive):
// - Lucky chest: gold in [100, 1000) cut to tens, a power in [1, 8), one car of `luckyCarIndexs`
//   the player does not own yet (none when all are owned).
// - Epic chest: gold in [1000, 10000) cut to hundreds, diamonds in [1, 30) cut to fives (so 0, 5
//   ... 25), a power in [1, 11), one car of `epicCarIndexes` not owned yet.
// - Lucky car chest: a count in [1, 6), then that many cars of `carChestIndexes` not owned yet,
//   each drawn from those left (fewer when fewer are left).
//
// How it pays (see RewardLedger): a chest bought is ONE pay-out at the buy, the diamonds spent
// and the whole contents together; the hand-out that follows `handOutDelay` seconds later only
// shows what was credited. A game that ends between the buy and the hand-out keeps all of it.
// The lucky car chest's cars are credited when they are drawn; the car panel then shows them one
// a tap, the last drawn first.
//
// Hand-out steps, one a tap on the chest panel (GetReward), each shown with the reward sound and
// its picture appearing again:
//   lucky chest  0 gold, 1 power, 2 the car (or the end without one), 3 the end
//   epic chest   0 gold, 1 diamonds, 2 power, 3 the car (or the end), 4 the end
// A step worth nothing (an amount of 0 or less, a power outside 1-10) is passed over: the step
// count moves on and the panel stays as it was, so the next tap shows the step after it.
//
// Events: "purchase" {item: "LuckyChest" | "EpicChest", diamonds_spent, gold, diamonds} and
// "chest" {kind: "lucky" | "epic" | "lucky_car", gold, diamonds, power, cars}, right after the
// pay-out; gold and diamonds are what the chest brings, cars its car numbers ("12,40").
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "progression/IapFocus.h"
#include "progression/IapPopData.h"
#include "saves/ChestInfo.h"
#include "saves/CarsList.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

class IapSuccessCanvas;

class IapChestHandler : public platform::Component {
 public:
  platform::Ref<platform::GameObject> mainCanvas;  // the chest panel
  platform::Ref<platform::GameObject> carCanvas;   // the car panel
  platform::Ref<platform::Image> rewardImage;
  platform::Ref<platform::Text> rewardMarkText;    // ours: the mark drawn on the reward picture
  std::vector<IapPicture> rewardSprites;           // 0 gold, 1 car, 2 diamond
  std::vector<IapPicture> powerSprites;            // by power index - 1
  platform::Ref<platform::Text> rewardNameText;
  platform::Ref<platform::Text> chestNameText;     // ours: "Lucky Chest" or "Epic Chest" over the panel
  platform::Ref<platform::Text> carNameText;
  platform::Ref<platform::GameObject> carImageAnimator;  // the car's picture: it pops in again for each car
  std::shared_ptr<const CarsList> carList;
  platform::Ref<IapSuccessCanvas> successCanvas;   // ours: the confirmation, closed as the hand-out opens

  std::vector<int> luckyCarIndexs;
  std::vector<int> epicCarIndexes;
  std::vector<int> carChestIndexes;

  int rewardCount = 0;
  ChestInfo luckyChest;
  ChestInfo epicChest;
  bool isLuckyChest = false;
  std::vector<int> luckyCarIndex;

  float handOutDelay = 2.0f;  // s between the buy and the hand-out

  IapChestHandler();

  // Draws a chest's contents (nothing is credited).
  ChestInfo RollLuckyChest();
  ChestInfo RollEpicChest();
  // A chest bought for `diamondsSpent` diamonds: credits the price and `contents` in one pay-out,
  // reports it and opens the hand-out `handOutDelay` seconds later.
  void BuyChest(bool lucky, int diamondsSpent, const ChestInfo& contents);
  // The hand-out of the last chest bought, from its first step.
  void LuckyChest();
  void EpicChest();
  // A tap on the chest panel: the next step.
  void GetReward();
  void CloseChestCanvas();

  // The lucky car chest: draws its count, then OpenLuckyCarChest.
  void CallLuckyCarChest();
  // Draws up to `count` cars not owned yet, credits them and shows the car panel
  // `handOutDelay` seconds later; nothing without a car to give.
  void OpenLuckyCarChest(int count);
  // A tap on the car panel: the next car, or the panel closes after the last.
  void GetCarReward();
  void CloseCarCanvas();

  // Escape: closes the car panel or the chest panel when one shows; false when none does.
  bool Back();
  // Closes both panels and drops a hand-out still waiting (what it shows is credited already).
  void CloseAll();

  // "+1 Fireball" ... for power index 1-10; empty for any other.
  static std::string PowerText(int powerIndex);

 private:
  std::vector<int> LockedCars(const std::vector<int>& pool) const;
  int DrawLockedCar(const std::vector<int>& pool);
  void OpenHandOut(bool lucky);
  void ShowStep();
  void ShowPicture(const IapPicture* picture, const std::string& text);
  std::string CarName(int car) const;

  IapFocus focus_;
  IapFocus carFocus_;
};

}  // namespace game
