// The first track raced to a win and its rewards taken with the keyboard alone, as a player at a
// desk would: Enter on the claim, through the steps, the chest opened with the bonus card.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "progression/TreasureHandler.h"
#include "progression/WinningRewardHandler.h"
#include "race/CarController.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "saves/SaveStore.h"
#include "tests/support/RaceFixture.h"
#include "tests/support/UiFixture.h"

using namespace platform;
using namespace game;

TEST(RaceToTheHub, AWinOnTheFirstTrackIsClaimedWithTheKeys) {
  testing_support::RaceWorld w;
  w.engine.RegisterScene("MainMenu", [](Scene&) {});
  w.Load();
  w.scene().CreateObject("UiDriver")->AddComponent<testing_support::UiDriver>();
  w.engine.RunFrame(1.0 / 60.0);
  const float lanes[] = {0.0f, -0.4f, 0.4f, -0.2f};
  for (int n = 1; n <= 4; ++n) testing_support::RouteMover::Attach(*w.car(n), n == 1 ? 3.4f : 2.4f, lanes[n - 1]);
  auto press = [&](KeyCode key) {
    w.engine.input().SetKey(key, true);
    w.engine.RunFrame(1.0 / 60.0);
    w.engine.input().SetKey(key, false);
    w.engine.RunFrame(1.0 / 60.0);
  };
  auto shown = [&](const char* name) {
    GameObject* o = w.scene().Find(name);
    return o != nullptr;
  };
  w.RunUntil(150.0, [&] { return shown("Result_VictoryButtons"); });
  ASSERT_TRUE(shown("Result_VictoryButtons"));
  std::vector<Event> board;
  for (const Event& e : w.EventsNamed("results"))
    if (e.Find("position")) board.push_back(e);
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].Int("position"), 1);
  EXPECT_EQ(board[0].Int("stars"), 3);

  press(KeyCode::Return);  // Claim, selected when the row showed
  ASSERT_EQ(w.EventsNamed("claim").size(), 1u);
  EXPECT_EQ(w.EventsNamed("claim")[0].Int("gold"), 300);
  auto* treasure = w.scene().FindObjectOfType<TreasureHandler>();
  ASSERT_NE(treasure, nullptr);
  for (int i = 0; i < 3; ++i) {
    w.RunUntil(w.engine.time().timeSinceLevelLoad() + 0.2);
    press(KeyCode::Return);  // Continue
  }
  w.RunUntil(w.engine.time().timeSinceLevelLoad() + 0.2);
  ASSERT_EQ(treasure->rewardCount, 3);
  press(KeyCode::Return);  // Open with a bonus, the first choice
  w.RunUntil(w.engine.time().timeSinceLevelLoad() + 3.3);
  EXPECT_EQ(treasure->rewardCount, 4);
  for (int i = 0; i < 4 && w.engine.activeScene()->name() != "MainMenu"; ++i) {
    press(KeyCode::Return);
    w.RunUntil(w.engine.time().timeSinceLevelLoad() + 0.2);
  }
  press(KeyCode::Return);  // the last step's Continue: back to the hub
  w.RunUntil(w.engine.time().timeSinceLevelLoad() + 2.5);
  EXPECT_EQ(w.engine.activeScene()->name(), "MainMenu");

  std::vector<std::int64_t> steps;
  for (const Event& e : w.EventsNamed("reward")) steps.push_back(e.Int("step"));
  EXPECT_EQ(steps, (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  const SaveStore& save = SaveStore::Of(w.engine);
  const PrefsStore& prefs = PrefsStore::Of(w.engine);
  EXPECT_EQ(save.Load(keys::GoldCoins, 0), 2500 + 300 + 100);
  EXPECT_EQ(save.Load(keys::DiamondCoins, 0), 100 + 2);
  EXPECT_TRUE(save.Load(keys::ListOfChest, std::vector<ChestInfo>{}).empty());
  EXPECT_EQ(prefs.GetInt(keys::CarLocked(6)), 1);  // the first level's own car
  EXPECT_EQ(prefs.GetInt(keys::SkillValue), 40);
  EXPECT_TRUE(save.Load(keys::ReturnedFromLevel, false));
}
