#pragma once
// ChestData: one slot of the hub's chest screen (TreasureMenu), showing one stored chest.
//
// What it shows: the chest's number and its contents at a glance (gold, diamonds, the power's
// name, the cars' names), "Open Now" and the open button. A chest is opened once it is ready
// (isChestOpened), and every stored chest is ready as soon as a slot shows it: the slot marks it
// so on its first frame (and writes chestIndex + "infoChest").
//
// Opening (OpenChest) runs the hub's reward screen: TreasureHandler::OpenStoredChest takes the
// record out of "ListOfChest" and credits its contents in one save transaction, then shows them
// from step 4; the four slots hide behind it.
//
// Making a chest ready by paying (the choices of a chest that is not ready, hidden with it):
// OpenChestWithDiamond pays chestDiamondCost diamonds, OpenChestWithAd shows the bonus card and
// starts the shared one-hour cool-down when it ends. Either writes the ready mark into the
// chest's record in "ListOfChest" in the same save transaction as the payment; a chest that is
// ready already costs nothing more. While the cool-down runs the bonus button is greyed out with
// "wait mm:ss" (the whole minutes left, so a full hour reads 60:00).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "saves/ChestInfo.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace game {

class BonusCard;
class TreasureHandler;
class TreasureMenu;

class ChestData : public platform::Component {
 public:
  ChestInfo chestInfo;
  platform::Ref<platform::Text> timeLeftText;
  platform::Ref<platform::GameObject> optionsButton;
  platform::Ref<platform::GameObject> directOpenButton;
  platform::Ref<platform::Button> adButton;
  platform::Ref<platform::Text> adButtonText;
  platform::Ref<platform::Text> adButtonTimerText;
  platform::Ref<platform::GameObject> rewardingCanvas;
  int chestDiamondCost = 20;
  platform::Ref<TreasureMenu> treasureMenu;
  platform::Ref<TreasureHandler> treasureHandler;
  platform::Ref<BonusCard> rewardAd;

  // Ours: the chest's number and its contents, one line each (a line worth nothing hides). The
  // cars' line names the first car and its picture's mark says how many there are.
  platform::Ref<platform::Text> titleText;
  platform::Ref<platform::Text> goldText;
  platform::Ref<platform::Text> diamondsText;
  platform::Ref<platform::Text> powerText;
  platform::Ref<platform::Text> carsText;
  platform::Ref<platform::Text> carsMarkText;

  void OpenChest();
  void OpenChestWithDiamond();
  void OpenChestWithAd();

  // Gives the slot its record and shows it (the chest screen's CheckChest).
  void Assign(const ChestInfo& record);

 protected:
  void Update() override;

 private:
  // What the slot shows every frame: "Open Now", the open button, and the bonus button's state.
  void Refresh();
  void ShowContents();
  // Marks the record ready here and in "ListOfChest" (inside the open save transaction).
  void SaveReadyMark();
};

}  // namespace game
