// The game killed (SIGKILL) at random moments of the hub's pay-outs: after each kill the profile
// holds exactly what the pay-outs reported before the kill, or that and the one under way:
// nothing lost, nothing twice.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "saves/Keys.h"
#include "saves/Profile.h"
#include "saves/SaveStore.h"
#include "tests/app/GameRun.h"
#include "tests/app/HubKeys.h"
#include "tests/app/KillRun.h"

namespace {

using namespace testing_app;

struct Scenario {
  const char* name;
  // Prepares the profile the runs start from.
  void (*prepare)(platform::Engine&);
  std::string script;  // the player's keys, an --input file
  double seconds;      // how long a run lasts, in game time
  std::size_t payouts; // the pay-outs a whole run makes at least
};

// Buys cars one after another in the garage: from the main screen down to Cars, then for each
// car along with the period key, down to its buy button and Enter.
std::string GarageScript(int cars) {
  std::string s = "scene MainMenu\n1 tap DownArrow\n1.3 tap DownArrow\n1.6 tap Return\n";
  double t = 3.0;
  for (int i = 0; i < 4; ++i, t += 0.2) s += std::to_string(t) + " tap Period\n";
  for (int i = 0; i < cars; ++i, t += 1.0)
    s += std::to_string(t) + " tap Period\n" + std::to_string(t + 0.3) + " tap DownArrow\n" + std::to_string(t + 0.6) + " tap Return\n";
  return s;
}

// Opens the stored chests one after another: the chest screen selects the first chest's Open,
// Enter opens it and steps through its rewards, and the screen closes after the last.
std::string ChestScript(int chests) {
  double t = 1.0;
  std::string s = "scene MainMenu\n";
  for (int i = 0; i < chests; ++i) {
    s += ToExtras(0, t);
    s += Enters(5, 0.4, t);  // open, three steps on, and the last step's tap closes the screen
    t += 1.5;
  }
  return s;
}

// The lucky wheel: the free spin, then the three diamond spins, each announced and closed.
std::string WheelScript() {
  double t = 1.0;
  std::string s = "scene MainMenu\n" + ToExtras(3, t);
  s += Enters(1, 0.2, t);  // the free spin
  t += 12.0;
  s += Enters(1, 0.0, t);  // its announcement
  for (int i = 0; i < 3; ++i) {
    s += std::to_string(t += 0.5) + " tap DownArrow\n";
    s += Enters(1, 0.3, t);
    t += 12.0;
    s += Enters(1, 0.0, t);
  }
  return s;
}

// The store: along its row to the lucky chest, then three buys, each confirmed and its contents
// handed out.
std::string StoreScript() {
  double t = 1.0;
  std::string s = "scene MainMenu\n" + ToExtras(2, t);
  for (int i = 0; i < 8; ++i) s += std::to_string(t += 0.2) + " tap RightArrow\n";
  for (int i = 0; i < 3; ++i) {
    s += Enters(2, 0.4, t);  // buy, and the confirmation's OK
    t += 2.5;                // the chest comes 2 s after the buy
    s += Enters(5, 0.4, t);  // its gold, power, car and the end
    t += 0.5;
  }
  return s;
}

void RichPlayer(platform::Engine& e) {
  game::SaveStore& save = game::SaveStore::Of(e);
  save.Save(game::keys::GoldCoins, 200000);
  save.Save(game::keys::DiamondCoins, 5000);
  save.Save(game::keys::DailyReward, 7);  // the calendar is done: nothing comes up over the screens
}

void FourChests(platform::Engine& e) {
  RichPlayer(e);
  std::vector<game::ChestInfo> chests;
  for (int k = 1; k <= 4; ++k) {
    game::ChestInfo c;
    c.chestIndex = k;
    c.goldCoins = 100 * k;
    c.diamondCoins = 5 * k;
    c.powerValue = k;
    c.carValue = {10 + k};
    chests.push_back(c);
  }
  game::SaveStore::Of(e).Save(game::keys::ListOfChest, chests);
}

// Runs `sc` once whole, then `kills` times killed at a random moment, each from a fresh copy of
// the prepared profile; checks every killed profile against the whole run's pay-outs.
void KillAtRandom(const Scenario& sc, int kills) {
  const std::string dir = GameFolder(std::string("kill-") + sc.name);
  const std::string initial = dir + "/initial";
  {
    platform::Engine engine(platform::EngineConfig{1, true});
    ASSERT_EQ(game::OpenProfile(engine, initial, platform::Synchronous::Normal), game::ProfileOpen::Opened);
    sc.prepare(engine);
  }
  std::ofstream(dir + "/keys.txt") << sc.script;
  const std::string profile = dir + "/profile";
  const std::vector<std::string> args = {"--input", dir + "/keys.txt", "--json", "--clock", "2026-06-01T10:00:00",
                                         "--profile", profile, "--seconds", std::to_string(sc.seconds)};

  // The whole run: the states its pay-outs went through, from the prepared profile on.
  CopyProfile(initial, profile);
  std::vector<Wealth> states = {ReadWealth(initial)};
  const KilledRun whole = RunAndKill(args, INT_MAX, 0);
  for (const auto& c : Credits(whole.lines)) states.push_back(FromCredit(c));
  ASSERT_GE(states.size(), sc.payouts + 1) << "the run pays out as planned:\n" << [&] {
    std::string all;
    for (const std::string& l : whole.lines) all += l + "\n";
    return all;
  }();
  EXPECT_EQ(ReadWealth(profile), states.back()) << "a run that ends normally holds its last pay-out";

  std::mt19937 random(20261226);
  std::uniform_int_distribution<int> line(0, static_cast<int>(whole.lines.size()) - 1);
  std::uniform_int_distribution<int> delay(0, 4000);
  for (int k = 0; k < kills; ++k) {
    CopyProfile(initial, profile);
    const int at = line(random), wait = delay(random);
    const KilledRun run = RunAndKill(args, at, wait);
    const std::vector<nlohmann::json> credits = Credits(run.lines);
    ASSERT_LT(credits.size(), states.size());
    for (std::size_t i = 0; i < credits.size(); ++i)
      ASSERT_EQ(FromCredit(credits[i]), states[i + 1]) << "the same run, pay-out for pay-out";
    const Wealth now = ReadWealth(profile);
    const std::size_t reported = credits.size();
    const bool asReported = now == states[reported];
    const bool oneMore = reported + 1 < states.size() && now == states[reported + 1];
    EXPECT_TRUE(asReported || oneMore) << sc.name << ", killed after line " << at << " + " << wait << " us, " << reported
                                       << " pay-outs reported: the profile holds " << ToString(now) << "; reported "
                                       << ToString(states[reported]);
  }
}

}  // namespace

TEST(EconomyKill, APurchaseInTheGarageIsWholeOrAbsentWheneverTheGameIsKilled) {
  KillAtRandom({"garage", RichPlayer, GarageScript(6), 13.0, 3}, 40);
}

TEST(EconomyKill, AChestOpenedInTheHubIsWholeOrAbsentWheneverTheGameIsKilled) {
  KillAtRandom({"chests", FourChests, ChestScript(4), 30.0, 4}, 40);
}

TEST(EconomyKill, AChestBoughtInTheStoreIsWholeOrAbsentWheneverTheGameIsKilled) {
  KillAtRandom({"store", RichPlayer, StoreScript(), 30.0, 6}, 40);
}

TEST(EconomyKill, ASpinOfTheLuckyWheelIsWholeOrAbsentWheneverTheGameIsKilled) {
  KillAtRandom({"wheel", RichPlayer, WheelScript(), 60.0, 4}, 40);
}
