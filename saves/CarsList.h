#pragma once
// CarsList: the car catalogue, a data asset built by the content. Every Part of the game names a
// car by its index in `Cars`.
#include <vector>

#include "saves/CarDatas.h"

namespace platform {
class Log;
}

namespace game {

class PrefsStore;

struct CarsList {
  std::vector<CarDatas> Cars;
};

// The saved "SelectedCar", checked against a catalogue of `catalogueSize` cars: a value outside it
// (a damaged or edited save) reads as the default car 0, with one log line.
int SelectedCarIndex(const PrefsStore& prefs, int catalogueSize, platform::Log& log);

}  // namespace game
