/*
 * Draws the saved rank's picture, colour and name, reading it again at each enabling. The clamp to
 * 0 through RankCount - 1 makes the rank a valid index into all three arrays.
 */
#include "progression/RankHandler.h"

#include "platform/core/Engine.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/PrefsStore.h"
#include "saves/SavedIndex.h"

namespace game {

// White leaves a badge untinted until a colour is set.
RankHandler::RankHandler() { rankColors.fill(platform::Vector4(1.0f)); }

void RankHandler::OnEnable() { Refresh(); }

void RankHandler::Refresh() {
  rank = ReadClamped(PrefsStore::Of(engine()), keys::RANK, keys::RANKDefault, 0, RankCount - 1, &log());
  const auto i = static_cast<std::size_t>(rank);
  if (platform::Image* image = rankImage.get()) {
    image->sprite = rankSprites[i];
    image->color = rankColors[i];
  }
  if (platform::Text* t = rankText.get()) t->text = LocalizationManager::LocalizeWord("Power Menu", rankNames[i]);
}

}  // namespace game
