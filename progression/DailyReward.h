#pragma once
// DailyReward: the hub's seven-day calendar. On the first visit, and then on each visit on a new
// day of the month, the next day's reward is granted and announced.
//
// Two seconds after the hub starts, on the hub's main screen (a player who has already opened
// another screen, or is leaving the hub, is not interrupted: the next start of the hub checks
// again; while the hub still fades in, the check waits for it), CheckReward:
//   1. rewardNumber = "DailyReward", the next reward 0-7, read with a range check (a damaged value
//      reads as 0, with one log line, and the calendar starts over). At 7 all are taken: nothing.
//   2. lastRewardOpenTime = "DailyRewardTimer", the last grant's device time.
//   3. Reward 0 is granted at once; any other only when the last grant's day of the month is not
//      today's. So a visit a month later on the same day of the month gives nothing, and the day
//      after it gives the next reward; a missed day gives the next reward, not two. A last grant
//      whose time is missing or unreadable (a damaged save) holds nothing back: it is due.
//
// Granting reward r (RewardPlayer) is one pay-out (RewardLedger): the row's gold or diamonds, and
// in the same save transaction the row's chest put into "ListOfChest" (only while 3 or fewer are
// stored: with four the chest is announced and not kept), "DailyReward" = r + 1,
// "DailyRewardTimer" = now and the day's claimed mark "RewardInfoCleared" + index; reward 0 starts
// a fresh calendar, so it clears the other days' marks. The calendar (mainCanvas) shows with the
// announcement (rewardingCanvas: the row's picture and text, as they stand), the day claimed and
// the next day marked; the hub's reward sound plays, and event "reward" {day, text, gold,
// diamonds, chest} reports the grant (day 1-7; chest: a chest was stored). The calendar takes the
// focus on its close button and gives it back when it closes (the button, Escape, a pad's B),
// unless a pop-up that came over it since has the focus. Of the pop-ups the hub's start brings it
// comes first and lies lowest, so Escape asks it last (MainMenuHandler::onBackFirst).
//
// The device clock is used (LocalClock), never the world time: a day is the device's day.
#include <string>
#include <vector>

#include "platform/clock/DateTime.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "progression/TreasureHandler.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace game {

// One day slot of the calendar: its claimed mark and its next-reward mark.
class DailyRewardInfo : public platform::Component {
 public:
  int index = 0;  // the day's number in its saved key, "RewardInfoCleared" + index
  platform::Ref<platform::GameObject> acquired;
  platform::Ref<platform::GameObject> next;

  // Shows the claimed mark and writes the day's key (inside whatever save transaction is open).
  void RewardAcquired();
  void NextReward();

 protected:
  void Start() override;
};

// One reward of the calendar.
struct DailyRewardDay {
  std::string text;        // the announcement, as it stands
  std::string caption;     // the day tile's short caption
  int sprite = 0;          // rewardSprites: 0 cars, 1 gold, 2 diamonds, 3 chest
  int gold = 0;
  int diamonds = 0;
  bool chest = false;      // a chest holding chestGold, chestDiamonds, chestPower and chestCar
  int chestGold = 0;
  int chestDiamonds = 0;
  int chestPower = 0;      // power index 1-10
  int chestCar = -1;       // catalogue index
};

class DailyReward : public platform::Component {
 public:
  platform::Ref<platform::GameObject> mainCanvas;
  platform::Ref<platform::GameObject> rewardingCanvas;
  platform::Ref<platform::Image> rewardImage;
  platform::Ref<platform::Text> rewardText;
  std::vector<RewardSprite> rewardSprites;  // 0 cars, 1 gold, 2 diamonds, 3 chest
  int rewardNumber = 0;
  platform::DateTime lastRewardOpenTime;
  std::vector<platform::Ref<DailyRewardInfo>> rewardsInfo;  // the seven day slots, in day order

  // Ours.
  std::vector<DailyRewardDay> days;          // the seven rewards, in day order
  float checkDelay = 2.0f;                   // seconds after the hub starts
  platform::Ref<platform::Text> rewardMarkText;  // the mark drawn on rewardImage
  platform::Ref<platform::Button> closeButton;

  // The check two seconds after the start (above); grants the reward that is due, if any.
  void CheckReward();
  // CheckReward, when the hub shows its main screen and is not changing scenes.
  void CheckWhenFree();
  void RewardPlayer(int _reward);
  // Hides the calendar and gives the focus back; false when it was not showing.
  bool Close();

 protected:
  void Start() override;

 private:
  platform::Ref<platform::GameObject> focusBefore_;
};

}  // namespace game
