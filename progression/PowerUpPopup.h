#pragma once
// PowerUpPopup: the power screen's information panel, a pop-up over the tiles for one power: its
// name and type ("Power Menu"), units and active time, upgrade progress with the next step's
// price (or "Max"), the price of a unit, its picture, the demonstration clip playing on
// `videoPlayer`, and two lines from table "Long Sentence": "Use : " + its use, and
// "Recommeded" + " : " + when to use it.
//
// ShowPopUp fills it from a tile, starts the tile's clip, shows `holder` and gives the panel's
// first button the focus; ClosePanel stops the clip, hides the panel and gives the focus back to
// what had it. The panel's buy and upgrade buttons are the tile's (UpgradePower, BuyPower
// forward to the tile shown, if any), and after one of them pays the panel shows the new values
// at once; one that could not pay says "Not enough gold" for a moment. Every frame while the
// panel shows, its units and time follow the tile.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "progression/PowerUpInfo.h"

namespace platform {
class Button;
class Image;
class Slider;
class Text;
}  // namespace platform

namespace game {

class PowerUpVideoPlayer;

class PowerUpPopup : public platform::Component {
 public:
  platform::Ref<platform::GameObject> holder;  // the panel
  platform::Ref<platform::Text> nameText;
  platform::Ref<platform::Text> typeText;
  platform::Ref<platform::Text> valueText;
  platform::Ref<platform::Text> otherValueText;
  platform::Ref<platform::Text> totalNumberText;
  platform::Ref<platform::Text> totalTimeText;
  platform::Ref<platform::Slider> upgradeSlider;
  platform::Ref<platform::Image> sliderImage;
  platform::Ref<platform::Image> sliderValueImage;
  platform::Ref<platform::Button> upgradeButton;
  platform::Ref<platform::Text> upgradeText;
  platform::Ref<platform::Text> buyText;
  platform::Ref<PowerUpVideoPlayer> videoPlayer;
  platform::Ref<platform::Image> powerImage;
  platform::Ref<platform::Text> useText;
  platform::Ref<platform::Text> recommedText;
  platform::Ref<PowerUpInfo> currentPowerInfo;  // the tile shown
  PowerUpSprite sliderPanelSprite;              // a power not fully upgraded: on sliderImage
  PowerUpSprite sliderPanelBgSprite;            // and on sliderValueImage

  // Ours: the coin beside the upgrade price (hidden once there is no next step), and the line
  // that says a balance is short, shown for `refusalSeconds`.
  platform::Ref<platform::GameObject> upgradeCoin;
  platform::Ref<platform::GameObject> refusalLine;
  float refusalSeconds = 2.0f;

  void ShowPopUp(PowerUpInfo* _info);
  void ClosePanel();
  void UpgradePower();
  void BuyPower();
  bool showing() const;

 protected:
  void Update() override;

 private:
  // Fills everything but the clip from `info`.
  void Fill(const PowerUpInfo& info);
  void Refuse();

  platform::Ref<platform::GameObject> focusBefore_;
};

}  // namespace game
