#pragma once
// SavedIndex: saved ints that the game uses as indexes (the selected car, the language, the rank
// ...), read with a range check. The game never writes a bad value, but a save file is outside
// input: a damaged or hand-edited one must not index past a table. An out-of-range value reads as
// the default, with one log line per key (until the key is written again).
#include <string_view>

namespace platform {
class Log;
}

namespace game {

class PrefsStore;
class SaveStore;

// The value of `key` (`def` when absent) if it lies in [0, count), else `def`. With count <= 0
// there is no valid index and `def` is returned as it is.
int ReadIndex(const PrefsStore& store, std::string_view key, int def, int count, platform::Log& log);
int ReadIndex(const SaveStore& store, std::string_view key, int def, int count, platform::Log& log);

}  // namespace game
