#pragma once
// Storage module: typed key-value stores that keep the player's progress between runs.
//
// The game has two stores (preferences and save), each a KvStore in a file of its own. A KvStore
// maps case-sensitive string keys to typed values: int (int64), float (double), string, bool,
// date-time, record and list of records (Record.h).
//
// How it works
// - The file is an SQLite database in WAL journal mode with one table,
//     kv(key TEXT PRIMARY KEY, type INTEGER, value)   WITHOUT ROWID, PRAGMA user_version = 1
//   where `type` is the ValueType number below and `value` holds an INTEGER (int, bool 0/1,
//   date-time ticks), a REAL (float), or TEXT (string; JSON for records and record lists). These
//   numbers and layouts are the save format: never renumber them.
// - Open loads every row into a memory cache; reads never touch the disk after that, so a read
//   inside a physics tick costs a hash lookup. Writes go to the cache and straight through to the
//   file.
// - Every Set outside a transaction is one committed SQLite transaction. Once Set returns, the
//   value is in the write-ahead log, so a crash or a kill of the game loses nothing written.
//   Synchronous::Normal (the default) may lose the last writes on a power cut; Synchronous::Full
//   syncs the log on every commit and does not.
// - Begin() opens a Transaction scope: the writes inside it are committed together by Commit(),
//   or undone (file and cache) when the scope ends without Commit(). Scopes nest (savepoints);
//   they must end in reverse order of opening, as RAII scopes do.
//
// Types and failures
// - A value keeps the type it was written with. A read asking for another type returns the
//   caller's default and logs one line for that key (until the key is written again).
// - A file that is not a database, fails PRAGMA quick_check, is empty, or cannot be opened is
//   moved aside together with its -wal and -shm files, to "<name>.corrupt-YYYYMMDD-HHMMSS" (then
//   "-2", "-3" ... when taken; its log files become "<moved name>-wal" and "-shm", so the set still
//   opens as a database), and a fresh store starts. One log line names both files.
// - The write-ahead log is checked before opening: one that ends in a partial frame (cut short,
//   or the game was killed in the middle of a write) is replayed by SQLite up to its last complete
//   commit, and a log line says so; one whose header is damaged is moved aside to
//   "<name>-wal.corrupt-YYYYMMDD-HHMMSS" and the main file is used.
// - When no file can be used at all (no folder, disk full, another copy of the game holds a lock),
//   the store runs from memory for this run and says so in the log; the file is left untouched.
// - Write errors while running are logged (once until writes work again) and never thrown; the
//   cache keeps the value, so the game plays on.
// - Main thread only, like all game code.
//
// Pinned keys
// - Pin a key to a value (or to "absent") for this run, and the store answers with that value
//   whatever the file holds, and keeps whatever is written to the key from then on in memory
//   only: the file's value is neither read nor changed. A replay of a recorded run pins the
//   values the recording read, so that it plays the same on any profile without writing them into
//   it. A transaction that rolls back restores a pinned key's pinned value.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/clock/DateTime.h"
#include "platform/log/Log.h"
#include "platform/storage/Record.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class LocalClock;

enum class Synchronous { Normal, Full };

// The save format's type numbers (the `type` column).
enum class ValueType : int { Int = 1, Float = 2, String = 3, Bool = 4, DateTime = 5, Record = 6, RecordList = 7 };

const char* ValueTypeName(ValueType t);

struct KvStoreOptions {
  Synchronous synchronous = Synchronous::Normal;
  // Time-stamps the names of files moved aside; the device clock when null.
  const LocalClock* clock = nullptr;
};

class KvStore {
 public:
  class Transaction {
   public:
    Transaction() = default;
    Transaction(Transaction&& o) noexcept;
    Transaction& operator=(Transaction&& o) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // Rolls back unless committed. A transaction must not outlive its store.
    ~Transaction();
    void Commit();
    void Rollback();
    bool active() const { return store_ != nullptr; }

   private:
    friend class KvStore;
    Transaction(KvStore* store, std::uint64_t id) : store_(store), id_(id) {}
    KvStore* store_ = nullptr;
    std::uint64_t id_ = 0;
  };

  // Never null: falls back to a memory store (with a log line) when no file can be used.
  static std::unique_ptr<KvStore> Open(const std::string& path, const KvStoreOptions& options, Log& log);
  static std::unique_ptr<KvStore> OpenInMemory(Log& log);
  ~KvStore();
  KvStore(const KvStore&) = delete;
  KvStore& operator=(const KvStore&) = delete;

  bool Has(std::string_view key) const;
  std::optional<ValueType> TypeOf(std::string_view key) const;
  std::size_t size() const { return cache_.size(); }
  std::vector<std::string> Keys() const;

  // Reads: the stored value, or `def` when the key is absent or holds another type.
  std::int64_t GetInt(std::string_view key, std::int64_t def = 0) const;
  double GetFloat(std::string_view key, double def = 0.0) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  bool GetBool(std::string_view key, bool def = false) const;
  DateTime GetDateTime(std::string_view key, DateTime def = {}) const;
  Record GetRecord(std::string_view key, const Record& def = {}) const;
  std::vector<Record> GetRecordList(std::string_view key, const std::vector<Record>& def = {}) const;

  // Writes: committed at once, or with the enclosing transaction.
  void SetInt(std::string_view key, std::int64_t v);
  void SetFloat(std::string_view key, double v);
  void SetString(std::string_view key, std::string_view v);
  void SetBool(std::string_view key, bool v);
  void SetDateTime(std::string_view key, DateTime v);
  void SetRecord(std::string_view key, const Record& v);
  void SetRecordList(std::string_view key, const std::vector<Record>& v);

  Transaction Begin();
  bool inTransaction() const { return !levels_.empty(); }

  // Pins `key` for this run (see above): to a value, or to no value at all.
  void PinInt(std::string_view key, std::int64_t v) { Pin(key, Value(v)); }
  void PinString(std::string_view key, std::string_view v) { Pin(key, Value(std::string(v))); }
  void PinAbsent(std::string_view key) { Pin(key, std::nullopt); }
  bool IsPinned(std::string_view key) const { return pinned_.find(key) != pinned_.end(); }

  // Logs `line` (a warning about `key`, to `to` or else the store's log) unless a line about this
  // key was logged since it was last written. For readers that find a stored value they cannot use.
  void WarnOnce(std::string_view key, std::string_view line, Log* to = nullptr) const;

  // The durability mode the open file runs with, as SQLite reports it (PRAGMA synchronous);
  // nullopt for a memory store, or when SQLite reports a mode the store never asks for.
  std::optional<Synchronous> synchronous() const;

  // The file asked for at open (empty for OpenInMemory).
  const std::string& path() const { return path_; }
  // False for a memory store, including one that stands in for a file that could not be used.
  bool onDisk() const { return db_ != nullptr; }
  // The name used in log lines: the file's name, or "memory".
  const std::string& displayName() const { return name_; }
  Log& log() const { return *log_; }

 private:
  using Value = std::variant<std::int64_t, double, std::string, bool, DateTime, Record, std::vector<Record>>;
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
  struct Undo {
    std::string key;
    std::optional<Value> previous;
    bool pinned = false;  // `previous` is the pinned value
  };
  using Pins = std::unordered_map<std::string, std::optional<Value>, KeyHash, std::equal_to<>>;
  struct Level {
    std::uint64_t id;
    std::vector<Undo> undo;
  };
  enum class OpenResult { Ok, Damaged, Unavailable };

  explicit KvStore(Log& log);
  template <class T>
  const T* Read(std::string_view key, ValueType wanted) const;
  void Write(std::string_view key, Value v);
  void Pin(std::string_view key, std::optional<Value> v);
  // The value a read sees: the pinned one, else the cached one; null when absent.
  const Value* Find(std::string_view key) const;
  bool Persist(std::string_view key, const Value& v);
  void EndTransaction(std::uint64_t id, bool commit);
  void OpenFile(const KvStoreOptions& options);
  OpenResult TryOpen(const KvStoreOptions& options, std::string& why);
  bool LoadAll(std::string& why, int& rc);
  void CheckWriteAheadLog(const KvStoreOptions& options);
  void CloseDb();
  bool Exec(const char* sql, int* rc = nullptr);
  void WriteFailed(const char* what, int rc);
  std::string ErrorText(int rc) const;

  Log* log_;
  std::string path_;
  std::string name_ = "memory";
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  Cache cache_;
  Pins pinned_;
  std::vector<Level> levels_;  // open transactions, outermost first
  std::uint64_t nextTransactionId_ = 1;
  mutable std::unordered_set<std::string, KeyHash, std::equal_to<>> warned_;
  bool writeFailing_ = false;
};

}  // namespace platform
