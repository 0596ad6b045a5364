#include "shell/RemoteConfig.h"

#include "saves/Keys.h"
#include "saves/SaveStore.h"

namespace game {

void RemoteConfig::Awake() {
  DisableGame = SaveStore::Of(engine()).Load(keys::DisableGame, keys::DisableGameDefault);
  isDone = true;
}

}  // namespace game
