/*
 * Reads saved ints and lets through those within a given range. The store's own int read comes
 * first and already gives the default for a value it cannot return as an int; the range check then
 * works on the result. Checked falls back to the default, ReadClamped to the nearer end, and both
 * report through Replaced.
 */
#include "saves/SavedIndex.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/storage/KvStore.h"
#include "saves/PrefsStore.h"
#include "saves/SaveStore.h"

namespace game {

namespace {

// Says once, until the key is written again, that its value was outside [lo, hi] and what is
// used instead; returns that.
int Replaced(const platform::KvStore& kv, std::string_view key, int value, int lo, int hi, int used, platform::Log* log) {
  kv.WarnOnce(key,
              "Saved \"" + std::string(key) + "\" = " + std::to_string(value) + " is outside " + std::to_string(lo) +
                  ".." + std::to_string(hi) + "; using " + std::to_string(used),
              log);
  return used;
}

int Checked(const platform::KvStore& kv, std::string_view key, int value, int def, int lo, int hi, platform::Log* log) {
  // An empty range, such as the 0..-1 that a count of 0 gives, is no fault of the saved value, so
  // nothing is logged.
  if (lo > hi) return def;
  if (value >= lo && value <= hi) return value;
  // `def` is returned as it is, so the caller has to pass one that lies in the range.
  return Replaced(kv, key, value, lo, hi, def, log);
}

}  // namespace

int ReadIndex(const PrefsStore& store, std::string_view key, int def, int count, platform::Log& log) {
  return Checked(store.kv(), key, store.GetInt(key, def), def, 0, count - 1, &log);
}

int ReadIndex(const SaveStore& store, std::string_view key, int def, int count, platform::Log& log) {
  return Checked(store.kv(), key, store.Load(key, def), def, 0, count - 1, &log);
}

int ReadInRange(const PrefsStore& store, std::string_view key, int def, int lo, int hi, platform::Log* log) {
  return Checked(store.kv(), key, store.GetInt(key, def), def, lo, hi, log);
}

int ReadClamped(const PrefsStore& store, std::string_view key, int def, int lo, int hi, platform::Log* log) {
  const int value = store.GetInt(key, def);
  // With an empty range the value itself goes back, not `def` as in Checked.
  if (lo > hi || (value >= lo && value <= hi)) return value;
  // In a range of 0..60, -5 reads as 0 and 90 as 60.
  return Replaced(store.kv(), key, value, lo, hi, value < lo ? lo : hi, log);
}

}  // namespace game
