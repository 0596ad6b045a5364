/*
 * Runs a batch of headless races and prints their results, or joins the saved shares of a split
 * batch. RunSim probes the scene for its grid, then forks workers that take race numbers from a
 * shared queue, run each race in an engine of its own and send the result back as text over a
 * pipe. The parent prints races in index order whatever order they arrive in, so the output does
 * not depend on the number of workers. Shares carry the same pipe text inside their JSON, which
 * lets merge rebuild the results and use the same formatting code as a whole run.
 */
#include "app/Sim.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/OutputText.h"
#include "content/Catalogue.h"
#include "content/DriverCars.h"
#include "content/Scenes.h"
#include "opponents/CarAI.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventStream.h"
#include "platform/files/Quote.h"
#include "powers/DriverModel.h"
#include "progression/Levels.h"
#include "race/Autopilot.h"
#include "race/CarController.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"
#include "saves/CarsList.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"

namespace toyrace {

namespace {

const char* const kSimUsage = R"(toyrace sim - race many headless races and print their results

Usage: toyrace sim [options]

Options:
  --scene NAME        the track scene (default: RaceTrack1_1)
  --races N           how many races (default: 1)
  --seed S            seed of the first race (default: 1); race r (0 to N-1) uses seed S + r
  --cars K            cars on the grid, 1 up to the track's grid slots (default: the track's own)
  --time-limit T      stop a race after T seconds of game time from its load (default: 300)
  --player-car N      the car of the player's slot: catalogue entry N (default: 0, the car a
                      new player starts with; 'toyrace cars' lists them)
  --ai-player         the player's slot is driven by its computer driver too (default: the
                      built-in autopilot drives it)
  --driver D          who drives the player's slot: novice, average, expert or autopilot
                      (default: autopilot); a skill also picks the car a player of that skill
                      owns on the scene's level, unless --player-car is given
  --json              one JSON object per race, then one summary object
  --jobs J            run the races in J worker processes (default: 1); same output
  --shard I/N         run only share I of N (1 <= I <= N <= 10000): the races r with r mod N = I - 1,
                      each with the seed and settings it has in the whole batch; with --json the
                      output carries what 'toyrace sim merge' needs to join the shares
  --help              show this text

       toyrace sim merge [--json] FILE...
  Joins the --json output of every share of one batch (files in any order, '-' for standard
  input) into the output the batch prints when run whole: its text, or its JSON with --json.
  Refuses shares of different batches, a share missing or given twice, and unreadable or
  truncated files.

Exit status: 0 when every race ran, 1 when a race failed (or merge refused its files), 2 on bad
usage.
)";

// At this step 300 s of game time, the default limit, is 18000 frames.
constexpr double kFrameTime = 1.0 / 60.0;  // the headless game's frame

// ParseSim fills this in, SimMain adds the data folder and tracks, and after that it is passed on
// as const. Forked workers inherit it as it stood, so everything must be set before RunWorkers
// starts.
struct SimOptions {
  std::string scene = "RaceTrack1_1";
  int races = 1;
  std::uint64_t seed = 1;
  int cars = 0;  // 0: the track's own grid size
  double timeLimit = 300.0;
  int playerCar = 0;  // catalogue entry of the player's car
  bool aiPlayer = false;
  std::optional<game::DriverSkill> driver;  // none: the autopilot
  // Tells an explicit --player-car 0 from the default 0, since a driver skill replaces just the
  // default.
  bool playerCarGiven = false;
  bool json = false;
  int jobs = 1;
  int shard = 0;   // with --shard I/N: I (1 to N); 0: the whole batch
  int shards = 0;  // N
  std::string dataFolder;  // the game's data files (app/DataFolder.h)
  std::shared_ptr<const content::TrackSet> tracks;  // its tracks, read once for every race
};

// One car's race, in the race's finishing order.
struct CarResult {
  int car = 0;  // player number
  std::string name;  // the car's name in the catalogue
  bool finished = false;
  float time = 0.0f;     // race clock at the finish
  float bestLap = -1.0f;  // below 0: no lap completed
  int respawns = 0;
};

// Crosses a pipe as text, so a new field also has to be added to Serialize and Deserialize, in the
// same place in both. The order of `cars` is the finishing order, and the formatting code takes
// positions from it.
struct RaceResult {
  int index = 0;
  std::uint64_t seed = 0;
  bool timedOut = false;
  float clock = 0.0f;  // race clock when the race stopped
  int laps = 0;
  std::vector<CarResult> cars;
  std::vector<std::string> diagnostics;  // warnings and errors of the race's log
};

// Does not return, so the parsing code can use a value straight after the check that calls this.
[[noreturn]] void BadUsage(const std::string& message) {
  std::fprintf(stderr, "toyrace sim: %s\nTry 'toyrace sim --help'.\n", message.c_str());
  std::exit(2);
}

// "I/N" with 1 <= I <= N <= 10000.
bool ParseShare(const std::string& v, int& share, int& shares) {
  // Splits at the first slash and needs both sides to be whole numbers: "2/8" gives 2 and 8, while
  // "1/2/3" fails on "2/3" and "3/2" fails the order check. The outputs are written only on
  // success.
  const std::size_t slash = v.find('/');
  if (slash == std::string::npos) return false;
  const auto i = ParseWhole(v.substr(0, slash), 1, 10000);
  const auto n = ParseWhole(v.substr(slash + 1), 1, 10000);
  if (!i || !n || *i > *n) return false;
  share = static_cast<int>(*i);
  shares = static_cast<int>(*n);
  return true;
}

// The races of a run: the whole batch, or with --shard I/N the races r with r mod N = I - 1.
std::vector<int> RacesToRun(const SimOptions& o) {
  // The list rises, which RunWorkers relies on for its binary search. With --races 10 --shard 2/4
  // it is 1, 5, 9; with --races 2 --shard 3/3 it is empty, and that is a valid share.
  std::vector<int> races;
  const int first = o.shards ? o.shard - 1 : 0;
  const int step = o.shards ? o.shards : 1;
  for (int r = first; r < o.races; r += step) races.push_back(r);
  return races;
}

// An empty `driver` stands for the autopilot, so naming it clears a skill given earlier on the
// command line.
void ParseDriver(SimOptions& o, const std::string& v) {
  if (v == "autopilot") {
    o.driver.reset();
    return;
  }
  o.driver = game::SkillNamed(v);
  if (!o.driver) BadUsage("--driver needs novice, average, expert or autopilot, not " + platform::QuoteValue(v));
}

// A driver skill races the car a player of that skill owns on the scene's level.
void ChooseDriverCar(SimOptions& o) {
  // Must run after the last option is read: it looks at the final scene, --ai-player and
  // --player-car, so their order on the command line does not matter. "--driver autopilot" leaves
  // the driver empty and therefore goes together with --ai-player.
  if (!o.driver) return;
  if (o.aiPlayer) BadUsage("--driver and --ai-player both choose who drives the player's slot; give one");
  if (!o.playerCarGiven) o.playerCar = content::DriverCar(*o.driver, game::LevelOfScene(o.scene));
}

SimOptions ParseSim(int argc, char** argv) {
  SimOptions o;
  std::vector<std::string> args(argv, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves the loop past it. `a` stays bound to
    // the option's own element, so messages built afterwards still name the option. The value may
    // start with a dash: "--scene --json" asks for a scene called "--json".
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= args.size()) BadUsage(a + " needs " + what);
      if (args[i + 1].empty()) BadUsage(a + " needs " + what + ", not an empty value");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kSimUsage, stdout);
      std::exit(0);
    } else if (a == "--scene") {
      o.scene = value("a scene name");
    } else if (a == "--races") {
      const std::string v = value("a number of races");
      auto n = ParseWhole(v, 1, 1000000);
      if (!n) BadUsage("--races needs a whole number from 1 to 1000000, not " + platform::QuoteValue(v));
      o.races = static_cast<int>(*n);
    } else if (a == "--seed") {
      const std::string v = value("a number");
      const auto n = ParseSeed(v);
      if (!n) BadUsage("--seed needs a whole number, not " + platform::QuoteValue(v));
      o.seed = *n;
    } else if (a == "--cars") {
      const std::string v = value("a number of cars");
      // Just a coarse bound; the real limit is the track's number of grid slots, which RunSim
      // checks once the scene has been probed.
      auto n = ParseWhole(v, 1, 100000);
      if (!n) BadUsage("--cars needs a whole number of at least 1, not " + platform::QuoteValue(v));
      o.cars = static_cast<int>(*n);
    } else if (a == "--time-limit") {
      const std::string v = value("a number of seconds");
      const auto t = ParseNumber(v);
      // Written as !(t > 0) so that NaN, which strtod accepts as text, is refused too; infinity
      // fails the upper bound.
      if (!t || !(*t > 0.0) || *t > 100000.0)
        BadUsage("--time-limit needs a positive number of seconds (at most 100000), not " + platform::QuoteValue(v));
      o.timeLimit = *t;
    } else if (a == "--player-car") {
      const std::string v = value("a catalogue entry");
      // The highest valid entry is one less than the catalogue's size, because entries count from
      // 0.
      const long long last = static_cast<long long>(content::MakeCarCatalogue()->Cars.size()) - 1;
      const auto n = ParseWhole(v, 0, last);
      if (!n)
        BadUsage("--player-car needs a catalogue entry from 0 to " + std::to_string(last) + ", not " +
                 platform::QuoteValue(v));
      o.playerCar = static_cast<int>(*n);
      o.playerCarGiven = true;
    } else if (a == "--ai-player") {
      o.aiPlayer = true;
    } else if (a == "--driver") {
      ParseDriver(o, value("a driver"));
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--jobs") {
      const std::string v = value("a number of workers");
      auto n = ParseWhole(v, 1, 256);
      if (!n) BadUsage("--jobs needs a whole number from 1 to 256, not " + platform::QuoteValue(v));
      o.jobs = static_cast<int>(*n);
    } else if (a == "--shard") {
      const std::string v = value("a share, I/N");
      if (!ParseShare(v, o.shard, o.shards))
        BadUsage("--shard needs I/N with whole numbers 1 <= I <= N <= 10000, not " + platform::QuoteValue(v));
    } else {
      BadUsage("unknown option " + platform::QuoteValue(a));
    }
  }
  ChooseDriverCar(o);
  return o;
}

// The track's grid: how many start positions it has and how many cars its race manager builds.
struct GridFacts {
  int slots = 0;
  int defaultCars = 0;
};

// Loads the scene once to read its grid. Exits with status 2 when the scene is unknown or is not a
// race track.
GridFacts ProbeScene(const SimOptions& o) {
  // This engine lives only for the probe and is gone when the function returns, before any worker
  // is forked. Its log is silenced because the races write their own diagnostics.
  platform::Engine engine;
  engine.log().SetQuiet(true);
  std::vector<content::RejectedTrack> rejected;
  content::RegisterScenes(engine, *o.tracks, &rejected);
  // Asked before loading, so an unknown or rejected scene ends with a message saying why.
  if (const std::string problem = content::SceneProblem(engine, rejected, o.scene); !problem.empty()) {
    std::fprintf(stderr, "toyrace sim: %s\n", problem.c_str());
    std::exit(2);
  }
  engine.LoadScene(o.scene);
  game::Game_Manager* gm = game::Game_Manager::instance.get();
  if (!gm || !gm->lapcounter) {
    std::fprintf(stderr, "toyrace sim: scene %s is not a race track (no race manager or lap counter)\n", platform::QuoteValue(o.scene).c_str());
    std::exit(2);
  }
  // Counting stops at the first missing number: with positions 01, 02 and 04 the track has 2
  // slots. The tenth name is "Start_Position_010", as the zero is part of the fixed text.
  GridFacts g;
  g.defaultCars = gm->howManyCarsInRace;
  // Start positions are found by name, "Start_Position_0" followed by the slot number from 1.
  while (engine.activeScene()->Find("Start_Position_0" + std::to_string(g.slots + 1))) ++g.slots;
  return g;
}

bool AbortHookFor(int index) {
  // Compares text, so "7" picks race 7 and "07" picks none. The race it names aborts before it
  // starts, which kills its worker and sends the race down the parent's failure path.
  const char* v = std::getenv("TOYRACE_SIM_ABORT_RACE");
  return v && *v && std::to_string(index) == v;
}

RaceResult RunRace(const SimOptions& o, int cars, int index) {
  if (AbortHookFor(index)) std::abort();
  RaceResult result;
  result.index = index;
  // Depends on the batch seed and the race's own index alone, not on the worker or share, so a
  // race is seeded the same however the batch is split. Unsigned addition wraps: from the largest
  // 64-bit seed, race 1 gets seed 0.
  result.seed = o.seed + static_cast<std::uint64_t>(index);

  platform::EngineConfig config;
  config.seed = result.seed;
  config.headless = true;
  config.presentation = false;
  platform::Engine engine(config);
  // Set before the scenes are registered, so warnings from that step are kept as well. Info and
  // debug lines are dropped; the rest travels with the result and is printed by the parent.
  engine.log().SetSink([&](platform::LogLevel level, std::string_view line) {
    if (level != platform::LogLevel::Info && level != platform::LogLevel::Debug) result.diagnostics.emplace_back(line);
  });
  content::RegisterScenes(engine, *o.tracks);
  // The race spawns the player's car from the selected car of the race's own (in-memory) store.
  game::PrefsStore::Of(engine).SetInt(game::keys::SelectedCar, o.playerCar);

  struct CarLog {
    // Keyed by lap number so that neighbouring laps can be matched below even when a crossing was
    // not seen.
    std::map<std::int64_t, float> crossings;  // lap started -> race clock at the crossing
    bool finished = false;
    float time = 0.0f;
    int respawns = 0;
    std::string name;
  };
  // Car numbers start at 1, so element 0 is unused and a car's number is its index.
  std::vector<CarLog> log(static_cast<std::size_t>(cars) + 1);
  std::vector<int> finishOrder;
  // Empty until the scene is loaded. The listener below captures it by reference and reads the
  // clock as 0 until then.
  platform::Ref<game::LapCounter> lapCounter;
  // Added before the scene loads, so events sent during loading are heard too.
  engine.events().AddListener([&](const platform::Event& e) {
    const std::int64_t car = e.Int("car", 0);
    // Drops events that belong to no car of this race and keeps the index into `log` in range.
    if (car < 1 || car > cars) return;
    CarLog& c = log[static_cast<std::size_t>(car)];
    const game::LapCounter* lc = lapCounter.get();
    const float clock = lc ? lc->Timer : 0.0f;
    if (e.name == "lap") {
      // emplace keeps the first time recorded for a lap, so a repeated event for the same lap does
      // not move its crossing.
      c.crossings.emplace(e.Int("lap"), clock);
    } else if (e.name == "finish") {
      // The first finish counts; a second one would put the car into the finishing order twice.
      if (c.finished) return;
      c.finished = true;
      c.time = clock;
      // The finish is stored as the start of a lap past the last, so the last lap gets an end: in
      // a race of 3 laps it is crossing 4. `result.laps` is set right after the scene loads,
      // before the race is run.
      c.crossings.emplace(result.laps + 1, clock);
      finishOrder.push_back(static_cast<int>(car));
    } else if (e.name == "respawn") {
      ++c.respawns;
    }
  });

  if (!engine.LoadScene(o.scene)) throw std::runtime_error("cannot load scene " + o.scene);
  platform::Ref<game::Game_Manager> gm = game::Game_Manager::instance;
  if (!gm) throw std::runtime_error("scene " + o.scene + " has no race manager");
  // Set after the load and before the frames run, since the grid is built while the race runs and
  // takes its size from here.
  gm->howManyCarsInRace = cars;
  lapCounter = gm->lapcounter;
  if (!lapCounter) throw std::runtime_error("scene " + o.scene + " has no lap counter");
  result.laps = lapCounter->lapNumber;

  // Once the grid is built (before its cars start), the player's car is handed to its computer
  // driver with --ai-player.
  bool handed = false;
  // One of three drivers gets the player's slot: a skill model, the autopilot, or the car's own
  // computer driver. The skill model receives the race's seed, so its choices can be repeated with
  // the race.
  if (o.driver) {
    game::DriverModel* driver = engine.activeScene()->CreateObject("Driver")->AddComponent<game::DriverModel>();
    driver->skill = *o.driver;
    driver->seed = result.seed;
  } else if (!o.aiPlayer) {
    engine.activeScene()->CreateObject("Autopilot")->AddComponent<game::Autopilot>();
  } else {
    // Does nothing until the grid is built and holds cars. `handed` is set before the car is
    // looked up, so the hand-over is tried a single time, on the first car of the list.
    engine.tickHook = [&] {
      if (handed || !gm || !gm->b_initDone || gm->list_Cars.empty()) return;
      handed = true;
      if (game::CarController* c0 = gm->list_Cars[0].get())
        if (game::CarAI* ai = c0->GetComponent<game::CarAI>()) ai->SetEnabled(true);
    };
  }

  // True when the lap counter is ready and holds one finished flag per car, all set. The size test
  // matters: all_of over an empty list is true and would end the race before it began.
  auto allFinished = [&] {
    const game::LapCounter* lc = lapCounter.get();
    if (!lc || !lc->initDone || static_cast<int>(lc->raceFinished.size()) != cars) return false;
    return std::all_of(lc->raceFinished.begin(), lc->raceFinished.end(), [](bool f) { return f; });
  };
  // Stops at the time limit or when the last car is in, whichever comes first; the names are read
  // afterwards, while the scene's objects still exist.
  engine.RunUntil(o.timeLimit, kFrameTime, allFinished);
  for (const auto& c : gm ? gm->list_Cars : std::vector<platform::Ref<game::CarController>>{})
    if (const game::CarController* cc = c.get(); cc && cc->playerNumber >= 1 && cc->playerNumber <= cars)
      log[static_cast<std::size_t>(cc->playerNumber)].name = cc->gameObject().name();

  const game::LapCounter* lc = lapCounter.get();
  // Asks again instead of looking at the clock, so a race whose last car finishes on the final
  // frame is not counted as timed out.
  result.timedOut = !allFinished();
  result.clock = lc ? lc->Timer : 0.0f;

  // Cars still racing follow the finished ones in their race position (a car never ranked goes
  // last).
  std::vector<int> order = finishOrder;
  std::vector<int> racing;
  for (int car = 1; car <= cars; ++car)
    if (!log[static_cast<std::size_t>(car)].finished) racing.push_back(car);
  // A position of 0, or one that is not there, becomes cars + 1, behind each ranked car.
  auto positionOf = [&](int car) {
    const std::size_t slot = static_cast<std::size_t>(car - 1);
    const int p = lc && slot < lc->carPosition.size() ? lc->carPosition[slot] : 0;
    return p > 0 ? p : cars + 1;
  };
  // With 4 cars, car 4 finished and positions 2, 0, 3 for cars 1 to 3, the sort keys are 2, 5, 3
  // and the full order is 4, 1, 3, 2. The sort is stable, so cars with equal keys stay in number
  // order.
  std::stable_sort(racing.begin(), racing.end(), [&](int a, int b) { return positionOf(a) < positionOf(b); });
  order.insert(order.end(), racing.begin(), racing.end());

  for (int car : order) {
    const CarLog& c = log[static_cast<std::size_t>(car)];
    CarResult r;
    r.car = car;
    r.finished = c.finished;
    r.time = c.time;
    r.respawns = c.respawns;
    r.name = c.name;
    // A lap runs from the crossing that starts it to the next one.
    for (auto it = c.crossings.begin(); it != c.crossings.end(); ++it) {
      // Crossings 1, 2 and 3 at 0.5, 30.5 and 59.5 s give laps of 30 and 29 s, so the best is 29.
      // If crossing 2 were missing, the pair 1 and 3 would be skipped, as it spans two laps.
      auto next = std::next(it);
      if (next == c.crossings.end() || next->first != it->first + 1) continue;
      const float lap = next->second - it->second;
      if (r.bestLap < 0.0f || lap < r.bestLap) r.bestLap = lap;
    }
    result.cars.push_back(r);
  }
  return result;
}

// ---- results over a pipe: text lines, floats in hex so that they arrive exactly ----

std::string Hex(double v) {
  // Hexadecimal floats write the binary value exactly, so strtod gives back the same number and
  // the output does not change by passing through the pipe.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

std::string Serialize(const RaceResult& r) {
  std::ostringstream out;
  // The race line ends with the number of cars, which tells Deserialize how many car lines to
  // expect. A car's name comes last on its line because it may contain spaces.
  out << "race " << r.index << ' ' << r.seed << ' ' << (r.timedOut ? 1 : 0) << ' ' << Hex(r.clock) << ' ' << r.laps << ' ' << r.cars.size() << '\n';
  for (const CarResult& c : r.cars)
    out << "car " << c.car << ' ' << (c.finished ? 1 : 0) << ' ' << Hex(c.time) << ' ' << Hex(c.bestLap) << ' '
        << c.respawns << ' ' << c.name << '\n';
  // Works on a copy with line breaks turned into spaces. Together with the "log " prefix this
  // keeps a diagnostic from looking like the "end" line that closes the message.
  for (std::string line : r.diagnostics) {
    std::replace(line.begin(), line.end(), '\n', ' ');
    out << "log " << line << '\n';
  }
  out << "end\n";
  return out.str();
}

std::optional<RaceResult> Deserialize(const std::string& text) {
  std::istringstream in(text);
  // The floats are read as words and converted with strtod, because stream extraction into a float
  // does not reliably accept the hexadecimal form.
  std::string word, clock;
  RaceResult r;
  int timedOut = 0;
  std::size_t count = 0;
  if (!(in >> word) || word != "race" || !(in >> r.index >> r.seed >> timedOut >> clock >> r.laps >> count))
    return std::nullopt;
  r.timedOut = timedOut != 0;
  r.clock = static_cast<float>(std::strtod(clock.c_str(), nullptr));
  for (std::size_t i = 0; i < count; ++i) {
    CarResult c;
    int finished = 0;
    std::string time, best;
    if (!(in >> word) || word != "car" || !(in >> c.car >> finished >> time >> best >> c.respawns)) return std::nullopt;
    // Takes the rest of the line as the name, without the one separating space, so an empty name
    // comes back empty.
    std::getline(in, c.name);
    if (!c.name.empty() && c.name[0] == ' ') c.name.erase(0, 1);
    c.finished = finished != 0;
    c.time = static_cast<float>(std::strtod(time.c_str(), nullptr));
    c.bestLap = static_cast<float>(std::strtod(best.c_str(), nullptr));
    r.cars.push_back(c);
  }
  std::string line;
  // Lines that are neither "end" nor a log line are passed over, such as the empty rest of the
  // race line when there are no cars. Text that stops before "end" yields no result, so a cut-off
  // message is not taken for a race.
  while (std::getline(in, line)) {
    if (line == "end") return r;
    if (line.rfind("log ", 0) == 0) r.diagnostics.push_back(line.substr(4));
  }
  return std::nullopt;
}

// ---- output ----

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Numbers in the JSON share the event stream's format; the table columns use Fixed with a set
// number of decimals.
std::string Num(double v) { return platform::EventStream::FormatNumber(v); }

std::string PlayerCarName(const SimOptions& o) {
  return content::MakeCarCatalogue()->Cars.at(static_cast<std::size_t>(o.playerCar)).carName;
}

// The driver of the player's slot, named when it is a skill (the autopilot's output is as it was).
std::string DriverJson(const SimOptions& o) {
  return o.driver ? std::string(", \"driver\": ") + JsonString(game::SkillTable(*o.driver).name) : std::string();
}
std::string DriverText(const SimOptions& o) {
  return o.driver ? std::string("  driver: ") + game::SkillTable(*o.driver).name : std::string();
}

// Formats one race from its result and the options alone, so merge gets the same text as the run
// that raced it. The time and best lap are null in JSON when absent, and "DNF" and "-" in the
// table. A car that did not finish can still show a best lap.
std::string FormatRace(const SimOptions& o, const RaceResult& r) {
  std::string out;
  const int cars = static_cast<int>(r.cars.size());
  if (o.json) {
    out += "{\"race\": " + std::to_string(r.index) + ", \"seed\": " + std::to_string(r.seed) + ", \"scene\": " +
           JsonString(o.scene) + ", \"cars\": " + std::to_string(cars) + ", \"player_car\": " + std::to_string(o.playerCar) + DriverJson(o) +
           ", \"laps\": " + std::to_string(r.laps) + ", \"timed_out\": " + (r.timedOut ? "true" : "false") + ", \"time_limit\": " + Num(o.timeLimit) +
           ", \"clock\": " + Num(r.clock) + ", \"results\": [";
    for (int i = 0; i < cars; ++i) {
      const CarResult& c = r.cars[static_cast<std::size_t>(i)];
      if (i) out += ", ";
      out += "{\"position\": " + std::to_string(i + 1) + ", \"car\": " + std::to_string(c.car) +
             ", \"name\": " + JsonString(c.name) +
             ", \"finished\": " + (c.finished ? "true" : "false") +
             ", \"time\": " + (c.finished ? Num(c.time) : "null") +
             ", \"best_lap\": " + (c.bestLap >= 0.0f ? Num(c.bestLap) : "null") +
             ", \"respawns\": " + std::to_string(c.respawns) + "}";
    }
    out += "]}\n";
    return out;
  }
  out += "race " + std::to_string(r.index) + "  seed " + std::to_string(r.seed) + "  " + o.scene + "  " +
         std::to_string(cars) + " cars  " + std::to_string(r.laps) + " laps  player's car: entry " +
         std::to_string(o.playerCar) + " (" + PlayerCarName(o) + ")" + DriverText(o) + "\n";
  out += "  pos  car       time   best lap  respawns  name\n";
  int unfinished = 0;
  for (int i = 0; i < cars; ++i) {
    const CarResult& c = r.cars[static_cast<std::size_t>(i)];
    if (!c.finished) ++unfinished;
    out += "  " + Pad(std::to_string(i + 1), 3) + "  " + Pad(std::to_string(c.car), 3) + "  " +
           Pad(c.finished ? Fixed(c.time, 3) : "DNF", 9) + "  " + Pad(c.bestLap >= 0.0f ? Fixed(c.bestLap, 3) : "-", 9) +
           "  " + Pad(std::to_string(c.respawns), 8) + "  " + c.name + "\n";
  }
  if (r.timedOut)
    out += "  time limit of " + Num(o.timeLimit) + " s reached: " + std::to_string(unfinished) + " of " +
           std::to_string(cars) + " cars did not finish\n";
  else
    out += "  all cars finished; race clock " + Fixed(r.clock, 3) + " s\n";
  out += "\n";
  return out;
}

// Needs one entry per race of the whole batch, an empty one for a failed race. A single share
// lacks the others' races, so RunSim calls this only without --shard, and merge once the shares
// are joined.
std::string FormatSummary(const SimOptions& o, int cars, const std::vector<std::optional<RaceResult>>& results) {
  struct Totals {
    int wins = 0, finishes = 0, races = 0, respawns = 0;
    long long positionSum = 0;
    double timeSum = 0.0;
    float bestTime = -1.0f, bestLap = -1.0f;
  };
  // Indexed by car number, with element 0 unused.
  std::vector<Totals> t(static_cast<std::size_t>(cars) + 1);
  int ran = 0, timedOut = 0, failed = 0;
  for (const auto& r : results) {
    if (!r) {
      ++failed;
      continue;
    }
    ++ran;
    if (r->timedOut) ++timedOut;
    for (std::size_t i = 0; i < r->cars.size(); ++i) {
      const CarResult& c = r->cars[i];
      if (c.car < 1 || c.car > cars) continue;
      Totals& s = t[static_cast<std::size_t>(c.car)];
      ++s.races;
      // The place in `cars` is the position, so places 1, 3 and 2 in three races sum to 6 and
      // average 2. Cars that did not finish count here too, at the place they were ranked.
      s.positionSum += static_cast<long long>(i + 1);
      s.respawns += c.respawns;
      if (c.finished) {
        // First place is a win only for a car that finished; a race that timed out with nobody
        // home has no winner.
        if (i == 0) ++s.wins;
        ++s.finishes;
        s.timeSum += c.time;
        if (s.bestTime < 0.0f || c.time < s.bestTime) s.bestTime = c.time;
      }
      if (c.bestLap >= 0.0f && (s.bestLap < 0.0f || c.bestLap < s.bestLap)) s.bestLap = c.bestLap;
    }
  }
  // The last race has index races - 1: seed 5 and 3 races end at seed 7.
  const std::uint64_t last = o.seed + static_cast<std::uint64_t>(o.races - 1);
  std::string out;
  if (o.json) {
    out += "{\"summary\": true, \"scene\": " + JsonString(o.scene) + ", \"races\": " + std::to_string(o.races) +
           ", \"first_seed\": " + std::to_string(o.seed) + ", \"last_seed\": " + std::to_string(last) +
           ", \"cars\": " + std::to_string(cars) + ", \"player_car\": " + std::to_string(o.playerCar) + DriverJson(o) +
           ", \"timed_out\": " + std::to_string(timedOut) +
           ", \"failed\": " + std::to_string(failed) + ", \"per_car\": [";
    for (int car = 1; car <= cars; ++car) {
      const Totals& s = t[static_cast<std::size_t>(car)];
      if (car > 1) out += ", ";
      // Each mean has its own divisor, races run for the position and finishes for the time; a
      // zero divisor prints null instead.
      out += "{\"car\": " + std::to_string(car) + ", \"wins\": " + std::to_string(s.wins) +
             ", \"mean_position\": " + (s.races ? Num(static_cast<double>(s.positionSum) / s.races) : "null") +
             ", \"finishes\": " + std::to_string(s.finishes) +
             ", \"mean_time\": " + (s.finishes ? Num(s.timeSum / s.finishes) : "null") +
             ", \"best_time\": " + (s.bestTime >= 0.0f ? Num(s.bestTime) : "null") +
             ", \"best_lap\": " + (s.bestLap >= 0.0f ? Num(s.bestLap) : "null") +
             ", \"respawns\": " + std::to_string(s.respawns) + "}";
    }
    out += "]}\n";
    return out;
  }
  out += "summary  " + std::to_string(o.races) + (o.races == 1 ? " race" : " races") + "  " + o.scene + "  " +
         std::to_string(cars) + " cars  seeds " + std::to_string(o.seed) + " to " + std::to_string(last) +
         "  player's car: entry " + std::to_string(o.playerCar) + " (" + PlayerCarName(o) + ")" + DriverText(o) + "\n";
  out += "  car  wins  mean pos  finished  mean time  best time   best lap  respawns\n";
  for (int car = 1; car <= cars; ++car) {
    const Totals& s = t[static_cast<std::size_t>(car)];
    out += "  " + Pad(std::to_string(car), 3) + "  " + Pad(std::to_string(s.wins), 4) + "  " +
           Pad(s.races ? Fixed(static_cast<double>(s.positionSum) / s.races, 2) : "-", 8) + "  " +
           Pad(std::to_string(s.finishes), 8) + "  " + Pad(s.finishes ? Fixed(s.timeSum / s.finishes, 3) : "-", 9) + "  " +
           Pad(s.bestTime >= 0.0f ? Fixed(s.bestTime, 3) : "-", 9) + "  " +
           Pad(s.bestLap >= 0.0f ? Fixed(s.bestLap, 3) : "-", 9) + "  " + Pad(std::to_string(s.respawns), 8) + "\n";
  }
  // Counted against the races that ran, so failed races are left out of both numbers.
  out += "  races that hit the time limit: " + std::to_string(timedOut) + " of " + std::to_string(ran) + "\n";
  if (failed) out += "  races that failed: " + std::to_string(failed) + "\n";
  return out;
}

void Print(const std::string& text) {
  // Flushed at once, so a reader of the output sees a race when it is printed, and no text is left
  // in the buffer for a later fork to copy.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// Diagnostics of the races, each distinct line once, with the first race that wrote it.
class Diagnostics {
 public:
  // Keeps its set across races, so one object must serve the whole run. RunSim and merge call it
  // in race order, which makes the race named for a repeated line the lowest one that wrote it.
  void Add(const RaceResult& r) {
    for (const auto& line : r.diagnostics)
      if (seen_.insert(line).second) std::fprintf(stderr, "toyrace sim: race %d: %s\n", r.index, line.c_str());
  }

 private:
  std::set<std::string> seen_;
};

bool WriteAll(int fd, const std::string& data) {
  // A write to a pipe may take just part of the data or be interrupted by a signal, so it goes on
  // from where it stopped until the whole message is out.
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string DescribeStatus(int status) {
  // The texts end up as the reason of a failed race, for example "worker exited with status 1".
  // strsignal may have no name for a signal; then the number stands alone.
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    const char* name = strsignal(sig);
    return "worker killed by signal " + std::to_string(sig) + (name ? std::string(" (") + name + ")" : "");
  }
  if (WIFEXITED(status)) return "worker exited with status " + std::to_string(WEXITSTATUS(status));
  return "worker ended abnormally";
}

// The races the workers have yet to take, shared by the parent and its forked workers: each
// worker takes the next race when it is free, so a long race (one that runs to the time limit)
// holds up only its own worker. `Current(w)` is the race worker slot w is running (-1: none).
class RaceQueue {
 public:
  // Reserves one cell more than there are slots: cell 0 is the next queue position to hand out,
  // cell w + 1 belongs to worker slot w. The mapping is shared across fork, so the object must
  // exist before the first worker starts.
  explicit RaceQueue(int slots) : bytes_(sizeof(std::atomic<int>) * static_cast<std::size_t>(slots + 1)) {
    void* memory = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::runtime_error(std::string("cannot share the race queue: ") + std::strerror(errno));
    cells_ = static_cast<std::atomic<int>*>(memory);
    // The mapping is raw memory, so each atomic is constructed in place before use. -1 marks a
    // slot with no race.
    new (&cells_[0]) std::atomic<int>(0);
    for (int w = 1; w <= slots; ++w) new (&cells_[w]) std::atomic<int>(-1);
  }
  ~RaceQueue() { ::munmap(cells_, bytes_); }
  RaceQueue(const RaceQueue&) = delete;
  RaceQueue& operator=(const RaceQueue&) = delete;

  // The atomic add gives each caller a different position. It also counts past the end, since a
  // worker learns that the queue is empty by taking one position too many; callers compare with
  // the number of races.
  int Take() { return cells_[0].fetch_add(1); }
  int Taken() const { return cells_[0].load(); }
  // What is stored is the position in the list of races, not the race's index: in a share holding
  // races 1, 4, 7, position 1 is race 4.
  std::atomic<int>& Current(int slot) { return cells_[slot + 1]; }

 private:
  std::size_t bytes_;
  std::atomic<int>* cells_ = nullptr;
};
// An atomic that falls back on a lock may use one private to the process, which would not protect
// memory shared with another.
static_assert(std::atomic<int>::is_always_lock_free, "the race queue is shared between processes");

// Runs `races` (race indexes, rising) in `jobs` forked workers; fills `results` (one entry per
// element of `races`; empty entries: failed races, with their reason in `failures` under the
// race's index) and hands each race to `print` as soon as the races before it are in.
// A worker takes the next race from the shared queue whenever it is free. When a worker dies
// before sending the race it was running, that race is a failure; a new worker takes its slot
// while races are left.
void RunWorkers(const SimOptions& o, int cars, int jobs, const std::vector<int>& races,
                std::vector<std::optional<RaceResult>>& results, std::map<int, std::string>& failures,
                const std::function<void(const RaceResult&)>& print) {
  RaceQueue queue(jobs);
  const int count = static_cast<int>(races.size());
  auto at = [&](int k) { return races[static_cast<std::size_t>(k)]; };
  // The queue position of race `index`, or -1 when it is not one of `races`.
  auto positionOf = [&](int index) {
    // Binary search, so `races` must rise. For 1, 4, 7 the index 4 gives 1, and 5 gives -1.
    const auto it = std::lower_bound(races.begin(), races.end(), index);
    return it != races.end() && *it == index ? static_cast<int>(it - races.begin()) : -1;
  };

  struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
  };
  std::vector<Worker> workers(static_cast<std::size_t>(jobs));
  auto startWorker = [&](int slot) {
    // Emptied before the fork, as buffered text would be copied into the child and could come out
    // twice.
    std::fflush(stdout);
    std::fflush(stderr);
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(errno));
    if (pid == 0) {
      ::close(fds[0]);
      // The child inherits the parent's read ends of the other workers' pipes and closes its
      // copies, so that the parent is the sole reader of each pipe.
      for (const Worker& other : workers)
        if (other.fd >= 0) ::close(other.fd);
      int status = 0;
      try {
        for (;;) {
          const int k = queue.Take();
          if (k >= count) break;
          // Recorded before the race starts, so that if this worker dies the parent knows which
          // race it was running. Dying between Take and this line leaves the race unnamed; the
          // sweep at the end of RunWorkers picks it up.
          queue.Current(slot).store(k);
          // The result is sent before the next race is taken, so at most one race is lost with a
          // worker.
          if (!WriteAll(fds[1], Serialize(RunRace(o, cars, at(k))))) {
            status = 1;
            break;
          }
        }
      } catch (const std::exception& e) {
        // An exception from a race ends the worker, not just the race. The text goes to standard
        // error; the parent records the exit status as the reason and starts a new worker if races
        // are left.
        std::fprintf(stderr, "toyrace sim: %s\n", e.what());
        status = 1;
      }
      ::close(fds[1]);
      // _exit leaves without flushing stdio or running exit handlers, which belong to the parent,
      // so the error stream is flushed by hand.
      std::fflush(stderr);
      ::_exit(status);
    }
    ::close(fds[1]);
    // By now the parent has closed its write end. Had it kept it, the pipe would not report its
    // end when the worker exits, and workers forked later would inherit the copy. The slot's
    // buffer is cleared so that a dead worker's half message does not run into the new one's.
    Worker& wk = workers[static_cast<std::size_t>(slot)];
    wk.pid = pid;
    wk.fd = fds[0];
    wk.buffer.clear();
  };
  for (int w = 0; w < jobs; ++w) startWorker(w);

  int next = 0;  // the queue position of the next race to print
  // Moves `next` over each race that is settled, printing results and stepping over failures. A
  // gap stops it: with positions 0 and 2 in, it prints 0 and waits for 1.
  auto flushInOrder = [&] {
    while (next < count && (results[static_cast<std::size_t>(next)] || failures.count(at(next)))) {
      if (const auto& r = results[static_cast<std::size_t>(next)]) print(*r);
      ++next;
    }
  };

  auto running = [&] {
    return std::any_of(workers.begin(), workers.end(), [](const Worker& w) { return w.fd >= 0; });
  };
  while (running()) {
    // Rebuilt on each turn because workers end and are replaced. `which` maps a poll entry back to
    // its slot, as slots without a pipe are left out.
    std::vector<pollfd> polls;
    std::vector<std::size_t> which;
    for (std::size_t i = 0; i < workers.size(); ++i)
      if (workers[i].fd >= 0) {
        polls.push_back({workers[i].fd, POLLIN, 0});
        which.push_back(i);
      }
    if (::poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("cannot wait for the workers: ") + std::strerror(errno));
    }
    for (std::size_t p = 0; p < polls.size(); ++p) {
      // A hang-up counts as ready too: the read then returns the remaining data, or 0 at the end.
      if (!(polls[p].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const std::size_t index = which[p];
      char chunk[65536];
      const ssize_t n = ::read(workers[index].fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        Worker& wk = workers[index];
        wk.buffer.append(chunk, static_cast<std::size_t>(n));
        std::size_t end;
        // A read can hold part of a message or several of them. Each complete one, up to and
        // including the 5 characters of the end mark, is cut off the front; the rest waits for
        // more data.
        while ((end = wk.buffer.find("\nend\n")) != std::string::npos) {
          const std::string message = wk.buffer.substr(0, end + 5);
          wk.buffer.erase(0, end + 5);
          auto r = Deserialize(message);
          // A damaged message, or a race that is not in this run, is dropped; its race then has no
          // result and ends up among the failures.
          if (const int k = r ? positionOf(r->index) : -1; k >= 0) results[static_cast<std::size_t>(k)] = std::move(*r);
        }
        continue;
      }
      // End of the worker's output: it has exited or is about to.
      ::close(workers[index].fd);
      // Marks the slot as free before startWorker may fill it again, and keeps a new child from
      // closing a descriptor that is already closed.
      workers[index].fd = -1;
      int status = 0;
      // Collects the exit status, which DescribeStatus needs, and leaves no zombie process behind;
      // an interrupted wait is tried again.
      while (::waitpid(workers[index].pid, &status, 0) < 0 && errno == EINTR) {
      }
      const int slot = static_cast<int>(index);
      // Reads and clears in one step, so a replacement starts without the dead worker's race on
      // its slot.
      const int k = queue.Current(slot).exchange(-1);
      const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      // The slot still names the last race after its result was sent, so the race is a failure
      // only when no result arrived. A worker that ends well is not replaced, having found the
      // queue empty.
      if (k >= 0 && !results[static_cast<std::size_t>(k)]) {
        failures[at(k)] = clean ? "the worker ended before sending it" : DescribeStatus(status);
        if (queue.Taken() < count) startWorker(slot);
      } else if (!clean && queue.Taken() < count) {
        startWorker(slot);
      }
    }
    // Called after each round of reads and exits, since either can settle the race the printing
    // waits for.
    flushInOrder();
  }
  // A race taken by a worker that died before it could say which is a failure too.
  for (int k = 0; k < count; ++k)
    if (!results[static_cast<std::size_t>(k)] && !failures.count(at(k))) failures[at(k)] = "the worker ended before sending it";
  // The sweep above has settled the remaining positions, so this prints whatever was held back
  // behind a lost race.
  flushInOrder();
}

// ---- shares of a batch: `--shard I/N` and `sim merge` ----
//
// A share's --json output is one header line (the share and the batch's settings), the races of
// the share as the whole batch prints them, each with its exact result (the pipe's text, floats in
// hex) under "exact", a line per failed race, and an end line. The end line tells a truncated file
// from a whole one; the exact results let merge print times and means to the last digit.

std::string BatchJson(const SimOptions& o, int cars) {
  // Merge compares these settings to tell whether shares belong together, so whatever changes a
  // race's result has to be in here. The number of jobs is left out, as shares may use different
  // ones. The time limit is also given in hex, because the readable number may be rounded.
  return "{\"scene\": " + JsonString(o.scene) + ", \"races\": " + std::to_string(o.races) + ", \"seed\": " +
         std::to_string(o.seed) + ", \"cars\": " + std::to_string(cars) + ", \"player_car\": " + std::to_string(o.playerCar) +
         ", \"ai_player\": " + (o.aiPlayer ? "true" : "false") +
         ", \"driver\": " + JsonString(o.driver ? game::SkillTable(*o.driver).name : "autopilot") + ", \"time_limit\": " + Num(o.timeLimit) +
         ", \"time_limit_exact\": " + JsonString(Hex(o.timeLimit)) + "}";
}

// How many races share I of N holds in a batch of `races`.
int ShareSize(int races, int share, int shares) { return races >= share ? (races - share) / shares + 1 : 0; }

// Printed before the first race, so the count is the number of races dealt to the share, failed
// ones included. It may be 0.
std::string FormatShareHeader(const SimOptions& o, int cars, int count) {
  return "{\"shard\": " + std::to_string(o.shard) + ", \"shards\": " + std::to_string(o.shards) + ", \"batch\": " +
         BatchJson(o, cars) + ", \"share_races\": " + std::to_string(count) + "}\n";
}

std::string FormatShareRace(const SimOptions& o, const RaceResult& r) {
  std::string line = FormatRace(o, r);  // "{...}\n"
  // Cuts off the closing brace and the line break, two characters, so that one more field can be
  // added to the same object.
  line.resize(line.size() - 2);
  return line + ", \"exact\": " + JsonString(Serialize(r)) + "}\n";
}

std::string FormatShareEnd(const SimOptions& o, const std::vector<int>& races, const std::map<int, std::string>& failures) {
  if (!o.json)
    return "share " + std::to_string(o.shard) + " of " + std::to_string(o.shards) + ": " + std::to_string(races.size()) +
           (races.size() == 1 ? " race" : " races") + "; 'toyrace sim merge' joins the --json output of every share\n";
  std::string out;
  // A failed race gets a line with "failed" in place of "exact", so the share still accounts for
  // it and merge does not take it for a missing race. They come after the raced ones, in index
  // order.
  for (const auto& [race, why] : failures)
    out += "{\"race\": " + std::to_string(race) + ", \"seed\": " + std::to_string(o.seed + static_cast<std::uint64_t>(race)) +
           ", \"failed\": " + JsonString(why) + "}\n";
  return out + "{\"shard_end\": " + std::to_string(o.shard) + ", \"shards\": " + std::to_string(o.shards) +
         ", \"share_races\": " + std::to_string(races.size()) + "}\n";
}

void ReportFailures(std::uint64_t seed, const std::map<int, std::string>& failures) {
  for (const auto& [race, why] : failures)
    std::fprintf(stderr, "toyrace sim: race %d (seed %llu) failed: %s\n", race,
                 static_cast<unsigned long long>(seed + static_cast<std::uint64_t>(race)), why.c_str());
}

// Why merge refuses its files.
struct MergeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One share as read back from a file. Each race dealt to it is either in `races` or in `failures`;
// ParseShareFile checks this before it hands the share on.
struct Share {
  std::string file;
  int shard = 0, shards = 0;
  nlohmann::json batch;
  std::vector<RaceResult> races;
  std::map<int, std::string> failures;
};

std::string ReadWhole(const std::string& file) {
  // Standard input is read to its end, so it can carry several shares one after another.
  if (file == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
  std::ifstream in(file, std::ios::binary);
  if (!in) throw MergeError("cannot read " + platform::QuoteValue(file) + ": " + std::strerror(errno));
  std::string text(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) throw MergeError("cannot read " + platform::QuoteValue(file));
  return text;
}

// Closes the share `s` at its end line: it must hold every race dealt to it.
void CheckShareComplete(const Share& s, int count, int races, std::size_t held) {
  // The number held must match both the header's count and the count worked out from the batch.
  // For 10 races in 3 shares, share 2 holds (10 - 2) / 3 + 1 = 3 races: 1, 4 and 7.
  if (count != static_cast<int>(held) || count != ShareSize(races, s.shard, s.shards))
    throw MergeError(s.file + ": share " + std::to_string(s.shard) + "/" + std::to_string(s.shards) + " holds " +
                     std::to_string(held) + " races, not " + std::to_string(ShareSize(races, s.shard, s.shards)));
}

// The shares in one file: one or more, each from its header line to its end line.
std::vector<Share> ParseShareFile(const std::string& file, const std::string& text) {
  const std::string name = file == "-" ? std::string("standard input") : platform::QuoteValue(file);
  if (text.empty()) throw MergeError(name + " is empty");
  std::vector<Share> shares;
  // Set from a header line until the matching end line, and empty between shares. What a line may
  // be depends on it: a header needs it empty, the other kinds need it set.
  std::optional<Share> s;  // the share being read
  // The races met in the current share, failed ones too; a new header clears it.
  std::set<int> seen;
  std::size_t start = 0;
  int lineNumber = 0, count = -1, races = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (line.empty()) continue;
    const std::string where = name + ", line " + std::to_string(lineNumber);
    // Asked not to throw, so bad text comes back as a discarded value and the message can name the
    // line.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw MergeError(where + ": not JSON (is the file truncated?)");
    try {
      if (j.contains("shard")) {
        if (s)
          throw MergeError(where + ": a share starts before share " + std::to_string(s->shard) + "/" +
                           std::to_string(s->shards) + " ends (is the file truncated?)");
        s.emplace();
        s->file = name;
        s->shard = j.at("shard").get<int>();
        s->shards = j.at("shards").get<int>();
        s->batch = j.at("batch");
        count = j.at("share_races").get<int>();
        races = s->batch.at("races").get<int>();
        seen.clear();
        // Must come before the race lines, which divide by the number of shares; a zero is refused
        // here.
        if (races < 1 || s->shards < 1 || s->shard < 1 || s->shard > s->shards)
          throw MergeError(where + ": not a share's header");
      } else if (!s) {
        throw MergeError(where + ": not the --json output of 'toyrace sim --shard'");
      } else if (j.contains("shard_end")) {
        if (j.at("shard_end").get<int>() != s->shard || j.at("shards").get<int>() != s->shards)
          throw MergeError(where + ": the end line of another share");
        CheckShareComplete(*s, count, races, seen.size());
        shares.push_back(std::move(*s));
        s.reset();
      } else {
        const int race = j.at("race").get<int>();
        // The same rule as RacesToRun: share 2 of 3 may hold races 1, 4 and 7, as each leaves
        // remainder 1. It also keeps the index below the batch's size, which MergeShares relies
        // on.
        if (race < 0 || race >= races || race % s->shards != s->shard - 1)
          throw MergeError(where + ": race " + std::to_string(race) + " is not one of share " +
                           std::to_string(s->shard) + "/" + std::to_string(s->shards));
        if (!seen.insert(race).second) throw MergeError(where + ": race " + std::to_string(race) + " is there twice");
        if (j.contains("failed")) {
          s->failures[race] = j.at("failed").get<std::string>();
          continue;
        }
        auto r = Deserialize(j.at("exact").get<std::string>());
        // The index inside the exact result must agree with the line's own, or the race would be
        // stored in another one's place.
        if (!r || r->index != race) throw MergeError(where + ": the race's exact result is damaged");
        s->races.push_back(std::move(*r));
      }
    } catch (const nlohmann::json::exception&) {
      throw MergeError(where + ": not a line of a share's output");
    }
  }
  // The text ran out inside a share, the sign of a file cut off at a line break, where each single
  // line still parses.
  if (s)
    throw MergeError(name + " is truncated: share " + std::to_string(s->shard) + "/" + std::to_string(s->shards) +
                     " has no end line");
  if (shares.empty()) throw MergeError(name + " holds no share");
  return shares;
}

// The batch the shares come from, as the whole run's options.
SimOptions BatchOptions(const nlohmann::json& b, bool json, int& cars) {
  SimOptions o;
  try {
    o.scene = b.at("scene").get<std::string>();
    o.races = b.at("races").get<int>();
    o.seed = b.at("seed").get<std::uint64_t>();
    cars = b.at("cars").get<int>();
    o.playerCar = b.at("player_car").get<int>();
    o.aiPlayer = b.at("ai_player").get<bool>();
    const std::string driver = b.at("driver").get<std::string>();
    // "autopilot" becomes an empty driver, as on the command line. Other names must be a skill
    // this build knows.
    o.driver = driver == "autopilot" ? std::nullopt : game::SkillNamed(driver);
    if (driver != "autopilot" && !o.driver) throw MergeError("the shares' batch settings name no driver this game knows: " + driver);
    // Read from the hex text, so the limit has the same value as in the run that made the share.
    o.timeLimit = std::strtod(b.at("time_limit_exact").get<std::string>().c_str(), nullptr);
  } catch (const nlohmann::json::exception&) {
    throw MergeError("the shares' batch settings are damaged");
  }
  const int entries = static_cast<int>(content::MakeCarCatalogue()->Cars.size());
  // The car entry is later used to look up the catalogue and the number of cars sizes the totals,
  // so both are checked before use.
  if (o.playerCar < 0 || o.playerCar >= entries || cars < 1) throw MergeError("the shares' batch settings are damaged");
  o.json = json;
  return o;
}

// What two shares' batches differ in, e.g. "seed 4, not 3".
std::string BatchDifference(const Share& a, const Share& b) {
  // The number of shares stands outside the batch settings, so it is compared first. Then the
  // first setting of `a` that is missing or different in `b` is named.
  if (a.shards != b.shards) return std::to_string(b.shards) + " shares, not " + std::to_string(a.shards);
  for (const auto& [key, value] : a.batch.items())
    if (!b.batch.contains(key) || b.batch.at(key) != value)
      return key + " " + (b.batch.contains(key) ? b.batch.at(key).dump() : std::string("missing")) + ", not " + value.dump();
  return "settings that only one of them has";
}

int MergeShares(const std::vector<std::string>& files, bool json) {
  std::vector<Share> shares;
  // The list must be complete before the next loop, which keeps pointers into it. Each file gives
  // at least one share or throws, and MergeMain needs at least one file, so front() is valid.
  for (const std::string& file : files)
    for (Share& s : ParseShareFile(file, ReadWhole(file))) shares.push_back(std::move(s));
  const Share& first = shares.front();
  std::map<int, const Share*> byShard;
  for (const Share& s : shares) {
    // The checks down to the missing shares run before anything is printed, so a refused merge
    // leaves standard output empty.
    if (s.shards != first.shards || s.batch != first.batch)
      throw MergeError(s.file + " (share " + std::to_string(s.shard) + "/" + std::to_string(s.shards) +
                       ") is from a different batch than " + first.file + " (share " + std::to_string(first.shard) +
                       "/" + std::to_string(first.shards) + "): " + BatchDifference(first, s));
    const auto [it, fresh] = byShard.emplace(s.shard, &s);
    if (!fresh)
      throw MergeError("share " + std::to_string(s.shard) + "/" + std::to_string(s.shards) + " is given twice (" +
                       it->second->file + " and " + s.file + ")");
  }
  // For shares 1 and 4 of 4 this becomes "2, 3"; the comma decides between "share" and "shares" in
  // the message.
  std::string missing;
  for (int i = 1; i <= first.shards; ++i)
    if (!byShard.count(i)) missing += (missing.empty() ? "" : ", ") + std::to_string(i);
  if (!missing.empty())
    throw MergeError("share" + std::string(missing.find(',') == std::string::npos ? " " : "s ") + missing + " of " +
                     std::to_string(first.shards) + " missing");

  int cars = 0;
  const SimOptions o = BatchOptions(first.batch, json, cars);
  std::vector<std::optional<RaceResult>> results(static_cast<std::size_t>(o.races));
  std::map<int, std::string> failures;
  for (const Share& s : shares) {
    // The index fits: ParseShareFile kept it below its batch's number of races, and the batches
    // have been found equal. Positions left empty are the failed races.
    for (const RaceResult& r : s.races) results[static_cast<std::size_t>(r.index)] = r;
    failures.insert(s.failures.begin(), s.failures.end());
  }
  Diagnostics diagnostics;
  // Goes by race index, not by file, so the order of the files does not show in the output.
  for (const auto& r : results)
    if (r) {
      Print(FormatRace(o, *r));
      diagnostics.Add(*r);
    }
  Print(FormatSummary(o, cars, results));
  ReportFailures(o.seed, failures);
  return failures.empty() ? 0 : 1;
}

// `toyrace sim merge [--json] FILE...`
int MergeMain(int argc, char** argv) {
  bool json = false;
  std::vector<std::string> files;
  for (int i = 0; i < argc; ++i) {
    // A lone "-" is a file name, standard input; anything longer that starts with a dash and is
    // not a known option is refused.
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kSimUsage, stdout);
      return 0;
    }
    if (a == "--json")
      json = true;
    else if (a.size() > 1 && a[0] == '-')
      BadUsage("unknown option " + platform::QuoteValue(a) + " of merge");
    else
      files.push_back(a);
  }
  if (files.empty()) BadUsage("merge needs the files of the shares ('-' for standard input)");
  try {
    return MergeShares(files, json);
  } catch (const MergeError& e) {
    std::fprintf(stderr, "toyrace sim merge: %s\n", e.what());
    return 1;
  }
}

int RunSim(const SimOptions& o) {
  const GridFacts grid = ProbeScene(o);
  // The track's own grid size stands in when --cars was not given, and the result is checked
  // against the slots either way.
  const int cars = o.cars > 0 ? o.cars : grid.defaultCars;
  if (cars > grid.slots) {
    std::fprintf(stderr,
                 "toyrace sim: --cars %d is more than the %d grid slots of %s (Start_Position_01 to Start_Position_0%d)\n",
                 cars, grid.slots, o.scene.c_str(), grid.slots);
    return 2;
  }
  const std::vector<int> races = RacesToRun(o);
  std::vector<std::optional<RaceResult>> results(races.size());
  std::map<int, std::string> failures;
  Diagnostics diagnostics;
  // The header must come before the first race, and RunWorkers prints races while it is still
  // running.
  if (o.shards && o.json) Print(FormatShareHeader(o, cars, static_cast<int>(races.size())));
  // No more workers than races. An empty share gets none and still prints its header and end line,
  // which merge needs to see the batch as complete.
  RunWorkers(o, cars, std::min(o.jobs, static_cast<int>(races.size())), races, results, failures,
             [&](const RaceResult& r) {
               Print(o.shards && o.json ? FormatShareRace(o, r) : FormatRace(o, r));
               diagnostics.Add(r);
             });
  // A share ends with its own closing text instead of a summary, since the totals need the races
  // of the other shares.
  if (!o.shards)
    Print(FormatSummary(o, cars, results));
  else
    Print(FormatShareEnd(o, races, failures));
  ReportFailures(o.seed, failures);
  return failures.empty() ? 0 : 1;
}

}  // namespace

int SimMain(int argc, char** argv) {
  // "merge" is recognised as the first argument only. It works from the shares' text, so it
  // branches off before the search for the data folder.
  if (argc > 0 && std::strcmp(argv[0], "merge") == 0) return MergeMain(argc - 1, argv + 1);
  SimOptions options = ParseSim(argc, argv);
  std::string dataError;
  // Looked up after the options are parsed, so --help and bad usage are answered even without game
  // data.
  options.dataFolder = app::FindDataFolder(dataError);
  if (options.dataFolder.empty()) {
    std::fprintf(stderr, "toyrace sim: %s\n", dataError.c_str());
    return 1;
  }
  // Loaded once in the parent, before the workers are forked, so they inherit the tracks and do
  // not read the files again.
  options.tracks = content::LoadTrackSet(options.dataFolder);
  try {
    return RunSim(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "toyrace sim: %s\n", e.what());
    return 1;
  }
}

}  // namespace toyrace
