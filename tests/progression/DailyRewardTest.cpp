// The hub's daily reward calendar on a fixed device clock: the seven rewards across seven days,
// a second visit the same day, a missed day, the day of the month deciding, a chest with no room,
// damaged saves, the calendar's keys, and a hub screen that is open when the check comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock/LocalClock.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "progression/RewardLedger.h"
#include "progression/SoundManager.h"
#include "saves/Keys.h"
#include "tests/progression/HubFixture.h"

using namespace platform;
using namespace game;
using hub_test::Hub;

namespace {

// The hub on a fixed device clock; each visit starts it again and waits out the calendar's two
// seconds.
struct Calendar {
  explicit Calendar(bool routeUi = false) : h({}, {}, routeUi, true) { LocalClock::Register(h.engine, clock); }

  // The hub started at `when`; the "reward" events of the calendar during this visit.
  std::vector<Event> Visit(DateTime when) {
    clock->Set(when);
    const std::size_t before = h.events.size();
    EXPECT_TRUE(h.engine.LoadScene("MainMenu"));
    h.engine.RunFrames(2 * 60 + 10);
    return Since(before, "reward");
  }
  std::vector<Event> Since(std::size_t before, const std::string& name) const {
    std::vector<Event> out;
    for (std::size_t i = before; i < h.events.size(); ++i)
      if (h.events[i].name == name && h.events[i].Find("day")) out.push_back(h.events[i]);
    return out;
  }
  int Gold() { return h.save().Load(keys::GoldCoins, keys::GoldCoinsDefault); }
  int Diamonds() { return h.save().Load(keys::DiamondCoins, keys::DiamondCoinsDefault); }
  int Next() { return h.save().Load(keys::DailyReward, -1); }
  std::vector<ChestInfo> Stored() { return h.save().Load(keys::ListOfChest, std::vector<ChestInfo>{}); }
  std::string TextOf(const std::string& name) { return h.Object(name)->GetComponent<Text>()->text; }
  GameObject* Selected() {
    EventSystem* es = EventSystem::Current(h.scene());
    return es ? es->currentSelectedGameObject().get() : nullptr;
  }
  // The last grant as saved: reward `next` is due after the grant at `last`.
  void LastGrant(int next, DateTime last) {
    h.save().Save(keys::DailyReward, next);
    h.save().Save(keys::DailyRewardTimer, last);
  }

  std::shared_ptr<FixedLocalClock> clock = std::make_shared<FixedLocalClock>();
  Hub h;
};

ChestInfo Chest(int index, DateTime granted, int gold, int diamonds, int power, int car) {
  ChestInfo c;
  c.chestIndex = index;
  c.achievedTime = granted + TimeSpan::FromDays(1);
  c.goldCoins = gold;
  c.diamondCoins = diamonds;
  c.powerValue = power;
  c.carValue = {car};
  return c;
}

std::string Day(int d) { return "Daily_Day_" + std::to_string(d); }

}  // namespace

TEST(DailyReward, AVisitEachDayGivesTheSevenRewardsInOrderAndASecondVisitTheSameDayNothing) {
  struct Want {
    const char* text;
    int gold, diamonds;  // the balances after the grant
    std::size_t chests;  // stored after the grant
  };
  const Want days[7] = {
      {"+5 Cars Unlocked", 2500, 100, 0}, {"+500 Gold Coins", 3000, 100, 0}, {"+10 Diamonds", 3000, 110, 0},
      {"+Chest", 3000, 110, 1},           {"+1000 Gold Coins", 4000, 110, 1}, {"+20 Diamonds", 4000, 130, 1},
      {"+Great Chest", 4000, 130, 2},
  };
  Calendar c;
  const DateTime first(2024, 3, 1, 10);
  for (int d = 0; d < 7; ++d) {
    SCOPED_TRACE(days[d].text);
    const DateTime today = first + TimeSpan::FromDays(d);
    const std::int64_t serial = c.h.save().Load(ledger::PayoutSerial, 0);
    const std::size_t before = c.h.events.size();
    const std::vector<Event> granted = c.Visit(today);
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0].Int("day"), d + 1);
    EXPECT_EQ(granted[0].Text("text"), days[d].text);
    EXPECT_EQ(c.Gold(), days[d].gold);
    EXPECT_EQ(c.Diamonds(), days[d].diamonds);
    EXPECT_EQ(c.Stored().size(), days[d].chests);
    // One pay-out per grant, with everything of the day in it.
    EXPECT_EQ(c.h.save().Load(ledger::PayoutSerial, 0), serial + 1);
    std::size_t credits = 0;
    for (std::size_t i = before; i < c.h.events.size(); ++i) credits += c.h.events[i].name == "credit" ? 1 : 0;
    EXPECT_EQ(credits, 1u);
    EXPECT_EQ(c.Next(), d + 1);
    EXPECT_EQ(c.h.save().Load(keys::DailyRewardTimer, DateTime()), today);
    EXPECT_EQ(c.h.save().Load(keys::RewardInfoCleared(d + 1), 0), 1);
    // The calendar shows the announcement, every day claimed so far and the next one.
    EXPECT_TRUE(c.h.Shown("Canvas_DailyReward"));
    EXPECT_EQ(c.TextOf("Daily_Reward_Text"), days[d].text);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(c.h.Shown(Day(k) + "_Claimed"), k <= d + 1) << k;
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(c.h.Shown(Day(k) + "_Next"), k == d + 2) << k;
    EXPECT_EQ(SoundManager::Instance->rewardSound->playCount(), 1);

    // Later the same day: nothing.
    EXPECT_TRUE(c.Visit(today + TimeSpan::FromHours(8)).empty());
    EXPECT_FALSE(c.h.Shown("Canvas_DailyReward"));
    EXPECT_EQ(c.Next(), d + 1);
  }
  EXPECT_EQ(c.Stored(), (std::vector<ChestInfo>{Chest(1, first + TimeSpan::FromDays(3), 200, 5, 1, 12),
                                                 Chest(2, first + TimeSpan::FromDays(6), 1000, 10, 5, 28)}));
  // All seven taken: the calendar never opens again.
  EXPECT_TRUE(c.Visit(first + TimeSpan::FromDays(8)).empty());
  EXPECT_FALSE(c.h.Shown("Canvas_DailyReward"));
  EXPECT_EQ(c.Next(), 7);
}

TEST(DailyReward, TheDayOfTheMonthDecidesAndAMissedDayGivesTheNextRewardNotTwo) {
  struct Case {
    const char* what;
    DateTime last, visit;
    bool granted;
  };
  const Case cases[] = {
      {"a missed day", DateTime(2024, 3, 1, 10), DateTime(2024, 3, 3, 10), true},
      {"a month later, the same day", DateTime(2024, 1, 5, 10), DateTime(2024, 2, 5, 10), false},
      {"a month later, the day after", DateTime(2024, 1, 5, 10), DateTime(2024, 2, 6, 10), true},
      {"past midnight", DateTime(2024, 1, 5, 23, 59), DateTime(2024, 1, 6, 0, 1), true},
      {"the last day of a month, then the first", DateTime(2024, 1, 31, 20), DateTime(2024, 2, 1, 8), true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Calendar c;
    c.LastGrant(2, k.last);
    const std::vector<Event> granted = c.Visit(k.visit);
    ASSERT_EQ(granted.size(), k.granted ? 1u : 0u);
    EXPECT_EQ(c.Next(), k.granted ? 3 : 2);
    if (k.granted) {
      EXPECT_EQ(granted[0].Text("text"), "+10 Diamonds") << "the third reward, one step on";
    }
    EXPECT_EQ(c.Diamonds(), k.granted ? 110 : 100);
  }
}

TEST(DailyReward, ADayChestIsStoredOnlyWhileThreeOrFewerAreStoredAndAnnouncedEitherWay) {
  for (const int stored : {3, 4}) {
    SCOPED_TRACE(stored);
    Calendar c;
    std::vector<ChestInfo> list;
    for (int i = 1; i <= stored; ++i) list.push_back(Chest(i, DateTime(2024, 3, 1), 10 * i, 0, 0, 1));
    c.h.save().Save(keys::ListOfChest, list);
    c.LastGrant(3, DateTime(2024, 3, 3, 10));
    const DateTime today(2024, 3, 4, 10);
    const std::vector<Event> granted = c.Visit(today);
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0].Text("text"), "+Chest");
    EXPECT_EQ(c.TextOf("Daily_Reward_Text"), "+Chest");
    EXPECT_EQ(std::get<bool>(*granted[0].Find("chest")), stored == 3);
    if (stored == 3) list.push_back(Chest(4, today, 200, 5, 1, 12));
    EXPECT_EQ(c.Stored(), list);
    EXPECT_EQ(c.Next(), 4) << "the day is taken either way";
  }
}

TEST(DailyReward, ADamagedSavedDayReadsAsTheFirstWithALogLineAndStartsAFreshCalendar) {
  for (const int saved : {-3, 99, 8}) {
    SCOPED_TRACE(saved);
    Calendar c;
    c.LastGrant(saved, DateTime(2024, 3, 1, 10));
    for (int d = 1; d <= 7; ++d) c.h.save().Save(keys::RewardInfoCleared(d), 1);
    const std::vector<Event> granted = c.Visit(DateTime(2024, 3, 1, 18));
    ASSERT_EQ(granted.size(), 1u) << "the first reward is granted whatever the day";
    EXPECT_EQ(granted[0].Text("text"), "+5 Cars Unlocked");
    EXPECT_EQ(c.Next(), 1);
    const auto& lines = c.h.engine.log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("\"DailyReward\"") != std::string::npos; }),
              1);
    EXPECT_EQ(c.h.save().Load(keys::RewardInfoCleared(1), 0), 1);
    for (int d = 2; d <= 7; ++d) EXPECT_EQ(c.h.save().Load(keys::RewardInfoCleared(d), 1), 0) << d;
  }
}

TEST(DailyReward, ALostTimeOfTheLastRewardHoldsNothingBack) {
  // Without its time, "six hours ago" would be this morning for every visit after six: the
  // calendar would never move on again.
  Calendar c;
  c.h.save().Save(keys::DailyReward, 2);
  const std::vector<Event> granted = c.Visit(DateTime(2024, 3, 4, 14));
  ASSERT_EQ(granted.size(), 1u);
  EXPECT_EQ(granted[0].Int("day"), 3);
  EXPECT_TRUE(c.Visit(DateTime(2024, 3, 4, 20)).empty()) << "and then its time is known again";
}

TEST(DailyReward, TheCalendarHasTheFocusAndItsCloseOrEscapeGivesItBack) {
  for (const KeyCode key : {KeyCode::Return, KeyCode::Escape}) {
    SCOPED_TRACE(key == KeyCode::Return ? "Enter" : "Escape");
    Calendar c(true);
    ASSERT_EQ(c.Visit(DateTime(2024, 3, 1, 10)).size(), 1u);
    ASSERT_TRUE(c.h.Shown("Canvas_DailyReward"));
    EXPECT_EQ(c.Selected(), c.h.Object("Daily_Close"));
    c.h.Tap(KeyCode::DownArrow);
    EXPECT_EQ(c.Selected(), c.h.Object("Daily_Close")) << "the arrows stay on the calendar";
    c.h.Tap(key);
    EXPECT_FALSE(c.h.Shown("Canvas_DailyReward"));
    EXPECT_FALSE(c.h.Shown("Canvas_Exit")) << "Escape closes the calendar, not the hub";
    EXPECT_EQ(c.Selected(), c.h.Object("Play_Button"));
  }
  // A pop-up that came over the calendar (here: one that selected the garage's button) keeps
  // the focus when the calendar under it closes.
  Calendar c(true);
  ASSERT_EQ(c.Visit(DateTime(2024, 3, 1, 10)).size(), 1u);
  GameObject* other = c.h.Object("Cars_Button");
  EventSystem::Current(c.h.scene())->SetSelectedGameObject(other);
  c.h.Object("Daily_Close")->GetComponent<Button>()->Press();
  EXPECT_FALSE(c.h.Shown("Canvas_DailyReward"));
  EXPECT_EQ(c.Selected(), other);
}

TEST(DailyReward, AHubScreenOpenWhenTheCheckComesPutsTheRewardOffToTheNextStart) {
  Calendar c;
  c.clock->Set(DateTime(2024, 3, 1, 10));
  c.h.Open();
  c.h.OpenGarage();
  c.h.engine.RunFrames(3 * 60);
  EXPECT_FALSE(c.h.Shown("Canvas_DailyReward"));
  EXPECT_EQ(c.Next(), -1) << "nothing granted";
  const std::vector<Event> granted = c.Visit(DateTime(2024, 3, 1, 11));
  ASSERT_EQ(granted.size(), 1u);
  EXPECT_EQ(granted[0].Int("day"), 1);
}
