#pragma once
// RewardLedger: how a reward reaches the player's saves. A reward is credited whole at the moment
// it is decided (the claim on the result screen, a chest opened), and the reward screen then only
// shows it step by step: a player who quits, or whose game ends, in the middle of the screen has
// everything that was decided and nothing twice.
//
// A pay-out touches both stores: skill points, power counts and owned cars live in the
// preferences store; gold, diamonds, the new-item counters and the stored chests in the save
// store. The two files cannot commit together, so a pay-out goes in two steps that each commit
// at once:
//   1. the save store, in one transaction: the gold, the diamonds, the counters, whatever else
//      belongs to the same decision (a chest taken out of "ListOfChest", diamonds paid, the ad
//      timer), the pay-out's number "PayoutSerial" and the preferences half written down as
//      "PendingPayout";
//   2. the preferences store, in one transaction: the skill points, the power and the cars, with
//      "PayoutApplied" = the pay-out's number.
// A game that ends between the two leaves "PendingPayout" with a number above "PayoutApplied";
// SettlePending (run by every reward screen when it starts, and before every pay-out) applies it
// then, once: the number written with it in the preferences store says it is done.
//
// While the hub is open (MainMenuHandler::Instance) gold and diamonds go through its
// UpdateGoldCoins and UpdateDiamondCoins, so its balances stay what the store holds.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class Engine;
}

namespace game {

class SaveStore;

struct Payout {
  int xp = 0;             // skill points, added by the one-level-at-most rule
  int gold = 0;
  int diamonds = 0;
  int power = 0;          // power index 1-10: its count + 1 and "PowerAlarm" + 1; other values: none
  std::vector<int> cars;  // "CarLocked" + c = 1 for each, "CarAlarm" + their number
  // Preferences values written as they stand, with the rest of the pay-out: a car bought
  // ("CarLocked12" = 1, no new-car badge), a power's upgrade step and active time, a power's
  // count after buying one. Setting a value twice leaves it as once.
  std::vector<std::pair<std::string, int>> prefsInts;

  bool empty() const {
    return xp <= 0 && gold == 0 && diamonds == 0 && (power < 1 || power > 10) && cars.empty() && prefsInts.empty();
  }
};

namespace ledger {

// The saved keys of the ledger's bookkeeping.
inline constexpr const char* PayoutSerial = "PayoutSerial";    // SaveStore, int: the last pay-out's number
inline constexpr const char* PendingPayout = "PendingPayout";  // SaveStore, record: its preferences half
inline constexpr const char* PayoutApplied = "PayoutApplied";  // PrefsStore, int: the last number applied there

// Credits `payout`. `alsoInSave` runs inside the save store's transaction, for the writes that
// belong to the same decision (it may write through the hub's currency operations). Spending is
// a pay-out too: negative gold or diamonds, with what was bought.
//
// Every pay-out gets the next "PayoutSerial", and once both halves are written the game reports
// it: event "credit" {serial, gold, diamonds, chests, cars, powers}: the balances, the number of
// stored chests, the cars owned and the power units held, as the saves hold them now. A game that ends before that event holds either all of the pay-out
// or (killed before the save store's commit) none of it.
void Credit(platform::Engine& engine, const Payout& payout, const std::function<void(SaveStore&)>& alsoInSave = {});

// Applies the preferences half of a pay-out whose save half was written and whose preferences
// half was not; nothing when there is none. Returns whether it applied one.
bool SettlePending(platform::Engine& engine);

// Adds to the saved gold or diamonds: through the hub while it is open, else straight to the save
// store (inside whatever transaction is open there).
void AddGold(platform::Engine& engine, int amount);
void AddDiamonds(platform::Engine& engine, int amount);
// The diamond balance the game would spend from: the hub's, else the saved one.
int DiamondBalance(platform::Engine& engine);

}  // namespace ledger
}  // namespace game
