/*
 * Checks KvStore and Record through their public calls. A test typically writes values, lets the
 * store go at the end of a scope, then opens the same path again to see what reached the file. The
 * Store fixture supplies the folder, the path and a quiet Log shared by every store a test opens,
 * so several tests also count log lines: an unexpected message fails them just as a wrong value
 * does. Where memory and disk could disagree, as after a rollback or with pinned keys, the same
 * questions are asked before and after reopening.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/clock/LocalClock.h"
#include "platform/log/Log.h"
#include "platform/storage/KvStore.h"
#include "tests/platform/storage/TempDir.h"

using namespace platform;
using testing_storage::TempDir;

namespace {

// googletest builds a new fixture for each test, so nothing carries over between them. Stores are
// locals of the test body and are therefore destroyed before log and before dir deletes the
// folder.
struct Store : ::testing::Test {
  TempDir dir;
  // Lines from every store opened in a test add up here, so the expected counts cover the whole
  // test and not just the latest open.
  Log log;
  std::string path;
  void SetUp() override {
    log.SetQuiet(true);
    // TempDir's path is empty when mkdtemp fails, and File would then give a path relative to the
    // working folder. A fatal failure in SetUp keeps the test body from running.
    ASSERT_FALSE(dir.path().empty());
    path = dir.File("profile/prefs.db");  // the folder does not exist yet
  }
  // Opens whatever path holds at the time of the call; the rollback test changes path between
  // cases to get a new file each time.
  std::unique_ptr<KvStore> Open(Synchronous sync = Synchronous::Normal) {
    KvStoreOptions o;
    o.synchronous = sync;
    return KvStore::Open(path, o, log);
  }
};

Record Chest() {
  Record r;
  // The values are fixed, so two calls to Chest compare equal and one can serve as the expected
  // result for the other. The label has quotes and a two-byte UTF-8 character, which a text form
  // must carry through intact.
  r.SetInt("chestIndex", 2)
      .SetDateTime("achievedTime", DateTime(2024, 5, 6, 7, 8, 9, 10))
      .SetFloat("weight", 0.25)
      .SetString("label", "Gold \"chest\" \xc3\xa9")
      .SetBool("isChestOpened", true)
      .SetIntList("carValue", {3, 19, -1});
  return r;
}

}  // namespace

TEST_F(Store, EveryTypeRoundTripsThroughTheFile) {
  const std::vector<Record> chests{Chest(), Record().SetInt("chestIndex", 3)};
  {
    // The inner scope destroys this store before the second Open, so the reads below come from the
    // file and not from this object's memory.
    auto s = Open();
    EXPECT_TRUE(s->onDisk());
    // The two int64 extremes would lose digits if integers ever passed through a double.
    s->SetInt("int.max", std::numeric_limits<std::int64_t>::max());
    s->SetInt("int.min", std::numeric_limits<std::int64_t>::min());
    s->SetInt("int.zero", 0);
    s->SetFloat("float", 0.1f);  // the game's floats pass through double unchanged
    s->SetFloat("float.inf", -std::numeric_limits<double>::infinity());
    // SQLite turns a NaN bound as a double into NULL, so a change to how floats are stored can
    // easily lose this one. NaN also never equals itself, which is why the read uses isnan and
    // checks the type separately.
    s->SetFloat("float.nan", std::numeric_limits<double>::quiet_NaN());
    s->SetString("string.empty", "");
    s->SetString("string.text", "Slow Down \xe0\xa4\xb9\xe0\xa4\xbf");
    // The explicit length of 3 matters: built from a plain C string, the value would end at the
    // NUL and hold only "a".
    s->SetString("string.nul", std::string_view("a\0b", 3));
    s->SetBool("bool.false", false);
    s->SetBool("bool.true", true);
    s->SetDateTime("date.min", DateTime::MinValue());
    s->SetDateTime("date.max", DateTime::MaxValue());
    s->SetDateTime("date", DateTime(2024, 2, 29, 23, 59, 59, 999) + TimeSpan(1234));
    s->SetRecord("record", Chest());
    s->SetRecordList("list", chests);
    s->SetRecordList("list.empty", {});
    s->SetInt("retyped", 5);
    s->SetString("retyped", "now a string");
    s->SetString("", "empty key");
    s->SetString("Slow DownTime", "spaces count");
    s->SetString("slow downtime", "and so does case");
  }
  auto s = Open();
  EXPECT_TRUE(s->onDisk());
  EXPECT_EQ(s->GetInt("int.max"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(s->GetInt("int.min"), std::numeric_limits<std::int64_t>::min());
  // The default differs from the stored value, here 7 against 0, so a lost key cannot pass for a
  // stored one. The empty string, false, the minimum date and the empty list are read the same
  // way.
  EXPECT_EQ(s->GetInt("int.zero", 7), 0);
  EXPECT_EQ(static_cast<float>(s->GetFloat("float")), 0.1f);
  EXPECT_EQ(s->GetFloat("float.inf"), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(s->GetFloat("float.nan")));
  EXPECT_EQ(s->TypeOf("float.nan"), ValueType::Float);
  EXPECT_TRUE(s->Has("string.empty"));
  EXPECT_EQ(s->GetString("string.empty", "default"), "");
  EXPECT_EQ(s->GetString("string.text"), "Slow Down \xe0\xa4\xb9\xe0\xa4\xbf");
  EXPECT_EQ(s->GetString("string.nul"), std::string("a\0b", 3));
  EXPECT_FALSE(s->GetBool("bool.false", true));
  EXPECT_TRUE(s->GetBool("bool.true"));
  EXPECT_EQ(s->GetDateTime("date.min", DateTime(2000, 1, 1)), DateTime::MinValue());
  EXPECT_EQ(s->GetDateTime("date.max"), DateTime::MaxValue());
  EXPECT_EQ(s->GetDateTime("date"), DateTime(2024, 2, 29, 23, 59, 59, 999) + TimeSpan(1234));
  EXPECT_EQ(s->GetRecord("record"), Chest());
  EXPECT_EQ(s->GetRecordList("list"), chests);
  EXPECT_EQ(s->TypeOf("list.empty"), ValueType::RecordList);
  EXPECT_TRUE(s->GetRecordList("list.empty", chests).empty());
  EXPECT_EQ(s->TypeOf("retyped"), ValueType::String);
  EXPECT_EQ(s->GetString("retyped"), "now a string");
  EXPECT_EQ(s->GetString(""), "empty key");
  EXPECT_EQ(s->GetString("Slow DownTime"), "spaces count");
  EXPECT_EQ(s->GetString("slow downtime"), "and so does case");
  EXPECT_FALSE(s->Has("Slow Downtime"));
  // 22 writes, two of them to "retyped", leave 21 keys. Adding a key above means changing this
  // number.
  EXPECT_EQ(s->size(), 21u);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(Store, WrongTypeReadGivesTheDefaultAndOneLogLine) {
  auto s = Open();
  s->SetInt("GoldCoins", 2500);
  EXPECT_EQ(s->GetString("GoldCoins", "none"), "none");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("\"GoldCoins\" holds an int, read as a string"), std::string::npos) << log.lines()[0];
  // Read every tick, it still says so once.
  for (int i = 0; i < 50; ++i) {
    // Fifty rounds of four misreads add no line, although none of these types was asked for
    // before: the report is made once per stored value, not once per type requested.
    EXPECT_FALSE(s->GetBool("GoldCoins", false));
    // The store does not widen an int to a float. Record does, as the "weight" field in the next
    // test shows.
    EXPECT_EQ(s->GetFloat("GoldCoins", 1.5), 1.5);
    EXPECT_EQ(s->GetDateTime("GoldCoins", DateTime(2020, 1, 1)), DateTime(2020, 1, 1));
    EXPECT_TRUE(s->GetRecordList("GoldCoins").empty());
  }
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(s->GetInt("GoldCoins"), 2500);  // the value itself is untouched
  // A new value of the key may be misread again, and is reported again.
  s->SetInt("GoldCoins", 2400);
  EXPECT_EQ(s->GetString("GoldCoins"), "");
  // The write of 2400 re-armed the report, so the count goes from 1 to 2 even though key and type
  // are the same as before.
  EXPECT_EQ(log.lines().size(), 2u);
  // Absent keys are not an error.
  EXPECT_EQ(s->GetInt("Missing", 9), 9);
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(Store, RecordsReadOlderAndNewerSaves) {
  {
    auto s = Open();
    // A save written before "isChestOpened" and "carValue" existed.
    s->SetRecord("old", Record().SetInt("chestIndex", 1).SetInt("goldCoins", 250));
  }
  {
    auto s = Open();
    const Record r = s->GetRecord("old");
    EXPECT_EQ(r.GetInt("chestIndex"), 1);
    EXPECT_EQ(r.GetInt("goldCoins"), 250);
    EXPECT_FALSE(r.Has("isChestOpened"));
    EXPECT_TRUE(r.GetBool("isChestOpened", true));
    EXPECT_EQ(r.GetIntList("carValue", {7}), Record::IntList{7});
  }
  // A save from a later version, with a field type this one does not know, and a hand edit that
  // wrote a float field as an int.
  const std::optional<Record> newer =
      Record::FromJson(R"({"chestIndex":4,"future":{"x":1},"nothing":null,"mixed":[1,"a"],"weight":2})");
  // An object, a null and a mixed array are dropped field by field; they must not make the whole
  // record fail to parse, or a newer save would be unreadable.
  ASSERT_TRUE(newer);
  EXPECT_EQ(newer->GetInt("chestIndex"), 4);
  EXPECT_FALSE(newer->Has("future"));
  EXPECT_FALSE(newer->Has("nothing"));
  EXPECT_FALSE(newer->Has("mixed"));
  // The 2 is kept as an int and widened on reading, so it answers to both GetFloat and GetInt.
  EXPECT_EQ(newer->GetFloat("weight"), 2.0);
  EXPECT_EQ(newer->GetInt("weight"), 2);
  // Fields of the wrong type read as the default.
  EXPECT_EQ(Chest().GetInt("label", -1), -1);
  EXPECT_EQ(Chest().GetDateTime("label", DateTime(2001, 1, 1)), DateTime(2001, 1, 1));
  // A record needs an object at the root and a list needs an array; anything else, or text cut
  // short, gives no value instead of an empty one.
  EXPECT_FALSE(Record::FromJson("[1,2]"));
  EXPECT_FALSE(Record::FromJson("{\"a\":"));
  EXPECT_FALSE(Record::ListFromJson("{}"));
  // The 5 is not an object and is skipped, leaving two records out of three elements.
  EXPECT_EQ(Record::ListFromJson(R"([{"a":1},5,{"b":2}])")->size(), 2u);
}

TEST_F(Store, TransactionsCommitTogetherOrLeaveNothing) {
  {
    auto s = Open();
    s->SetInt("kept", 1);
    {
      // A Transaction destroyed without Commit rolls back, so leaving the scope is the rollback
      // being tested.
      auto tx = s->Begin();
      s->SetInt("kept", 2);
      s->SetString("added", "x");
      EXPECT_EQ(s->GetInt("kept"), 2);  // visible inside the transaction
    }  // not committed
    EXPECT_EQ(s->GetInt("kept"), 1);
    EXPECT_FALSE(s->Has("added"));
    EXPECT_FALSE(s->inTransaction());

    {
      auto tx = s->Begin();
      s->SetInt("a", 1);
      {
        auto inner = s->Begin();
        s->SetInt("b", 2);
        s->SetInt("a", 10);
      }  // inner rolled back, outer goes on
      // Undoing the inner transaction must return "a" to the outer one's 1, not to absent, which
      // is what it was before the outer began.
      EXPECT_EQ(s->GetInt("a"), 1);
      EXPECT_FALSE(s->Has("b"));
      {
        auto inner = s->Begin();
        s->SetInt("c", 3);
        inner.Commit();
      }
      tx.Commit();
    }
    {
      auto tx = s->Begin();
      {
        auto inner = s->Begin();
        s->SetInt("d", 4);
        // An inner commit only hands its writes to the outer transaction; nothing is final until
        // the outermost one commits.
        inner.Commit();
      }
      tx.Rollback();  // takes the committed inner transaction with it
    }
    EXPECT_FALSE(s->Has("d"));
    // A transaction moved out of its scope still ends once.
    KvStore::Transaction moved;
    {
      auto tx = s->Begin();
      s->SetInt("e", 5);
      // After the move, tx must own nothing. If its destructor still rolled back, "e" would be
      // lost and inTransaction would be false below.
      moved = std::move(tx);
    }
    EXPECT_TRUE(s->inTransaction());
    moved.Commit();
    // A second Commit on a finished handle has no effect.
    moved.Commit();
    EXPECT_FALSE(s->inTransaction());
  }
  auto s = Open();
  EXPECT_EQ(s->GetInt("kept"), 1);
  EXPECT_FALSE(s->Has("added"));
  EXPECT_EQ(s->GetInt("a"), 1);
  EXPECT_FALSE(s->Has("b"));
  EXPECT_EQ(s->GetInt("c"), 3);
  EXPECT_FALSE(s->Has("d"));
  EXPECT_EQ(s->GetInt("e"), 5);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(Store, OpensWithTheDurabilityModeAskedFor) {
  // One file opened in turn with each mode: the mode belongs to the open, not to the file, so
  // a player who switches the setting gets it at the next start.
  for (Synchronous mode : {Synchronous::Full, Synchronous::Normal, Synchronous::Full}) {
    SCOPED_TRACE(mode == Synchronous::Full ? "full" : "normal");
    auto s = Open(mode);
    ASSERT_TRUE(s->onDisk());
    // The last pass asks for Full on a file last opened with Normal, so a mode remembered from the
    // previous open would fail here.
    EXPECT_EQ(s->synchronous(), mode);
    s->SetInt("GoldCoins", 1);  // writing does not change it
    EXPECT_EQ(s->synchronous(), mode);
  }
  EXPECT_EQ(KvStore::OpenInMemory(log)->synchronous(), std::nullopt);
}

TEST_F(Store, RollbackOfAKeyWrittenTwiceBringsBackItsValueFromBefore) {
  // Undo must go back to the value from before the outer transaction. With 100, then 200, then
  // 300, a rollback that restored the latest overwritten value would stop at 200.
  struct Case {
    const char* what;
    bool existedBefore;  // "GoldCoins" held 100 before the transaction
    bool nested;         // the second write in an inner transaction that commits into the outer
  };
  const Case cases[] = {
      {"key held a value", true, false},
      {"key held a value, second write nested", true, true},
      {"key was absent", false, false},
      {"key was absent, second write nested", false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own file; otherwise "GoldCoins" from an earlier case would still exist
    // where the row says it was absent.
    path = dir.File("rollback" + std::to_string(n++) + ".db");
    {
      auto s = Open();
      if (c.existedBefore) s->SetInt("GoldCoins", 100);
      s->SetInt("DiamondCoins", 7);
      {
        auto tx = s->Begin();
        s->SetInt("GoldCoins", 200);
        s->SetInt("DiamondCoins", 8);
        if (c.nested) {
          auto inner = s->Begin();
          s->SetInt("GoldCoins", 300);
          // Once the inner transaction commits, its own undo value of 200 must not replace the
          // outer one's 100.
          inner.Commit();
        } else {
          s->SetInt("GoldCoins", 300);
        }
        EXPECT_EQ(s->GetInt("GoldCoins"), 300);
        tx.Rollback();
      }
      // In memory...
      EXPECT_EQ(s->Has("GoldCoins"), c.existedBefore);
      EXPECT_EQ(s->GetInt("GoldCoins", -1), c.existedBefore ? 100 : -1);
      EXPECT_EQ(s->GetInt("DiamondCoins"), 7);
    }
    // ...as on disk.
    auto s = Open();
    EXPECT_EQ(s->Has("GoldCoins"), c.existedBefore);
    EXPECT_EQ(s->GetInt("GoldCoins", -1), c.existedBefore ? 100 : -1);
    EXPECT_EQ(s->GetInt("DiamondCoins"), 7);
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(Store, MemoryStoreBehavesTheSame) {
  auto s = KvStore::OpenInMemory(log);
  EXPECT_FALSE(s->onDisk());
  s->SetRecordList("ListOfChest", {Chest()});
  {
    auto tx = s->Begin();
    s->SetInt("x", 1);
  }
  EXPECT_FALSE(s->Has("x"));
  EXPECT_EQ(s->GetRecordList("ListOfChest").at(0), Chest());
  EXPECT_EQ(s->GetInt("ListOfChest", 3), 3);
  // The one line comes from reading the list as an int; opening in memory and rolling back add
  // none.
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(Store, NoUsableFolderRunsFromMemoryWithOneLine) {
  // A file in the way stops the folder from being made even for root, whom permission bits would
  // not stop.
  testing_storage::WriteAll(dir.File("profile"), "a file where the folder should be");
  auto s = Open();
  EXPECT_FALSE(s->onDisk());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(path), std::string::npos);
  EXPECT_NE(log.lines()[0].find("will not be kept"), std::string::npos);
  s->SetInt("GoldCoins", 3);
  EXPECT_EQ(s->GetInt("GoldCoins"), 3);
  EXPECT_EQ(testing_storage::ReadAll(dir.File("profile")), "a file where the folder should be");
}

TEST_F(Store, APinnedKeyIsReadAndWrittenInMemoryAndTheFileKeepsItsValue) {
  {
    auto s = Open();
    s->SetInt("PoliceCount", 5);
    s->SetString("Binding", "W");
    s->SetInt("Score", 1);
  }
  {
    auto s = Open();
    // The three pins cover a key whose saved value is replaced, one that is hidden and one the
    // file has never held.
    s->PinInt("PoliceCount", 0);
    s->PinAbsent("Binding");
    s->PinString("Mode", "Arcade");
    EXPECT_EQ(s->GetInt("PoliceCount", -1), 0);
    EXPECT_FALSE(s->Has("Binding"));
    EXPECT_EQ(s->GetString("Binding", "none"), "none");
    EXPECT_EQ(s->TypeOf("Mode"), ValueType::String);
    EXPECT_EQ(s->GetString("Mode"), "Arcade");
    s->SetInt("PoliceCount", 1);
    s->SetString("Binding", "UpArrow");
    s->SetInt("Score", 2);  // not pinned: saved as ever
    EXPECT_EQ(s->GetInt("PoliceCount", -1), 1);
    EXPECT_EQ(s->GetString("Binding"), "UpArrow");
    {
      auto tx = s->Begin();
      s->SetInt("PoliceCount", 9);
      s->SetString("Mode", "Championship");
    }  // rolled back
    // Rollback returns to the 1 written during this run, not to the pinned 0 or the file's 5.
    EXPECT_EQ(s->GetInt("PoliceCount", -1), 1);
    EXPECT_EQ(s->GetString("Mode"), "Arcade");
    std::vector<std::string> keys = s->Keys();
    // Sorted so that the test does not depend on the order Keys returns. "Binding" is listed
    // because it was set after being pinned absent.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"Binding", "Mode", "PoliceCount", "Score"}));
  }
  auto s = Open();
  // Pins last only as long as the store object: with none set here, the saved 5 and "W" show again
  // and "Mode" is gone.
  EXPECT_EQ(s->GetInt("PoliceCount", -1), 5);
  EXPECT_EQ(s->GetString("Binding"), "W");
  EXPECT_FALSE(s->Has("Mode"));
  EXPECT_EQ(s->GetInt("Score", -1), 2);
}
