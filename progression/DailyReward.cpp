/*
 * Runs the calendar from its delayed check to the closing of its pop-up. Start arms a timer;
 * CheckWhenFree lets the check through once no scene fade runs and no other hub screen is open;
 * CheckReward decides from the saved index and grant time whether a reward is due, and
 * RewardPlayer shows and credits it. The save is the state they share: index, grant time, chest
 * list and claimed marks change inside one ledger::Credit call, together with the coins. Close
 * touches only the display and the focus.
 */
#include "progression/DailyReward.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/storage/KvStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/SceneFader.h"
#include "platform/ui/Text.h"
#include "progression/MainMenuHandler.h"
#include "progression/MenuFocus.h"
#include "progression/RewardLedger.h"
#include "progression/ShowIf.h"
#include "progression/SoundManager.h"
#include "saves/Keys.h"
#include "saves/SaveStore.h"
#include "saves/SavedIndex.h"

using namespace platform;

namespace game {

namespace {

constexpr int kDays = 7;
// A list of three still takes a chest and becomes four; a list of four takes none.
constexpr std::size_t kMaxStoredChests = 4;
constexpr float kRetrySeconds = 0.25f;  // while the hub is still fading in

// Whether the hub shows its main screen with nothing opened over it.
bool OnlyTheMainScreen(const MainMenuHandler& hub) {
  // A null reference counts as not shown, so an unset exit or settings panel does not hold the
  // check back, while an unset mainCanvas does.
  const auto shown = [](const Ref<GameObject>& o) { return o && o->activeSelf(); };
  return shown(hub.mainCanvas) && !hub.isSpinWheelActive && !hub.isLevelCanvasShown && !hub.isPowerCanvasActive &&
         !hub.isCarCanvasActive && !hub.isShopCanvasActive && !hub.isChestCanvasActive && !shown(hub.exitPanel) &&
         !shown(hub.settingsCanvas);
}

}  // namespace

// ---- A day slot -------------------------------------------------------------------------------

void DailyRewardInfo::Start() {
  // Brings the mark back when the hub is loaded again; RewardAcquired wrote the 1 this looks for.
  if (SaveStore::Of(engine()).Load(keys::RewardInfoCleared(index), keys::RewardInfoClearedDefault) == 1)
    SetActiveIf(acquired, true);
}

void DailyRewardInfo::RewardAcquired() {
  SetActiveIf(acquired, true);
  SaveStore::Of(engine()).Save(keys::RewardInfoCleared(index), 1);
}

void DailyRewardInfo::NextReward() { SetActiveIf(next, true); }

// ---- The calendar -----------------------------------------------------------------------------

void DailyReward::Start() {
  // The callbacks below run later, when this component may be gone, so they hold a Ref and test it
  // instead of using a raw this.
  const Ref<DailyReward> self = this;
  Invoke("CheckReward", checkDelay, [self] {
    if (DailyReward* d = self.get()) d->CheckWhenFree();
  });
  // The calendar is the first of the pop-ups the hub's start may bring and lies under the later
  // ones: Back asks it last of them.
  if (MainMenuHandler* hub = MainMenuHandler::Instance.get())
    hub->onBackFirst.insert(hub->onBackFirst.begin(), [self] {
      // False, for a calendar that is hidden or gone, says that Back found nothing to close here.
      DailyReward* d = self.get();
      return d && d->Close();
    });
}

// Re-arms itself during a fade-in instead of blocking. With a checkDelay of 2 seconds and a fade
// that ends at 2.6, it looks at about 2.0, 2.25, 2.5 and 2.75, and the last look goes through.
void DailyReward::CheckWhenFree() {
  switch (SceneFader::Of(engine()).phase()) {
    case SceneFader::Phase::FadingOut:
      return;  // the hub is being left: its next start checks again
    case SceneFader::Phase::FadingIn: {
      const Ref<DailyReward> self = this;
      Invoke("CheckReward", kRetrySeconds, [self] {
        if (DailyReward* d = self.get()) d->CheckWhenFree();
      });
      return;
    }
    case SceneFader::Phase::Idle:
      break;
  }
  // With no hub instance the check goes ahead. With another screen open it returns without arming
  // a new timer, so closing that screen does not bring the calendar up.
  if (const MainMenuHandler* hub = MainMenuHandler::Instance.get(); hub && !OnlyTheMainScreen(*hub)) {
    log().Info("A screen of the hub is open: the daily reward waits for the hub's next start");
    return;
  }
  CheckReward();
}

void DailyReward::CheckReward() {
  SaveStore& save = SaveStore::Of(engine());
  // The bound is 8, so 0 to 7 are valid. 7 is what the last day's grant saves, and it has to
  // survive the read for the next line to stop there; a bound of 7 would treat a finished calendar
  // as damaged and start it over.
  rewardNumber = ReadIndex(save, keys::DailyReward, keys::DailyRewardDefault, kDays + 1, log());
  if (rewardNumber > kDays - 1) return;
  lastRewardOpenTime = save.Load(keys::DailyRewardTimer, keys::DailyRewardTimerDefault);
  if (rewardNumber != 0) {
    // A lost or damaged time of the last grant would stand for "six hours ago", which holds the
    // reward back on every visit after six in the morning: it is due instead.
    const bool timeKnown = save.kv().TypeOf(keys::DailyRewardTimer) == ValueType::DateTime;
    if (!timeKnown) log().Warn("The time of the last daily reward is not readable: the next one is due");
    // The day number counts, not 24 hours: after a grant at 23:50 on the 5th the next reward is
    // due from midnight.
    if (timeKnown && lastRewardOpenTime.Day() == save.Now().Day()) return;
  }
  RewardPlayer(rewardNumber);
}

void DailyReward::RewardPlayer(int _reward) {
  // The number must fit both the fixed seven days and the days list, which is filled elsewhere and
  // may be shorter. The test for a negative comes before the cast, which would turn -1 into a huge
  // index. Nothing has been shown or saved at this point.
  if (_reward < 0 || _reward >= kDays || static_cast<std::size_t>(_reward) >= days.size()) {
    log().Warn("There is no daily reward " + std::to_string(_reward));
    return;
  }
  const std::size_t r = static_cast<std::size_t>(_reward);
  const DailyRewardDay& day = days[r];

  // The calendar and the announcement first, then the pay-out.
  if (EventSystem* es = EventSystem::Current(scene()); es && !(mainCanvas && mainCanvas->activeSelf()))
    focusBefore_ = es->currentSelectedGameObject();
  SetActiveIf(mainCanvas, true);
  SetActiveIf(rewardingCanvas, true);
  // A sprite number outside rewardSprites gives null: the image keeps the sprite and colour it
  // had, and the mark is emptied.
  const RewardSprite* picture =
      day.sprite >= 0 && static_cast<std::size_t>(day.sprite) < rewardSprites.size() ? &rewardSprites[static_cast<std::size_t>(day.sprite)] : nullptr;
  if (Image* image = rewardImage.get()) {
    image->gameObject().SetActive(false);  // shown again, so that its appearing replays
    image->gameObject().SetActive(true);
    if (picture) {
      image->sprite = picture->sprite;
      image->color = picture->color;
    }
  }
  if (Text* mark = rewardMarkText.get()) mark->text = picture ? picture->mark : std::string();
  if (Text* t = rewardText.get()) t->text = day.text;

  // Holds only what is paid at once; the chest's gold and diamonds travel inside the stored chest.
  Payout grant;
  grant.gold = day.gold;
  grant.diamonds = day.diamonds;
  // Set inside the callback through a reference and read by the event after Credit returns.
  bool chestStored = false;
  ledger::Credit(engine(), grant, [&](SaveStore& save) {
    if (day.chest) {
      std::vector<ChestInfo> list = save.Load(keys::ListOfChest, std::vector<ChestInfo>{});
      if (list.size() < kMaxStoredChests) {
        ChestInfo chest;
        chest.chestIndex = static_cast<int>(list.size()) + 1;
        chest.achievedTime = save.Now() + TimeSpan::FromDays(1);
        chest.goldCoins = day.chestGold;
        chest.diamondCoins = day.chestDiamonds;
        chest.powerValue = day.chestPower;
        // -1 means no car and leaves carValue as it is; 0 is a valid catalogue index.
        if (day.chestCar >= 0) chest.carValue = {day.chestCar};
        list.push_back(chest);
        save.Save(keys::ListOfChest, list);
        chestStored = true;
      } else {
        log().Info("Four chests are stored already: the daily chest is not kept");
      }
    }
    // A first day starts a fresh calendar: the other days are not claimed yet.
    if (r == 0)
      for (std::size_t k = 1; k < rewardsInfo.size(); ++k)
        if (const DailyRewardInfo* info = rewardsInfo[k].get()) save.Save(keys::RewardInfoCleared(info->index), 0);
    // Slots and rewards are separate lists: a missing slot loses only its mark, while the grant
    // and the index still go through.
    if (r < rewardsInfo.size())
      if (DailyRewardInfo* info = rewardsInfo[r].get()) info->RewardAcquired();
    // Index and time move together. Without the new index the same reward would come again;
    // without the new time the following one could be granted on the same day.
    save.Save(keys::DailyReward, _reward + 1);
    save.Save(keys::DailyRewardTimer, save.Now());
  });
  // After the last reward _reward + 1 is 7, so no next mark is lit even if more slots exist.
  if (r + 1 < rewardsInfo.size() && _reward + 1 < kDays)
    if (DailyRewardInfo* info = rewardsInfo[r + 1].get()) info->NextReward();
  if (SoundManager* sounds = SoundManager::Instance.get()) SoundManager::Play(sounds->rewardSound);
  events().Emit("reward", {{"day", std::int64_t{_reward + 1}},
                           {"text", day.text},
                           {"gold", std::int64_t{day.gold}},
                           {"diamonds", std::int64_t{day.diamonds}},
                           {"chest", chestStored}});
  if (Button* close = closeButton.get()) FocusFirstButton(scene(), &close->gameObject());
}

bool DailyReward::Close() {
  GameObject* canvas = mainCanvas.get();
  if (!canvas || !canvas->activeSelf()) return false;
  canvas->SetActive(false);
  SetActiveIf(rewardingCanvas, false);
  EventSystem* es = EventSystem::Current(scene());
  // A pop-up that came over the calendar and took the focus keeps it.
  const GameObject* selected = es ? es->currentSelectedGameObject().get() : nullptr;
  // The canvas is already hidden, so a selection inside it is no longer active in the hierarchy
  // and does not stop here; only a visible selection outside the calendar does.
  if (!es || (selected && selected->activeInHierarchy() && !selected->transform().IsChildOf(canvas->transform()))) {
    focusBefore_ = nullptr;
    return true;
  }
  // The remembered button may have been hidden or removed meanwhile; the hub's main canvas then
  // supplies a button instead.
  if (GameObject* before = focusBefore_.get(); before && before->activeInHierarchy()) {
    es->SetSelectedGameObject(before);
  } else if (MainMenuHandler* hub = MainMenuHandler::Instance.get()) {
    FocusFirstButton(scene(), hub->mainCanvas.get());
  }
  focusBefore_ = nullptr;
  return true;
}

}  // namespace game
