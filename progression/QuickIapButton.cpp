/*
 * Closes a promotional panel with its backdrop; OpenDeal closes them first, so the deal's pop-up
 * does not open underneath the promotion.
 */
#include "progression/QuickIapButton.h"

#include "progression/IapButtonHandler.h"
#include "progression/PromoAdPrompt.h"

using namespace platform;

namespace game {

void QuickIapButton::CloseAd() {
  if (GameObject* own = ownPopUp.get()) own->SetActive(false);
  if (PromoAdPrompt* promo = promoAd.get()) promo->CloseAd();
}

void QuickIapButton::OpenDeal() {
  CloseAd();
  if (IapButtonHandler* d = deal.get()) d->OpenBuyCanvas();
}

}  // namespace game
