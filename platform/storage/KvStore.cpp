/*
 * Keeps a typed key-value map in memory and mirrors its writes to an SQLite table. Open loads the
 * rows into cache_, and reads are then answered from pinned_ or cache_ without touching the file.
 * Write records the old value for the innermost open transaction, saves the new one through the
 * prepared upsert_ and updates the map even if saving failed. Transactions run in step on two
 * sides: savepoints in the database and undo lists in levels_. Without an open database db_ and
 * upsert_ are null and the same code works from memory alone.
 */
#include "platform/storage/KvStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/clock/LocalClock.h"
#include "platform/log/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so SQLite keeps what was bound without converting it.
// LoadAll relies on that when it compares a value's storage class with the row's type number.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)";
constexpr const char* kSelectAll = "SELECT key, type, value FROM kv";
constexpr int kFormatVersion = 1;

// The empty view may carry a null pointer, which SQLite would store as NULL instead of "".
const char* TextData(std::string_view s) { return s.data() ? s.data() : ""; }

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

DateTime StampTime(const KvStoreOptions& options) {
  return options.clock ? options.clock->Now() : SystemLocalClock().Now();
}

std::string Stamp(DateTime t) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(),
                t.Second());
  return buf;
}

bool Exists(const std::string& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// "<base>", else "<base>-2", "<base>-3" ... the first name that is free together with its -wal and
// -shm companions.
std::string FreeName(const std::string& base) {
  // All three names must be free because the companions move along under the new name. If only
  // base-wal exists, base is passed over and base-2 is tried next.
  std::string target = base;
  for (int n = 2; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n)
    target = base + "-" + std::to_string(n);
  return target;
}

// Moves `path` and its -wal and -shm files aside. On failure `why` says what went wrong.
bool MoveAside(const std::string& path, DateTime when, std::string& moved, std::string& why) {
  moved = FreeName(path + ".corrupt-" + Stamp(when));
  std::error_code ec;
  fs::rename(path, moved, ec);
  if (ec) {
    why = ec.message();
    moved.clear();
    return false;
  }
  // SQLite finds these files by the database's name, so they have to follow it. One left behind
  // counts as failure although the main file has moved: OpenFile then starts no fresh database
  // beside an old log.
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string from = path + suffix;
    if (!Exists(from)) continue;
    fs::rename(from, moved + suffix, ec);
    if (ec) {
      why = "its " + std::string(suffix + 1) + " file stayed behind: " + ec.message();
      return false;
    }
  }
  return true;
}

// Reads up to `n` bytes from the start of a file.
std::string Head(const std::string& path, std::size_t n) {
  // A missing or short file gives a shorter string, down to an empty one, so callers check the
  // size before they use the bytes.
  std::ifstream in(path, std::ios::binary);
  std::string out(n, '\0');
  in.read(out.data(), static_cast<std::streamsize>(n));
  out.resize(static_cast<std::size_t>(in.gcount()));
  return out;
}

std::uint32_t BigEndian32(const std::string& s, std::size_t at) {
  // The caller makes sure that at + 3 is within s. The casts through unsigned char stop a byte
  // such as 0x82 from spreading its sign over the higher bits; bytes 00 00 10 00 give 4096.
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

bool IsSqliteHeader(const std::string& head) {
  static const std::string kMagic("SQLite format 3\0", 16);
  return head.size() >= 16 && head.compare(0, 16, kMagic) == 0;
}

// The first problem of a quick_check report (one row of several lines), for a one-line message.
std::string FirstProblem(const std::string& report) {
  // Lines starting with *** are headings and are left out. A heading followed by A, B and C gives
  // "A and 2 more problems"; a report with no other lines comes back whole.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= report.size()) {
    const std::size_t end = std::min(report.find('\n', start), report.size());
    std::string line = report.substr(start, end - start);
    if (!line.empty() && line.rfind("***", 0) != 0) lines.push_back(std::move(line));
    start = end + 1;
  }
  if (lines.empty()) return report;
  std::string out = lines.front();
  if (lines.size() > 1) out += " and " + std::to_string(lines.size() - 1) + " more problems";
  return out;
}

bool BusyOrResource(int rc) {
  // Extended codes hold the primary code in their low byte: 517, a kind of busy, gives 5,
  // SQLITE_BUSY. These causes lie in the surroundings or the access, not in the file's contents,
  // so TryOpen does not call the file damaged.
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM || primary == SQLITE_FULL ||
         primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_INTERRUPT;
}

// The first column of the first row of a query, as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(st);
  // The text belongs to the statement and has to be copied before sqlite3_finalize. A query
  // without rows succeeds with an empty string; on an error out keeps what it had.
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    out = t ? reinterpret_cast<const char*>(t) : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    out.clear();
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc;
}

}  // namespace

const char* ValueTypeName(ValueType t) {
  switch (t) {
    case ValueType::Int: return "an int";
    case ValueType::Float: return "a float";
    case ValueType::String: return "a string";
    case ValueType::Bool: return "a bool";
    case ValueType::DateTime: return "a date-time";
    case ValueType::Record: return "a record";
    case ValueType::RecordList: return "a list of records";
  }
  return "an unknown type";
}

// --- Transaction ---------------------------------------------------------------------------------

KvStore::Transaction::Transaction(Transaction&& o) noexcept : store_(o.store_), id_(o.id_) { o.store_ = nullptr; }

KvStore::Transaction& KvStore::Transaction::operator=(Transaction&& o) noexcept {
  if (this != &o) {
    Rollback();
    store_ = o.store_;
    id_ = o.id_;
    o.store_ = nullptr;
  }
  return *this;
}

KvStore::Transaction::~Transaction() { Rollback(); }

void KvStore::Transaction::Commit() {
  if (KvStore* s = store_) {
    // Cleared first, so the destructor's Rollback finds nothing left to end after a commit.
    store_ = nullptr;
    s->EndTransaction(id_, true);
  }
}

void KvStore::Transaction::Rollback() {
  if (KvStore* s = store_) {
    store_ = nullptr;
    s->EndTransaction(id_, false);
  }
}

// --- Opening -------------------------------------------------------------------------------------

KvStore::KvStore(Log& log) : log_(&log) {}

// Open levels are rolled back from the innermost out while the database is still there. A
// Transaction that is still open must not outlive the store, as it keeps a plain pointer to it.
KvStore::~KvStore() {
  while (!levels_.empty()) EndTransaction(levels_.back().id, false);
  CloseDb();
}

std::unique_ptr<KvStore> KvStore::OpenInMemory(Log& log) { return std::unique_ptr<KvStore>(new KvStore(log)); }

// Gives back a store whether or not the file could be opened. After a failure it works in memory,
// and the log tells the reason.
std::unique_ptr<KvStore> KvStore::Open(const std::string& path, const KvStoreOptions& options, Log& log) {
  std::unique_ptr<KvStore> store(new KvStore(log));
  store->path_ = path;
  store->name_ = fs::path(path).filename().string();
  if (store->name_.empty()) store->name_ = path;
  store->OpenFile(options);
  return store;
}

void KvStore::OpenFile(const KvStoreOptions& options) {
  const fs::path p(path_);
  if (path_.empty()) {
    log_->Error("Store: no file name given; progress of this run will not be kept");
    return;
  }
  if (p.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    if (ec) {
      log_->Error("Store " + Quoted(path_) + ": cannot create its folder (" + ec.message() +
                  "); progress of this run will not be kept");
      return;
    }
  }
  CheckWriteAheadLog(options);

  std::string why;
  const OpenResult first = TryOpen(options, why);
  if (first == OpenResult::Ok) return;
  // Only a damaged file is moved aside. One that is locked, read-only or on a full disk may hold
  // good data, so it stays.
  if (first == OpenResult::Unavailable) {
    log_->Error("Store " + Quoted(path_) + " cannot be used (" + why +
                "); it is left as it is and progress of this run will not be kept");
    return;
  }
  std::string moved, moveWhy;
  if (!MoveAside(path_, StampTime(options), moved, moveWhy)) {
    log_->Error("Store " + Quoted(path_) + " could not be read (" + why + ") and could not be moved aside (" +
                moveWhy + "); progress of this run will not be kept");
    return;
  }
  std::string freshWhy;
  if (TryOpen(options, freshWhy) != OpenResult::Ok) {
    log_->Error("Store " + Quoted(path_) + " could not be read (" + why + "); moved it to " + Quoted(moved) +
                ", but a fresh store could not be started (" + freshWhy + "); progress of this run will not be kept");
    return;
  }
  log_->Error("Store " + Quoted(path_) + " could not be read (" + why + "); moved it to " + Quoted(moved) +
              " and started a fresh one");
}

void KvStore::CheckWriteAheadLog(const KvStoreOptions& options) {
  const std::string wal = path_ + "-wal";
  std::error_code ec;
  if (!fs::is_regular_file(wal, ec)) return;
  const std::uintmax_t size = fs::file_size(wal, ec);
  if (ec || size == 0) return;
  // A main file that is not a database goes aside as a whole, log included.
  if (!IsSqliteHeader(Head(path_, 16))) return;

  const std::string h = Head(wal, 32);
  const std::uint32_t magic = h.size() >= 4 ? BigEndian32(h, 0) : 0;
  const std::uint32_t version = h.size() >= 8 ? BigEndian32(h, 4) : 0;
  const std::uint32_t pageSize = h.size() >= 12 ? BigEndian32(h, 8) : 0;
  const bool pageSizeOk = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
  const bool headerOk = h.size() == 32 && (magic == 0x377f0682 || magic == 0x377f0683) && version == 3007000 &&
                        pageSizeOk;
  if (headerOk) {
    // A record is a 24-byte header and one page, after the log's own 32 bytes. With pages of 4096
    // a record takes 4120, so 8272 bytes hold two exactly and 8372 leave 100 over, which gives the
    // warning.
    const std::uintmax_t frame = pageSize + 24;
    if ((size - 32) % frame != 0)
      log_->Warn("Store " + Quoted(path_) + ": its write-ahead log ends in a partial record (cut short, or the " +
                 "game stopped in the middle of a write); the writes it holds in full are kept");
    return;
  }
  // SQLite ignores a log with a damaged header and would overwrite it: keep it for a human.
  const std::string target = FreeName(wal + ".corrupt-" + Stamp(StampTime(options)));
  fs::rename(wal, target, ec);
  if (ec) {
    log_->Error("Store " + Quoted(path_) + ": its write-ahead log " + Quoted(wal) +
                " is damaged and could not be moved aside (" + ec.message() + "); the writes it held are lost");
    return;
  }
  fs::remove(path_ + "-shm", ec);  // an index of the old log; SQLite rebuilds it
  log_->Error("Store " + Quoted(path_) + ": its write-ahead log " + Quoted(wal) + " is damaged (" +
              (h.size() < 32 ? std::string("shorter than its header") : std::string("bad header")) + "); moved it to " +
              Quoted(target) + "; the writes it held are not in the store");
}

// On Ok, db_ and upsert_ are ready and cache_ holds the rows; on the other results the database is
// closed and why has the reason. Clearing the cache first keeps a second attempt from adding to
// rows of the first.
KvStore::OpenResult KvStore::TryOpen(const KvStoreOptions& options, std::string& why) {
  cache_.clear();
  std::error_code ec;
  const fs::file_status st = fs::status(path_, ec);
  const bool existed = fs::exists(st);
  if (existed && !fs::is_regular_file(st)) {
    why = "it is not a file";
    return OpenResult::Damaged;
  }
  // SQLite would take an empty file for a new database without a word. Reporting it as damaged
  // makes OpenFile move it aside and log the loss.
  if (existed && fs::file_size(path_, ec) == 0 && !ec) {
    why = "the file is empty";
    return OpenResult::Damaged;
  }

  auto fail = [&](int rc) {
    // The text is fetched before CloseDb, since ErrorText reads it from the open handle. A file
    // that was not there before is never called damaged, as it holds no earlier data to set aside.
    why = ErrorText(rc);
    CloseDb();
    cache_.clear();
    return BusyOrResource(rc) || !existed ? OpenResult::Unavailable : OpenResult::Damaged;
  };

  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 250);

  std::string mode;
  if ((rc = QueryText(db_, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return fail(rc);
  if (mode != "wal") {
    why = "cannot use WAL journal mode (got \"" + mode + "\")";
    CloseDb();
    return OpenResult::Unavailable;
  }
  // In WAL mode NORMAL can lose the latest commits in a power cut but keeps the database
  // consistent; FULL syncs the log at each commit.
  const char* sync = options.synchronous == Synchronous::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
  if (!Exec(sync, &rc)) return fail(rc);

  std::string check;
  if ((rc = QueryText(db_, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    why = "it fails its integrity check: " + FirstProblem(check);
    CloseDb();
    return existed ? OpenResult::Damaged : OpenResult::Unavailable;
  }
  if (!Exec(kCreateTable, &rc)) return fail(rc);
  std::string version;
  if ((rc = QueryText(db_, "PRAGMA user_version", version)) != SQLITE_OK) return fail(rc);
  if (version == "0") {
    const std::string set = "PRAGMA user_version=" + std::to_string(kFormatVersion);
    if (!Exec(set.c_str(), &rc)) return fail(rc);
  }
  if (!LoadAll(why, rc)) return fail(rc);
  if ((rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) != SQLITE_OK)
    return fail(rc);
  return OpenResult::Ok;
}

bool KvStore::LoadAll(std::string& why, int& rc) {
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    why = ErrorText(rc);
    return false;
  }
  int skipped = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!k) {
      ++skipped;
      continue;
    }
    // The length is asked for after the text, as the text call may convert the value; using it
    // keeps zero bytes inside a key.
    std::string key(k, static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    const int column = sqlite3_column_type(st, 2);
    auto text = [&]() {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
      return std::string(t ? t : "", t ? static_cast<std::size_t>(sqlite3_column_bytes(st, 2)) : 0);
    };
    // Stays empty when the type number is unknown, the storage class does not fit or the value is
    // out of range, and the row is then skipped. A bool row holding 7 ends that way.
    std::optional<Value> v;
    switch (static_cast<ValueType>(sqlite3_column_int(st, 1))) {
      case ValueType::Int:
        if (column == SQLITE_INTEGER) v = Value(std::int64_t{sqlite3_column_int64(st, 2)});
        break;
      case ValueType::Float:
        // SQLite stores a NaN as NULL.
        if (column == SQLITE_FLOAT || column == SQLITE_INTEGER) v = Value(sqlite3_column_double(st, 2));
        if (column == SQLITE_NULL) v = Value(std::numeric_limits<double>::quiet_NaN());
        break;
      case ValueType::String:
        if (column == SQLITE_TEXT) v = Value(text());
        break;
      case ValueType::Bool:
        if (column == SQLITE_INTEGER) {
          const std::int64_t b = sqlite3_column_int64(st, 2);
          if (b == 0 || b == 1) v = Value(b == 1);
        }
        break;
      case ValueType::DateTime:
        if (column == SQLITE_INTEGER) {
          const std::int64_t t = sqlite3_column_int64(st, 2);
          if (t >= DateTime::MinTicks && t <= DateTime::MaxTicks) v = Value(DateTime::FromTicks(t));
        }
        break;
      case ValueType::Record:
        if (column == SQLITE_TEXT)
          if (auto r = Record::FromJson(text())) v = Value(std::move(*r));
        break;
      case ValueType::RecordList:
        if (column == SQLITE_TEXT)
          if (auto l = Record::ListFromJson(text())) v = Value(std::move(*l));
        break;
    }
    if (!v) {
      ++skipped;
      continue;
    }
    cache_.insert_or_assign(std::move(key), std::move(*v));
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    why = ErrorText(rc);
    return false;
  }
  rc = SQLITE_OK;
  if (skipped > 0)
    log_->Warn("Store " + Quoted(path_) + ": " + std::to_string(skipped) +
               " saved values could not be read and were left in the file as they are");
  return true;
}

void KvStore::CloseDb() {
  // A statement has to be finalized for the connection to close in full. Setting both pointers to
  // null makes a second call harmless and turns Persist off.
  if (upsert_) sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool KvStore::Exec(const char* sql, int* rc) {
  const int r = db_ ? sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) : SQLITE_MISUSE;
  if (rc) *rc = r;
  return r == SQLITE_OK;
}

std::string KvStore::ErrorText(int rc) const {
  const char* generic = sqlite3_errstr(rc);
  const char* specific = db_ ? sqlite3_errmsg(db_) : nullptr;
  // The connection's own message is used only if it adds something: it may match the general text,
  // or say "not an error" when the failure was not recorded on the connection.
  if (specific && std::string_view(specific) != generic && std::string_view(specific) != "not an error")
    return specific;
  return generic ? generic : "unknown error";
}

void KvStore::WriteFailed(const char* what, int rc) {
  // Reports the first failure of a run of them; Persist clears the flag at its next success, and a
  // later failure is logged again.
  if (writeFailing_) return;
  writeFailing_ = true;
  log_->Error("Store " + Quoted(path_) + ": could not " + what + " (" + ErrorText(rc) +
              "); the game keeps the values for this run");
}

std::optional<Synchronous> KvStore::synchronous() const {
  if (!db_) return std::nullopt;
  std::string level;
  if (QueryText(db_, "PRAGMA synchronous", level) != SQLITE_OK) return std::nullopt;
  // SQLite's numbers: 0 OFF, 1 NORMAL, 2 FULL, 3 EXTRA.
  if (level == "1") return Synchronous::Normal;
  if (level == "2") return Synchronous::Full;
  return std::nullopt;
}

// --- Reading -------------------------------------------------------------------------------------

const KvStore::Value* KvStore::Find(std::string_view key) const {
  // A pin hides the cached value even when it is empty: a key pinned to nothing reads as absent
  // although the file has it.
  if (auto p = pinned_.find(key); p != pinned_.end()) return p->second ? &*p->second : nullptr;
  auto it = cache_.find(key);
  return it == cache_.end() ? nullptr : &it->second;
}

bool KvStore::Has(std::string_view key) const { return Find(key) != nullptr; }

std::optional<ValueType> KvStore::TypeOf(std::string_view key) const {
  const Value* v = Find(key);
  if (!v) return std::nullopt;
  // The variant's alternatives stand in the order of ValueType, whose first number is 1. Persist
  // writes the same number to the file, so reordering either would change how saved rows are read.
  return static_cast<ValueType>(v->index() + 1);
}

std::vector<std::string> KvStore::Keys() const {
  std::vector<std::string> out;
  out.reserve(cache_.size());
  for (const auto& [k, v] : cache_)
    if (!IsPinned(k)) out.push_back(k);
  for (const auto& [k, v] : pinned_)
    if (v) out.push_back(k);
  return out;
}

template <class T>
const T* KvStore::Read(std::string_view key, ValueType wanted) const {
  const Value* found = Find(key);
  if (!found) return nullptr;
  // Types must match exactly: an int read with GetFloat is not converted but gives the default and
  // a warning.
  if (const T* v = std::get_if<T>(found)) return v;
  const auto held = static_cast<ValueType>(found->index() + 1);
  WarnOnce(key, "Store " + Quoted(name_) + ": " + Quoted(key) + " holds " + ValueTypeName(held) + ", read as " +
                    ValueTypeName(wanted) + "; the default is used");
  return nullptr;
}

void KvStore::WarnOnce(std::string_view key, std::string_view line, Log* to) const {
  // One line per key, whatever the message; the key is freed for a new warning when it is written,
  // pinned or rolled back.
  if (warned_.find(key) != warned_.end()) return;
  warned_.emplace(key);
  (to ? to : log_)->Warn(line);
}

std::int64_t KvStore::GetInt(std::string_view key, std::int64_t def) const {
  const auto* v = Read<std::int64_t>(key, ValueType::Int);
  return v ? *v : def;
}

double KvStore::GetFloat(std::string_view key, double def) const {
  const auto* v = Read<double>(key, ValueType::Float);
  return v ? *v : def;
}

std::string KvStore::GetString(std::string_view key, std::string_view def) const {
  const auto* v = Read<std::string>(key, ValueType::String);
  return v ? *v : std::string(def);
}

bool KvStore::GetBool(std::string_view key, bool def) const {
  const auto* v = Read<bool>(key, ValueType::Bool);
  return v ? *v : def;
}

DateTime KvStore::GetDateTime(std::string_view key, DateTime def) const {
  const auto* v = Read<DateTime>(key, ValueType::DateTime);
  return v ? *v : def;
}

Record KvStore::GetRecord(std::string_view key, const Record& def) const {
  const auto* v = Read<Record>(key, ValueType::Record);
  return v ? *v : def;
}

std::vector<Record> KvStore::GetRecordList(std::string_view key, const std::vector<Record>& def) const {
  const auto* v = Read<std::vector<Record>>(key, ValueType::RecordList);
  return v ? *v : def;
}

// --- Writing -------------------------------------------------------------------------------------

void KvStore::SetInt(std::string_view key, std::int64_t v) { Write(key, Value(v)); }
void KvStore::SetFloat(std::string_view key, double v) { Write(key, Value(v)); }
void KvStore::SetString(std::string_view key, std::string_view v) { Write(key, Value(std::string(v))); }
void KvStore::SetBool(std::string_view key, bool v) { Write(key, Value(v)); }
void KvStore::SetDateTime(std::string_view key, DateTime v) { Write(key, Value(v)); }
void KvStore::SetRecord(std::string_view key, const Record& v) { Write(key, Value(v)); }
void KvStore::SetRecordList(std::string_view key, const std::vector<Record>& v) { Write(key, Value(v)); }

void KvStore::Pin(std::string_view key, std::optional<Value> v) {
  pinned_.insert_or_assign(std::string(key), std::move(v));
  if (auto w = warned_.find(key); w != warned_.end()) warned_.erase(w);
}

void KvStore::Write(std::string_view key, Value v) {
  if (auto p = pinned_.find(key); p != pinned_.end()) {
    // Kept for this run only: the file keeps its own value.
    if (!levels_.empty()) levels_.back().undo.push_back(Undo{std::string(key), p->second, true});
    p->second = std::move(v);
    if (auto w = warned_.find(key); w != warned_.end()) warned_.erase(w);
    return;
  }
  auto it = cache_.find(key);
  // The old value is copied before anything changes. An empty one records that the key was absent,
  // so a rollback erases it.
  if (!levels_.empty())
    levels_.back().undo.push_back(
        Undo{std::string(key), it == cache_.end() ? std::nullopt : std::optional<Value>(it->second)});
  // Comes before v is moved into the map. Its result is not looked at, because the value counts
  // for this run even if it could not be saved.
  Persist(key, v);
  if (it == cache_.end())
    cache_.emplace(std::string(key), std::move(v));
  else
    it->second = std::move(v);
  if (auto w = warned_.find(key); w != warned_.end()) warned_.erase(w);
}

bool KvStore::Persist(std::string_view key, const Value& v) {
  if (!upsert_) return false;
  // SQLite refuses to bind to a statement that has been stepped and not reset.
  sqlite3_reset(upsert_);
  sqlite3_bind_text(upsert_, 1, TextData(key), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(v.index() + 1));
  // Declared outside the visitor because SQLITE_STATIC makes SQLite read the buffer in place, and
  // it has to live until sqlite3_step below.
  std::string json;
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::int64_t>) {
          sqlite3_bind_int64(upsert_, 3, x);
        } else if constexpr (std::is_same_v<T, double>) {
          sqlite3_bind_double(upsert_, 3, x);
        } else if constexpr (std::is_same_v<T, std::string>) {
          sqlite3_bind_text(upsert_, 3, x.data(), static_cast<int>(x.size()), SQLITE_STATIC);
        } else if constexpr (std::is_same_v<T, bool>) {
          sqlite3_bind_int(upsert_, 3, x ? 1 : 0);
        } else if constexpr (std::is_same_v<T, DateTime>) {
          sqlite3_bind_int64(upsert_, 3, x.Ticks());
        } else if constexpr (std::is_same_v<T, Record>) {
          json = x.ToJson();
          sqlite3_bind_text(upsert_, 3, json.data(), static_cast<int>(json.size()), SQLITE_STATIC);
        } else {
          json = Record::ListToJson(x);
          sqlite3_bind_text(upsert_, 3, json.data(), static_cast<int>(json.size()), SQLITE_STATIC);
        }
      },
      v);
  const int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  // Drops the pointers into v and json, which the statement outlives.
  sqlite3_clear_bindings(upsert_);
  if (rc != SQLITE_DONE) {
    WriteFailed(("save " + Quoted(key)).c_str(), rc);
    return false;
  }
  writeFailing_ = false;
  return true;
}

// --- Transactions --------------------------------------------------------------------------------

KvStore::Transaction KvStore::Begin() {
  const std::uint64_t id = nextTransactionId_++;
  if (db_) {
    // Savepoints are named by depth, kv0, kv1 and so on, and the names are used again; the id is
    // never reused, so an old Transaction cannot end a newer level.
    const std::string sql = "SAVEPOINT kv" + std::to_string(levels_.size());
    int rc = SQLITE_OK;
    if (!Exec(sql.c_str(), &rc)) WriteFailed("start a transaction", rc);
  }
  levels_.push_back(Level{id, {}});
  return Transaction(this, id);
}

void KvStore::EndTransaction(std::uint64_t id, bool commit) {
  std::size_t level = 0;
  while (level < levels_.size() && levels_[level].id != id) ++level;
  if (level == levels_.size()) return;  // already ended with an enclosing transaction
  // Inner transactions still open (moved out of their scope) end uncommitted.
  while (levels_.size() > level + 1) EndTransaction(levels_.back().id, false);

  const std::string savepoint = "kv" + std::to_string(level);
  int rc = SQLITE_OK;
  if (commit) {
    // Releasing an inner savepoint merges it into the one around it; releasing kv0 commits to the
    // file.
    if (db_ && !Exec(("RELEASE " + savepoint).c_str(), &rc)) {
      WriteFailed("commit a transaction", rc);
      // A failed release can leave the database transaction open, and the next Begin would then
      // nest inside it.
      if (level == 0 && !sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    }
    std::vector<Undo> done = std::move(levels_.back().undo);
    levels_.pop_back();
    // An enclosing rollback has to undo these writes too, so their records go to the end of its
    // list. If the outer level changed a key from 1 to 2 and the inner one to 3, the list becomes
    // 1, 2 and a rollback gives 2, then 1.
    if (!levels_.empty())
      for (Undo& u : done) levels_.back().undo.push_back(std::move(u));
    return;
  }
  if (db_) {
    // ROLLBACK TO undoes the changes but leaves the savepoint in place; RELEASE then removes it.
    if (!Exec(("ROLLBACK TO " + savepoint).c_str(), &rc) || !Exec(("RELEASE " + savepoint).c_str(), &rc)) {
      WriteFailed("roll back a transaction", rc);
      if (level == 0 && !sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    }
  }
  std::vector<Undo>& undo = levels_.back().undo;
  // Newest first, so that the oldest value is set last. A key written twice, from 1 to 2 to 3, has
  // records 1 and 2 and has to end at 1.
  for (auto u = undo.rbegin(); u != undo.rend(); ++u) {
    if (u->pinned)
      pinned_.insert_or_assign(u->key, std::move(u->previous));
    else if (u->previous)
      cache_.insert_or_assign(u->key, std::move(*u->previous));
    else
      cache_.erase(u->key);
    warned_.erase(u->key);
  }
  levels_.pop_back();
}

}  // namespace platform
