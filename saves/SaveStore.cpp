/*
 * Saves and loads typed values through one key-value store, turning chests into records and back.
 * Overloads of Load and Save pick the stored type from the argument's type, so a key has to be
 * loaded with the type it was saved with. Chests go through ToRecord and FromRecord, which must
 * agree on the field names below. The clock given at construction serves Now() and the defaults
 * that are relative to now.
 */
#include "saves/SaveStore.h"

#include <limits>

#include "platform/clock/LocalClock.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace game {

namespace {

// The fields of a chest record, as saved.
constexpr std::string_view kChestIndex = "chestIndex";
// These names are part of the saved data: after a change to one, records saved earlier read as if
// that field were missing.
constexpr std::string_view kAchievedTime = "achievedTime";
constexpr std::string_view kGoldCoins = "goldCoins";
constexpr std::string_view kDiamondCoins = "diamondCoins";
constexpr std::string_view kPowerValue = "powerValue";
constexpr std::string_view kCarValue = "carValue";
constexpr std::string_view kIsChestOpened = "isChestOpened";

bool FitsInt(std::int64_t v) {
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// Falls back to `def` without a log line, unlike the int Load below, which warns.
int IntField(const Record& r, std::string_view name, int def) {
  const std::int64_t v = r.GetInt(name, def);
  return FitsInt(v) ? static_cast<int>(v) : def;
}

Record ToRecord(const ChestInfo& c) {
  Record r;
  r.SetInt(kChestIndex, c.chestIndex);
  r.SetDateTime(kAchievedTime, c.achievedTime);
  r.SetInt(kGoldCoins, c.goldCoins);
  r.SetInt(kDiamondCoins, c.diamondCoins);
  r.SetInt(kPowerValue, c.powerValue);
  r.SetIntList(kCarValue, Record::IntList(c.carValue.begin(), c.carValue.end()));
  r.SetBool(kIsChestOpened, c.isChestOpened);
  return r;
}

// Fields missing from an older save keep ChestInfo's defaults.
ChestInfo FromRecord(const Record& r) {
  // Each read below offers the field's present value as its default, so the defaults are stated in
  // ChestInfo alone.
  ChestInfo c;
  c.chestIndex = IntField(r, kChestIndex, c.chestIndex);
  c.achievedTime = r.GetDateTime(kAchievedTime, c.achievedTime);
  c.goldCoins = IntField(r, kGoldCoins, c.goldCoins);
  c.diamondCoins = IntField(r, kDiamondCoins, c.diamondCoins);
  c.powerValue = IntField(r, kPowerValue, c.powerValue);
  // A car index beyond the int range is dropped by itself and the others are kept: from 2,
  // 3000000000 and 5, the chest gets 2 and 5.
  for (std::int64_t car : r.GetIntList(kCarValue))
    if (FitsInt(car)) c.carValue.push_back(static_cast<int>(car));
  c.isChestOpened = r.GetBool(kIsChestOpened, c.isChestOpened);
  return c;
}

}  // namespace

SaveStore::SaveStore(std::unique_ptr<KvStore> store, Clock now) : store_(std::move(store)), now_(std::move(now)) {
  // Calling an empty std::function throws, so a missing clock is replaced here and now_ can be
  // called without a check.
  if (!now_) now_ = [] { return SystemLocalClock().Now(); };
}

SaveStore& SaveStore::Of(Engine& engine) {
  if (SaveStore* s = engine.services().Get<SaveStore>()) return *s;
  auto store = std::make_shared<SaveStore>(KvStore::OpenInMemory(engine.log()), ClockOf(engine));
  SaveStore& ref = *store;
  Register(engine, std::move(store));
  return ref;
}

void SaveStore::Register(Engine& engine, std::shared_ptr<SaveStore> store) {
  engine.services().Set<SaveStore>(std::move(store));
}

SaveStore::Clock SaveStore::ClockOf(Engine& engine) {
  // Holds the engine by reference, so the clock must not be called after the engine is gone.
  // LocalClock is looked up at each call, not kept.
  return [&engine] { return LocalClock::Of(engine).Now(); };
}

int SaveStore::Load(std::string_view key, int def) const {
  const std::int64_t v = store_->GetInt(key, def);
  // Must come before the cast, which would otherwise hand back a wrapped number that looks like a
  // real value.
  if (!FitsInt(v)) {
    store_->WarnOnce(key, "Store \"" + store_->displayName() + "\": \"" + std::string(key) + "\" holds " +
                              std::to_string(v) + ", beyond the int range; the default is used");
    return def;
  }
  return static_cast<int>(v);
}

bool SaveStore::Load(std::string_view key, bool def) const { return store_->GetBool(key, def); }

float SaveStore::Load(std::string_view key, float def) const { return static_cast<float>(store_->GetFloat(key, def)); }

DateTime SaveStore::Load(std::string_view key, DateTime def) const { return store_->GetDateTime(key, def); }

DateTime SaveStore::Load(std::string_view key, FromNow def) const {
  // Read first, so that "now" is asked for only when it is needed.
  if (store_->TypeOf(key) == ValueType::DateTime) return store_->GetDateTime(key);
  // Reached when the key holds no date-time, so the clock is read here. With an offset of -25 h
  // and a clock at 12:00 on the 10th, the default is 11:00 on the 9th. Nothing is saved, so the
  // next read computes it afresh.
  return store_->GetDateTime(key, now_() + def.offset);
}

ChestInfo SaveStore::Load(std::string_view key, const ChestInfo& def) const {
  // The type is asked first because GetRecord takes no default: an absent key has to give `def`,
  // not a chest built from whatever GetRecord returns.
  if (store_->TypeOf(key) == ValueType::Record) return FromRecord(store_->GetRecord(key));
  (void)store_->GetRecord(key);  // absent: nothing; another type: the store logs it
  return def;
}

std::vector<ChestInfo> SaveStore::Load(std::string_view key, const std::vector<ChestInfo>& def) const {
  // Decided by type, not by length: a stored list with no records passes this test and gives an
  // empty vector, not `def`.
  if (store_->TypeOf(key) != ValueType::RecordList) {
    (void)store_->GetRecordList(key);  // absent: nothing; another type: the store logs it
    return def;
  }
  std::vector<ChestInfo> out;
  for (const Record& r : store_->GetRecordList(key)) out.push_back(FromRecord(r));
  return out;
}

void SaveStore::Save(std::string_view key, int value) { store_->SetInt(key, value); }
void SaveStore::Save(std::string_view key, bool value) { store_->SetBool(key, value); }
void SaveStore::Save(std::string_view key, float value) { store_->SetFloat(key, value); }
void SaveStore::Save(std::string_view key, DateTime value) { store_->SetDateTime(key, value); }
void SaveStore::Save(std::string_view key, const ChestInfo& value) { store_->SetRecord(key, ToRecord(value)); }

void SaveStore::Save(std::string_view key, const std::vector<ChestInfo>& value) {
  // The list is stored whole under one key, so changing one chest means saving them all again.
  std::vector<Record> list;
  list.reserve(value.size());
  for (const ChestInfo& c : value) list.push_back(ToRecord(c));
  store_->SetRecordList(key, list);
}

bool SaveStore::KeyExists(std::string_view key) const { return store_->Has(key); }

}  // namespace game
