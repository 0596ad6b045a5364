/*
 * Runs the store screen: it scrolls between the sections, rotates the groups of daily deals by
 * world time and closes the pop-ups. Opening the screen schedules DelayStart, which asks again
 * every second until the world time is known, then keeps, restarts or advances the saved group and
 * shows it. ChooseGroup writes a group's times, and ShowGroup switches the deal items on or off.
 * Since that changes which items take up room, ResetContentFilter has to follow each ShowGroup to
 * lay the rows out again.
 */
#include "progression/DailyIapHandler.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/storage/KvStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "progression/BonusCard.h"
#include "progression/IapButtonHandler.h"
#include "progression/IapChestHandler.h"
#include "progression/IapPopUp.h"
#include "progression/IapSuccessCanvas.h"
#include "progression/PromoAdPrompt.h"
#include "progression/RandomAdReward.h"
#include "progression/WorldTimeAPI.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/SavedIndex.h"
#include "saves/SaveStore.h"

using namespace platform;

namespace game {

namespace {

bool Pinned(const RectTransform& rt) { return rt.anchorMin.x == rt.anchorMax.x; }

// Lays the shown children of `row` that are pinned (not stretched across it) side by side from
// its left edge, `padding` in from each end and `gap` apart, and makes the row as wide as they
// are. Stretched children (a section's header, its backdrop) follow the row's width.
void FitRow(GameObject& row, float padding, float gap) {
  // With padding 10, gap 5 and shown children 100 and 50 wide, they land at 10 and 115, and the
  // row becomes 165 + 10 = 175 wide.
  float x = padding;
  bool any = false;
  for (Transform* child : row.transform().children()) {
    GameObject& o = child->gameObject();
    auto* rt = o.GetComponent<RectTransform>();
    if (!o.activeSelf() || !rt || !Pinned(*rt)) continue;
    if (any) x += gap;
    // Anchor and pivot both move to the left edge, so that anchoredPosition.x is the child's
    // distance from the row's left side.
    rt->anchorMin.x = rt->anchorMax.x = 0.0f;
    rt->pivot.x = 0.0f;
    rt->anchoredPosition.x = x;
    x += rt->sizeDelta.x;
    any = true;
  }
  if (auto* rt = row.GetComponent<RectTransform>(); rt && Pinned(*rt)) rt->sizeDelta.x = x + padding;
}

}  // namespace

std::optional<DateTime> DailyIapHandler::WorldNow() {
  WorldTimeAPI* world = WorldTimeAPI::Instance.get();
  if (!world || !world->IsTimeLodaed) return std::nullopt;
  return world->GetCurrentDateTime();
}

void DailyIapHandler::OnEnable() {
  // The deals of the last visit stay up until DelayStart has looked at the time.
  ResetContentFilter();
  SelectFirstOption();
  // After the hub has given the store its first button: a promotion then takes the focus.
  CancelInvoke("DelayStart");
  Invoke("DelayStart", 0.0f, [this] { DelayStart(); });
}

void DailyIapHandler::OnDisable() {
  // Drops a pending first look or one-second retry, so that none is left to run once the store is
  // closed.
  CancelInvoke("DelayStart");
  CloseAll();
}

// ---- Sections ---------------------------------------------------------------------------------

void DailyIapHandler::Highlight(int k) {
  for (std::size_t i = 0; i < focusBtns.size(); ++i)
    if (GameObject* o = focusBtns[i].get()) o->SetActive(static_cast<int>(i) == k);
}

void DailyIapHandler::SelectFirstOption() {
  if (ScrollRect* sr = scrollRect.get()) sr->SetHorizontalNormalizedPosition(0.0f);
  Highlight(0);
}

void DailyIapHandler::SelectLastOption() {
  if (ScrollRect* sr = scrollRect.get()) sr->SetHorizontalNormalizedPosition(1.0f);
  Highlight(3);
}

void DailyIapHandler::SelectSecondOption() {
  ScrollTo(secondPanel.get());
  Highlight(1);
}

void DailyIapHandler::SelectThirdOption() {
  ScrollTo(thirdPanel.get());
  Highlight(2);
}

void DailyIapHandler::ScrollTo(const GameObject* panel) {
  ScrollRect* sr = scrollRect.get();
  const GameObject* content = sr ? sr->content.get() : nullptr;
  const auto* prt = panel ? panel->GetComponent<RectTransform>() : nullptr;
  const auto* crt = content ? content->GetComponent<RectTransform>() : nullptr;
  if (!prt || !crt) return;
  // The panel's left edge in the content, with a little of the section before it in view.
  const float left = prt->anchoredPosition.x - prt->pivot.x * prt->sizeDelta.x - sectionLead;
  // The distance the content can travel. With content 3000 wide, a view of 1000 and left at 500,
  // the position is 500 / 2000 = 0.25. Content no wider than the view has no room, and position 0
  // avoids dividing by zero.
  const float room = crt->sizeDelta.x - viewWidth;
  sr->SetHorizontalNormalizedPosition(room > 0.0f ? std::clamp(left / room, 0.0f, 1.0f) : 0.0f);
}

void DailyIapHandler::ResetContentFilter() {
  ScrollRect* sr = scrollRect.get();
  GameObject* content = sr ? sr->content.get() : nullptr;
  if (!content) return;
  // Sections are fitted before the content, because the content's width is summed from the widths
  // the sections have just been given.
  for (Transform* section : content->transform().children()) FitRow(section->gameObject(), sectionPadding, itemGap);
  FitRow(*content, 0.0f, sectionGap);
}

// ---- Daily deals ------------------------------------------------------------------------------

void DailyIapHandler::DelayStart() {
  CancelInvoke("DelayStart");
  const std::optional<DateTime> now = WorldNow();
  Text* wait = waitText.get();
  if (!now) {
    if (!waitLogged_) log().Info("Daily deals wait for the world time");
    waitLogged_ = true;
    if (wait) {
      wait->text = LocalizationManager::LocalizeWord("Store_Menu", "Daily deals need the world time");
      wait->gameObject().SetActive(true);
    }
    // No group has the number -1, so this hides every deal while the time is unknown.
    ShowGroup(-1);
    ResetContentFilter();
    Invoke("DelayStart", 1.0f, [this] { DelayStart(); });
    return;
  }
  waitLogged_ = false;
  if (wait) wait->gameObject().SetActive(false);
  const int groups = std::min(static_cast<int>(iapGroups.size()), kMaxGroups);
  if (groups <= 0) return;

  SaveStore& save = SaveStore::Of(engine());
  // The saved group is read against the number of groups in use, since it indexes iapGroups below.
  int group = ReadIndex(save, keys::CurrentActiveItem, keys::CurrentActiveItemDefault, groups, log());
  // A load date that is not a date-time (a damaged save) counts as none: the group is chosen now.
  const bool visitedBefore = save.kv().TypeOf(keys::DailyIapLoadDate) == ValueType::DateTime;
  if (!visitedBefore) {
    ChooseGroup(group, *now);
  } else {
    const DateTime loaded = save.Load(keys::DailyIapLoadDate, *now);
    // With a date in the future the elapsed time would be negative and the group would stay until
    // the clock caught up; the same group gets a fresh period instead.
    if (loaded > *now) {
      log().Info("The daily deals' saved date lies ahead of the world time; the deals start again from now");
      ChooseGroup(group, *now);
    } else if (*now - loaded >= DealLife()) {
      // Moves on one group however many periods have passed, and wraps at the end: with 3 groups,
      // 2 is followed by 0.
      group = group + 1 < groups ? group + 1 : 0;
      ChooseGroup(group, *now);
    }
  }
  ShowGroup(group);
  ResetContentFilter();
  // The first visit ends here, without a promotion.
  if (!visitedBefore) return;
  if (PromoAdPrompt* promo = promoAd.get()) promo->PopUpAd(iapGroups[static_cast<std::size_t>(group)].iapGrp);
}

void DailyIapHandler::ChooseGroup(int group, DateTime now) {
  SaveStore& save = SaveStore::Of(engine());
  // One transaction holds the deals' end times, the load date and the group number, so that they
  // are saved together.
  auto tx = save.Begin();
  // The numbers in iapGrp are positions in dailyIaps, while the end time is saved under the item's
  // own iapIndex; positions outside the list are skipped.
  for (int deal : iapGroups[static_cast<std::size_t>(group)].iapGrp)
    if (deal >= 0 && static_cast<std::size_t>(deal) < dailyIaps.size())
      if (const IapButtonHandler* item = dailyIaps[static_cast<std::size_t>(deal)].get())
        save.Save(keys::IapDaily(item->iapIndex), now + DealLife());
  save.Save(keys::DailyIapLoadDate, now);
  save.Save(keys::CurrentActiveItem, group);
  tx.Commit();
}

void DailyIapHandler::ShowGroup(int group) {
  static const std::vector<int> kNone;
  const bool valid = group >= 0 && static_cast<std::size_t>(group) < iapGroups.size();
  const std::vector<int>& shown = valid ? iapGroups[static_cast<std::size_t>(group)].iapGrp : kNone;
  for (std::size_t i = 0; i < dailyIaps.size(); ++i) {
    IapButtonHandler* item = dailyIaps[i].get();
    if (!item) continue;
    const bool inGroup = std::find(shown.begin(), shown.end(), static_cast<int>(i)) != shown.end();
    item->gameObject().SetActive(inGroup);
    // DelayStart calls ChooseGroup first when the group changes or restarts, so the new end times
    // are already saved here.
    if (inGroup) item->UpdateTimer();
  }
}

// ---- Pop-ups ----------------------------------------------------------------------------------

bool DailyIapHandler::Back() {
  // Closes at most one pop-up a call; when several are up, the order of these checks decides which
  // goes first.
  if (BonusCard* card = bonusCard.get(); card && card->gameObject().activeSelf()) {
    card->Close();
    return true;
  }
  if (PromoAdPrompt* promo = promoAd.get(); promo && promo->showing()) {
    promo->CloseAd();
    return true;
  }
  if (IapChestHandler* chests = chestHandler.get(); chests && chests->Back()) return true;
  if (IapSuccessCanvas* success = successCanvas.get(); success && success->showing()) {
    success->Close();
    return true;
  }
  if (IapPopUp* pop = popUp.get(); pop && pop->showing()) {
    pop->Close();
    return true;
  }
  if (RandomAdReward* coins = freeCoins.get(); coins && coins->showing()) {
    coins->ClosePanel();
    return true;
  }
  return false;
}

void DailyIapHandler::CloseAll() {
  // Unlike Back, this goes through all the pop-ups in one call, and only the bonus card is tested
  // for being open first.
  if (BonusCard* card = bonusCard.get(); card && card->gameObject().activeSelf()) card->Close();
  if (PromoAdPrompt* promo = promoAd.get()) promo->CloseAd();
  if (IapChestHandler* chests = chestHandler.get()) chests->CloseAll();
  if (IapSuccessCanvas* success = successCanvas.get()) success->Close();
  if (IapPopUp* pop = popUp.get()) pop->Close();
  if (RandomAdReward* coins = freeCoins.get()) coins->ClosePanel();
}

}  // namespace game
