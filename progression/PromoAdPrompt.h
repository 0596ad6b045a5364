#pragma once
// PromoAdPrompt: the store's promotional pop-up for one of the current daily deals, shown once
// per run of the game.
//
// PopUpAd(deals), called by the deal rotation: when no promotion has been shown in this run
// ("IapPopUp", cleared at every start of the game, read when the prompt first acts), it keeps
// the deals that have a promotion (`adIapsIndex`), picks one of them uniformly, shows the dimmed
// backdrop with that deal's panel (the `ads` entry of that deal), takes the focus and saves
// "IapPopUp" = true. Later calls in the same run show nothing, in this hub visit as in the next.
//
// The pop-up advertises nothing from outside the game: its panel shows the deal, which the
// store shows and does not sell.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "progression/IapFocus.h"

namespace game {

struct AdPromptInfo {
  int adIndex = 0;                             // the deal's index
  platform::Ref<platform::GameObject> adCanvas;  // its panel
};

class PromoAdPrompt : public platform::Component {
 public:
  platform::Ref<platform::GameObject> dimedCanvas;
  std::vector<int> adIapsIndex;
  std::vector<AdPromptInfo> ads;

  void PopUpAd(const std::vector<int>& deals);
  // Hides the backdrop and every panel, and gives the focus back.
  void CloseAd();
  bool showing() const;

 protected:
  void Start() override;

 private:
  void LoadShown();
  void Show(platform::GameObject* panel);

  bool isPopupAdShown = false;
  bool loaded_ = false;
  IapFocus focus_;
};

}  // namespace game
