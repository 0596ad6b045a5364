#pragma once
// RaceValues: the saved values a race reads, which a recording must carry to replay the race.
//
// Same seed, same input: the same race, but only on the same saved values. A race reads from the
// preferences store (nothing of the save store):
// - "PoliceCount" and "PoliceCalled", the cycle of the unasked police (ActivatePolice);
// - each power's count and time keys, how many the player holds and how long each lasts
//   (NitrosHandler, the power effects);
// - "SelectedCar", the player's car (Game_Manager);
// - "Which_GameMode" (the race manager, the pause input, the respawn key);
// - the key and pad bindings of players 1 and 2, "PP_<p>_<Pad|Desktop>_<action>", which turn the
//   recorded key presses into driving (CarController, PauseInput; the race manager writes the
//   defaults when player 1's are missing);
// - "RANK", "SkillLevel" and "SkillValue", which the result board reports (and raises) when the
//   player finishes (WinningRewardHandler).
// - "AutoAccelerate", whether the player's car drives forward unless braking (CarController).
// A race also writes some of them (the police cycle moves on, a power used lowers its count).
//
// Recording reads them all before the race starts (ReadRaceValues); the recording writes them as
// its header. Replaying pins them in the store (PinRaceValues): the race reads the recorded values
// on any profile, and what it writes to them stays in memory, so the player's own values are
// neither used nor changed. Everything else the race writes (its score, say) is saved as usual.
#include <string>
#include <vector>

#include "platform/input/ScriptedInput.h"

namespace platform {
class Log;
}

namespace game {

class PrefsStore;

struct RaceValueKey {
  std::string key;
  bool text = false;  // a string value (a binding, the mode), else an int
  int def = 0;        // the default the race reads an int with
};

// Every key of the list above, in a fixed order.
const std::vector<RaceValueKey>& RaceValueKeys();

// The values the race would read now: an int as the race reads it (its default when absent or
// unreadable), a string as it is stored, or Absent when the key is not there.
std::vector<platform::ScriptValue> ReadRaceValues(const PrefsStore& prefs);

// Pins each recorded value of a race key into `prefs` (KvStore pins). A value of another key, or
// of the wrong kind for its key, is left out with one log line each.
void PinRaceValues(PrefsStore& prefs, const std::vector<platform::ScriptValue>& values, platform::Log& log);

}  // namespace game
