/*
 * Shows one promotional panel per run and records that in the save store. PopUpAd narrows the
 * given deals to the promoted ones, draws one and passes its panel to Show; CloseAd hides it
 * again. The saved flag is read once, by Start or by an earlier PopUpAd, and isPopupAdShown stands
 * for it from then on.
 */
#include "progression/PromoAdPrompt.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/random/Random.h"
#include "saves/Keys.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

void PromoAdPrompt::Start() { LoadShown(); }

void PromoAdPrompt::LoadShown() {
  if (loaded_) return;
  loaded_ = true;
  isPopupAdShown = SaveStore::Of(engine()).Load(keys::IapPopUp, keys::IapPopUpDefault);
}

void PromoAdPrompt::PopUpAd(const std::vector<int>& deals) {
  LoadShown();
  if (isPopupAdShown) return;
  std::vector<int> promoted;
  for (int d : deals)
    if (std::find(adIapsIndex.begin(), adIapsIndex.end(), d) != adIapsIndex.end()) promoted.push_back(d);
  if (promoted.empty()) return;
  // With deals 2, 5, 7 and promotions for 5 and 7, the draw is between 5 and 7.
  const int deal = promoted[static_cast<std::size_t>(random().Range(0, static_cast<int>(promoted.size())))];
  const auto entry = std::find_if(ads.begin(), ads.end(), [deal](const AdPromptInfo& a) { return a.adIndex == deal; });
  // Returns before the flag is set, so a deal without a panel does not use up the run's promotion.
  if (entry == ads.end() || !entry->adCanvas) return;
  Show(entry->adCanvas.get());
  // Once a run: the flag read at the start of the run, and the one kept here for this visit.
  isPopupAdShown = true;
  SaveStore::Of(engine()).Save(keys::IapPopUp, true);
}

void PromoAdPrompt::Show(GameObject* panel) {
  if (!panel) return;
  for (const AdPromptInfo& a : ads)
    if (GameObject* o = a.adCanvas.get()) o->SetActive(o == panel);
  focus_.Open(scene(), dimedCanvas.get());
}

void PromoAdPrompt::CloseAd() {
  for (const AdPromptInfo& a : ads)
    if (GameObject* o = a.adCanvas.get()) o->SetActive(false);
  focus_.Close(scene(), dimedCanvas.get());
}

bool PromoAdPrompt::showing() const {
  const GameObject* dim = dimedCanvas.get();
  return dim && dim->activeInHierarchy();
}

}  // namespace game
