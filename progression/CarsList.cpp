/*
 * Looks up the selected car's saved index through ReadIndex, given the key's default and the
 * catalogue size.
 */
#include "progression/CarsList.h"

#include "progression/Keys.h"
#include "progression/SavedIndex.h"

namespace game {

int SelectedCarIndex(const PrefsStore& prefs, int catalogueSize, platform::Log& log) {
  return ReadIndex(prefs, keys::SelectedCar, keys::SelectedCarDefault, catalogueSize, log);
}

}  // namespace game
