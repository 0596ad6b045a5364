#pragma once
// RandomAdReward: the store's free coins, once every 23 hours (on the device's clock, from the
// last claim saved as "FreeCoinReward").
//
// Each time the item shows (Refresh) it asks whether more than 23 hours have passed since the
// last claim: if so its button (`clickBtn`) takes presses and one of `rewardAmounts` is drawn
// uniformly and shown as "1,000"; if not, the button is greyed out and the item says when the
// coins come again. The button opens the free coins' panel (`popCanvas`), whose bonus card
// button (`adBtn`, through a RewardAdCaller) shows the bonus card; when its countdown ends,
// RewardUser credits the drawn gold with "FreeCoinReward" = now in ONE pay-out (see
// RewardLedger), plays the reward sound, shows the coins' glow (`coinEffect`) and the claimed
// line (`extraText`) in place of the bonus card button, and 2 seconds later closes the panel and
// greys the item out. Closing the card forfeits the coins; they stay on offer.
//
// Events: "reward" {free_coins} after the pay-out.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "progression/IapFocus.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace game {

class RandomAdReward : public platform::Component {
 public:
  std::array<int, 11> rewardAmounts{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 2000};
  platform::Ref<platform::Text> coinText;       // the item's line: the amount, or when it comes again
  platform::Ref<platform::Text> panelCoinText;  // ours: the amount on the panel
  int currentReward = 0;
  platform::Ref<platform::Button> clickBtn;
  platform::Ref<platform::GameObject> popCanvas;
  platform::Ref<platform::GameObject> coinEffect;
  platform::Ref<platform::GameObject> adBtn;
  platform::Ref<platform::GameObject> extraText;
  float claimHours = 23.0f;  // hours between two claims
  float closeDelay = 2.0f;   // s the panel stays after a claim

  // Whether the coins are on offer now.
  bool Offered() const;
  void Refresh();
  // The item's button: the panel, while the coins are on offer.
  void OpenPanel();
  void ClosePanel();
  // The bonus card's grant: the coins.
  void RewardUser();
  bool showing() const;

 protected:
  void OnEnable() override;

 private:
  IapFocus focus_;
};

}  // namespace game
