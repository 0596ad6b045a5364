// A power upgraded on the hub's power screen lasts its upgraded time in the next race: the screen
// writes the time where the race reads it.
#include <gtest/gtest.h>

#include <string>

#include "content/HubScene.h"
#include "content/PowerUpgradeTable.h"
#include "platform/ui/Button.h"
#include "progression/MainMenuHandler.h"
#include "progression/PowerUpInfo.h"
#include "progression/PowerUpMenu.h"
#include "saves/Keys.h"
#include "saves/SaveStore.h"
#include "tests/powers/AlliesFixture.h"

using namespace platform;
using game::NitrosHandler;
using PowerType = game::PowerPickUp::PowerType;

namespace {

// The hub's tile of `power`, upgraded `steps` times through its button with gold to spare; the
// seconds its table gives that step.
int UpgradeOnTheHub(allies_test::AlliesWorld& w, const std::string& power, int steps) {
  // Saved before the hub loads, so the menu finds the gold there when it starts.
  game::SaveStore::Of(w.engine).Save(game::keys::GoldCoins, 100000);
  content::RegisterHubScene(w.engine);
  EXPECT_TRUE(w.engine.LoadScene("MainMenu"));
  w.engine.RunFrames(2);
  game::MainMenuHandler* hub = w.scene().FindObjectOfType<game::MainMenuHandler>();
  hub->ShowPowerCanvas();
  w.engine.RunFrames(1);
  for (const auto& ref : hub->powerUpMenu->powerInfos) {
    game::PowerUpInfo* tile = ref.get();
    if (tile->powerName != power) continue;
    // The tile's tab is read from its parent's name: Powers_TabPanel0 is panel 0 and any other
    // name counts as panel 1. A third panel would need its own case here.
    hub->powerUpMenu->SwitchPanel(tile->gameObject().transform().parent()->gameObject().name() == "Powers_TabPanel0" ? 0 : 1);
    w.engine.RunFrames(1);
    for (int i = 0; i < steps; ++i) tile->upgradeButton->Press();
    // Entry 0 is the time without upgrades, so the index equals the steps bought. This is the
    // table's figure and not proof of the purchase, which the race has to show. Asking for more
    // steps than the table has throws.
    return tile->upgradeTime.at(static_cast<std::size_t>(steps));
  }
  // Reached only when no tile has that name. The failure is recorded without stopping the caller,
  // which goes on with 0 seconds.
  ADD_FAILURE() << "no tile for " << power;
  return 0;
}

}  // namespace

TEST(UpgradedPowerTime, AStepBoughtOnTheHubMakesThePowerLastLongerInTheRace) {
  struct Case {
    const char* power;
    PowerType kind;
    int steps;
  };
  const Case cases[] = {
      {"Bull Power", PowerType::BullPower, 0}, {"Bull Power", PowerType::BullPower, 2},
      {"Slow Down", PowerType::SlowDown, 3},   {"Tank Power", PowerType::TankPower, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.power) + " after " + std::to_string(c.steps) + " steps");
    allies_test::AlliesWorld w;
    w.engine.log().SetQuiet(true);
    const int seconds = UpgradeOnTheHub(w, c.power, c.steps);
    // Compares two truths: more than 5 s exactly when steps were bought. The row with no steps
    // therefore also checks that the hub leaves the time at 5 s or less.
    ASSERT_EQ(seconds > 5, c.steps > 0) << "an upgrade lasts longer than the race's 5 s";
    // The race runs on the same engine as the hub, so the saves written there are the ones it
    // reads.
    w.StartRace();
    NitrosHandler& p = w.powers();
    p.UseFromWheel(c.kind);
    ASSERT_TRUE(p.isAnyPowerActive);
    // The two runs bracket the end: for a power of 6 s, it must still run at 5.9 s and be over by
    // 6.1 s.
    w.RunFor(seconds - 0.1);
    EXPECT_TRUE(p.isAnyPowerActive);
    w.RunFor(0.2);
    EXPECT_FALSE(p.isAnyPowerActive);
  }
}

TEST(UpgradedPowerTime, TheNitrosChargeIsTheUpgradedTime) {
  allies_test::AlliesWorld w;
  w.engine.log().SetQuiet(true);
  const int seconds = UpgradeOnTheHub(w, "Nitros", 3);
  EXPECT_EQ(seconds, 6);
  w.StartRace();
  // The nitro is checked by its full charge and not by running it, so no use is started here.
  EXPECT_FLOAT_EQ(w.powers().nitroMaxTime, 6.0f);
}
