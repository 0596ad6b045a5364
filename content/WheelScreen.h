#pragma once
// WheelScreen: the hub's lucky wheel ("Canvas_SpinWheel", the hub's spinWheelCanvas), turned by
// game::LuckyWheelHandler on its own object "LuckyWheel" (it runs whether the screen shows or
// not, so a spin goes on behind a closed screen).
//
//   Wheel_Model        the wheel itself, in 3D in front of the hub's camera, shown with the screen:
//                      "Wheel_Disc" (the handler's spinWheel, turning about the camera's view
//                      axis) with its eight sectors "Wheel_Sector_<type>" (one wedge mesh tinted
//                      per sector), their dividers and pegs; the rim, the hub cap and the
//                      pointer at the top stand still; a dark glass behind it dims the room
//   Canvas_SpinWheel   over it: each sector's reward (its icon colour and short label) riding
//                      round with the disc ("Wheel_Labels"), the header, Back, the balances, and
//                      the panel of spin buttons: "WheelFree_Button" while the free spin is on
//                      offer, else "Wheel_Others" with "WheelBonus_Button" ("wait hh:mm:ss" on
//                      it while the bonus spin rests) and "WheelDiamond_Button" (10 diamonds);
//                      the announcement "Wheel_Reward" over everything, closed by its OK
//   Canvas_WheelBonus  the bonus card that earns the bonus spin
//
// The disc and the labels are drawn by different passes (the labels are UI), so they are laid
// out in one measure: the wheel's canvas is scaled by the window's height alone (1 canvas unit =
// height / 720 pixels, at any width), its wheel placed from the screen's centre, and the disc
// sits at the depth where the camera's vertical field of view spans 720 canvas units. The
// labels then ride on their sectors at any window size.
//
// Sector k (reward type k + 1, the sector of settled angle 45 k) is centred at 90 - 45 k degrees
// on the disc: turned to z = 45 k, it stands straight up under the pointer.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/math/Math.h"
#include "platform/ui/RadialLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tweens.h"

namespace game {
class BonusCard;
class LuckyWheelHandler;
class MainMenuHandler;
}  // namespace game

namespace content {

// The colour of the sector of reward type 1-8, and its short label (type 1 for any other).
const platform::Vector4& WheelSectorColour(int type);
std::string WheelSectorLabel(int type);

// Keeps the screen's parts together: shows the 3D wheel with the screen and hides it after,
// lays the labels round on the disc's angle every frame, closes the bonus card (forfeit) when the
// screen closes, and gives an announcement still up the focus when the screen opens again.
// The spin is credited as it starts, so while it runs the screen's balances leave its winnings
// out (the price shows at once): they come with the announcement, not before the wheel stops.
class WheelFace : public platform::Component {
 public:
  platform::Ref<platform::GameObject> disc;    // the turning disc
  platform::Ref<platform::GameObject> model;   // the 3D wheel
  platform::Ref<platform::RadialLayout> labels;
  platform::Ref<game::BonusCard> card;
  platform::Ref<game::LuckyWheelHandler> wheel;
  platform::Ref<platform::Text> goldText;      // the screen's balances (each with its CurrencyText)
  platform::Ref<platform::Text> diamondText;

  // Lays the labels round on the disc's angle now.
  void Arrange();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void ShowBalances();
  bool refocus_ = false;
};

// Builds the wheel into the hub: its screens, the 3D wheel, the handler wired to the hub's
// `spinWheelCanvas`, and its button in the hub's extras column (slot 3).
void BuildWheelScreen(platform::Scene& scene, game::MainMenuHandler* hub, platform::Tweens* tweens);

}  // namespace content
