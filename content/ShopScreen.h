#pragma once
// ShopScreen: the hub's store ("Canvas_Shop", the hub's `shopCanvas`) and its pop-ups.
//
//   Canvas_Shop          the header, Back, the balances, the four section buttons with their
//                        highlights and, under them, the store's row (a horizontal scroll view):
//                          Shop_Section_Gold      free coins and the seven gold packs
//                          Shop_Section_Chests    the lucky chest, the epic chest, the lucky car chest
//                          Shop_Section_Deals     the current group of daily deals with their timers
//                          Shop_Section_Diamonds  the diamond packs
//                        Each item is a card "Shop_Item_<name>" with its title, picture, a line
//                        and its button "Shop_Item_<name>_Button".
//   Canvas_FreeCoins     the free coins' panel: the amount, the bonus card button, the claimed line
//   Canvas_ShopPopUp     the detail pop-up of a diamond pack or a deal (not for sale)
//   Canvas_ShopSuccess   the confirmation ("BROUGHT - 1,500 Coins")
//   Canvas_ShopChest     the chest hand-out panel
//   Canvas_ShopCar       the lucky car chest's car panel
//   Canvas_ShopPromo     the promotional pop-up of a deal, one panel per promoted deal
//   Canvas_ShopBonus     the bonus card of the free coins and the lucky car chest
// The main screen's button is "Shop_Button", in slot 2 of the extras column.
#include "platform/core/Scene.h"
#include "platform/ui/Tweens.h"

namespace game {
class MainMenuHandler;
}

namespace content {

// Builds the store into the hub, wired to the hub's `shopCanvas`; Escape closes the store's pop-ups
// first (the hub's `onBackFirst`).
void BuildShopScreen(platform::Scene& scene, game::MainMenuHandler* hub, platform::Tweens* tweens);

}  // namespace content
