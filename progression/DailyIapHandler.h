#pragma once
// DailyIapHandler: the store screen's handler: its four sections, the daily deals' rotation and
// the way back out of its pop-ups.
//
// The store is one horizontal row in four sections: free coins and the gold packs, the chests,
// the daily deals, the diamond packs. The four section buttons scroll the row to their section
// and light their own highlight (`focusBtns`), exactly one at a time: the first and the last
// scroll to the ends, the second and the third bring their panel's left edge near the view's
// left edge. ResetContentFilter lays the row out: the pinned items of each section side by side,
// each section as wide as its items, and the sections side by side in the content.
//
// Daily deals (DelayStart, run as the store opens). Everything here is on world time
// (WorldTimeAPI); nothing rotates on the device's clock:
// - Without world time the deals section says "Daily deals need the world time" and the
//   handler looks again every second while the store is open.
// - First visit (no "DailyIapLoadDate"): the group "CurrentActiveItem" (0 at first) is chosen
//   now: "DailyIapLoadDate" = now and each of its deals' "IAPDAILY" + n = now + 2 days. No
//   promotional pop-up.
// - Later visits: 2 days or more after "DailyIapLoadDate" the next group (after the last, the
//   first) becomes current and is chosen now the same way; then the group's deals pass to the
//   promotional pop-up (PromoAdPrompt::PopUpAd). A load date later than now (a damaged save, or
//   one a device clock set ahead wrote) is taken as now.
// "CurrentActiveItem" is range-checked on read (0 to the number of groups - 1, at most 3); a
// damaged value reads as group 0, with one log line. The group's deals show with their timers,
// the others are hidden.
//
// Escape (Back) closes the store's topmost pop-up: the bonus card (forfeiting it), the
// promotion, the car and chest panels, the confirmation, the detail pop-up, the free coins.
// Closing the store closes them all.
#include <array>
#include <optional>
#include <vector>

#include "platform/clock/DateTime.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class ScrollRect;
class Text;
}  // namespace platform

namespace game {

class BonusCard;
class IapButtonHandler;
class IapChestHandler;
class IapPopUp;
class IapSuccessCanvas;
class PromoAdPrompt;
class RandomAdReward;

struct IapGroup {
  std::vector<int> iapGrp;  // indices into DailyIapHandler::dailyIaps
};

class DailyIapHandler : public platform::Component {
 public:
  static constexpr int kMaxGroups = 4;

  std::vector<platform::Ref<IapButtonHandler>> dailyIaps;
  std::vector<IapGroup> iapGroups;
  platform::Ref<platform::GameObject> contentSizeFitter;  // the deals' section, as wide as its deals
  platform::Ref<platform::ScrollRect> scrollRect;
  platform::Ref<platform::GameObject> secondPanel;
  platform::Ref<platform::GameObject> thirdPanel;
  platform::Ref<platform::GameObject> lastPanel;
  std::array<platform::Ref<platform::GameObject>, 4> focusBtns;

  // Ours.
  platform::Ref<platform::Text> waitText;  // the deals' line while there is no world time
  platform::Ref<PromoAdPrompt> promoAd;
  float viewWidth = 1280.0f;    // canvas units: the row's view
  float sectionLead = 40.0f;    // canvas units of the section before that stay in view
  float itemGap = 20.0f;        // canvas units between two items of a section
  float sectionPadding = 24.0f; // canvas units at each end of a section
  float sectionGap = 16.0f;     // canvas units between two sections
  // The pop-ups Back closes.
  platform::Ref<BonusCard> bonusCard;
  platform::Ref<IapChestHandler> chestHandler;
  platform::Ref<IapSuccessCanvas> successCanvas;
  platform::Ref<IapPopUp> popUp;
  platform::Ref<RandomAdReward> freeCoins;

  void SelectFirstOption();
  void SelectSecondOption();
  void SelectThirdOption();
  void SelectLastOption();
  void DelayStart();
  void ResetContentFilter();
  // Escape inside the store: closes the topmost pop-up and returns true; false when none shows.
  bool Back();

  // World time now, or nothing while the hub has none.
  static std::optional<platform::DateTime> WorldNow();
  static platform::TimeSpan DealLife() { return platform::TimeSpan::FromDays(2); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Shows the deals of `group` and hides the others (all of them for a group that is not there).
  void ShowGroup(int group);
  void ChooseGroup(int group, platform::DateTime now);
  void Highlight(int k);
  void ScrollTo(const platform::GameObject* panel);
  void CloseAll();

  bool waitLogged_ = false;
};

}  // namespace game
