#pragma once
// MainMenuHandler: the main menu hub. While the hub is open it owns the player's two balances:
// they are loaded from the save store when the hub starts, other screens read them to test
// whether the player can afford something, and every change goes through UpdateGoldCoins or
// UpdateDiamondCoins, which save the new total at once.
//
// The hub's screens (level map, garage, chests, store ...) are added to this class as they are
// built.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class MainMenuHandler : public platform::Component {
 public:
  // The hub of the open menu scene; empty in a race scene.
  static platform::Ref<MainMenuHandler> Instance;

  int totalGoldCoins = 0;
  int totalDiamondCoins = 0;

  // Adds `_coins` (negative to spend) and saves the new total as "GoldCoins". Callers that spend
  // test the balance first; the total stops at the int range rather than wrapping.
  void UpdateGoldCoins(int _coins);
  // The same for diamonds and "DiamondCoins".
  void UpdateDiamondCoins(int _coins);

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
