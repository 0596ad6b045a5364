/*
 * Unlocks a pass's days by world time and shows its calendar and error pop-up. The start-up poll
 * and the hub button both end in Open, which asks Unlock to advance the saved count and then
 * decides whether ShowCalendar runs. Raise and Lower handle both layers and share focusBefore_,
 * the hub's selection to return to. The day buttons report claims back through onClaimed.
 */
#include "progression/SubscriptionHandler.h"

#include <cstdint>
#include <string>

#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/log/Log.h"
#include "platform/storage/KvStore.h"
#include "platform/ui/EventSystem.h"
#include "progression/MainMenuHandler.h"
#include "progression/MenuFocus.h"
#include "progression/SubscriptionDayButton.h"
#include "progression/WorldTimeAPI.h"
#include "saves/LocalizationManager.h"
#include "saves/SaveStore.h"
#include "saves/SavedIndex.h"

using namespace platform;

namespace game {

SubscriptionState ReadSubscription(const SaveStore& save, const SubscriptionPass& pass, Log& log) {
  SubscriptionState s;
  // The upper bound is one past the last day, so 15 is still accepted. The two values are checked
  // separately: a damaged claimed day reads as 0 and leaves the newest unlocked day claimable.
  s.days = ReadIndex(save, pass.daysCount, 0, SubscriptionDays + 1, log);
  s.claimed = ReadIndex(save, pass.claimedDay, 0, SubscriptionDays + 1, log);
  return s;
}

namespace {

std::string Sentence(const char* key) { return LocalizationManager::LocalizeWord("Long Sentence", key); }

bool Shown(const Ref<GameObject>& o) {
  const GameObject* g = o.get();
  return g && g->activeSelf();
}

}  // namespace

void SubscriptionHandler::Start() {
  // Inactive children are included, because the calendar is normally closed when the hub starts.
  if (GameObject* c = calendar())
    for (SubscriptionDayButton* day : c->GetComponentsInChildren<SubscriptionDayButton>(true)) {
      days_.emplace_back(day);
      Ref<SubscriptionHandler> self(this);
      day->onClaimed.AddListener([self] {
        if (SubscriptionHandler* h = self.get()) h->AfterClaim();
      });
    }
  if (MainMenuHandler* hub = MainMenuHandler::Instance.get()) {
    Ref<SubscriptionHandler> self(this);
    // A true result tells the hub that this press was used; a handler that is gone answers false.
    hub->onBackFirst.push_back([self] {
      SubscriptionHandler* h = self.get();
      return h && h->Back();
    });
  }
  Invoke("CheckIfTimeIsLoaded", firstCheckDelay, [this] { CheckIfTimeIsLoaded(); });
}

void SubscriptionHandler::CheckIfTimeIsLoaded() {
  const WorldTimeAPI* world = WorldTimeAPI::Instance.get();
  // Returning without a new Invoke ends the polling once world time is there.
  if (world && world->IsTimeLodaed) return OpenSubscriptionCanvas();
  // Clears a look still pending, so a call from elsewhere cannot start a second chain of polls.
  CancelInvoke("CheckIfTimeIsLoaded");
  Invoke("CheckIfTimeIsLoaded", checkInterval, [this] { CheckIfTimeIsLoaded(); });
}

void SubscriptionHandler::OpenSubscriptionCanvas() { Open(false); }

void SubscriptionHandler::DelayOpen() {
  // A second press neither restarts the delay nor queues another opening.
  if (IsInvoking("DelayOpen")) return;
  Invoke("DelayOpen", openDelay, [this] { Open(true); });
}

void SubscriptionHandler::Open(bool asked) {
  WorldTimeAPI* world = WorldTimeAPI::Instance.get();
  if (!world || !world->IsTimeLodaed) {
    // The device's clock is no stand-in for the world's: the pass waits.
    log().Info("World Time load failed");
    // Remembered so that the poll's later call, which passes asked as false, still shows the
    // calendar even if no day unlocks then.
    openWhenLoaded_ = true;
    if (GameObject* popup = errorPopup.get()) Raise(popup);
    return;
  }
  // Runs before the test below, so a calendar opened on request already includes a day unlocked
  // just now.
  const bool unlocked = Unlock(world->GetCurrentDateTime());
  if (unlocked || asked || openWhenLoaded_) ShowCalendar();
}

bool SubscriptionHandler::Unlock(DateTime now) {
  SaveStore& save = SaveStore::Of(engine());
  const std::string_view lastKey = pass_.lastUsedDate;
  const std::optional<ValueType> type = save.kv().TypeOf(lastKey);
  // A missing date and one of the wrong type both restart from now. Only the date is written; the
  // days count stays as it was.
  if (type != ValueType::DateTime) {
    if (type)
      save.kv().WarnOnce(lastKey, "Saved \"" + std::string(lastKey) + "\" is a " + ValueTypeName(*type) +
                                      ", not a date; today counts as the day last opened", &log());
    // A new subscriber: the pass starts on the world's today; day 1 opens on the world's next day.
    save.Save(lastKey, now);
    log().Info(std::string("The ") + pass_.title + " starts on " + now.ToIsoString() + "; the next day opens tomorrow");
    return false;
  }
  const DateTime last = save.Load(lastKey, DateTime{});
  // Calendar days are compared, not elapsed hours: from 23:50 to 00:10 the next day unlocks, from
  // 10:00 to 22:00 the same day does not. A gap of several days still unlocks a single day, since
  // the count grows by one per call.
  if (!(now > last && now.Date() > last.Date())) {
    log().Info("Time diff wrong : " + last.ToIsoString() + " & " + now.ToIsoString());
    return false;
  }
  const int count = ReadSubscription(save, pass_, log()).days;
  // Leaves before the save, so a finished pass keeps both its count and its last date.
  if (count >= SubscriptionDays) {
    log().Info("Days over");
    return false;
  }
  const int day = count + 1;
  {
    // Both values commit together. The count alone would let the same world day unlock another
    // one; the date alone would use the day up without unlocking anything.
    auto tx = save.Begin();
    save.Save(pass_.daysCount, day);
    save.Save(lastKey, now);
    tx.Commit();
  }
  events().Emit("subscription", {{"pass", std::string(pass_.name)}, {"day", std::int64_t{day}}});
  return true;
}

void SubscriptionHandler::ShowCalendar() {
  GameObject* screen = calendar();
  if (!screen) return;
  openWhenLoaded_ = false;
  if (GameObject* popup = errorPopup.get(); popup && popup->activeSelf()) Lower(popup);
  // Read before Raise activates the screen; afterwards it would always be false and the opening
  // event would be lost.
  const bool opening = !screen->activeSelf();
  // A calendar that opens shows its days as it wakes; one already open is brought up to date.
  if (!opening)
    for (const Ref<SubscriptionDayButton>& day : days_)
      if (SubscriptionDayButton* d = day.get()) d->ShowDay();
  Raise(screen);
  RefreshStatus();
  if (opening) events().Emit("screen", {{"screen", std::string(pass_.screen)}, {"open", true}});
}

void SubscriptionHandler::CloseSubscriptionCanvas() {
  GameObject* screen = calendar();
  if (!screen || !screen->activeSelf()) return;
  Lower(screen);
  events().Emit("screen", {{"screen", std::string(pass_.screen)}, {"open", false}});
}

void SubscriptionHandler::CloseErrorPopup() {
  if (GameObject* popup = errorPopup.get(); popup && popup->activeSelf()) Lower(popup);
}

// Closes one layer per press, the pop-up before the calendar, and returns false when neither is
// open.
bool SubscriptionHandler::Back() {
  if (Shown(errorPopup)) {
    CloseErrorPopup();
    return true;
  }
  if (GameObject* screen = calendar(); screen && screen->activeSelf()) {
    CloseSubscriptionCanvas();
    return true;
  }
  return false;
}

void SubscriptionHandler::AfterClaim() {
  RefreshStatus();
  // The claimed day takes no more presses: the focus moves on to what the calendar still offers.
  if (GameObject* screen = calendar(); screen && screen->activeInHierarchy()) FocusFirstButton(scene(), screen);
}

// A claimable day takes precedence, even the fifteenth. With 4 days unlocked and the fourth
// claimed, 5 is passed to replace the 2 in the sentence.
void SubscriptionHandler::RefreshStatus() {
  Text* status = statusText.get();
  if (!status) return;
  const SubscriptionState s = ReadSubscription(SaveStore::Of(engine()), pass_, log());
  if (s.claimable())
    status->text = Sentence("Claim today's reward");
  else if (s.days < SubscriptionDays)
    status->text = LocalizationManager::PutNumber(Sentence("Day 2 opens tomorrow"), '2', std::to_string(s.days + 1));
  else
    status->text = Sentence("All 15 days are over");
}

void SubscriptionHandler::Raise(GameObject* layer) {
  EventSystem* es = EventSystem::Current(scene());
  if (!layer->activeSelf()) {
    // Stored only when neither layer is open, so a pop-up raised over the calendar does not
    // replace the hub's selection. It must come before SetActive, or the layer itself would count
    // as open.
    if (es && !Shown(errorPopup) && !(calendar() && calendar()->activeSelf())) focusBefore_ = es->currentSelectedGameObject();
    layer->SetActive(true);
  }
  FocusFirstButton(scene(), layer);
}

void SubscriptionHandler::Lower(GameObject* layer) {
  layer->SetActive(false);
  // While the other layer is still up, the remembered selection is kept for when that one closes.
  if (Shown(errorPopup) || (calendar() && calendar()->activeSelf())) return;
  EventSystem* es = EventSystem::Current(scene());
  if (!es) return;
  GameObject* before = focusBefore_.get();
  focusBefore_ = nullptr;
  // A remembered object that was destroyed or hidden meanwhile cannot take the focus, so the hub's
  // first button gets it instead.
  if (before && before->activeInHierarchy()) return es->SetSelectedGameObject(before);
  if (MainMenuHandler* hub = MainMenuHandler::Instance.get()) FocusFirstButton(scene(), hub->mainCanvas.get());
}

}  // namespace game
