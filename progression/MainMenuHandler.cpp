#include "progression/MainMenuHandler.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "saves/Keys.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

Ref<MainMenuHandler> MainMenuHandler::Instance;

namespace {

int AddClamped(int a, int b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void MainMenuHandler::Awake() {
  if (!Instance) Instance = this;
}

void MainMenuHandler::Start() {
  const SaveStore& save = SaveStore::Of(engine());
  totalGoldCoins = save.Load(keys::GoldCoins, keys::GoldCoinsDefault);
  totalDiamondCoins = save.Load(keys::DiamondCoins, keys::DiamondCoinsDefault);
}

void MainMenuHandler::UpdateGoldCoins(int _coins) {
  totalGoldCoins = AddClamped(totalGoldCoins, _coins);
  SaveStore::Of(engine()).Save(keys::GoldCoins, totalGoldCoins);
}

void MainMenuHandler::UpdateDiamondCoins(int _coins) {
  totalDiamondCoins = AddClamped(totalDiamondCoins, _coins);
  SaveStore::Of(engine()).Save(keys::DiamondCoins, totalDiamondCoins);
}

}  // namespace game
