// A new player's first hour, played headless by a script with the player's keys: the day's
// reward, a won race whose chest is kept, the chest opened in the hub, the gold spent on a car
// and a power upgrade, the lucky wheel's free spin. What the game reported is what the profile
// holds when it starts again.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "saves/Keys.h"
#include "saves/PowerKeys.h"
#include "saves/PrefsStore.h"
#include "saves/Profile.h"
#include "saves/SaveStore.h"
#include "tests/app/GameRun.h"
#include "tests/app/HubKeys.h"
#include "tests/app/KillRun.h"

namespace {

using nlohmann::json;
using namespace testing_app;

std::vector<json> Named(const std::vector<json>& events, const std::string& name) {
  std::vector<json> out;
  for (const json& e : events)
    if (e["event"] == name) out.push_back(e);
  return out;
}

// Appends a tap of `key`, `gap` seconds after the last (each its own statement: the order of the
// operands of + is not the order of their evaluation).
void Tap(std::string& s, const char* key, double& t, double gap = 0.3) { s += std::to_string(t += gap) + " tap " + key + "\n"; }

// The whole first hour's keys.
std::string FirstHour() {
  // The hub's first visit: the calendar comes up with the day's reward at 2 s; Enter closes it
  // and Enter again on Play starts level 1.
  std::string s = "scene MainMenu\n3 tap Return\n4 tap Return\n";
  // Level 1, driven by the autopilot: the board's Claim, the reward screen's experience, gold and
  // level steps, and at the chest Escape keeps it for later and goes back to the hub.
  s += "scene RaceTrack1_1\n52 tap Return\n53 tap Return\n54 tap Return\n55 tap Return\n58.5 tap Escape\n";
  // Back in the hub, which opens on the level map: Escape to the main screen.
  s += "scene MainMenu\n2 tap Escape\n";
  double t = 3.0;
  // The chest screen: Enter opens the kept chest, three steps on, and the last step closes it.
  s += ToExtras(0, t);
  s += Enters(5, 0.5, t);
  // The garage: down to Cars, along to car 5 (sold for gold), down to its buy button, Enter;
  // Escape back.
  t += 1.0;
  for (const char* key : {"DownArrow", "DownArrow", "Return"}) Tap(s, key, t);
  t += 1.5;
  for (int i = 0; i < 5; ++i) Tap(s, "Period", t, 0.2);
  Tap(s, "DownArrow", t);
  Tap(s, "Return", t);
  Tap(s, "Escape", t, 0.8);
  // The powers: down to the first tile's Info, Buy and Upgrade, Enter; Escape back.
  t += 1.5;
  s += ToExtras(1, t);
  for (const char* key : {"DownArrow", "DownArrow", "DownArrow", "Return"}) Tap(s, key, t);
  Tap(s, "Escape", t, 0.8);
  // The lucky wheel: the free spin, its announcement after the wheel stops, Escape back.
  t += 1.5;
  s += ToExtras(3, t);
  Tap(s, "Return", t);
  t += 12.0;
  Tap(s, "Return", t);
  Tap(s, "Escape", t, 0.8);
  return s;
}

}  // namespace

TEST(EconomyRun, ANewPlayersFirstHourIsWhatTheProfileHoldsWhenTheGameStartsAgain) {
  const std::string dir = GameFolder("first-hour");
  const std::string profile = dir + "/profile";
  std::ofstream(dir + "/keys.txt") << FirstHour();
  const GameResult r = RunGame("--input " + dir + "/keys.txt --json --autopilot --clock 2026-06-01T10:00:00 --profile " + profile +
                                   " --seconds 150",
                               dir);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<json> events = JsonLines(r.out);

  // The day's reward, the first visit's: day 1.
  const std::vector<json> days = Named(events, "reward");
  ASSERT_FALSE(days.empty());
  EXPECT_EQ(days[0].value("day", 0), 1) << r.out;
  // The race won and claimed, its chest kept: one stored chest after the claim's pay-out.
  ASSERT_EQ(Named(events, "claim").size(), 1u) << r.out;
  // The kept chest opened in the hub.
  const std::vector<json> chests = Named(events, "chest");
  ASSERT_EQ(chests.size(), 1u) << r.out;
  EXPECT_EQ(chests[0]["slot"], 1);
  // Car 5 bought with gold, a power's first upgrade, the free spin.
  const std::vector<json> purchases = Named(events, "purchase");
  ASSERT_EQ(purchases.size(), 1u) << r.out;
  EXPECT_EQ(purchases[0]["car"], 5);
  EXPECT_EQ(purchases[0]["currency"], "gold");
  const std::vector<json> upgrades = Named(events, "upgrade");
  ASSERT_EQ(upgrades.size(), 1u) << r.out;
  EXPECT_EQ(upgrades[0]["step"], 1);
  const std::vector<json> spins = Named(events, "spin");
  ASSERT_EQ(spins.size(), 1u) << r.out;
  EXPECT_EQ(spins[0]["kind"], "free");

  // Six pay-outs in that order, each reported with what the saves held then.
  const std::vector<json> credits = Named(events, "credit");
  ASSERT_EQ(credits.size(), 6u) << r.out;
  const json& claimed = credits[1];
  EXPECT_EQ(claimed["chests"], 1) << "the kept chest waits in the hub";
  EXPECT_EQ(credits[2]["chests"], 0) << "opening it takes it out";
  EXPECT_EQ(credits[3]["gold"].get<long long>(), credits[2]["gold"].get<long long>() - purchases[0]["cost"].get<long long>());
  EXPECT_EQ(credits[4]["gold"].get<long long>(), credits[3]["gold"].get<long long>() - upgrades[0]["cost"].get<long long>());
  EXPECT_EQ(credits[5]["gold"].get<long long>(), credits[4]["gold"].get<long long>() + spins[0]["gold"].get<long long>());
  EXPECT_EQ(credits[5]["diamonds"].get<long long>(), credits[4]["diamonds"].get<long long>() + spins[0]["diamonds"].get<long long>());

  // The game started again on the same day: the profile holds what the last pay-out reported,
  // and nothing is granted twice (the day's reward was taken, the free spin too).
  const GameResult again = RunGame("--scene MainMenu --json --clock 2026-06-01T11:00:00 --profile " + profile + " --seconds 5", dir);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(Named(JsonLines(again.out), "credit").empty()) << again.out;
  EXPECT_EQ(ReadWealth(profile), FromCredit(credits.back()));
  platform::Engine engine(platform::EngineConfig{1, true});
  engine.log().SetQuiet(true);
  ASSERT_EQ(game::OpenProfile(engine, profile, platform::Synchronous::Normal), game::ProfileOpen::Opened);
  const game::PrefsStore& prefs = game::PrefsStore::Of(engine);
  EXPECT_EQ(prefs.GetInt(game::keys::CarLocked(5)), 1);
  const std::string power = upgrades[0]["power"].get<std::string>();
  EXPECT_EQ(prefs.GetInt(game::keys::PowerCurrentUpateCount(power)), 1);
  EXPECT_EQ(prefs.GetInt(game::keys::PowerTime(power)), upgrades[0]["time"].get<int>());
  EXPECT_EQ(game::SaveStore::Of(engine).Load(game::keys::DailyReward, 0), 1);
}
