#include <gtest/gtest.h>

#include <map>

#include "platform/core/Scene.h"
#include "platform/math/Math.h"
#include "platform/ui/Text.h"
#include "progression/MainMenuController.h"
#include "progression/WinningRewardHandler.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"
#include "powers/PowerUpActivator.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "tests/support/RaceFixture.h"

using namespace platform;
using namespace game;
using testing_support::RaceWorld;
using testing_support::RouteMover;

namespace {

// A race in which every car is moved along the route by hand at its own speed.
struct HandDrivenRace {
  RaceWorld w;
  std::map<int, RouteMover*> movers;
  MainMenuController* menu = nullptr;

  explicit HandDrivenRace(const std::map<int, float>& speeds, std::uint64_t seed = 1) : w(seed) {
    w.Load();
    // The track carries the controller with its jingles; the result canvas is the menus' and
    // stands in here as an empty object.
    GameObject* canvas = w.scene().CreateObject("ResultCanvas");
    canvas->SetActive(false);
    menu = w.scene().FindObjectOfType<MainMenuController>();
    EXPECT_TRUE(menu && menu->winSound && menu->loseSound);
    if (menu) menu->resultCanvas = canvas;
    w.engine.RunFrame(1.0 / 60.0);  // the set-up builds the grid
    const float lanes[] = {-0.4f, 0.4f, -0.2f, 0.2f};
    for (auto [n, speed] : speeds) movers[n] = RouteMover::Attach(*w.car(n), speed, lanes[(n - 1) % 4]);
  }
  int Laps(int car) const {
    int n = 0;
    for (const auto& e : w.EventsNamed("lap"))
      if (e.Int("car") == car) ++n;
    return n;
  }
  const Event* Finish(int car) const {
    static thread_local std::vector<Event> keep;
    keep = w.EventsNamed("finish");
    for (const auto& e : keep)
      if (e.Int("car") == car) return &e;
    return nullptr;
  }
};

}  // namespace

TEST(RaceSpine, HandDrivenRaceCountsLapsRanksAndFinishesEveryCarOnce) {
  // Player second-fastest; car 2 fastest.
  HandDrivenRace race({{1, 3.0f}, {2, 3.3f}, {3, 2.7f}, {4, 2.4f}});
  RaceWorld& w = race.w;
  auto* lc = w.lapCounter();
  ASSERT_NE(lc, nullptr);
  // During the countdown every car is level: the player is shown last.
  w.RunUntil(2.0);
  EXPECT_EQ(lc->Txt_P1->text, "4/4");
  EXPECT_EQ(lc->Txt_P1_Lap->text, "1/3");
  EXPECT_EQ(lc->carPosition[0], 0);
  // Of equal totals the higher slot ranks ahead.
  EXPECT_EQ(lc->carPosition[3], 1);
  EXPECT_EQ(lc->carPosition[2], 2);
  EXPECT_EQ(lc->carPosition[1], 3);

  w.RunUntil(120.0, [&] { return w.EventsNamed("finish").size() == 4; });
  ASSERT_EQ(w.EventsNamed("finish").size(), 4u);
  for (int car = 1; car <= 4; ++car) EXPECT_EQ(race.Laps(car), 3) << "car " << car;
  // Finishing order follows speed, and positions match finishing times.
  const int expected[] = {2, 1, 3, 4};  // by player number: car 1 second, car 2 first ...
  float previousTime = 0.0f;
  for (int place = 1; place <= 4; ++place) {
    int car = 0;
    for (int c = 1; c <= 4; ++c)
      if (expected[c - 1] == place) car = c;
    const Event* f = race.Finish(car);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Int("position"), place) << "car " << car;
    EXPECT_GT(f->Number("time"), previousTime);
    previousTime = static_cast<float>(f->Number("time"));
    EXPECT_EQ(lc->carPosition[static_cast<std::size_t>(car - 1)], place);
  }
  // The player's finish: rank handed over, lose jingle, no confetti, score stored, race over.
  EXPECT_EQ(game::WinningRewardHandler::playerRank, 2);
  EXPECT_GE(race.menu->loseSound->playCount(), 1);
  EXPECT_EQ(race.menu->winSound->playCount(), 0);
  EXPECT_TRUE(w.manager()->isRaceFinished);
  const double playerTime = race.Finish(1)->Number("time");
  EXPECT_NEAR(PrefsStore::Of(w.engine).GetInt(keys::CurrentScore), playerTime * 1000.0, 1.0);
  EXPECT_EQ(PrefsStore::Of(w.engine).GetInt(keys::CurrentScore), static_cast<int>(math::RoundHalfEven(lc->carTime[0] * 1000.0)));
  // Every car that finished is held as finished, and each finished exactly once even after
  // driving through the line again.
  w.RunUntil(w.engine.time().timeSinceLevelLoad() + 20.0);
  EXPECT_EQ(w.EventsNamed("finish").size(), 4u);
  for (int car = 1; car <= 4; ++car) EXPECT_TRUE(w.car(car)->raceIsFinished);
  // The result canvas came up 2 s after the player's finish, and the results board after it.
  EXPECT_TRUE(race.menu->resultCanvas->activeSelf());
  ASSERT_EQ(w.EventsNamed("result_canvas").size(), 1u);
  EXPECT_NEAR(w.EventsNamed("result_canvas")[0].t - race.Finish(1)->t, 2.0, 2.0 / 60.0 + 1e-6);
  // Laps rise at the route's zero point, before the line: the lap text read 2/3 and 3/3 in turn.
  EXPECT_EQ(lc->Txt_P1_Lap->text, "3/3");
}

TEST(RaceSpine, WinnerGetsTheWinJingleAndConfetti) {
  HandDrivenRace race({{1, 3.5f}, {2, 2.5f}, {3, 2.4f}, {4, 2.3f}});
  RaceWorld& w = race.w;
  GameObject* confetti = w.scene().CreateObject("Confetti");
  confetti->SetActive(false);
  w.lapCounter()->confettis.emplace_back(confetti);
  w.RunUntil(120.0, [&] { return race.Finish(1) != nullptr; });
  ASSERT_NE(race.Finish(1), nullptr);
  EXPECT_EQ(game::WinningRewardHandler::playerRank, 1);
  EXPECT_EQ(race.menu->winSound->playCount(), 1);
  EXPECT_TRUE(confetti->activeSelf());
  // The opponents still on the road keep being ranked after the player's finish: car 2 stops,
  // the two behind it pass it and take its place.
  auto* lc = w.lapCounter();
  ASSERT_EQ(lc->carPosition[1], 2);
  race.movers[2]->moving = false;
  w.RunUntil(w.engine.time().timeSinceLevelLoad() + 15.0);
  EXPECT_EQ(lc->carPosition[1], 4);
  EXPECT_EQ(lc->carPosition[2], 2);
  EXPECT_EQ(lc->carPosition[3], 3);
  EXPECT_EQ(lc->carPosition[0], 1);  // the player's place stays as it was at the line
}

TEST(RaceSpine, FinishedCarsSharingAPlaceAreSeparatedByTime) {
  // Four cars level on the grid rank slot 4, 3, 2, 1 (higher slot first on equal totals); the
  // finished ones keep the places they had when they crossed the line.
  struct Case {
    const char* what;
    std::vector<bool> finished;
    std::vector<int> position;   // before the tick (finished cars only matter)
    std::vector<float> time;
    std::vector<int> expect;     // after the tick
  };
  const Case cases[] = {
      {"place ahead taken: the slower of two sharing 2 goes back to 3",
       {true, true, false, false}, {2, 2, 0, 0}, {50.0f, 51.0f, 0, 0}, {2, 3, 2, 1}},
      {"place ahead taken, equal times: the outer car of the pair goes back",
       {true, true, false, false}, {2, 2, 0, 0}, {50.0f, 50.0f, 0, 0}, {3, 2, 2, 1}},
      {"place ahead free: the faster of two sharing 3 moves up to 2",
       {true, true, true, false}, {3, 3, 4, 0}, {60.0f, 58.0f, 70.0f, 0}, {3, 2, 4, 1}},
      {"place ahead free, equal times: the inner car of the pair moves up",
       {true, true, true, false}, {3, 3, 4, 0}, {60.0f, 60.0f, 70.0f, 0}, {3, 2, 4, 1}},
  };
  for (const Case& c : cases) {
    RaceWorld w;
    w.Load();
    w.engine.RunFrames(3);  // set-up done, countdown running, nobody has moved
    auto* lc = w.lapCounter();
    ASSERT_TRUE(lc->initDone);
    for (std::size_t i = 0; i < 4; ++i) {
      lc->raceFinished[i] = c.finished[i];
      if (c.finished[i]) {
        lc->carPosition[i] = c.position[i];
        lc->carTime[i] = c.time[i];
      }
    }
    lc->Timer = 1.0f;  // the race is on
    lc->positionOnRace();
    EXPECT_EQ(lc->carPosition, c.expect) << c.what;
  }
}

TEST(RaceSpine, ClockTextShowsMinutesOnlyFromTheFirstMinute) {
  struct Case {
    float t;
    const char* text;
  };
  for (Case c : {Case{0.0f, "00:000"}, Case{9.042f, "09:042"}, Case{0.5f, "00:500"}, Case{59.999f, "59:999"},
                 Case{60.0f, "01:00:000"}, Case{75.5f, "01:15:500"}, Case{125.25f, "02:05:250"}, Case{61.007f, "01:01:007"}})
    EXPECT_EQ(game::LapCounter::FormatClock(c.t), c.text) << c.t;
}

TEST(RaceSpine, SameSeedSameRaceEventForEvent) {
  auto run = [](std::uint64_t seed) {
    HandDrivenRace race({{1, 3.0f}, {2, 3.1f}, {3, 2.9f}, {4, 2.95f}}, seed);
    race.w.RunUntil(80.0);
    std::string out;
    for (const auto& e : race.w.events) out += EventStream::ToJson(e) + "\n";
    return out;
  };
  EXPECT_EQ(run(7), run(7));
}

TEST(RaceSpine, PlayerPositionIsKeptWithoutAPositionText) {
  HandDrivenRace race({{1, 3.2f}, {2, 3.4f}, {3, 2.6f}, {4, 2.5f}});
  RaceWorld& w = race.w;
  w.lapCounter()->Txt_P1.reset();  // a scene without the position text
  w.RunUntil(120.0, [&] { return race.Finish(1) != nullptr; });
  ASSERT_NE(race.Finish(1), nullptr);
  EXPECT_EQ(race.Finish(1)->Int("position"), 2);
  EXPECT_EQ(w.lapCounter()->carPosition[0], 2);
  EXPECT_EQ(game::WinningRewardHandler::playerRank, 2);
}

TEST(RaceSpine, CrossingTheLineAgainWithoutComingRoundCountsNoLap) {
  // The player's car crosses the line at the start, is taken back behind it (as a respawn at the
  // checkpoint before the line does) and crosses again: still lap 1, and the power items of lap 1
  // stay on the road.
  HandDrivenRace race({{1, 3.0f}});
  RaceWorld& w = race.w;
  auto* items = w.scene().FindObjectOfType<PowerUpActivator>();
  ASSERT_NE(items, nullptr);
  w.RunUntil(30.0, [&] { return race.Laps(1) == 1; });
  ASSERT_EQ(race.Laps(1), 1);
  const int wave = items->counter;
  RouteMover* mover = race.movers[1];
  for (int again = 0; again < 2; ++again) {
    const double t = w.engine.time().timeSinceLevelLoad();
    mover->distance -= 4.0f;  // back behind the line
    w.RunUntil(t + 3.0);
  }
  EXPECT_EQ(race.Laps(1), 1);
  EXPECT_EQ(items->counter, wave);
  EXPECT_EQ(w.lapCounter()->Txt_P1_Lap->text, "1/3");
  // Coming round the route does count the next lap.
  w.RunUntil(90.0, [&] { return race.Laps(1) == 2; });
  EXPECT_EQ(race.Laps(1), 2);
  EXPECT_EQ(items->counter, wave + 1);
}
