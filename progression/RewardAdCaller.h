#pragma once
// RewardAdCaller: where a reward that the game's design gives for watching an advertisement
// comes from. Nothing is shown from outside the game: UserChoseToWatchAd shows the short bonus
// card (`bonusCard`), and when its countdown ends the reward is received; on the caller's next
// frame `rewardEvent` fires (the free coins, the lucky car chest), once. Closing the card
// forfeits the reward. Either way the focus goes back to the button that had it before the
// card. No advertisement identifiers exist.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEvent.h"
#include "progression/IapFocus.h"

namespace game {

class BonusCard;

class RewardAdCaller : public platform::Component {
 public:
  platform::Ref<BonusCard> bonusCard;
  platform::UiEvent<> rewardEvent;

  void UserChoseToWatchAd();

 protected:
  void Update() override;

 private:
  void GiveFocusBack();

  bool isrewardReceived = false;
  IapFocus focus_;
};

}  // namespace game
