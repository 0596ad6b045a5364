#pragma once
// SavedIndex: saved ints that the game uses as indexes (the selected car, the language, the rank
// ...) or as bounded counts and times (the police cycle, a power's seconds), read with a range
// check. The game never writes a bad value, but a save file is outside input: a damaged or
// hand-edited one must not index past a table, freeze a car for a year or stop a cycle from ever
// ending. An out-of-range value reads as the default, with one log line per key (until the key is
// written again).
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

// The value of `key` (`def` when absent) if it lies in [lo, hi], else `def`; the store's own log
// when `log` is null.
int ReadInRange(const PrefsStore& store, std::string_view key, int def, int lo, int hi, platform::Log* log = nullptr);
// As ReadInRange, but a value outside [lo, hi] reads as the nearer end, for amounts whose ends
// still mean something (a time below 0 is no time at all).
int ReadClamped(const PrefsStore& store, std::string_view key, int def, int lo, int hi, platform::Log* log = nullptr);

}  // namespace game
