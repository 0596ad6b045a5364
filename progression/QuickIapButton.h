#pragma once
// QuickIapButton: the buttons of a promotional panel (PromoAdPrompt). CloseAd hides the panel
// it sits on (`ownPopUp`) and the dimmed backdrop; OpenDeal does the same and opens the promoted
// deal's detail pop-up.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class IapButtonHandler;
class PromoAdPrompt;

class QuickIapButton : public platform::Component {
 public:
  platform::Ref<PromoAdPrompt> promoAd;
  platform::Ref<platform::GameObject> ownPopUp;
  platform::Ref<IapButtonHandler> deal;  // ours: the deal the panel promotes

  void CloseAd();
  void OpenDeal();
};

}  // namespace game
