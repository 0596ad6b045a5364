// What the store does with damaged files, killed writers and locked databases.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock/LocalClock.h"
#include "platform/log/Log.h"
#include "platform/storage/KvStore.h"
#include "tests/platform/storage/TempDir.h"

using namespace platform;
using testing_storage::ReadAll;
using testing_storage::TempDir;
using testing_storage::WriteAll;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFrame = 4096 + 24;  // one page of the write-ahead log with its frame header
const char* const kStamp = ".corrupt-20261222-234507";

std::string Key(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "k%03d", i);
  return b;
}

std::vector<std::string> CorruptNames(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos) out.push_back(name);
  }
  return out;
}

// The page size a write-ahead log's header names (bytes 8 to 11, big-endian).
int WalPageSize(const std::string& wal) {
  int size = 0;
  for (std::size_t i = 8; i < 12 && i < wal.size(); ++i) size = size << 8 | static_cast<unsigned char>(wal[i]);
  return size;
}

struct Recovery : ::testing::Test {
  TempDir dir;
  FixedLocalClock clock{DateTime(2026, 12, 22, 23, 45, 7)};

  std::unique_ptr<KvStore> Open(const std::string& path, Log& log) {
    KvStoreOptions o;
    o.clock = &clock;
    return KvStore::Open(path, o, log);
  }

  // What a game killed after `n` writes leaves behind: the main file and a write-ahead log that
  // was never merged into it (copied while the writer still has them open). With `pageSize`, the
  // file is made with pages of that many bytes (a save from a build that chose another size).
  void LeaveAfterKill(int n, const std::string& to, int pageSize = 0) {
    Log quiet;
    quiet.SetQuiet(true);
    const std::string live = dir.File("live.db");
    if (pageSize != 0) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(live.c_str(), &db), SQLITE_OK);
      const std::string sql = "PRAGMA page_size=" + std::to_string(pageSize) + "; PRAGMA journal_mode=WAL;";
      ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    }
    auto s = KvStore::Open(live, {}, quiet);
    for (int i = 0; i < n; ++i) s->SetInt(Key(i), i * 3);
    fs::copy_file(live, to, fs::copy_options::overwrite_existing);
    fs::copy_file(live + "-wal", to + "-wal", fs::copy_options::overwrite_existing);
    s.reset();
    fs::remove(live);
  }

  // A cleanly closed store with enough rows to span several pages.
  static void WriteClosedStore(const std::string& path) {
    Log quiet;
    quiet.SetQuiet(true);
    auto s = KvStore::Open(path, {}, quiet);
    auto tx = s->Begin();
    for (int i = 0; i < 300; ++i) s->SetString(Key(i), std::string(100, static_cast<char>('a' + i % 26)));
    tx.Commit();
  }

  // The number of keys k000, k001 ... present before the first missing one; none may follow it.
  static int Prefix(const KvStore& s, int n) {
    int m = 0;
    while (m < n && s.Has(Key(m))) {
      EXPECT_EQ(s.GetInt(Key(m)), m * 3);
      ++m;
    }
    for (int i = m; i < n; ++i) EXPECT_FALSE(s.Has(Key(i))) << Key(i) << " after a gap at " << Key(m);
    return m;
  }
};

}  // namespace

TEST_F(Recovery, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* what;
    std::function<void(Recovery&, const std::string&)> damage;
    const char* reason;  // expected in the log line, when the reason is ours to word
  };
  const Case cases[] = {
      {"garbage header", [](Recovery&, const std::string& p) { WriteAll(p, std::string(5000, 'x')); },
       "not a database"},
      {"zero-length file", [](Recovery&, const std::string& p) { WriteAll(p, ""); }, "the file is empty"},
      {"zero-length file beside its write-ahead log",
       [](Recovery& r, const std::string& p) {
         r.LeaveAfterKill(20, p);
         WriteAll(p, "");
       },
       "the file is empty"},
      {"pages overwritten",
       [](Recovery&, const std::string& p) {
         WriteClosedStore(p);
         std::string bytes = ReadAll(p);
         ASSERT_GT(bytes.size(), 4u * 4096);
         for (std::size_t i = 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(0x5a);
         WriteAll(p, bytes);
       },
       nullptr},
      {"file cut short",
       [](Recovery&, const std::string& p) {
         WriteClosedStore(p);
         std::string bytes = ReadAll(p);
         bytes.resize(4096 + 1000);
         WriteAll(p, bytes);
       },
       nullptr},
      {"a folder in its place",
       [](Recovery&, const std::string& p) {
         fs::create_directories(p);
         WriteAll(p + "/inside", "kept");
       },
       "it is not a file"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = dir.File("case" + std::to_string(n++));
    fs::create_directories(folder);
    const std::string path = folder + "/save.db";
    c.damage(*this, path);
    const bool folderInPlace = fs::is_directory(path);
    const std::string before = folderInPlace ? "" : ReadAll(path);
    const bool hadWal = fs::exists(path + "-wal");
    const std::string walBefore = hadWal ? ReadAll(path + "-wal") : "";

    Log log;
    log.SetQuiet(true);
    auto s = Open(path, log);
    EXPECT_TRUE(s->onDisk());
    EXPECT_EQ(s->size(), 0u);
    const std::string moved = path + kStamp;
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0];
    EXPECT_NE(line.find("\"" + path + "\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"" + moved + "\""), std::string::npos) << line;
    EXPECT_NE(line.find("started a fresh one"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    if (c.reason) {
      EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
    // Nothing is lost: the damaged files are kept, byte for byte, under the new name.
    if (folderInPlace) {
      EXPECT_EQ(ReadAll(moved + "/inside"), "kept");
    } else {
      EXPECT_EQ(ReadAll(moved), before);
    }
    if (hadWal) {
      EXPECT_EQ(ReadAll(moved + "-wal"), walBefore);
    }

    s->SetInt("GoldCoins", 2400);
    s.reset();
    auto again = Open(path, log);
    EXPECT_EQ(again->GetInt("GoldCoins"), 2400);
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

TEST_F(Recovery, MovedAsideNameTakesACounterWhenTaken) {
  const std::string path = dir.File("save.db");
  WriteAll(path + kStamp, "an earlier damaged save");
  WriteAll(path, "not a database either, and long enough to have a header......");
  Log log;
  log.SetQuiet(true);
  auto s = Open(path, log);
  EXPECT_EQ(ReadAll(path + kStamp), "an earlier damaged save");
  EXPECT_EQ(ReadAll(path + kStamp + "-2"), "not a database either, and long enough to have a header......");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(path + kStamp + "-2"), std::string::npos);
}

TEST_F(Recovery, DamagedWriteAheadLogNeverCostsTheMainFile) {
  constexpr int kWrites = 60;
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    int prefix;            // keys expected back; -1: some, fewer than all
    const char* logFragment;  // nullptr: no log line
    bool walMoved;
  };
  const Case cases[] = {
      {"intact", [](std::string&) {}, kWrites, nullptr, false},
      {"last record cut short", [](std::string& w) { w.resize(w.size() - 100); }, kWrites - 1, "partial record", false},
      {"cut inside a record in the middle", [](std::string& w) { w.resize(32 + kFrame * 30 + 77); }, -1,
       "partial record", false},
      {"a record in the middle overwritten",
       [](std::string& w) {
         for (std::size_t i = 32 + kFrame * 30 + 100; i < 32 + kFrame * 30 + 300; ++i) w[i] = 'z';
       },
       -1, nullptr, false},
      {"cut to its header", [](std::string& w) { w.resize(32); }, 0, nullptr, false},
      {"emptied", [](std::string& w) { w.clear(); }, 0, nullptr, false},
      {"cut inside its header", [](std::string& w) { w.resize(10); }, 0, "shorter than its header", true},
      {"header overwritten", [](std::string& w) { w.replace(0, 32, std::string(32, 'x')); }, 0, "bad header", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = dir.File("wal" + std::to_string(n++));
    fs::create_directories(folder);
    const std::string path = folder + "/save.db";
    LeaveAfterKill(kWrites, path);
    std::string wal = ReadAll(path + "-wal");
    ASSERT_GT(wal.size(), 32 + kFrame * 40);
    c.damage(wal);
    WriteAll(path + "-wal", wal);

    Log log;
    log.SetQuiet(true);
    auto s = Open(path, log);
    EXPECT_TRUE(s->onDisk());
    const int m = Prefix(*s, kWrites);
    if (c.prefix >= 0) {
      EXPECT_EQ(m, c.prefix);
    } else {
      EXPECT_GT(m, 0);
      EXPECT_LT(m, kWrites);
    }
    if (c.logFragment) {
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_NE(log.lines()[0].find(c.logFragment), std::string::npos) << log.lines()[0];
      EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
    } else {
      EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
    // The main file is never moved; a log SQLite cannot read is kept aside for a human.
    const std::vector<std::string> aside = CorruptNames(folder);
    if (c.walMoved) {
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(aside[0], std::string("save.db-wal") + kStamp);
      EXPECT_EQ(ReadAll(folder + "/" + aside[0]), wal);
    } else {
      EXPECT_TRUE(aside.empty());
    }
    // And the store goes on working.
    s->SetInt("after", 1);
    s.reset();
    Log log2;
    log2.SetQuiet(true);
    auto again = Open(path, log2);
    EXPECT_EQ(again->GetInt("after"), 1);
    EXPECT_EQ(Prefix(*again, kWrites), m);
    EXPECT_TRUE(log2.lines().empty());
  }
}

TEST_F(Recovery, SoundWriteAheadLogIsKeptAtTheSmallestAndLargestPageSizes) {
  constexpr int kWrites = 40;
  struct Case {
    int pageSize;
    bool cutShort;  // the last record cut short, as by a kill in the middle of a write
  };
  const Case cases[] = {{512, false}, {512, true}, {65536, false}, {65536, true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pageSize) + (c.cutShort ? ", cut short" : ", whole"));
    const std::string folder = dir.File("pages" + std::to_string(n++));
    fs::create_directories(folder);
    const std::string path = folder + "/save.db";
    LeaveAfterKill(kWrites, path, c.pageSize);
    std::string wal = ReadAll(path + "-wal");
    ASSERT_GT(wal.size(), 32u + static_cast<std::size_t>(c.pageSize + 24) * kWrites);
    ASSERT_EQ(WalPageSize(wal), c.pageSize);
    if (c.cutShort) {
      wal.resize(wal.size() - 100);
      WriteAll(path + "-wal", wal);
    }

    Log log;
    log.SetQuiet(true);
    auto s = Open(path, log);
    EXPECT_TRUE(s->onDisk());
    EXPECT_EQ(Prefix(*s, kWrites), c.cutShort ? kWrites - 1 : kWrites);
    EXPECT_TRUE(CorruptNames(folder).empty());
    if (c.cutShort) {
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_NE(log.lines()[0].find("partial record"), std::string::npos) << log.lines()[0];
    } else {
      EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
  }
}

TEST_F(Recovery, EveryWriteReportedBeforeAKillIsThere) {
  // A child process writes and reports each write through a pipe once Set has returned; it is
  // killed mid-stream. Every reported write must be in the store afterwards, and the writes of a
  // transaction must be there all together or not at all.
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    const std::string file = dir.File("kill" + std::to_string(round) + ".db");
    const Synchronous sync = round == 3 ? Synchronous::Full : Synchronous::Normal;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      Log quiet;
      quiet.SetQuiet(true);
      KvStoreOptions o;
      o.synchronous = sync;
      auto s = KvStore::Open(file, o, quiet);
      for (std::int32_t i = 0;; ++i) {
        s->SetInt(Key(i), i * 3);
        if (i % 4 == 0) {
          auto tx = s->Begin();
          s->SetString("a" + std::to_string(i), "first half");
          s->SetRecord("b" + std::to_string(i), Record().SetInt("i", i));
          tx.Commit();
        }
        if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
      }
    }
    close(fds[1]);
    const std::int32_t target = 150 + 97 * round;
    std::int32_t last = -1, v = 0;
    while (last < target && read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) last = v;
    kill(pid, SIGKILL);
    while (read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) last = v;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_GE(last, target);
    EXPECT_TRUE(fs::exists(file + "-wal"));  // killed, so never merged into the main file

    Log log;
    log.SetQuiet(true);
    auto s = Open(file, log);
    for (int i = 0; i <= last; ++i) ASSERT_EQ(s->GetInt(Key(i), -1), i * 3) << Key(i) << " of " << last;
    for (int i = 0; i <= last + 8; i += 4)
      ASSERT_EQ(s->Has("a" + std::to_string(i)), s->Has("b" + std::to_string(i))) << i;
    // A kill in the middle of a write may leave a partial record at the end of the log: said once.
    ASSERT_LE(log.lines().size(), 1u);
    if (!log.lines().empty()) {
      EXPECT_NE(log.lines()[0].find("partial record"), std::string::npos) << log.lines()[0];
    }
  }
}

TEST_F(Recovery, WritesBlockedByAnotherProgramAreLoggedAndKeptForTheRun) {
  const std::string path = dir.File("save.db");
  Log log;
  log.SetQuiet(true);
  auto s = Open(path, log);
  s->SetInt("GoldCoins", 1);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO kv VALUES('x', 1, 1);", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  s->SetInt("GoldCoins", 2);
  s->SetInt("GoldCoins", 3);
  EXPECT_EQ(s->GetInt("GoldCoins"), 3);  // the game plays on with the value
  ASSERT_EQ(log.lines().size(), 1u);     // one line, not one per write
  EXPECT_NE(log.lines()[0].find("could not save \"GoldCoins\""), std::string::npos) << log.lines()[0];
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  s->SetInt("GoldCoins", 4);
  s.reset();
  auto again = Open(path, log);
  EXPECT_EQ(again->GetInt("GoldCoins"), 4);
  EXPECT_EQ(log.lines().size(), 1u);
}
