#pragma once
// PowerUpMenu: the hub's power screen: its tabs of power tiles (PowerUpInfo), the free-power
// offer and the announcement of what it granted.
//
// Tabs. `powerPanels` are the tabs, `focuses` their highlight marks; SwitchPanel(i) hides the
// open one and opens tab i (an index outside the tabs changes nothing).
//
// The free power. The offer grants one random power unit, three times, and then rests until more
// than 23 hours have passed since the last grant. When the hub starts, the menu reads the grants
// taken ("RewardPowerRandomCount", 0 ... 3; anything else reads as 0 with a log line) and the
// last grant's time ("FreePowerReward", device time): after a third grant more than 23 hours ago
// the counter goes back to 0 and the offer is open again; after one less than that it stays
// shut, its button greyed and still. The check runs at the hub's start only, as a day's offer
// does. The button (ShowADPopUp) shows the offer pop-up while it is open; its Take shows the short
// bonus card (no advertisement: nothing is sold, and the card needs no network) and the grant
// (RewardPower) comes when the card's countdown ends; closing the card forfeits it, and No
// Thanks closes the offer.
//
// The grant draws one entry of the 23-entry table 1 1 1 1 1 2 2 2 2 2 3 3 3 3 3 4 4 4 4 4 5 6 7
// with the scene's seeded random: the fire ball, the freeze ball, the nitro and the slow-down
// storm come 5 times in 23, the bull, the horse and the tank once in 23. It is one pay-out:
// the drawn tile's new count, with the counter and the time of the grant written in the same save
// transaction, so a game that ends half-way has neither or both. The announcement shows the
// power's picture and name for 3 seconds.
//
// Keys. The tiles, tabs and buttons are reached with the arrows and pressed with Enter (a pad
// works the same); a pop-up takes the focus and gives it back. Back (Escape, a pad's B) closes
// the bonus card (forfeiting it), the offer or the information panel, in that order, before the
// hub closes the screen.
#include <array>
#include <string>
#include <vector>

#include "platform/clock/DateTime.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "progression/PowerUpInfo.h"

namespace platform {
class Image;
class Random;
class Text;
}  // namespace platform

namespace game {

class BonusCard;
class PowerUpPopup;

class PowerUpMenu : public platform::Component {
 public:
  std::vector<platform::Ref<platform::GameObject>> powerPanels;  // the tabs
  std::vector<platform::Ref<platform::GameObject>> focuses;      // their highlight marks
  int activePanelIndex = 0;
  platform::Ref<platform::GameObject> adPopupCanvas;  // the free-power offer
  bool isAdRewardAvaliable = true;
  platform::DateTime adTime;                     // not used
  platform::Ref<platform::GameObject> adPowerBtn;  // the free-power button: a Button, and its pulse
  int adCounter = 0;                             // free grants taken in this period
  // 0 ... 6: the tiles of "Fireball", "Freeze", "Nitros", "Slow Down", "Bull Power",
  // "Horse Power", "Tank Power".
  std::vector<platform::Ref<PowerUpInfo>> powerInfos;
  platform::Ref<platform::GameObject> rewardCanvas;  // the grant's announcement
  std::array<PowerUpSprite, 7> rewardSprites;        // same order
  platform::Ref<platform::Image> rewardCanvasImage;
  platform::Ref<platform::Text> rewardInfoText;
  std::array<std::string, 7> rewardPowerName{"Fireball",   "Freeze",      "Nitros",    "Slow Down",
                                             "Bull Power", "Horse Power", "Tank Power"};

  // Ours: the card the offer's Take shows, the information panel (Back closes it), whether the
  // free-power button pulses (its animation), and the line beside it: the grants left in this
  // period ("3 left"), or that the offer rests ("Back later").
  platform::Ref<BonusCard> bonusCard;
  platform::Ref<PowerUpPopup> infoPanel;
  bool adButtonAnimated = true;
  platform::Ref<platform::Text> adInfoText;

  void SwitchPanel(int _index);
  // The free-power button.
  void ShowADPopUp();
  // The grant, when the offer's bonus card has run out.
  void RewardPower();
  // The offer's Take and No Thanks.
  void TakeFreePower();
  void CloseADPopUp();
  // Escape's way back inside the screen: closes the card, the offer or the information panel and
  // returns true; false when none shows (the hub then closes the screen).
  bool Back();

  // The tile index 0 ... 6 of one draw from the grant's table.
  static int DrawRewardIndex(platform::Random& random);
  // The grant's table.
  static constexpr std::array<int, 23> kRewardTable{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 6, 7};
  // Grants in a period, and the hours the offer rests after the last one.
  static constexpr int kGrantsPerPeriod = 3;
  static constexpr int kRestHours = 23;

 protected:
  void Start() override;
  void Update() override;

 private:
  void CheckFreePower();
  void SetAdButton(bool open);
  void ShowGrantsLeft();
  void HideRewardCanvas();
  void FocusScreen();

  platform::Vector2 baseSize_{0.0f};  // the free-power button's size at rest
};

}  // namespace game
