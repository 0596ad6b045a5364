#include "progression/MainMenuHandler.h"

#include "saves/Keys.h"
#include "saves/Saturating.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

Ref<MainMenuHandler> MainMenuHandler::Instance;

void MainMenuHandler::Awake() {
  if (!Instance) Instance = this;
}

void MainMenuHandler::Start() {
  const SaveStore& save = SaveStore::Of(engine());
  totalGoldCoins = save.Load(keys::GoldCoins, keys::GoldCoinsDefault);
  totalDiamondCoins = save.Load(keys::DiamondCoins, keys::DiamondCoinsDefault);
}

void MainMenuHandler::UpdateGoldCoins(int _coins) {
  totalGoldCoins = SaturatingAdd(totalGoldCoins, _coins);
  SaveStore::Of(engine()).Save(keys::GoldCoins, totalGoldCoins);
}

void MainMenuHandler::UpdateDiamondCoins(int _coins) {
  totalDiamondCoins = SaturatingAdd(totalDiamondCoins, _coins);
  SaveStore::Of(engine()).Save(keys::DiamondCoins, totalDiamondCoins);
}

}  // namespace game
