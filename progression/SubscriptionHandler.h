#pragma once
// SubscriptionHandler: one of the hub's two fifteen-day passes, the car pass
// (CarsSubscriptionHandler, a car a day) and the diamond pass (GemsSubscriptionHandler, 120
// diamonds a day), counted in days of the world's calendar so that moving the device's clock
// gains nothing.
//
// How a day opens. Three seconds after the hub starts, and then every second until the hub has
// world time (WorldTimeAPI), CheckIfTimeIsLoaded looks; once there is world time it runs
// OpenSubscriptionCanvas, with now = the world's time:
// - a new subscriber (no date stored yet) starts today: now is stored as the last date and day 1
//   opens on the next world day;
// - on a later world calendar day than the stored one, the next day unlocks (days count + 1 and
//   the stored date = now, in one transaction; event "subscription" {pass, day}) and the
//   calendar shows; at 15 days "Days over" is logged instead and the count stays;
// - otherwise (the same world day, or a world time before the stored date) nothing opens and
//   "Time diff wrong : <last> & <now>" is logged.
// The device's clock never decides a day. Without world time OpenSubscriptionCanvas logs "World
// Time load failed", shows errorPopup (the pass waits for the world's time) and stops; the
// calendar then opens by itself as soon as the world time is there.
//
// The pass's button on the hub (DelayOpen) runs the same 3 s later and then shows the calendar as
// it stands even when no day unlocked, so that a day closed without claiming can still be
// claimed on its day, and the player sees where the pass is.
//
// The calendar's day buttons (SubscriptionDayButton) pay the days; after a claim the handler
// updates the status line and moves the focus on. Keys and pad: the calendar and the error pop-up
// select their first button as they open (the day to claim, else the close button) and give the
// focus back as they close; Escape closes them before anything else of the hub (the handler adds
// itself to MainMenuHandler::onBackFirst).
//
// Events: "screen" {screen: "car_pass" | "gem_pass", open} as the calendar opens or closes.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "saves/Keys.h"

namespace platform {
class Log;
}

namespace game {

class SaveStore;
class SubscriptionDayButton;

// How many days a pass has.
inline constexpr int SubscriptionDays = 15;

// One pass: its names and its saved keys (SaveStore).
struct SubscriptionPass {
  const char* name;               // "cars" or "gems": the pass in the events
  const char* screen;             // the calendar's name in the "screen" events
  const char* title;              // the pass in the log
  std::string_view daysCount;     // int 0-15: days unlocked
  std::string_view lastUsedDate;  // date-time: the world time of the last unlocked day
  std::string_view claimedDay;    // int 0-15: the last day claimed (0: none)
};

inline constexpr SubscriptionPass kCarsPass{"cars", "car_pass", "car pass", keys::CarsSubscribeDaysCount,
                                            keys::CarsSubscribedLastUsedDate, keys::CarsSubscribeClaimedDay};
inline constexpr SubscriptionPass kGemsPass{"gems", "gem_pass", "diamond pass", keys::GemsSubscribeDaysCount,
                                            keys::GemsSubscribedLastUsedDate, keys::GemsSubscribeClaimedDay};

// Where a pass stands in the saves. A damaged count (outside 0-15) reads as 0, with one log line.
struct SubscriptionState {
  int days = 0;     // days unlocked
  int claimed = 0;  // the last day claimed

  // The day that may be claimed now: the newest unlocked day while it is not claimed; 0 for none.
  int claimable() const { return days >= 1 && claimed < days ? days : 0; }
};
SubscriptionState ReadSubscription(const SaveStore& save, const SubscriptionPass& pass, platform::Log& log);

class SubscriptionHandler : public platform::Component {
 public:
  platform::Ref<platform::GameObject> errorPopup;  // shown while the pass waits for world time

  // Ours: the calendar's status line (the day to claim, when the next one opens), and timings.
  platform::Ref<platform::Text> statusText;
  float firstCheckDelay = 3.0f;  // s after the hub starts: the world-time request has had time to come back
  float checkInterval = 1.0f;    // s between two looks while there is no world time
  float openDelay = 3.0f;        // s from the hub's pass button to the calendar

  void CheckIfTimeIsLoaded();
  void OpenSubscriptionCanvas();
  // The hub's pass button: the calendar 3 s later (a second press meanwhile changes nothing).
  void DelayOpen();
  // Ours: the calendar's and the pop-up's close buttons.
  void CloseSubscriptionCanvas();
  void CloseErrorPopup();

  const SubscriptionPass& pass() const { return pass_; }
  // The pass's calendar screen (the field of the concrete pass).
  virtual platform::GameObject* calendar() const = 0;

 protected:
  explicit SubscriptionHandler(const SubscriptionPass& pass) : pass_(pass) {}
  void Start() override;

 private:
  // OpenSubscriptionCanvas; `asked` when the player asked for the calendar.
  void Open(bool asked);
  // Unlocks the next day when the world's `now` is a later calendar day; whether it did.
  bool Unlock(platform::DateTime now);
  void ShowCalendar();
  void AfterClaim();
  void RefreshStatus();
  // Shows a pop-up over the hub and gives it the focus; hides one and gives the focus back.
  void Raise(platform::GameObject* layer);
  void Lower(platform::GameObject* layer);
  bool Back();

  const SubscriptionPass& pass_;
  std::vector<platform::Ref<SubscriptionDayButton>> days_;
  platform::Ref<platform::GameObject> focusBefore_;  // selected before the pass's pop-ups took the focus
  bool openWhenLoaded_ = false;  // the error pop-up promised the calendar once world time comes
};

}  // namespace game
