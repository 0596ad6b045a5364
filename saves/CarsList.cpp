/*
 * Reads the player's saved car number, passing the catalogue size as the bound for the index.
 */
#include "saves/CarsList.h"

#include "saves/Keys.h"
#include "saves/SavedIndex.h"

namespace game {

int SelectedCarIndex(const PrefsStore& prefs, int catalogueSize, platform::Log& log) {
  return ReadIndex(prefs, keys::SelectedCar, keys::SelectedCarDefault, catalogueSize, log);
}

}  // namespace game
