#include "shell/LocalizeStringCustom.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "saves/LocalizationManager.h"

namespace game {

void LocalizeStringCustom::Update() {
  if (!engine().config().developerKeys || !input().GetKeyDown(platform::KeyCode::F)) return;
  constexpr std::string_view kKey = "opens";
  const std::string word = LocalizationManager::LocalizeWord("New Table", kKey);
  // A lookup without an entry gives the key back.
  engine().log().Info(word == kKey ? std::string("NO WORD") : word);
}

}  // namespace game
