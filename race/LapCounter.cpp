/*
 * Ranks the cars, runs the race clock and turns line crossings into lap starts and finishes.
 * I_Init waits for the race manager, sizes the per-slot vectors and has InitCar fill them; until
 * initDone is set, FixedUpdate does nothing. Each tick then updates the ranking and the clock, and
 * OnTriggerEnter takes a finisher's place and time from them. The vectors share one index,
 * playerNumber - 1, and must keep equal sizes.
 */
#include "race/LapCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/math/Math.h"
#include "platform/route/RouteCircuit.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "race/CarController.h"
#include "race/CarDriver.h"
#include "race/CarPathFollow.h"
#include "race/Game_Manager.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"

using namespace platform;

namespace game {

void LapCounter::Start() { StartSequence("I_Init", I_Init()); }

Sequence LapCounter::I_Init() {
  co_await WaitUntil([this] {
    Game_Manager* gm = gameManager.get();
    return gm && gm->b_initDone;
  });
  // The car count is read only after the manager reports its set-up done. Every per-slot vector
  // gets this size, with 0 in carPosition meaning "no place yet".
  const int n = gameManager->howManyCarsInRace;
  car.assign(static_cast<std::size_t>(n), {});
  carController.assign(static_cast<std::size_t>(n), {});
  carProgressDistance.assign(static_cast<std::size_t>(n), 0.0f);
  carLap.assign(static_cast<std::size_t>(n), 0);
  carTime.assign(static_cast<std::size_t>(n), 0.0f);
  raceFinished.assign(static_cast<std::size_t>(n), false);
  carPosition.assign(static_cast<std::size_t>(n), 0);
  lastReportedPosition_.assign(static_cast<std::size_t>(n), 0);
  co_await WaitUntil([this, n] { return static_cast<int>(carPosition.size()) == n; });
  // Must follow the sizing above: InitCar skips a car whose slot lies outside `car`, so with empty
  // vectors it would register none.
  InitCar();
  if (!car.empty())
    if (CarPathFollow* c0 = car[0].get(); c0 && Txt_P1_Lap)
      Txt_P1_Lap->text = std::to_string(c0->iLapCounter) + "/" + std::to_string(lapNumber);
}

void LapCounter::InitCar() {
  for (GameObject* obj : scene().FindGameObjectsWithTag("Car")) {
    CarController* cc = obj->GetComponent<CarController>();
    if (!cc) continue;
    const int slot = cc->playerNumber - 1;
    if (slot < 0 || slot >= static_cast<int>(car.size())) continue;  // not a race participant
    car[static_cast<std::size_t>(slot)] = obj->GetComponent<CarPathFollow>();
    carController[static_cast<std::size_t>(slot)] = cc;
    // A second car whose driver component is disabled counts as a human's, which makes the end of
    // the race wait for both cars.
    if (cc->playerNumber == 2)
      if (CarDriver* ai = obj->GetComponent<CarDriver>(); ai && !ai->enabled()) player2IsManageByCPU = false;
  }
  initDone = true;
}

void LapCounter::FixedUpdate() {
  if (b_Pause || !initDone) return;
  // Ranking runs before the clock advances, so on the first timed tick slot 0 still sees Timer at
  // 0 and gets its first place one tick later.
  positionOnRace();
  if (startTimer) F_Timer();
}

int LapCounter::SlotOf(const CarPathFollow* follower) const {
  for (std::size_t i = 0; i < car.size(); ++i)
    if (car[i].get() == follower) return static_cast<int>(i);
  return -1;
}

void LapCounter::positionOnRace() {
  const float dt = time().deltaTime();
  // MoveTowards stops exactly on its target, which is why the refresh test further down can
  // compare floats with ==.
  RefreshPositionTimer = math::MoveTowards(RefreshPositionTimer, RefreshPosTime_, dt);
  playersPositions.clear();
  // Measured while the reference is still 0; a length already set is kept.
  if (Track && trackLengthReference == 0.0f) trackLengthReference = Track->Length();

  const int n = static_cast<int>(car.size());
  for (int i = 0; i < n; ++i) {
    CarPathFollow* c = car[static_cast<std::size_t>(i)].get();
    const int lap = c ? c->iLapCounter : 0;
    const float progress = c ? c->progressDistance : 0.0f;
    // Thousandths of a unit keep close cars apart once the total becomes an int: length 200, lap 1
    // and progress 50.25 give 250250. An empty slot counts as 0.
    const float total = (trackLengthReference * static_cast<float>(lap) + progress) * 1000.0f;
    playersPositions.push_back({c, static_cast<int>(math::RoundHalfEven(total)), i});
  }
  // Ascending and stable, then reversed: of two equal totals the higher slot ranks ahead.
  std::stable_sort(playersPositions.begin(), playersPositions.end(),
                   [](const progressionCompare& a, const progressionCompare& b) { return a.CompareTo(&b) < 0; });
  std::reverse(playersPositions.begin(), playersPositions.end());

  const bool refreshText = RefreshPositionTimer == RefreshPosTime_;
  for (int r = 1; r <= n; ++r) {
    const int slot = playersPositions[static_cast<std::size_t>(r - 1)].slot;
    // A finished car keeps the place it had at the line, however far it or the others drive on.
    if (slot < 0 || slot >= n || raceFinished[static_cast<std::size_t>(slot)]) continue;
    if (slot == 0) {
      if (Timer == 0.0f) {
        // During the countdown the player is shown last and no position is kept yet.
        if (Txt_P1) Txt_P1->text = std::to_string(n) + "/" + std::to_string(n);
      } else {
        if (Txt_P1 && refreshText) Txt_P1->text = std::to_string(r) + "/" + std::to_string(n);
        // Kept with or without a text element: the result screen reads it.
        carPosition[0] = r;
      }
    } else {
      // Other slots get their place from the first ranking on, countdown included, and with no
      // wait for the text refresh.
      carPosition[static_cast<std::size_t>(slot)] = r;
    }
  }
  if (refreshText) RefreshPositionTimer = 0.0f;

  // Finished cars that share a place are told apart by their finishing times.
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < n; ++b) {
      if (a == b || !raceFinished[static_cast<std::size_t>(a)] || !raceFinished[static_cast<std::size_t>(b)]) continue;
      int& pa = carPosition[static_cast<std::size_t>(a)];
      int& pb = carPosition[static_cast<std::size_t>(b)];
      if (pa != pb) continue;
      const int p = pa;
      // If the place ahead is held, the slower car of the pair moves back; if it is free, the
      // faster one moves up. Two cars sharing place 2 with times 60 and 61 become 2 and 3 when
      // someone holds place 1, otherwise 1 and 2.
      const bool aheadTaken = std::find(carPosition.begin(), carPosition.end(), p - 1) != carPosition.end();
      const float ta = carTime[static_cast<std::size_t>(a)];
      const float tb = carTime[static_cast<std::size_t>(b)];
      if (aheadTaken) {
        if (tb > ta)
          pb = p + 1;
        else
          pa = p + 1;  // the slower one, car a when the times are equal
      } else {
        if (tb < ta)
          pb = p - 1;
        else if (ta < tb)
          pa = p - 1;
        else
          pb = p - 1;  // the faster one, car b when the times are equal
      }
    }
  }

  for (int i = 0; i < n; ++i) {
    const int p = carPosition[static_cast<std::size_t>(i)];
    // Only a changed place is reported, so listeners get no event per tick. Cars are numbered from
    // 1 in events, while slots start at 0.
    if (p != 0 && p != lastReportedPosition_[static_cast<std::size_t>(i)]) {
      lastReportedPosition_[static_cast<std::size_t>(i)] = p;
      events().Emit("position", {{"car", std::int64_t{i + 1}}, {"position", std::int64_t{p}}});
    }
  }
}

namespace {
// The parts of the clock text: whole minutes, "00" seconds and "00" milliseconds (three digits
// from 100 on), from single-precision arithmetic like the clock itself.
struct ClockParts {
  float minValue;
  std::string minutes, seconds, milliseconds;
};
// For 75.5 s the parts are "01", "15" and "500", which JoinClock turns into "01:15:500". minValue
// stays numeric so that JoinClock can leave out the minutes when they are 0.
ClockParts SplitClock(float timer) {
  auto digits = [](int v, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, v);
    return std::string(buf);
  };
  const float minValue = std::floor(timer / 60.0f);
  // Milliseconds always take three digits: 9.042 s reads 09:042, never 09:42 (which reads 9.42 s).
  return {minValue, digits(static_cast<int>(minValue), 2), digits(static_cast<int>(std::floor(std::fmod(timer, 60.0f))), 2),
          digits(static_cast<int>(std::floor(std::fmod(timer * 1000.0f, 1000.0f))), 3)};
}
std::string JoinClock(const ClockParts& p) {
  return p.minValue != 0.0f ? p.minutes + ":" + p.seconds + ":" + p.milliseconds : p.seconds + ":" + p.milliseconds;
}
}  // namespace

std::string LapCounter::FormatClock(float timer) { return JoinClock(SplitClock(timer)); }

void LapCounter::F_Timer() {
  Timer += time().deltaTime();
  ClockParts parts = SplitClock(Timer);
  // The text is joined first because the strings are moved out of `parts` below.
  if (Txt_Timer) Txt_Timer->text = JoinClock(parts);
  _minValue = parts.minValue;
  minutes = std::move(parts.minutes);
  seconds = std::move(parts.seconds);
  milliseconds = std::move(parts.milliseconds);
}

std::vector<LapCounter*> LapCounter::AllIn(const Scene& scene) {
  std::vector<LapCounter*> out;
  for (const auto& o : scene.objects())
    for (LapCounter* c : o->GetComponents<LapCounter>()) out.push_back(c);
  return out;
}

// Handles both meanings of a crossing: a lap counter up to lapNumber starts a lap, a higher one
// finishes the race. With three laps, counters 1 to 3 start laps and 4 finishes.
void LapCounter::OnTriggerEnter(GameObject& other) {
  if (!other.CompareTag("Car") || !b_ActivateLapCounter) return;
  CarPathFollow* follower = other.GetComponent<CarPathFollow>();
  CarController* controller = other.GetComponent<CarController>();
  if (!follower || !controller) return;
  const bool human = !controller->ComputerDriver();

  if (follower->iLapCounter < lapNumber + 1) {
    // A lap completed and laps remain, unless this lap was already started here.
    int& started = lapStarted_[follower];
    // A new map entry starts at 0, so a crossing with the counter still at 0 is ignored too.
    if (follower->iLapCounter <= started) return;
    started = follower->iLapCounter;
    const int slot = SlotOf(follower);
    if (slot == 0 && Txt_P1_Lap) Txt_P1_Lap->text = std::to_string(follower->iLapCounter) + "/" + std::to_string(lapNumber);
    if (slot >= 0) events().Emit("lap", {{"car", std::int64_t{controller->playerNumber}}, {"lap", std::int64_t{follower->iLapCounter}}});
    // Fires even for a car without a slot, which gets no "lap" event, so listeners must check
    // which car they were given.
    onLapStarted.Invoke(*controller, follower->iLapCounter);
    return;
  }

  // All laps done.
  for (std::size_t i = 0; i < car.size(); ++i) {
    if (car[i].get() != follower) continue;
    // A finisher crossing again is only marked once more: its time, event and signal are not
    // repeated.
    if (raceFinished[i]) {
      controller->MarkRaceFinished();
      continue;
    }
    raceFinished[i] = true;
    // Timer is the time at the last physics tick, so finishing times are only as fine as a tick.
    // The tie-break in positionOnRace compares these values.
    carTime[i] = Timer;
    controller->MarkRaceFinished();
    events().Emit("finish", {{"car", std::int64_t{controller->playerNumber}},
                             {"position", std::int64_t{carPosition[i]}},
                             {"time", static_cast<double>(Timer)}});
    if (human) {
      onPlayerFinished.Invoke(carPosition[0]);
      if (carPosition[0] == 1)
        for (auto& c : confettis)
          if (GameObject* o = c.get()) o->SetActive(true);
    }
    // With a computer-driven second car, the race ends as soon as slot 0 finishes. Its time is
    // stored as whole milliseconds, 83.456 s as 83456, before the manager is told.
    if (i == 0 && player2IsManageByCPU) {
      const double ms = math::RoundHalfEven(static_cast<double>(carTime[0]) * 1000.0);
      PrefsStore::Of(engine()).SetInt(keys::CurrentScore, static_cast<int>(ms));
      if (Game_Manager* gm = gameManager.get()) gm->RaceIsFinished();
    } else if (i <= 1 && !player2IsManageByCPU) {
      CarController* c0 = carController.size() > 0 ? carController[0].get() : nullptr;
      CarController* c1 = carController.size() > 1 ? carController[1].get() : nullptr;
      if (c0 && c1 && c0->raceIsFinished && c1->raceIsFinished)
        if (Game_Manager* gm = gameManager.get()) gm->RaceIsFinished();
    }
  }
}

}  // namespace game
