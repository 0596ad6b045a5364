#pragma once
// TreasureMenu: the hub's chest screen, the stored chests of "ListOfChest" in four slots
// (ChestData), each opened into the hub's reward screen (TreasureHandler, from step 4).
//
// Each time the screen is shown it reads the bonus cool-down "AdChestTimer" (shared with the
// race's reward screen: one hour after a chest opened with the bonus card), hides the four slots
// and gives slot k the list's record k (numbered k + 1) with CheckChest; a list longer than four
// (a damaged save) shows its first four. A reward screen left in the middle of its steps when the
// screen closed is hidden again: what it showed was credited when the chest opened.
//
// Every frame: adTimeSpan is the cool-down still to run, and the bonus choice is there when it
// has run out (isAdWatchable).
//
// What the slots show of a chest (ours): the names of the powers, by power index - 1, and the
// car catalogue for the cars' names; the note shown when no chest is stored.
#include <memory>
#include <string>
#include <vector>

#include "platform/clock/DateTime.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class ChestData;
struct CarsList;

class TreasureMenu : public platform::Component {
 public:
  std::vector<platform::Ref<ChestData>> chest;  // the four slots
  bool isAdWatchable = true;
  platform::DateTime adWatchedTimer;
  platform::TimeSpan adTimeSpan;

  // Ours.
  std::vector<std::string> powerNames;           // by power index - 1
  std::shared_ptr<const CarsList> carsList;
  platform::Ref<platform::GameObject> emptyNote;  // "no chest stored"
  platform::Ref<platform::GameObject> rewardScreen;

  // Loads "ListOfChest" and shows one slot per stored chest, in order.
  void CheckChest();
  // Hides the four slots.
  void CloseAllChest();

  // The bonus cool-down still to run (0 or less: the bonus choice is there).
  platform::TimeSpan AdTimeLeft() const;

  // The name of power index `power` (1-10); empty for any other.
  std::string PowerName(int power) const;
  // The name of catalogue car `car`; empty outside the catalogue.
  std::string CarName(int car) const;

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace game
