// The hub's two passes: a day a world day over fifteen days, what opens nothing, the device's
// clock, no world time, a claim paying once (also after a restart), the calendar's looks, keys
// and texts, and the car pass's cars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/Catalogue.h"
#include "content/PassCars.h"
#include "platform/clock/LocalClock.h"
#include "platform/text/FontSet.h"
#include "platform/text/ShapeText.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiLayout.h"
#include "progression/CarSubRewardButton.h"
#include "progression/CarsSubscriptionHandler.h"
#include "progression/GemSubRewardButton.h"
#include "progression/GemsSubscriptionHandler.h"
#include "progression/SoundManager.h"
#include "progression/WorldTimeAPI.h"
#include "saves/CarsList.h"
#include "saves/Keys.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/progression/HubFixture.h"

using namespace platform;
using namespace game;

namespace {

const DateTime kFirstVisit(2026, 3, 10, 9, 30);  // the world's time of a new subscriber's first visit

// A world-time service whose reply comes when the test says so.
class HeldWorldTime final : public WorldTimeService {
 public:
  std::shared_ptr<PendingWorldTime> Request() override {
    pending = std::make_shared<PendingWorldTime>();
    return pending;
  }
  void Answer(DateTime when) {
    pending->reply = WorldTimeReply{true, "{\"datetime\":\"" + when.ToIsoString() + "+00:00\"}", ""};
    pending->ready.store(true, std::memory_order_release);
  }
  std::shared_ptr<PendingWorldTime> pending;
};

// A player of the hub with a device clock of their own and the world's time canned per visit.
struct Player {
  explicit Player(const std::string& profile = {}) : hub({}, profile, /*routeUi=*/true) {
    hub.engine.log().SetQuiet(true);
    LocalClock::Register(hub.engine, device);
  }

  // The hub loaded with the world at `world` (none: the service fails), run `seconds`: past the
  // passes' first look at 3 s.
  void Visit(std::optional<DateTime> world, double seconds = 3.5) {
    if (world)
      WorldTimeService::Register(hub.engine, CannedWorldTime::At(*world));
    else
      WorldTimeService::Register(hub.engine, std::make_shared<CannedWorldTime>(WorldTimeReply{false, "", "no connection"}));
    Load(seconds);
  }
  // The hub loaded with whatever service is registered.
  void Load(double seconds) {
    logMark = hub.engine.log().lines().size();
    hub.events.clear();
    hub.Open();
    // The hub's world-time source, where the hub does not bring its own.
    if (!WorldTimeAPI::Instance) hub.scene().CreateObject("WorldTimeAPI")->AddComponent<WorldTimeAPI>();
    Run(seconds);
  }
  void Run(double seconds) { hub.engine.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

  bool LoggedThisVisit(const std::string& fragment) {
    const auto& lines = hub.engine.log().lines();
    return std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(logMark), lines.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
  }
  int Count(const char* name) const { return static_cast<int>(hub.EventsNamed(name).size()); }

  SubscriptionHandler* Pass(const SubscriptionPass& p) {
    if (&p == &kCarsPass) return hub.scene().FindObjectOfType<CarsSubscriptionHandler>();
    return hub.scene().FindObjectOfType<GemsSubscriptionHandler>();
  }
  bool CalendarShown(const SubscriptionPass& p) {
    const SubscriptionHandler* h = Pass(p);
    return h && h->calendar() && h->calendar()->activeInHierarchy();
  }
  SubscriptionDayButton* Day(const SubscriptionPass& p, int day) {
    GameObject* o = hub.Object(std::string(&p == &kCarsPass ? "CarPass" : "GemPass") + "_Day_" + std::to_string(day));
    return o ? o->GetComponent<SubscriptionDayButton>() : nullptr;
  }
  GameObject* Selected() {
    EventSystem* es = EventSystem::Current(hub.scene());
    return es ? es->currentSelectedGameObject().get() : nullptr;
  }
  int Days(const SubscriptionPass& p) { return hub.save().Load(p.daysCount, -1); }
  int CarsOwned() {
    int n = 0;
    for (int i = 0; i < CatalogueCarCount; ++i) n += hub.prefs().GetInt(keys::CarLocked(i), 0) == 1 ? 1 : 0;
    return n;
  }
  int Diamonds() { return hub.save().Load(keys::DiamondCoins, keys::DiamondCoinsDefault); }
  int CarAlarm() { return hub.save().Load(keys::CarAlarm, keys::CarAlarmDefault); }

  // A subscriber `days` days in, the last one unlocked at `last` and claimed up to `claimed`.
  void Subscribed(const SubscriptionPass& p, int days, DateTime last, int claimed) {
    hub.save().Save(p.daysCount, days);
    hub.save().Save(p.lastUsedDate, last);
    hub.save().Save(p.claimedDay, claimed);
  }

  std::shared_ptr<FixedLocalClock> device = std::make_shared<FixedLocalClock>(kFirstVisit);
  hub_test::Hub hub;
  std::size_t logMark = 0;
};

const SubscriptionPass* const kPasses[] = {&kCarsPass, &kGemsPass};

std::string PassName(const testing::TestParamInfo<const SubscriptionPass*>& info) { return info.param->name; }

}  // namespace

// ---- The days ------------------------------------------------------------------------------------

// Sixteen world days, a visit a day, each claim by the keys: both calendars open on top of each
// other (the diamond pass above), Enter claims the selected day, moves the focus to the close
// button, Enter closes the calendar and hands the focus to the one below.
TEST(SubscriptionDays, EachWorldDayOpensTheNextDayOfBothPassesAndItsClaimsPayTheFifteenDays) {
  Player p;
  p.Visit(kFirstVisit);
  EXPECT_FALSE(p.CalendarShown(kCarsPass));
  EXPECT_FALSE(p.CalendarShown(kGemsPass));
  const int diamonds = p.Diamonds();
  const int owned = p.CarsOwned();
  std::set<int> given;
  for (int day = 1; day <= SubscriptionDays; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    p.Visit(kFirstVisit + TimeSpan::FromDays(day) + TimeSpan::FromHours(day % 5));
    ASSERT_EQ(p.Count("subscription"), 2);
    for (const SubscriptionPass* pass : kPasses) {
      EXPECT_EQ(p.Days(*pass), day);
      EXPECT_TRUE(p.CalendarShown(*pass));
    }
    EXPECT_EQ(p.hub.EventsNamed("subscription")[0]->Text("pass"), "cars");
    EXPECT_EQ(p.hub.EventsNamed("subscription")[1]->Text("pass"), "gems");
    EXPECT_EQ(p.hub.EventsNamed("subscription")[1]->Int("day"), day);
    ASSERT_EQ(p.Selected(), &p.Day(kGemsPass, day)->gameObject()) << "the top calendar's day to claim has the focus";

    const int alarm = p.CarAlarm();
    p.hub.Tap(KeyCode::Return);  // claims the diamonds
    p.hub.Tap(KeyCode::Return);  // closes the diamond pass
    EXPECT_FALSE(p.CalendarShown(kGemsPass));
    ASSERT_EQ(p.Selected(), &p.Day(kCarsPass, day)->gameObject());
    p.hub.Tap(KeyCode::Return);  // claims the car
    p.hub.Tap(KeyCode::Return);  // closes the car pass
    EXPECT_FALSE(p.CalendarShown(kCarsPass));
    EXPECT_EQ(p.Selected(), p.hub.Object("Play_Button")) << "the main screen has the focus back";

    const int car = content::PassCars()[static_cast<std::size_t>(day - 1)];
    given.insert(car);
    EXPECT_EQ(p.hub.prefs().GetInt(keys::CarLocked(car), 0), 1);
    EXPECT_EQ(p.CarAlarm(), alarm + 1);
    EXPECT_EQ(p.Diamonds(), diamonds + 120 * day);
    // One pay-out a claim, and what it gave.
    EXPECT_EQ(p.Count("credit"), 2);
    const auto rewards = p.hub.EventsNamed("reward");
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0]->Text("pass"), "gems");
    EXPECT_EQ(rewards[0]->Int("day"), day);
    EXPECT_EQ(rewards[0]->Int("diamonds"), 120);
    EXPECT_EQ(rewards[1]->Text("pass"), "cars");
    EXPECT_EQ(rewards[1]->Int("car"), car);
  }
  EXPECT_EQ(given.size(), 15u);
  EXPECT_EQ(p.CarsOwned(), owned + 15);

  p.Visit(kFirstVisit + TimeSpan::FromDays(16));
  EXPECT_TRUE(p.LoggedThisVisit("Days over"));
  EXPECT_EQ(p.Count("subscription"), 0);
  EXPECT_EQ(p.Days(kCarsPass), 15);
  EXPECT_EQ(p.Days(kGemsPass), 15);
  EXPECT_FALSE(p.CalendarShown(kCarsPass) || p.CalendarShown(kGemsPass));
}

// What opens nothing, for both passes: the stored day is day 4, unlocked at `last`.
struct Unchanged {
  const char* what;
  DateTime last;
  DateTime world;
  int days;
  const char* logged;
};

TEST(SubscriptionDays, NothingOpensOnTheSameWorldDayOnAnEarlierOneOrAfterTheFifteenth) {
  const DateTime last(2026, 3, 10, 8, 0);
  const Unchanged cases[] = {
      {"the same day, hours later", last, DateTime(2026, 3, 10, 22, 45), 4, "Time diff wrong : "},
      {"a world time before the stored one", last, DateTime(2026, 3, 9, 10, 0), 4, "Time diff wrong : "},
      {"the last minute of the same day", last, DateTime(2026, 3, 10, 23, 59), 4, "Time diff wrong : "},
      {"the fifteenth day done", last, DateTime(2026, 3, 11, 8, 0), 15, "Days over"},
  };
  for (const Unchanged& c : cases) {
    SCOPED_TRACE(c.what);
    Player p;
    for (const SubscriptionPass* pass : kPasses) p.Subscribed(*pass, c.days, c.last, c.days);
    p.Visit(c.world);
    EXPECT_TRUE(p.LoggedThisVisit(c.logged));
    EXPECT_EQ(p.Count("subscription"), 0);
    for (const SubscriptionPass* pass : kPasses) {
      EXPECT_EQ(p.Days(*pass), c.days);
      EXPECT_EQ(p.hub.save().Load(pass->lastUsedDate, DateTime{}), c.last) << "the stored day stays";
      EXPECT_FALSE(p.CalendarShown(*pass));
    }
  }
}

TEST(SubscriptionDays, AMinuteBeforeMidnightThenAMinuteAfterOpensTheNextDay) {
  Player p;
  for (const SubscriptionPass* pass : kPasses) p.Subscribed(*pass, 2, DateTime(2026, 3, 9, 12, 0), 2);
  p.Visit(DateTime(2026, 3, 10, 23, 59));
  EXPECT_EQ(p.Days(kCarsPass), 3);
  EXPECT_EQ(p.Days(kGemsPass), 3);
  p.Visit(DateTime(2026, 3, 11, 0, 1));
  EXPECT_EQ(p.Count("subscription"), 2);
  EXPECT_EQ(p.Days(kCarsPass), 4);
  EXPECT_EQ(p.Days(kGemsPass), 4);
  EXPECT_TRUE(p.CalendarShown(kCarsPass));
}

// A new subscriber's pass starts on the world's day, whatever the device's clock says; a stored
// date of the wrong type starts it again the same way.
TEST(SubscriptionDays, ANewSubscriberStartsOnTheWorldsDayAndDayOneOpensOnTheNext) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "a stored date that is no date" : "no stored date");
    Player p;
    p.device->Set(DateTime(2031, 1, 1, 12, 0));  // years ahead: the described default would never open
    if (damaged) p.hub.save().Save(kCarsPass.lastUsedDate, 7);
    p.Visit(kFirstVisit);
    EXPECT_EQ(p.Count("subscription"), 0);
    const DateTime stored = p.hub.save().Load(kCarsPass.lastUsedDate, DateTime{});
    EXPECT_EQ(stored.Date(), kFirstVisit.Date());
    EXPECT_LT((stored - kFirstVisit).TotalSeconds(), 10.0);
    EXPECT_GE((stored - kFirstVisit).TotalSeconds(), 0.0);
    p.Visit(kFirstVisit + TimeSpan::FromHours(20));  // the world's next day, 05:30
    EXPECT_EQ(p.Days(kCarsPass), 1);
    EXPECT_TRUE(p.CalendarShown(kCarsPass));
  }
}

// ---- Only the world's time counts -------------------------------------------------------------------

TEST(SubscriptionWorldTime, TheDevicesClockSetForwardOrBackChangesNothing) {
  const DateTime last(2026, 3, 10, 8, 0);
  for (const double shift : {1.0, 30.0, -30.0}) {
    SCOPED_TRACE("device clock moved " + std::to_string(shift) + " days");
    Player p;
    for (const SubscriptionPass* pass : kPasses) p.Subscribed(*pass, 5, last, 5);
    p.device->Set(last + TimeSpan::FromDays(shift));
    p.Visit(last + TimeSpan::FromHours(6));  // the world is still on the stored day
    EXPECT_EQ(p.Days(kCarsPass), 5);
    EXPECT_EQ(p.Days(kGemsPass), 5);
    EXPECT_FALSE(p.CalendarShown(kCarsPass));
    p.Visit(last + TimeSpan::FromDays(1));  // the world's next day, the device still moved
    EXPECT_EQ(p.Days(kCarsPass), 6);
    EXPECT_EQ(p.Days(kGemsPass), 6);
    EXPECT_EQ(p.hub.save().Load(kCarsPass.lastUsedDate, DateTime{}).Date(), (last + TimeSpan::FromDays(1)).Date());
  }
}

// Without world time a pass's button shows the error pop-up and nothing else happens: the device's
// clock, a day past the stored date, would have opened the next day.
TEST(SubscriptionWorldTime, WithoutWorldTimeTheButtonShowsTheErrorAndNothingUnlocksOrPays) {
  const DateTime last(2026, 3, 10, 8, 0);
  for (const bool service : {true, false}) {
    SCOPED_TRACE(service ? "the service fails" : "no service at all");
    Player p;
    for (const SubscriptionPass* pass : kPasses) p.Subscribed(*pass, 3, last, 3);
    p.device->Set(last + TimeSpan::FromDays(1));
    const int diamonds = p.Diamonds(), owned = p.CarsOwned();
    if (service) {
      p.Visit(std::nullopt);
    } else {
      WorldTimeService::Register(p.hub.engine, nullptr);
      p.Load(3.5);
    }
    EXPECT_FALSE(p.CalendarShown(kCarsPass)) << "the first look waits for world time";
    for (const char* prefix : {"CarPass", "GemPass"}) {
      SCOPED_TRACE(prefix);
      const std::string popup = std::string("Canvas_") + prefix + "Error";
      p.hub.Object(std::string(prefix) + "_Button")->GetComponent<Button>()->Press();
      p.Run(2.5);
      EXPECT_FALSE(p.hub.Shown(popup)) << "3 s after the press, not before";
      p.Run(0.6);
      EXPECT_TRUE(p.hub.Shown(popup));
      EXPECT_EQ(p.Selected(), p.hub.Object(std::string(prefix) + "Error_OK")) << "the pop-up has the focus";
      p.hub.Tap(KeyCode::Escape);
      EXPECT_FALSE(p.hub.Shown(popup));
      EXPECT_FALSE(p.hub.Shown("Canvas_Exit"));
    }
    EXPECT_TRUE(p.LoggedThisVisit("World Time load failed"));
    for (const SubscriptionPass* pass : kPasses) {
      EXPECT_FALSE(p.CalendarShown(*pass));
      EXPECT_EQ(p.Days(*pass), 3);
      EXPECT_EQ(p.hub.save().Load(pass->lastUsedDate, DateTime{}), last);
      p.Day(*pass, 4)->ClaimReward();  // the day that did not open
    }
    EXPECT_EQ(p.Count("subscription"), 0);
    EXPECT_EQ(p.Count("credit"), 0);
    EXPECT_EQ(p.Diamonds(), diamonds);
    EXPECT_EQ(p.CarsOwned(), owned);
  }
}

// World time that comes late opens the pass then, and the pop-up that said it waits goes: on a new
// world day with its next day, on the same day as it stands (the player asked for it).
TEST(SubscriptionWorldTime, ThePassOpensAsSoonAsLateWorldTimeComes) {
  const DateTime last(2026, 3, 10, 8, 0);
  for (const int daysLater : {1, 0}) {
    SCOPED_TRACE(daysLater ? "the next world day" : "the same world day");
    Player p;
    for (const SubscriptionPass* pass : kPasses) p.Subscribed(*pass, 1, last, 1);
    auto held = std::make_shared<HeldWorldTime>();
    WorldTimeService::Register(p.hub.engine, held);
    p.Load(1.0);
    p.hub.Object("CarPass_Button")->GetComponent<Button>()->Press();
    p.Run(8.0);
    EXPECT_TRUE(p.hub.Shown("Canvas_CarPassError"));
    EXPECT_EQ(p.Days(kCarsPass), 1);
    ASSERT_TRUE(held->pending);
    held->Answer(last + TimeSpan::FromDays(daysLater) + TimeSpan::FromHours(1));
    p.Run(1.1);
    EXPECT_FALSE(p.hub.Shown("Canvas_CarPassError"));
    EXPECT_TRUE(p.CalendarShown(kCarsPass));
    EXPECT_EQ(p.CalendarShown(kGemsPass), daysLater == 1) << "the diamond pass opens on its new day only";
    EXPECT_EQ(p.Days(kCarsPass), 1 + daysLater);
    EXPECT_EQ(p.Days(kGemsPass), 1 + daysLater);
  }
}

// ---- Claims ---------------------------------------------------------------------------------------

class SubscriptionClaims : public testing::TestWithParam<const SubscriptionPass*> {};

// The day's claim is saved with its reward: pressed again, or after the game starts again on the
// same world day (its button opens the calendar as it stands), it pays nothing.
TEST_P(SubscriptionClaims, AClaimedDayPaysOnceAlsoAfterARestart) {
  const SubscriptionPass& pass = *GetParam();
  const char* button = &pass == &kCarsPass ? "CarPass_Button" : "GemPass_Button";
  testing_storage::TempDir dir;
  const std::string profile = dir.File("profile");
  const DateTime last(2026, 3, 10, 8, 0);
  int diamonds = 0, alarm = 0;
  {
    Player p(profile);
    p.Subscribed(pass, 1, last, 1);
    p.Visit(last + TimeSpan::FromDays(1));
    ASSERT_EQ(p.Days(pass), 2);
    SubscriptionDayButton* day = p.Day(pass, 2);
    ASSERT_TRUE(day->clickBtn->IsInteractable());
    day->clickBtn->Press();
    day->ClaimReward();  // a second press that got through
    EXPECT_EQ(p.Count("reward"), 1);
    EXPECT_EQ(p.hub.save().Load(pass.claimedDay, 0), 2);
    diamonds = p.Diamonds();
    alarm = p.CarAlarm();
  }
  Player again(profile);
  again.Visit(last + TimeSpan::FromDays(1) + TimeSpan::FromHours(3));
  EXPECT_FALSE(again.CalendarShown(pass));
  again.hub.Object(button)->GetComponent<Button>()->Press();
  again.Run(3.1);
  ASSERT_TRUE(again.CalendarShown(pass)) << "the button shows the calendar on a day with nothing new";
  SubscriptionDayButton* day = again.Day(pass, 2);
  EXPECT_FALSE(day->clickBtn->interactable);
  EXPECT_TRUE(day->clearedCanvas->activeSelf());
  day->ClaimReward();
  EXPECT_EQ(again.Count("reward"), 0);
  EXPECT_EQ(again.Count("credit"), 0);
  EXPECT_EQ(again.Diamonds(), diamonds);
  EXPECT_EQ(again.CarAlarm(), alarm);
  EXPECT_EQ(again.hub.Object(std::string(&pass == &kCarsPass ? "CarPass" : "GemPass") + "_Status")->GetComponent<Text>()->text,
            "Day 3 opens tomorrow");
}

// Opened on day 3: days 1 and 2 cleared (their reward and claim band gone 2 s later), day 3 to
// claim with the focus, days 4 to 15 waiting; the claim pays the day and plays the reward sound.
TEST_P(SubscriptionClaims, OnDayThreeTheFirstTwoAreClearedTheThirdIsOpenAndTheRestWait) {
  const SubscriptionPass& pass = *GetParam();
  Player p;
  p.Subscribed(pass, 2, DateTime(2026, 3, 10, 8, 0), 2);
  p.Visit(DateTime(2026, 3, 11, 7, 0), 3.2);
  ASSERT_TRUE(p.CalendarShown(pass));
  for (int n = 1; n <= SubscriptionDays; ++n) {
    SCOPED_TRACE("day " + std::to_string(n));
    const SubscriptionDayButton* d = p.Day(pass, n);
    EXPECT_EQ(d->dayText->text, "Day " + std::to_string(n));
    EXPECT_EQ(d->claimText->text, "Claim");
    EXPECT_EQ(d->clickBtn->interactable, n == 3);
    EXPECT_EQ(d->clearedCanvas->activeSelf(), n < 3);
    EXPECT_EQ(d->activeCanvas->activeSelf(), n == 3);
    EXPECT_TRUE(d->mainCanvas->activeSelf());
  }
  EXPECT_EQ(p.Selected(), &p.Day(pass, 3)->gameObject());
  p.Run(2.0);
  for (int n = 1; n <= SubscriptionDays; ++n) EXPECT_EQ(p.Day(pass, n)->mainCanvas->activeSelf(), n >= 3) << "day " << n;

  const int diamonds = p.Diamonds(), alarm = p.CarAlarm();
  const int sounds = SoundManager::Instance->rewardSound.get()->playCount();
  p.Day(pass, 3)->clickBtn->Press();
  EXPECT_EQ(SoundManager::Instance->rewardSound.get()->playCount(), sounds + 1);
  if (&pass == &kCarsPass) {
    const int car = static_cast<CarSubRewardButton*>(p.Day(pass, 3))->rewardCarIndex;
    EXPECT_EQ(car, content::PassCars()[2]);
    EXPECT_EQ(p.hub.prefs().GetInt(keys::CarLocked(car), 0), 1);
    EXPECT_EQ(p.CarAlarm(), alarm + 1);
    EXPECT_EQ(p.Diamonds(), diamonds);
  } else {
    EXPECT_EQ(p.Diamonds(), diamonds + 120);
    EXPECT_EQ(p.hub.handler()->totalDiamondCoins, diamonds + 120) << "the hub's balance follows";
    EXPECT_EQ(p.CarAlarm(), alarm);
  }
  const SubscriptionDayButton* d = p.Day(pass, 3);
  EXPECT_FALSE(d->clickBtn->interactable);
  EXPECT_TRUE(d->clearedCanvas->activeSelf());
  EXPECT_FALSE(d->activeCanvas->activeSelf());
  EXPECT_EQ(p.Selected(), p.hub.Object(std::string(&pass == &kCarsPass ? "CarPass" : "GemPass") + "_Close"));
  p.Run(2.1);
  EXPECT_FALSE(d->mainCanvas->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(BothPasses, SubscriptionClaims, testing::ValuesIn(kPasses), PassName);

// ---- The screens ----------------------------------------------------------------------------------

TEST(SubscriptionScreen, EscapeClosesTheCalendarsBeforeTheHubAsksToQuit) {
  Player p;
  for (const SubscriptionPass* pass : kPasses) p.Subscribed(*pass, 1, DateTime(2026, 3, 10, 8, 0), 0);
  p.Visit(DateTime(2026, 3, 11, 8, 0));
  ASSERT_TRUE(p.CalendarShown(kCarsPass) && p.CalendarShown(kGemsPass));
  p.hub.Tap(KeyCode::Escape);
  EXPECT_FALSE(p.CalendarShown(kGemsPass));
  EXPECT_TRUE(p.CalendarShown(kCarsPass));
  EXPECT_EQ(p.Selected(), &p.Day(kCarsPass, 2)->gameObject());
  p.hub.Tap(KeyCode::Escape);
  EXPECT_FALSE(p.CalendarShown(kCarsPass));
  EXPECT_FALSE(p.hub.Shown("Canvas_Exit"));
  EXPECT_EQ(p.Selected(), p.hub.Object("Play_Button"));
  const auto screens = p.hub.EventsNamed("screen");
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(screens[2]->Text("screen"), "gem_pass");
  EXPECT_FALSE(std::get<bool>(*screens[2]->Find("open")));
  p.hub.Tap(KeyCode::Escape);
  EXPECT_TRUE(p.hub.Shown("Canvas_Exit")) << "then Escape is the hub's again";
}

// Every text of the calendars and the pop-ups, in each look a day takes, fits its box at 1280 x 720.
TEST(SubscriptionScreen, EveryTextFitsItsBoxAt1280x720) {
  Player p;
  for (const SubscriptionPass* pass : kPasses) p.Subscribed(*pass, 7, DateTime(2026, 3, 10, 8, 0), 6);
  p.Visit(DateTime(2026, 3, 11, 8, 0), 3.2);  // day 8 to claim: cleared, available and waiting days
  for (const char* popup : {"Canvas_CarPassError", "Canvas_GemPassError"}) p.hub.Object(popup)->SetActive(true);
  p.Run(0.5);  // the calendars' slide in is over
  FontSet fonts;
  ASSERT_TRUE(fonts.ok());
  UiLayout layout;
  layout.Compute(p.hub.scene(), {1280.0f, 720.0f});
  int checked = 0;
  for (const char* root : {"Canvas_CarPass", "Canvas_GemPass", "Canvas_CarPassError", "Canvas_GemPassError", "Menu_Extras"}) {
    GameObject* r = p.hub.Object(root);
    ASSERT_TRUE(r && r->activeInHierarchy()) << root;
    for (const Text* t : r->GetComponentsInChildren<Text>()) {
      const auto rect = layout.RectOf(t->gameObject());
      ASSERT_TRUE(rect) << t->name();
      const float px = t->fontSize * layout.ScaleOf(t->gameObject());
      std::size_t lines = 1, from = 0;
      for (std::size_t at = t->text.find('\n'); ; at = t->text.find('\n', from)) {
        const std::string line = t->text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        EXPECT_LE(ShapeText(fonts, line, px).advance, rect->size.x) << t->name() << ": \"" << line << "\"";
        if (at == std::string::npos) break;
        from = at + 1;
        ++lines;
      }
      const float lineHeight = fonts.LineMetrics(0, px).lineHeight;
      EXPECT_LE(px + static_cast<float>(lines - 1) * lineHeight, rect->size.y) << t->name();
      EXPECT_TRUE(layout.RectOf(*r)->Contains(rect->center())) << t->name() << " lies off its screen";
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

// ---- The car pass's cars ----------------------------------------------------------------------------

// Fifteen different cars of the catalogue: none a free starter, none of the first levels'
// opponents, none sold only for gold, of several types.
TEST(PassCarsTable, FifteenDifferentCarsThePlayerCannotJustBuyForGold) {
  const auto catalogue = content::MakeCarCatalogue();
  std::set<int> cars, types, earlyOpponents;
  for (int level = 1; level <= 8; ++level)
    for (int c : content::OpponentPool(level)) earlyOpponents.insert(c);
  for (int car : content::PassCars()) {
    SCOPED_TRACE("car " + std::to_string(car));
    ASSERT_GE(car, 5);
    ASSERT_LT(car, static_cast<int>(catalogue->Cars.size()));
    const CarDatas& d = catalogue->Cars[static_cast<std::size_t>(car)];
    EXPECT_FALSE(d.isFreeCar);
    EXPECT_TRUE(d.isDiamondUnlockable || d.isLevelUnlockable) << d.carName << " is sold for gold only";
    EXPECT_EQ(earlyOpponents.count(car), 0u);
    cars.insert(car);
    types.insert(static_cast<int>(d.carType));
  }
  EXPECT_EQ(cars.size(), 15u);
  EXPECT_GE(types.size(), 6u);
}
