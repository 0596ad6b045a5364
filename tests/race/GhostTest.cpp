#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <variant>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "race/Autopilot.h"
#include "race/CarController.h"
#include "race/GhostCar.h"
#include "race/GhostLap.h"
#include "race/LapCounter.h"
#include "saves/GhostStore.h"
#include "tests/support/RaceFixture.h"

using namespace platform;
using namespace game;
using testing_support::RaceWorld;
using testing_support::RouteMover;

namespace {

const std::string kTrack = "RaceTrack1_2_TimeTrial";

GhostLap ThreeTickLap() {
  GhostLap lap;
  lap.scene = kTrack;
  lap.tickLength = 0.02f;
  lap.lapTime = 0.04f;
  lap.poses = {{Vector3(0.0f, 0.0f, 0.0f), math::Identity()},
               {Vector3(0.1f, 0.0f, 0.0f), math::Euler(0.0f, 10.0f, 0.0f)},
               {Vector3(0.2f, 0.0f, 0.1f), math::Euler(0.0f, 20.0f, 0.0f)}};
  return lap;
}

float RotationGap(const Quaternion& a, const Quaternion& b) { return 1.0f - std::fabs(glm::dot(a, b)); }

GhostCar* GhostOf(RaceWorld& w) {
  GameObject* o = w.scene().Find("GhostCar");
  return o ? o->GetComponent<GhostCar>() : nullptr;
}

// A time-trial race whose player is moved along the route by hand at `speed` units a second.
struct HandDrivenTrial {
  RaceWorld& w;
  RouteMover* mover = nullptr;
  std::size_t firstEvent = 0;  // the world's events before this race are another race's
  HandDrivenTrial(RaceWorld& world, float speed) : w(world) {
    firstEvent = w.events.size();
    w.Load(kTrack);
    w.engine.RunFrame(1.0 / 60.0);  // the set-up builds the grid
    mover = RouteMover::Attach(*w.car(1), speed, 0.0f);
  }
  int LapsStarted() const {
    int n = 0;
    for (std::size_t i = firstEvent; i < w.events.size(); ++i)
      if (w.events[i].name == "lap" && w.events[i].Int("car") == 1) ++n;
    return n;
  }
};

}  // namespace

TEST(GhostLapFile, ReadsBackWhatItWrote) {
  const GhostLap lap = ThreeTickLap();
  std::string why;
  const auto back = GhostLap::Decode(lap.Encode(), kTrack, why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->lapTime, lap.lapTime);
  EXPECT_EQ(back->tickLength, lap.tickLength);
  ASSERT_EQ(back->poses.size(), lap.poses.size());
  for (std::size_t i = 0; i < lap.poses.size(); ++i) {
    EXPECT_EQ(back->poses[i].position, lap.poses[i].position);
    EXPECT_EQ(back->poses[i].rotation, lap.poses[i].rotation);
  }
}

TEST(GhostLapFile, RefusesDamagedOrForeignBytes) {
  const std::string good = ThreeTickLap().Encode();
  // Offsets in the file form: magic 0..3, version 4..7, name length 8..9, the name, then lap time,
  // tick length, tick count, then the poses.
  const std::size_t afterName = 10 + kTrack.size();
  auto poke = [&](std::size_t at, std::uint32_t v) {
    std::string b = good;
    std::memcpy(b.data() + at, &v, 4);
    return b;
  };
  float nan = std::nanf("");
  std::uint32_t nanBits = 0;
  std::memcpy(&nanBits, &nan, 4);
  struct Case {
    const char* what;
    std::string bytes;
    std::string scene;
  };
  const std::vector<Case> cases = {
      {"empty", "", kTrack},
      {"another magic", "XXXX" + good.substr(4), kTrack},
      {"a later version", poke(4, 2), kTrack},
      {"another track's ghost", good, "RaceTrack2_1_TimeTrial"},
      {"cut short in the poses", good.substr(0, good.size() - 3), kTrack},
      {"bytes after the poses", good + "x", kTrack},
      {"more ticks than bytes", poke(afterName + 8, 4), kTrack},
      {"a huge tick count", poke(afterName + 8, 0xffffffffu), kTrack},
      {"a lap time its ticks do not make", poke(afterName, 0x41200000u /* 10 s */), kTrack},
      {"a zero tick length", poke(afterName + 4, 0), kTrack},
      {"a position that is not a number", poke(afterName + 12, nanBits), kTrack},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(GhostLap::Decode(c.bytes, c.scene, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(GhostLapFile, PoseBlendsBetweenTicksAndHoldsTheEnds) {
  const GhostLap lap = ThreeTickLap();
  struct Case {
    double t;
    Vector3 position;
  };
  const Case cases[] = {{-1.0, {0.0f, 0.0f, 0.0f}}, {0.0, {0.0f, 0.0f, 0.0f}},   {0.01, {0.05f, 0.0f, 0.0f}},
                        {0.02, {0.1f, 0.0f, 0.0f}}, {0.03, {0.15f, 0.0f, 0.05f}}, {5.0, {0.2f, 0.0f, 0.1f}}};
  for (const Case& c : cases) EXPECT_LT(math::Distance(lap.PoseAt(c.t).position, c.position), 1e-5f) << c.t;
  EXPECT_LT(RotationGap(lap.PoseAt(0.01).rotation, math::Euler(0.0f, 5.0f, 0.0f)), 1e-5f);
}

TEST(GhostStoreFiles, KeepsTheOldGhostUntilTheNewOneIsWholeAndRefusesUnsafeNames) {
  const auto dir = std::filesystem::temp_directory_path() / ("toyrace-ghosts-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  Log log;
  log.SetQuiet(true);
  GhostStore store(dir.string(), log);
  EXPECT_FALSE(store.Load(kTrack));
  ASSERT_TRUE(store.Save(kTrack, "first"));
  ASSERT_TRUE(store.Save(kTrack, "second"));
  EXPECT_EQ(store.Load(kTrack).value_or(""), "second");
  EXPECT_TRUE(std::filesystem::exists(dir / (kTrack + ".ghost")));
  EXPECT_FALSE(std::filesystem::exists(dir / (kTrack + ".ghost.tmp"))) << "the temporary file is renamed";
  for (const std::string bad : {"../escape", "a/b", "", "dot.name"}) {
    EXPECT_FALSE(store.Save(bad, "x")) << bad;
    EXPECT_FALSE(store.Load(bad)) << bad;
  }
  // A file too large to be a ghost is not read.
  std::filesystem::resize_file(dir / (kTrack + ".ghost"), kMaxGhostBytes + 1);
  EXPECT_FALSE(store.Load(kTrack));
  std::filesystem::remove_all(dir);
}

TEST(GhostRace, ADamagedSavedGhostIsIgnoredWithOneLogLine) {
  RaceWorld w;
  w.engine.log().SetQuiet(false);
  std::vector<std::string> warnings;
  w.engine.log().SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning && line.find("Ghost") != std::string_view::npos) warnings.emplace_back(line);
  });
  std::string bytes = ThreeTickLap().Encode();
  bytes.resize(bytes.size() - 5);
  GhostStore::Of(w.engine).Save(kTrack, bytes);
  HandDrivenTrial race(w, 3.0f);
  GhostCar* ghost = GhostOf(w);
  ASSERT_TRUE(ghost);
  EXPECT_FALSE(ghost->bestLap());
  EXPECT_EQ(warnings.size(), 1u);
  w.RunUntil(20.0, [&] { return race.LapsStarted() >= 1; });
  ASSERT_EQ(race.LapsStarted(), 1);
  w.engine.RunFrames(30);
  EXPECT_FALSE(ghost->playing()) << "a damaged ghost is never driven";
}

TEST(GhostRace, OnlyATimeTrialTrackHasAGhost) {
  RaceWorld w;
  w.Load("RaceTrack1_2");
  EXPECT_EQ(w.scene().Find("GhostCar"), nullptr);
}

// Lap 1 is recorded and saved; through lap 2 the ghost drives it again: at every frame its pose is
// the pose the player's car had at the same time into lap 1, as the test saw it tick by tick.
TEST(GhostRace, TheNextLapReplaysTheRecordedLapFrameByFrame) {
  RaceWorld w;
  HandDrivenTrial race(w, 3.0f);
  LapCounter* laps = w.lapCounter();
  GhostCar* ghost = GhostOf(w);
  ASSERT_TRUE(laps && ghost);
  std::map<int, double> lapStart;  // lap -> fixed time at the tick its crossing was seen
  laps->onLapStarted.AddListener([&](CarController& c, int lap) {
    if (c.playerNumber == 1) lapStart[lap] = w.engine.time().fixedTime();
  });
  std::map<long long, GhostPose> seen;  // tick number since the load -> the player's pose after it
  const CarController* player = w.car(1);
  auto frame = [&] {
    w.engine.RunFrame(1.0 / 60.0);
    const long long tick = std::llround(w.engine.time().fixedTime() / 0.02);
    seen[tick] = {player->transform().position(), player->transform().rotation()};
  };
  while (race.LapsStarted() < 2 && w.engine.time().time() < 60.0) frame();
  ASSERT_EQ(race.LapsStarted(), 2) << "lap 2 never started";
  ASSERT_TRUE(ghost->bestLap());
  // The lap ran from one crossing to the next: its time is the ticks between them.
  EXPECT_NEAR(ghost->bestLap()->lapTime, lapStart[2] - lapStart[1], 1e-4);

  // The saved ghost reads back as the one kept.
  auto bytes = GhostStore::Of(w.engine).Load(kTrack);
  ASSERT_TRUE(bytes);
  std::string why;
  const auto saved = GhostLap::Decode(*bytes, kTrack, why);
  ASSERT_TRUE(saved) << why;
  EXPECT_EQ(saved->poses.size(), ghost->bestLap()->poses.size());

  auto recordedAt = [&](double sinceStart) {
    const double t = lapStart[1] + 0.02 + sinceStart;  // the pose after the crossing's tick is the lap's first
    const double ticks = t / 0.02;
    const long long i = static_cast<long long>(std::floor(ticks + 1e-9));
    const GhostPose& a = seen.at(i);
    const GhostPose& b = seen.count(i + 1) ? seen.at(i + 1) : a;
    const float f = static_cast<float>(ticks - static_cast<double>(i));
    return GhostPose{a.position + (b.position - a.position) * f, math::Nlerp(a.rotation, b.rotation, f)};
  };
  int frames = 0;
  while (race.LapsStarted() < 3 && !player->raceIsFinished && w.engine.time().time() < 120.0) {
    frame();
    const double since = w.engine.time().time() - (lapStart[2] + 0.02);
    if (since < 0.0 || since > saved->lapTime || player->raceIsFinished) continue;
    ASSERT_TRUE(ghost->playing());
    const GhostPose expected = recordedAt(since);
    ASSERT_LT(math::Distance(ghost->ghostPose().position, expected.position), 0.01f) << "at " << since << " s";
    ASSERT_LT(RotationGap(ghost->ghostPose().rotation, expected.rotation), 1e-4f) << "at " << since << " s";
    ++frames;
  }
  EXPECT_GT(frames, static_cast<int>(saved->lapTime * 50.0f)) << "the ghost played through the lap";
}

// Lap 1 at 3 m/s is kept; lap 2 at 2 m/s is slower and kept out; the next race's lap 1 at 4 m/s
// replaces it, and that race reads the saved ghost at its start.
TEST(GhostRace, ABetterLapReplacesTheGhostAndAWorseOneDoesNot) {
  RaceWorld w;
  float firstLap = 0.0f;
  {
    HandDrivenTrial race(w, 3.0f);
    GhostCar* ghost = GhostOf(w);
    ASSERT_TRUE(ghost);
    w.RunUntil(60.0, [&] { return race.LapsStarted() >= 2; });
    ASSERT_EQ(race.LapsStarted(), 2);
    ASSERT_TRUE(ghost->bestLap());
    firstLap = ghost->bestLap()->lapTime;
    race.mover->speed = 2.0f;
    w.RunUntil(w.engine.time().time() + 60.0, [&] { return w.car(1)->raceIsFinished; });
    ASSERT_TRUE(w.car(1)->raceIsFinished);
    EXPECT_EQ(ghost->bestLap()->lapTime, firstLap) << "the slower lap 2 replaced the ghost";
  }
  std::string why;
  EXPECT_EQ(GhostLap::Decode(*GhostStore::Of(w.engine).Load(kTrack), kTrack, why)->lapTime, firstLap);
  {
    HandDrivenTrial race(w, 4.0f);
    GhostCar* ghost = GhostOf(w);
    ASSERT_TRUE(ghost && ghost->bestLap()) << "the saved ghost is read at the start";
    EXPECT_EQ(ghost->bestLap()->lapTime, firstLap);
    w.RunUntil(w.engine.time().time() + 60.0, [&] { return race.LapsStarted() >= 2; });
    ASSERT_EQ(race.LapsStarted(), 2);
    EXPECT_LT(ghost->bestLap()->lapTime, firstLap - 1.0f);
    EXPECT_EQ(GhostLap::Decode(*GhostStore::Of(w.engine).Load(kTrack), kTrack, why)->lapTime, ghost->bestLap()->lapTime);
  }
}

namespace {

// Every car's pose at every tick and every event of 30 s of an autopiloted time trial.
struct RaceTrace {
  std::vector<std::string> lines;
  std::vector<GhostPose> player;  // the player's pose at each tick from its first lap start
  bool ghostPlayedInLapOne = false;
};

RaceTrace RunTrial(const std::optional<GhostLap>& saved) {
  RaceWorld w(7);
  if (saved) GhostStore::Of(w.engine).Save(kTrack, saved->Encode());
  RaceTrace out;
  w.Load(kTrack);
  w.scene().CreateObject("Autopilot")->AddComponent<Autopilot>();
  bool lapStarted = false;
  while (w.engine.time().time() < 30.0) {
    const std::uint64_t before = w.engine.time().fixedTickCount();
    w.engine.RunFrame(1.0 / 60.0);
    if (w.engine.time().fixedTickCount() == before) continue;
    for (GameObject* o : w.scene().FindGameObjectsWithTag("Car")) {
      const Vector3 p = o->transform().position();
      const Quaternion q = o->transform().rotation();
      char buf[160];
      std::snprintf(buf, sizeof buf, "%s %a %a %a %a %a %a %a", o->name().c_str(), p.x, p.y, p.z, q.w, q.x, q.y, q.z);
      out.lines.emplace_back(buf);
    }
    if (!lapStarted) lapStarted = !w.EventsNamed("lap").empty();
    if (lapStarted)
      if (const CarController* c = w.car(1)) out.player.push_back({c->transform().position(), c->transform().rotation()});
    if (GhostCar* g = GhostOf(w); g && g->playing() && w.EventsNamed("lap").size() == 1) out.ghostPlayedInLapOne = true;
  }
  for (const auto& e : w.events) {
    std::string line = "event " + std::to_string(e.t) + " " + e.name;
    for (const auto& [key, value] : e.fields)
      std::visit([&](const auto& v) {
        std::ostringstream text;
        text << v;
        line += " " + key + "=" + text.str();
      }, value);
    out.lines.push_back(line);
  }
  return out;
}

}  // namespace

// The ghost rides exactly on the player's car (its lap is the player's own path of this very race),
// so a ghost that could be touched would shove the car at once.
TEST(GhostRace, ARaceWithAGhostIsTheSameRaceAsWithout) {
  const RaceTrace plain = RunTrial(std::nullopt);
  ASSERT_GT(plain.player.size(), 100u) << "the player's first lap never started";
  GhostLap onTheCar;
  onTheCar.scene = kTrack;
  onTheCar.tickLength = 0.02f;
  onTheCar.poses = plain.player;
  onTheCar.lapTime = static_cast<float>(onTheCar.poses.size() - 1) * onTheCar.tickLength;
  const RaceTrace haunted = RunTrial(onTheCar);
  EXPECT_FALSE(plain.ghostPlayedInLapOne);
  EXPECT_TRUE(haunted.ghostPlayedInLapOne);
  ASSERT_EQ(plain.lines.size(), haunted.lines.size());
  for (std::size_t i = 0; i < plain.lines.size(); ++i) ASSERT_EQ(plain.lines[i], haunted.lines[i]) << "line " << i;
}
