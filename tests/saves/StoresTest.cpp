/*
 * Checks how saved values behave in the two stores reached through an Engine, PrefsStore and
 * SaveStore: in memory without a profile, on disk after OpenProfile, and through the helpers that
 * clamp or replace values out of range. One engine stands for one run of the game, so a test that
 * needs a restart lets the first engine go out of scope and builds another on the same directory.
 * Where a profile is used, OpenProfile comes before the first use of a store. The engine's log is
 * checked along with the values, because bad data should be reported once and good data not at
 * all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "platform/clock/LocalClock.h"
#include "platform/core/Engine.h"
#include "powers/PowerPickUp.h"
#include "saves/CarsList.h"
#include "saves/Keys.h"
#include "saves/PowerKeys.h"
#include "saves/PrefsStore.h"
#include "saves/SaveStore.h"
#include "saves/RaceValues.h"
#include "saves/Saturating.h"
#include "saves/SavedIndex.h"
#include "tests/platform/storage/TempDir.h"

using namespace platform;
using namespace game;

namespace {

// Builds a chest whose fields follow from the index, so that samples differ: index 2 gives 500
// gold and an opened chest, index 3 gives 750 gold and a closed one. The time is a day added to a
// fixed date, 2 July 2024 at 18:30, so no clock is involved.
ChestInfo SampleChest(int index) {
  ChestInfo c;
  c.chestIndex = index;
  c.achievedTime = DateTime(2024, 7, 1, 18, 30) + TimeSpan::FromDays(1);
  c.goldCoins = 250 * index;
  c.diamondCoins = 5;
  c.powerValue = 7;
  c.carValue = {19, 43};
  c.isChestOpened = index % 2 == 0;
  return c;
}

}  // namespace

TEST(Stores, WithoutAProfileEachEngineGetsItsOwnMemoryStores) {
  Engine a, b;
  a.log().SetQuiet(true);
  PrefsStore& prefs = PrefsStore::Of(a);
  // The same address on a second call shows that the engine keeps one store, so separate callers
  // see each other's writes.
  EXPECT_EQ(&PrefsStore::Of(a), &prefs);
  EXPECT_FALSE(prefs.kv().onDisk());
  prefs.SetInt(keys::SelectedCar, 4);
  // Engine b has a store of its own, so the 4 saved through a is absent here and GetInt falls back
  // to 0.
  EXPECT_EQ(PrefsStore::Of(b).GetInt(keys::SelectedCar), 0);
  SaveStore& save = SaveStore::Of(a);
  EXPECT_EQ(&SaveStore::Of(a), &save);
  EXPECT_EQ(save.Load(keys::GoldCoins, keys::GoldCoinsDefault), 2500);
}

TEST(Stores, ProfileKeepsEveryTypeAcrossRuns) {
  testing_storage::TempDir dir;
  const std::string profile = dir.File("toyrace");
  const std::vector<ChestInfo> chests{SampleChest(1), SampleChest(2)};
  {
    // This engine is the first run. It ends with the block, so the reads further down come from
    // the files and not from stores still held in memory.
    Engine engine;
    OpenProfile(engine, profile, Synchronous::Normal);
    PrefsStore& prefs = PrefsStore::Of(engine);
    SaveStore& save = SaveStore::Of(engine);
    EXPECT_TRUE(prefs.kv().onDisk());
    EXPECT_TRUE(save.kv().onDisk());
    prefs.SetInt(keys::CarLocked(12), 1);
    prefs.SetInt(keys::LevelWon(5), 1);
    prefs.SetInt(keys::Stars(5), 3);
    // 0.75 and the -12.5 below are exact in binary, which lets the reads after the restart be
    // compared for equality.
    prefs.SetFloat("Volume", 0.75f);
    prefs.SetString(keys::Which_GameMode, "Arcade");
    save.Save(keys::GoldCoins, 1234);
    save.Save(keys::FirstTimeOpen, false);
    save.Save(keys::MusicValue, -12.5f);
    save.Save(keys::FreeSpin, DateTime(2024, 7, 2, 9, 15));
    save.Save("OneChest", SampleChest(3));
    save.Save(keys::ListOfChest, chests);
  }
  EXPECT_TRUE(std::filesystem::exists(profile + "/prefs.db"));
  EXPECT_TRUE(std::filesystem::exists(profile + "/save.db"));
  Engine engine;
  // The second run asks for another durability mode than the one that wrote the files; the mode
  // must not affect what can be read back.
  OpenProfile(engine, profile, Synchronous::Full);
  PrefsStore& prefs = PrefsStore::Of(engine);
  SaveStore& save = SaveStore::Of(engine);
  // The keys are spelled out here instead of composed, so this also fixes the names under which
  // the values lie on disk.
  EXPECT_EQ(prefs.GetInt("CarLocked12"), 1);
  EXPECT_EQ(prefs.GetInt("5"), 1);
  EXPECT_EQ(prefs.GetInt("Stars5"), 3);
  EXPECT_EQ(prefs.GetFloat("Volume"), 0.75f);
  EXPECT_EQ(prefs.GetString(keys::Which_GameMode), "Arcade");
  // The defaults passed to Load differ from the saved values, so a lost value cannot pass by way
  // of its default.
  EXPECT_EQ(save.Load(keys::GoldCoins, 0), 1234);
  EXPECT_FALSE(save.Load(keys::FirstTimeOpen, true));
  EXPECT_EQ(save.Load(keys::MusicValue, 0.0f), -12.5f);
  EXPECT_EQ(save.Load(keys::FreeSpin, keys::FreeSpinDefault), DateTime(2024, 7, 2, 9, 15));
  EXPECT_EQ(save.Load("OneChest", ChestInfo{}), SampleChest(3));
  EXPECT_EQ(save.Load(keys::ListOfChest, std::vector<ChestInfo>{}), chests);
  // The two stores are separate files: a key of one is not in the other.
  EXPECT_FALSE(prefs.HasKey(keys::GoldCoins));
  EXPECT_FALSE(save.KeyExists(keys::Stars(5)));
  EXPECT_TRUE(engine.log().lines().empty());
}

TEST(Stores, ProfileOpensBothStoresWithTheDurabilityModeAsked) {
  testing_storage::TempDir dir;
  // Both modes use the same directory. The engine of the first pass is destroyed at the end of its
  // iteration, which matters because a profile still in use would be refused.
  for (Synchronous mode : {Synchronous::Full, Synchronous::Normal}) {
    SCOPED_TRACE(mode == Synchronous::Full ? "full" : "normal");
    Engine engine;
    OpenProfile(engine, dir.File("toyrace"), mode);
    // Each store has its own database, so the mode is checked on both.
    EXPECT_EQ(PrefsStore::Of(engine).kv().synchronous(), mode);
    EXPECT_EQ(SaveStore::Of(engine).kv().synchronous(), mode);
  }
}

TEST(Profile, ASecondGameOnTheProfileIsRefusedUntilTheFirstEnds) {
  testing_storage::TempDir dir;
  const std::string profile = dir.File("toyrace");
  {
    // The first engine holds the profile until the outer block closes, which covers the whole life
    // of the second one.
    Engine first;
    ASSERT_EQ(OpenProfile(first, profile, Synchronous::Normal), ProfileOpen::Opened);
    SaveStore::Of(first).Save(keys::GoldCoins, 100);
    {
      Engine second;
      EXPECT_EQ(OpenProfile(second, profile, Synchronous::Normal), ProfileOpen::InUse);
      // Nothing of the profile was opened: the second game cannot write back a stale balance.
      EXPECT_FALSE(SaveStore::Of(second).kv().onDisk());
    }
    // The refused attempt has come and gone by now, and the first game must still be able to read
    // and write: 100 + 50 is what the next run finds.
    SaveStore::Of(first).Save(keys::GoldCoins, SaveStore::Of(first).Load(keys::GoldCoins, 0) + 50);
  }
  // This opening succeeds only because the first engine went out of scope just above.
  Engine next;
  ASSERT_EQ(OpenProfile(next, profile, Synchronous::Normal), ProfileOpen::Opened);
  EXPECT_EQ(SaveStore::Of(next).Load(keys::GoldCoins, 0), 150);
}

TEST(SavedValues, SumsStopAtTheEndsOfTheirType) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max(), kMin64 = std::numeric_limits<std::int64_t>::min();
  struct Case {
    int a, b, sum;
  };
  // A sum past the end stops there: kMax - 5 + 100 would pass the top by 95 and gives kMax. The
  // negative range of int is one longer than the positive, so kMax + kMin is exactly -1 and must
  // not be clamped, although both operands are at their limits.
  for (const Case c : {Case{2500, 100, 2600}, Case{kMax, 1, kMax}, Case{kMax - 5, 100, kMax}, Case{kMin, -1, kMin},
                       Case{kMax, kMin, -1}, Case{-3, 5, 2}})
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
  EXPECT_EQ(SaturatingAdd(kMax64, std::int64_t{1}), kMax64);
  EXPECT_EQ(SaturatingAdd(kMin64, std::int64_t{-1}), kMin64);
  // This sum lands on the limit without passing it, the last case before clamping starts.
  EXPECT_EQ(SaturatingAdd(kMax64 - 1, std::int64_t{1}), kMax64);
}

TEST(SavedValues, ReadInRangeKeepsAGoodValueAndReportsABadOneOnce) {
  Engine engine;
  PrefsStore& prefs = PrefsStore::Of(engine);
  struct Case {
    int saved, read;
  };
  // Both bounds, 0 and 5, count as inside. One step outside, 6 and -1 give the default 1, which is
  // neither bound, so clamping to the nearer end would fail here.
  for (const Case c : {Case{0, 0}, Case{5, 5}, Case{6, 1}, Case{-1, 1}, Case{std::numeric_limits<int>::min(), 1}}) {
    prefs.SetInt("Cycle", c.saved);
    EXPECT_EQ(ReadInRange(prefs, "Cycle", 1, 0, 5), c.read) << c.saved;
  }
  EXPECT_TRUE(engine.log().Contains("Saved \"Cycle\" = -2147483648 is outside 0..5; using 1"));
  const std::size_t lines = engine.log().lines().size();
  EXPECT_EQ(ReadInRange(prefs, "Cycle", 1, 0, 5), 1);
  EXPECT_EQ(engine.log().lines().size(), lines) << "one line until the key is written again";
  // A key that was never saved gives the default as well, here 3.
  EXPECT_EQ(ReadInRange(prefs, "Absent", 3, 0, 5), 3);
}

TEST(SavedValues, APowerTimeOutsideItsRangeLastsTheNearerEnd) {
  Engine engine;
  PrefsStore& prefs = PrefsStore::Of(engine);
  using Type = PowerPickUp::PowerType;
  struct Case {
    int saved, seconds;
  };
  // Unlike ReadInRange, which falls back to a default, this read clamps: 61 and 2000000000 become
  // 60, and -5 becomes 0. The type FreezeBall takes its seconds from the key "FreezeTime".
  for (const Case c : {Case{4, 4}, Case{0, 0}, Case{60, 60}, Case{61, 60}, Case{-5, 0}, Case{2000000000, 60}}) {
    prefs.SetInt("FreezeTime", c.saved);
    EXPECT_EQ(SavedPowerTime(prefs, Type::FreezeBall), c.seconds) << c.saved;
  }
  EXPECT_TRUE(engine.log().Contains("Saved \"FreezeTime\" = 2000000000 is outside 0..60; using 60"));
}

TEST(Profile, ASavedOnlineModeIsIgnoredWithOneLogLine) {
  testing_storage::TempDir dir;
  const std::string profile = dir.File("toyrace");
  // "Championship" is the control: it must come back unchanged with an empty log, while the online
  // mode reads as "Arcade" with one line.
  for (const char* mode : {"OnlineMultiPlayer", "Championship"}) {
    SCOPED_TRACE(mode);
    {
      // The mode is written in one run and read in the next, so the second engine meets it as a
      // value already in the profile.
      Engine engine;
      ASSERT_EQ(OpenProfile(engine, profile, Synchronous::Normal), ProfileOpen::Opened);
      PrefsStore::Of(engine).SetString(keys::Which_GameMode, mode);
    }
    Engine engine;
    ASSERT_EQ(OpenProfile(engine, profile, Synchronous::Normal), ProfileOpen::Opened);
    const bool online = std::string_view(mode) == keys::GameModeOnline;
    EXPECT_EQ(PrefsStore::Of(engine).GetString(keys::Which_GameMode), online ? "Arcade" : mode);
    EXPECT_EQ(engine.log().lines().size(), online ? 1u : 0u);
    EXPECT_EQ(engine.log().Contains("Saved game mode \"OnlineMultiPlayer\" is not played in this game"), online);
  }
}

TEST(RaceValues, AreReadAsTheRaceReadsThemAndPinnedOnlyForTheRaceKeys) {
  using K = platform::ScriptValue::Kind;
  Engine engine;
  engine.log().SetQuiet(true);
  PrefsStore& prefs = PrefsStore::Of(engine);
  prefs.SetInt("PoliceCount", 3);
  prefs.SetString("PP_1_Desktop_Acceleration", "W");
  prefs.SetString("SelectedCar", "seven");  // unreadable as an int: the race reads its default
  // Returns a marker when the key is not in the list. Its key "missing" matches no expected entry,
  // so a race key dropped from the list fails even where the expected kind is Absent.
  auto find = [](const std::vector<platform::ScriptValue>& values, const std::string& key) {
    for (const auto& v : values)
      if (v.key == key) return v;
    return platform::ScriptValue{"missing", K::Absent, -1, ""};
  };
  const std::vector<platform::ScriptValue> read = ReadRaceValues(prefs);
  // Keys without a saved value still get an entry, so the result is as long as the list of race
  // keys.
  EXPECT_EQ(read.size(), RaceValueKeys().size());
  EXPECT_EQ(find(read, "PoliceCount"), (platform::ScriptValue{"PoliceCount", K::Number, 3, ""}));
  // This key and "Call PoliceTime" were not saved, so they arrive as the numbers the race would
  // fall back to, 5 and 10. A binding that was not saved, such as "PP_2_Pad_Pause", stays Absent
  // instead.
  EXPECT_EQ(find(read, "CallPoliceCount"), (platform::ScriptValue{"CallPoliceCount", K::Number, 5, ""}));
  EXPECT_EQ(find(read, "Call PoliceTime"), (platform::ScriptValue{"Call PoliceTime", K::Number, 10, ""}));
  EXPECT_EQ(find(read, "SelectedCar"), (platform::ScriptValue{"SelectedCar", K::Number, 0, ""}));
  EXPECT_EQ(find(read, "PP_1_Desktop_Acceleration"), (platform::ScriptValue{"PP_1_Desktop_Acceleration", K::Text, 0, "W"}));
  EXPECT_EQ(find(read, "PP_2_Pad_Pause"), (platform::ScriptValue{"PP_2_Pad_Pause", K::Absent, 0, ""}));

  // Four cases in one call: a number that replaces the saved 3, a binding recorded as absent
  // although "W" is saved, a key that is no race value, and a race key of the wrong kind. The last
  // two are left out with a log line each and do not stop the others.
  PinRaceValues(prefs,
                {{"PoliceCount", K::Number, 0, ""},
                 {"PP_1_Desktop_Acceleration", K::Absent, 0, ""},
                 {"GoldCoins", K::Number, 999999, ""},
                 {"PoliceCalled", K::Text, 0, "yes"}},
                engine.log());
  // The default -1 tells a pinned 0 from a missing key. In the same way, the binding pinned as
  // Absent must hide the saved "W".
  EXPECT_EQ(prefs.GetInt("PoliceCount", -1), 0);
  EXPECT_FALSE(prefs.HasKey("PP_1_Desktop_Acceleration"));
  EXPECT_FALSE(prefs.kv().IsPinned("GoldCoins"));
  EXPECT_FALSE(prefs.kv().IsPinned("PoliceCalled"));
  EXPECT_TRUE(engine.log().Contains("Recorded value of \"GoldCoins\" left out: a race does not read it"));
  EXPECT_TRUE(engine.log().Contains("Recorded value of \"PoliceCalled\" left out: it should be a whole number"));
}

TEST(Stores, FreshInstallReadsTheCatalogueDefaults) {
  Engine engine;
  PrefsStore& prefs = PrefsStore::Of(engine);
  SaveStore& save = SaveStore::Of(engine);
  EXPECT_EQ(save.Load(keys::GoldCoins, keys::GoldCoinsDefault), 2500);
  EXPECT_EQ(save.Load(keys::DiamondCoins, keys::DiamondCoinsDefault), 100);
  EXPECT_EQ(prefs.GetInt(keys::CurrentLevel, keys::CurrentLevelDefault), 1);
  EXPECT_EQ(prefs.GetInt(keys::SkillLevel), 0);
  EXPECT_EQ(prefs.GetInt(keys::RANK), 0);
  // The counter of each power in the table starts at the same default, so a power added there is
  // covered too.
  for (const PowerKeys& p : keys::Powers) EXPECT_EQ(prefs.GetInt(p.countKey, keys::PowerCountDefault), 5);
  EXPECT_TRUE(save.Load(keys::FirstTimeOpen, keys::FirstTimeOpenDefault));
  EXPECT_EQ(save.Load(keys::TutorialIndex, keys::TutorialIndexDefault), 1);
  EXPECT_EQ(save.Load(keys::Locale, keys::LocaleDefault), 3);
  EXPECT_TRUE(save.Load(keys::ListOfChest, std::vector<ChestInfo>{}).empty());
  EXPECT_EQ(prefs.GetString(keys::Which_GameMode), "");
  EXPECT_FALSE(prefs.HasKey(keys::GoldCoins));
  EXPECT_FALSE(save.KeyExists(keys::GoldCoins));  // reading a default writes nothing
  // Missing keys are normal on a first start, so falling back to defaults must not log anything.
  EXPECT_TRUE(engine.log().lines().empty());
}

TEST(Stores, RelativeDateDefaultsFollowTheClockAtTheRead) {
  Engine engine;
  SaveStore& save = SaveStore::Of(engine);  // the clock may be registered after the store
  // The test keeps its own pointer to the registered clock, so that it can move the time the
  // engine sees.
  auto clock = std::make_shared<FixedLocalClock>(DateTime(2024, 3, 1, 10, 0));
  LocalClock::Register(engine, clock);
  // These defaults are offsets from now: 25 hours back for FreeSpin, 24 for AdChestTimer, 6 for
  // DailyRewardTimer and none for AdSpin. From 10:00 on 1 March the first two land on 29 February,
  // as 2024 is a leap year.
  EXPECT_EQ(save.Load(keys::FreeSpin, keys::FreeSpinDefault), DateTime(2024, 2, 29, 9, 0));
  EXPECT_EQ(save.Load(keys::AdChestTimer, keys::AdChestTimerDefault), DateTime(2024, 2, 29, 10, 0));
  EXPECT_EQ(save.Load(keys::DailyRewardTimer, keys::DailyRewardTimerDefault), DateTime(2024, 3, 1, 4, 0));
  EXPECT_EQ(save.Load(keys::AdSpin, keys::AdSpinDefault), DateTime(2024, 3, 1, 10, 0));
  clock->Advance(TimeSpan::FromHours(30));
  // After 30 hours the clock stands at 16:00 on 2 March, and 25 hours before that is 15:00 on 1
  // March. The default is worked out at the read, not fixed when the store was made.
  EXPECT_EQ(save.Load(keys::FreeSpin, keys::FreeSpinDefault), DateTime(2024, 3, 1, 15, 0));
  EXPECT_EQ(save.Now(), DateTime(2024, 3, 2, 16, 0));
  // A saved value does not move with the clock.
  save.Save(keys::FreeSpin, DateTime(2024, 1, 1));
  clock->Advance(TimeSpan::FromDays(3));
  EXPECT_EQ(save.Load(keys::FreeSpin, keys::FreeSpinDefault), DateTime(2024, 1, 1));
}

// The records are written through kv(), beneath the typed Save, because Save takes a whole
// ChestInfo and could not leave a field out or give it the wrong type.
TEST(Stores, ChestRecordsReadOlderSavesFieldByField) {
  Engine engine;
  engine.log().SetQuiet(true);
  SaveStore& save = SaveStore::Of(engine);
  // Written by an older version: no "carValue" and no "isChestOpened"; one field damaged.
  save.kv().SetRecordList(keys::ListOfChest,
                          {Record().SetInt("chestIndex", 1).SetInt("goldCoins", 300).SetString("powerValue", "7"),
                           Record().SetInt("chestIndex", 2).SetInt("diamondCoins", 1LL << 40)});
  const std::vector<ChestInfo> chests = save.Load(keys::ListOfChest, std::vector<ChestInfo>{});
  ASSERT_EQ(chests.size(), 2u);
  EXPECT_EQ(chests[0].chestIndex, 1);
  EXPECT_EQ(chests[0].goldCoins, 300);
  EXPECT_EQ(chests[0].powerValue, 0);  // the damaged field alone reads as its default
  EXPECT_TRUE(chests[0].carValue.empty());
  EXPECT_FALSE(chests[0].isChestOpened);
  EXPECT_EQ(chests[1].chestIndex, 2);
  EXPECT_EQ(chests[1].diamondCoins, 0);  // beyond an int
}

TEST(Stores, WrongTypesAndOversizedIntsReadAsDefaultsWithOneLine) {
  Engine engine;
  engine.log().SetQuiet(true);
  SaveStore& save = SaveStore::Of(engine);
  PrefsStore& prefs = PrefsStore::Of(engine);
  save.Save(keys::FirstTimeOpen, false);
  // Reading the saved false as an int gives the caller's 7, not 0: a bool is not converted. The
  // three reads with wrong types return their own defaults but share one log line, because the key
  // was not written in between.
  EXPECT_EQ(save.Load(keys::FirstTimeOpen, 7), 7);
  EXPECT_EQ(save.Load(keys::FirstTimeOpen, SampleChest(1)), SampleChest(1));
  EXPECT_EQ(save.Load(keys::FirstTimeOpen, DateTime(2020, 1, 1)), DateTime(2020, 1, 1));
  EXPECT_EQ(engine.log().lines().size(), 1u);
  // kv() accepts a number wider than int. 1 << 40 is above 2147483647, and cutting it down to 32
  // bits would give 0, so the 9 shows that the default was used. The second read adds no line.
  prefs.kv().SetInt(keys::GoldCoins, 1LL << 40);
  EXPECT_EQ(prefs.GetInt(keys::GoldCoins, 9), 9);
  EXPECT_EQ(prefs.GetInt(keys::GoldCoins, 9), 9);
  EXPECT_EQ(engine.log().lines().size(), 2u);
  EXPECT_TRUE(engine.log().Contains("beyond the int range"));
  prefs.SetString(keys::SelectedCar, "3");
  // The text "3" is not parsed as a number. The line it logs is the third, since both stores
  // report to the same engine log.
  EXPECT_EQ(prefs.GetInt(keys::SelectedCar), 0);
  EXPECT_EQ(engine.log().lines().size(), 3u);
}

TEST(Stores, TransactionsGroupWritesOfBothStores) {
  Engine engine;
  PrefsStore& prefs = PrefsStore::Of(engine);
  {
    // The transaction lives as long as tx, so it needs a name: a temporary would end before the
    // write. Leaving the block without Commit drops the write, and the key is absent afterwards.
    auto tx = prefs.Begin();
    prefs.SetInt(keys::SkillLevel, 3);
  }
  EXPECT_FALSE(prefs.HasKey(keys::SkillLevel));
  SaveStore& save = SaveStore::Of(engine);
  {
    auto tx = save.Begin();
    save.Save(keys::GoldCoins, 10);
    // Without this call the 10 would be dropped at the end of the block, like the skill level
    // above.
    tx.Commit();
  }
  EXPECT_EQ(save.Load(keys::GoldCoins, 0), 10);
}

TEST(SavedIndex, SelectedCarOutsideTheCatalogueFallsBackToCarZero) {
  struct Case {
    const char* what;
    std::function<void(PrefsStore&)> store;
    int size;
    int expected;
    bool logs;
  };
  // With 120 cars the valid indexes are 0..119, so 119 is kept while 120 falls back to 0 and is
  // logged. An empty catalogue has no valid index, yet the result is still 0 and nothing is
  // logged, so a result of 0 does not prove that there is a car.
  const Case cases[] = {
      {"absent", [](PrefsStore&) {}, 120, 0, false},
      {"inside", [](PrefsStore& p) { p.SetInt(keys::SelectedCar, 37); }, 120, 37, false},
      {"last car", [](PrefsStore& p) { p.SetInt(keys::SelectedCar, 119); }, 120, 119, false},
      {"one past the end", [](PrefsStore& p) { p.SetInt(keys::SelectedCar, 120); }, 120, 0, true},
      {"negative", [](PrefsStore& p) { p.SetInt(keys::SelectedCar, -1); }, 120, 0, true},
      {"huge", [](PrefsStore& p) { p.SetInt(keys::SelectedCar, std::numeric_limits<int>::max()); }, 120, 0, true},
      {"empty catalogue", [](PrefsStore& p) { p.SetInt(keys::SelectedCar, 3); }, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each case starts with an empty store and an empty log, which the absent
    // case and the line counts depend on.
    Engine engine;
    engine.log().SetQuiet(true);
    PrefsStore& prefs = PrefsStore::Of(engine);
    c.store(prefs);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SelectedCarIndex(prefs, c.size, engine.log()), c.expected);
    ASSERT_EQ(engine.log().lines().size(), c.logs ? 1u : 0u);  // once, not once per read
    if (c.logs) {
      EXPECT_TRUE(engine.log().Contains("\"SelectedCar\""));
    }
  }
}

TEST(SavedIndex, ReadIndexWorksOnTheSaveStoreAndReportsAgainAfterANewValue) {
  Engine engine;
  engine.log().SetQuiet(true);
  SaveStore& save = SaveStore::Of(engine);
  save.Save(keys::Locale, 40);
  // A size of 15 allows 0..14, so 40 gives the locale default 3 and logs one line. The later 15 is
  // one past the end and logs a second line, because writing the key again allows a new report.
  EXPECT_EQ(ReadIndex(save, keys::Locale, keys::LocaleDefault, 15, engine.log()), 3);
  EXPECT_EQ(engine.log().lines().size(), 1u);
  save.Save(keys::Locale, 14);
  EXPECT_EQ(ReadIndex(save, keys::Locale, keys::LocaleDefault, 15, engine.log()), 14);
  save.Save(keys::Locale, 15);
  EXPECT_EQ(ReadIndex(save, keys::Locale, keys::LocaleDefault, 15, engine.log()), 3);
  EXPECT_EQ(engine.log().lines().size(), 2u);
}
