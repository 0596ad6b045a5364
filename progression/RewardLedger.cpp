/*
 * Pays rewards that span the save store and the preferences store, which commit separately. Credit
 * commits the save half together with a pending record that describes the preferences half, then
 * applies that half and marks the record done. SettlePending finishes a record that was
 * interrupted in between. The pay-out's serial links the two stores: the preferences keep the last
 * one applied in the same transaction as its values, which is how a repeat is recognised.
 */
#include "progression/RewardLedger.h"

#include "platform/core/Engine.h"
#include "platform/events/EventStream.h"
#include "platform/storage/Record.h"
#include "progression/MainMenuHandler.h"
#include "saves/CarsType.h"
#include "saves/Keys.h"
#include "saves/PowerKeys.h"
#include "saves/PrefsStore.h"
#include "saves/Saturating.h"
#include "saves/SaveStore.h"
#include "saves/SkillPoints.h"

using namespace platform;

namespace game::ledger {

namespace {

// These field names are stored in the pending record. Renaming one would make a record left by an
// earlier run read as its default, so that part of the reward would be dropped.
constexpr std::string_view kSerial = "serial";
constexpr std::string_view kXp = "xp";
constexpr std::string_view kPower = "power";
constexpr std::string_view kCars = "cars";
constexpr std::string_view kDone = "done";
// A preferences value set as it stands is the field "set:" + its key.
constexpr std::string_view kSetPrefix = "set:";

// Adds XP and a power unit to the current values, so running it twice for one record pays twice.
// Callers must come from a positive Pending check or a newly issued serial.
void ApplyPrefsHalf(PrefsStore& prefs, const Record& pending) {
  const std::int64_t serial = pending.GetInt(kSerial, 0);
  auto tx = prefs.Begin();
  const std::int64_t xp = pending.GetInt(kXp, 0);
  if (xp > 0) AddSkillPoints(prefs, xp > INT32_MAX ? INT32_MAX : static_cast<int>(xp));
  const std::int64_t power = pending.GetInt(kPower, 0);
  // A power outside 1 to 10, such as 12, is looked up as 0, and a lookup that yields no key adds
  // no unit.
  const std::string_view countKey = keys::PowerCountKeyByIndex(power >= 1 && power <= 10 ? static_cast<int>(power) : 0);
  if (!countKey.empty()) prefs.SetInt(countKey, SaturatingAdd(prefs.GetInt(countKey, keys::PowerCountDefault), 1));
  // Ownership is set to 1, not counted up, so a car listed twice or already owned changes nothing.
  for (std::int64_t car : pending.GetIntList(kCars))
    if (car >= 0 && car <= INT32_MAX) prefs.SetInt(keys::CarLocked(static_cast<int>(car)), 1);
  for (const auto& [name, value] : pending.fields()) {
    if (!name.starts_with(kSetPrefix) || name.size() == kSetPrefix.size()) continue;
    const auto* v = std::get_if<std::int64_t>(&value);
    // A value of another type or outside the int range is skipped, not clamped, unlike the XP
    // above.
    if (!v || *v < INT32_MIN || *v > INT32_MAX) continue;
    // The field "set:abc" writes the key "abc". These writes come last, so they win over the
    // additions above if they name the same key.
    prefs.SetInt(std::string_view(name).substr(kSetPrefix.size()), static_cast<int>(*v));
  }
  // Must stay inside this transaction: stored apart from the values, an interruption could leave
  // them applied but unmarked, or marked but not applied.
  prefs.SetInt(PayoutApplied, serial > INT32_MAX ? INT32_MAX : static_cast<int>(serial));
  tx.Commit();
}

// The pending record, when its preferences half is still to be applied.
bool Pending(const SaveStore& save, const PrefsStore& prefs, Record& out) {
  if (save.kv().TypeOf(PendingPayout) != ValueType::Record) return false;
  out = save.kv().GetRecord(PendingPayout);
  if (out.GetBool(kDone, false)) return false;
  // Record 8 with 7 applied is still due. If the run ended after the preferences committed but
  // before the record was marked done, 8 is not above 8 and nothing is paid again.
  return out.GetInt(kSerial, 0) > prefs.GetInt(PayoutApplied, 0);
}

}  // namespace

namespace {
// Adds to one balance: through the hub's own operation while it is open (its total stays what
// the store holds), else to the saved value.
void AddTo(Engine& engine, int amount, void (MainMenuHandler::*throughHub)(int), std::string_view key, int def) {
  if (amount == 0) return;
  if (MainMenuHandler* hub = MainMenuHandler::Instance.get()) {
    (hub->*throughHub)(amount);
    return;
  }
  SaveStore& save = SaveStore::Of(engine);
  save.Save(key, SaturatingAdd(save.Load(key, def), amount));
}
}  // namespace

void AddGold(Engine& engine, int amount) {
  AddTo(engine, amount, &MainMenuHandler::UpdateGoldCoins, keys::GoldCoins, keys::GoldCoinsDefault);
}

void AddDiamonds(Engine& engine, int amount) {
  AddTo(engine, amount, &MainMenuHandler::UpdateDiamondCoins, keys::DiamondCoins, keys::DiamondCoinsDefault);
}

int DiamondBalance(Engine& engine) {
  // Reads from the side AddTo goes through: the hub's total while it is open, else the saved
  // balance.
  if (MainMenuHandler* hub = MainMenuHandler::Instance.get()) return hub->totalDiamondCoins;
  return SaveStore::Of(engine).Load(keys::DiamondCoins, keys::DiamondCoinsDefault);
}

bool SettlePending(Engine& engine) {
  SaveStore& save = SaveStore::Of(engine);
  PrefsStore& prefs = PrefsStore::Of(engine);
  Record pending;
  if (!Pending(save, prefs, pending)) return false;
  engine.log().Info("A reward the game had not finished saving is credited now (pay-out " +
                    std::to_string(pending.GetInt(kSerial, 0)) + ")");
  // Apply first, mark done second. In the other order, an interruption between the two would lose
  // the preferences half.
  ApplyPrefsHalf(prefs, pending);
  save.kv().SetRecord(PendingPayout, pending.SetBool(kDone, true));
  return true;
}

void Credit(Engine& engine, const Payout& payout, const std::function<void(SaveStore&)>& alsoInSave) {
  // There is one slot for a pending record, and this pay-out may overwrite it, so an unfinished
  // one has to be settled first.
  SettlePending(engine);
  SaveStore& save = SaveStore::Of(engine);
  PrefsStore& prefs = PrefsStore::Of(engine);
  const bool powerGiven = !keys::PowerCountKeyByIndex(payout.power).empty();
  // Gold or diamonds alone need no preferences half: no record is written and the single save
  // transaction completes the pay-out.
  const bool prefsHalf = payout.xp > 0 || powerGiven || !payout.cars.empty() || !payout.prefsInts.empty();

  // 1. The save store's half, and the preferences half written down beside it.
  const int serial = SaturatingAdd(save.Load(PayoutSerial, 0), 1);
  Record pending;
  {
    // The balances, alarms, caller's writes, pending record and serial share this transaction, so
    // the save store never holds the gold without the note of what is still owed.
    auto tx = save.Begin();
    AddGold(engine, payout.gold);
    AddDiamonds(engine, payout.diamonds);
    if (powerGiven) save.Save(keys::PowerAlarm, SaturatingAdd(save.Load(keys::PowerAlarm, keys::PowerAlarmDefault), 1));
    if (!payout.cars.empty())
      save.Save(keys::CarAlarm, SaturatingAdd(save.Load(keys::CarAlarm, keys::CarAlarmDefault),
                                              static_cast<int>(payout.cars.size())));
    // The caller's own marks join the same transaction, as the free coins' claim time does.
    if (alsoInSave) alsoInSave(save);
    if (prefsHalf) {
      pending.SetInt(kSerial, serial)
          .SetInt(kXp, payout.xp > 0 ? payout.xp : 0)
          .SetInt(kPower, powerGiven ? payout.power : 0)
          .SetIntList(kCars, Record::IntList(payout.cars.begin(), payout.cars.end()));
      for (const auto& [key, value] : payout.prefsInts) pending.SetInt(std::string(kSetPrefix) + key, value);
      // Written as not done, which lets SettlePending pick the record up if the run ends before
      // the second half.
      pending.SetBool(kDone, false);
      save.kv().SetRecord(PendingPayout, pending);
    }
    save.Save(PayoutSerial, serial);
    tx.Commit();
  }
  if (prefsHalf) {
    // 2. The preferences store's half, marked with the pay-out's number; then the note is closed.
    ApplyPrefsHalf(prefs, pending);
    save.kv().SetRecord(PendingPayout, pending.SetBool(kDone, true));
  }
  // Read back after both halves, so the event reports resulting totals, not the amounts just paid.
  const int gold = save.Load(keys::GoldCoins, keys::GoldCoinsDefault);
  const int diamonds = save.Load(keys::DiamondCoins, keys::DiamondCoinsDefault);
  const auto chests = save.Load(keys::ListOfChest, std::vector<ChestInfo>{});
  // What the preferences store holds of the same things: the cars owned (bought or given; the
  // free first cars are not in the store) and the power units held.
  std::int64_t cars = 0, units = 0;
  for (int c = 0; c < CatalogueCarCount; ++c) cars += prefs.GetInt(keys::CarLocked(c), keys::CarLockedDefault) == 1 ? 1 : 0;
  for (int p = 1; p <= 10; ++p) units += prefs.GetInt(keys::PowerCountKeyByIndex(p), keys::PowerCountDefault);
  engine.events().Emit("credit", {{"serial", std::int64_t{serial}},
                                  {"gold", std::int64_t{gold}},
                                  {"diamonds", std::int64_t{diamonds}},
                                  {"chests", static_cast<std::int64_t>(chests.size())},
                                  {"cars", cars},
                                  {"powers", units}});
}

}  // namespace game::ledger
