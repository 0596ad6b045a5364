// The garage played headless by a script with a player's keys: from the hub's main screen into
// the garage, along to a car sold for gold, bought, selected and back; what the profile keeps.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Catalogue.h"
#include "platform/core/Engine.h"
#include "saves/CarsList.h"
#include "saves/Keys.h"
#include "tests/support/CatalogueCars.h"
#include "saves/PrefsStore.h"
#include "saves/Profile.h"
#include "saves/SaveStore.h"
#include "tests/app/GameRun.h"

namespace {

using nlohmann::json;

std::vector<json> Named(const std::vector<json>& events, const std::string& name) {
  std::vector<json> out;
  for (const json& e : events)
    if (e["event"] == name) out.push_back(e);
  return out;
}

}  // namespace

TEST(GarageRun, ACarIsBoughtAndSelectedWithTheKeysAndTheProfileKeepsIt) {
  // The catalogue's first car sold for gold, and its price.
  const auto catalogue = content::MakeCarCatalogue();
  const int car = testing_support::FirstCarSoldForGold();
  ASSERT_LT(car, static_cast<int>(catalogue->Cars.size()));
  const int cost = catalogue->Cars[static_cast<std::size_t>(car)].goldCost;

  const std::string dir = testing_app::GameFolder("garage-run");
  const std::string profile = dir + "/profile";
  {
    // The profile has just the price and 200 gold more.
    platform::Engine engine(platform::EngineConfig{1, true});
    ASSERT_EQ(game::OpenProfile(engine, profile, platform::Synchronous::Normal), game::ProfileOpen::Opened);
    game::SaveStore::Of(engine).Save(game::keys::GoldCoins, cost + 200);
  }
  // Down to Levels, down to Cars, Enter (the garage is in after its second's cover); period
  // steps car by car to the car; down to its buy button, Enter buys it and Select takes the
  // focus, Enter selects it; Escape back to the main screen.
  std::string script = "scene MainMenu\n1 tap DownArrow\n1.3 tap DownArrow\n1.6 tap Return\n";
  double t = 3.0;
  for (int i = 0; i < car; ++i, t += 0.2) script += std::to_string(t) + " tap Period\n";
  script += std::to_string(t + 0.3) + " tap DownArrow\n" + std::to_string(t + 0.6) + " tap Return\n" + std::to_string(t + 0.9) +
            " tap Return\n" + std::to_string(t + 1.3) + " tap Escape\n";
  std::ofstream(dir + "/keys.txt") << script;
  const testing_app::GameResult r =
      testing_app::RunGame("--input " + dir + "/keys.txt --json --profile " + profile + " --seconds " + std::to_string(t + 4.5), dir);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<json> events = testing_app::JsonLines(r.out);

  const std::vector<json> screens = Named(events, "screen");
  ASSERT_EQ(screens.size(), 2u) << r.out;
  EXPECT_EQ(screens[0]["screen"], "cars");
  EXPECT_EQ(screens[0]["open"], true);
  EXPECT_EQ(screens[1]["screen"], "cars");
  EXPECT_EQ(screens[1]["open"], false);
  const std::vector<json> purchases = Named(events, "purchase");
  ASSERT_EQ(purchases.size(), 1u) << r.out;
  EXPECT_EQ(purchases[0]["car"], car);
  EXPECT_EQ(purchases[0]["currency"], "gold");
  EXPECT_EQ(purchases[0]["cost"], cost);
  EXPECT_EQ(purchases[0]["balance"], 200);
  const std::vector<json> selects = Named(events, "select");
  ASSERT_EQ(selects.size(), 1u) << r.out;
  EXPECT_EQ(selects[0]["car"], car);
  EXPECT_LT(purchases[0]["t"].get<double>(), selects[0]["t"].get<double>());

  platform::Engine engine(platform::EngineConfig{1, true});
  ASSERT_EQ(game::OpenProfile(engine, profile, platform::Synchronous::Normal), game::ProfileOpen::Opened);
  const game::PrefsStore& prefs = game::PrefsStore::Of(engine);
  EXPECT_EQ(prefs.GetInt(game::keys::CarLocked(car)), 1);
  EXPECT_EQ(prefs.GetInt(game::keys::SelectedCar), car);
  EXPECT_EQ(game::SaveStore::Of(engine).Load(game::keys::GoldCoins, 0), 200);
  EXPECT_EQ(game::SaveStore::Of(engine).Load(game::keys::CarAdTimer, 0), 50);
}
