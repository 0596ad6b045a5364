/*
 * Runs whole simulated races to check how the race manager builds the grid, stores the race keys,
 * pauses and ends a race. Each test builds a RaceWorld, loads the track scene, and then steps
 * frames or runs to a given time. Loading writes the default bindings, while the grid is built in
 * the first frame after it, so a test that alters the manager's inputs must do so between the two.
 * Results are read from the manager's car list, the stored preferences, the event record and the
 * log. The published manager instance is static, so it outlives a single scene and has tests of
 * its own.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/CarTemplates.h"
#include "opponents/CarAI.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/EventSystem.h"
#include "race/CarController.h"
#include "race/Countdown.h"
#include "race/Game_Manager.h"
#include "race/LapCounter.h"
#include "race/Menu_Manager.h"
#include "race/PauseManager.h"
#include "saves/CarsList.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "tests/support/RaceFixture.h"

using namespace platform;
using namespace game;
using testing_support::RaceWorld;

namespace {

// Gathers the cars by player number, 1 to 4, so index 0 is player 1. The pointers are borrowed
// from the world and must not outlive it.
std::vector<game::CarController*> Cars(RaceWorld& w) {
  std::vector<game::CarController*> out;
  for (int n = 1; n <= 4; ++n) out.push_back(w.car(n));
  return out;
}

}  // namespace

// Checks the grid after a single frame, for three seeds, and then compares the draws with each
// other.
TEST(GameManager, GridPutsPlayerFirstAndDrawsEachOpponentOnce) {
  std::set<std::string> firstDraw;
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    RaceWorld w(seed);
    w.Load();
    w.engine.RunFrame(1.0 / 60.0);
    auto* gm = w.manager();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->b_initDone);
    ASSERT_EQ(gm->list_Cars.size(), 4u);
    std::set<std::string> names;
    for (int n = 1; n <= 4; ++n) {
      // Slots are stored from zero and player numbers start at one, so player 3 sits at index 2.
      game::CarController* cc = gm->list_Cars[static_cast<std::size_t>(n - 1)].get();
      ASSERT_NE(cc, nullptr) << "slot " << n;
      EXPECT_EQ(cc->playerNumber, n);
      EXPECT_EQ(cc->gameObject().name().find("(Clone)"), std::string::npos);
      const bool computer = cc->GetComponent<game::CarAI>()->enabled();
      EXPECT_EQ(computer, n != 1) << "slot " << n;
      EXPECT_TRUE(cc->b_CountdownActivate);  // held until the countdown releases the grid
      GameObject* start = w.scene().Find("Start_Position_0" + std::to_string(n));
      ASSERT_NE(start, nullptr);
      // A car is placed 0.15 above its start marker. The 0.05 tolerance leaves room for what moves
      // it during the one frame that has already run.
      EXPECT_LT(math::Distance(cc->transform().position(), start->transform().position() + Vector3(0, 0.15f, 0)), 0.05f);
      if (n > 1) names.insert(cc->gameObject().name());
    }
    // A set drops repeats, so three names remain only if the three opponents differ.
    EXPECT_EQ(names.size(), 3u) << "an opponent was drawn twice";
    std::string order;
    for (int n = 2; n <= 4; ++n) order += gm->list_Cars[static_cast<std::size_t>(n - 1)]->gameObject().name() + ",";
    // The names are joined in slot order, so the same three opponents in other slots count as
    // another grid.
    firstDraw.insert(order);
    // The race keys are stored at set-up.
    PrefsStore& prefs = PrefsStore::Of(w.engine);
    EXPECT_EQ(prefs.GetString(keys::Which_GameMode), "Arcade");
    EXPECT_EQ(prefs.GetInt(keys::HowManyPlayers), 1);
    EXPECT_EQ(prefs.GetInt(keys::WeAreOnTrack), 1);
  }
  EXPECT_GT(firstDraw.size(), 1u) << "different seeds should draw different grids";
}

TEST(GameManager, DefaultBindingsWrittenOnFirstRunOnly) {
  {
    RaceWorld w;
    w.Load();
    PrefsStore& prefs = PrefsStore::Of(w.engine);
    EXPECT_EQ(prefs.GetString(keys::Binding(1, "Desktop", "Left")), "LeftArrow");
    EXPECT_EQ(prefs.GetString(keys::Binding(2, "Desktop", "Left")), "S");
    EXPECT_EQ(prefs.GetString(keys::Binding(1, "Pad", "Acceleration")), "Joystick1Axis6");
    EXPECT_EQ(prefs.GetString(keys::Binding(2, "Pad", "Respawn")), "Joystick2Button19");
    EXPECT_EQ(prefs.GetString(keys::Binding(1, "Desktop", "Respawn")), "H");
    EXPECT_TRUE(prefs.HasKey(keys::Binding(1, "Desktop", "Pause")));  // written, empty
    int written = 0;
    for (int p = 1; p <= 2; ++p)
      for (const char* dev : {"Pad", "Desktop"})
        for (const char* act : {"Left", "Right", "Acceleration", "Break", "Other", "Respawn", "Validate", "Back", "Pause"})
          written += prefs.HasKey(keys::Binding(p, dev, act)) ? 1 : 0;
    // Two players, two devices and nine actions give 2 x 2 x 9 = 36 keys. HasKey counts bindings
    // stored as empty text too, which a check of their text would miss.
    EXPECT_EQ(written, 36);
    // The player's car read them when it started.
    w.engine.RunFrames(2);
    EXPECT_EQ(w.car(1)->key_Left, KeyCode::LeftArrow);
    EXPECT_EQ(w.car(1)->key_Respawn, KeyCode::H);
  }
  {
    RaceWorld w;
    PrefsStore& prefs = PrefsStore::Of(w.engine);
    // Stored before the load, so the set-up finds one binding already there. That single key is
    // enough to hold back all the defaults, even those of player 2.
    prefs.SetString(keys::Binding(1, "Desktop", "Left"), "A");
    w.Load();
    EXPECT_EQ(prefs.GetString(keys::Binding(1, "Desktop", "Left")), "A");
    EXPECT_FALSE(prefs.HasKey(keys::Binding(2, "Desktop", "Left")));  // left as they are
    w.engine.RunFrames(2);
    EXPECT_EQ(w.car(1)->key_Left, KeyCode::A);
    EXPECT_EQ(w.car(1)->key_Right, KeyCode::None);  // an absent binding is no key
  }
}

TEST(GameManager, BadSetUpDataFallsBackWithOneLogLine) {
  struct Case {
    const char* what;
    // Applied after the load and before the first frame, the only gap in which the set-up data
    // exists but has not been used yet.
    std::function<void(game::Game_Manager&, RaceWorld&)> spoil;
    const char* logFragment;
  };
  auto onePool = [](game::Game_Manager& gm, RaceWorld&) {
    // The inventory is copied before its first pool is cut to one car, and only this manager is
    // pointed at the copy. Three opponent slots then have one car to draw from, so it has to
    // repeat.
    auto inv = std::make_shared<game::InventoryCar>(*gm.inventoryItemCar);
    inv->inventoryItem[0].Cars.resize(1);
    gm.inventoryItemCar = inv;
  };
  const Case cases[] = {
      {"levelIndex 0", [](game::Game_Manager& gm, RaceWorld&) { gm.levelIndex = 0; }, "no opponent pool"},
      {"levelIndex past the pools", [](game::Game_Manager& gm, RaceWorld&) { gm.levelIndex = 999; }, "no opponent pool"},
      {"pool shorter than the grid", onePool, "used twice"},
      {"SelectedCar past the catalogue",
       [](game::Game_Manager&, RaceWorld& w) { PrefsStore::Of(w.engine).SetInt(keys::SelectedCar, 5000); }, "SelectedCar"},
      {"missing start position",
       [](game::Game_Manager&, RaceWorld& w) {
         // Deactivating the marker is enough for the set-up to treat it as missing. Slot 3 must
         // still get a car.
         w.scene().Find("Start_Position_03")->SetActive(false);
       },
       "Start_Position_03"},
  };
  for (const Case& c : cases) {
    RaceWorld w;
    w.Load();
    c.spoil(*w.manager(), w);
    w.engine.RunFrame(1.0 / 60.0);
    auto* gm = w.manager();
    ASSERT_TRUE(gm->b_initDone) << c.what;
    int filled = 0;
    for (auto& slot : gm->list_Cars) filled += slot ? 1 : 0;
    EXPECT_EQ(filled, 4) << c.what;
    EXPECT_TRUE(w.engine.log().Contains(c.logFragment)) << c.what;
    // The countdown releases the grid after about 3.6 s, so 5 s shows that the race still starts,
    // and only once, after the fallback.
    w.RunUntil(5.0);
    EXPECT_EQ(w.EventsNamed("race_start").size(), 1u) << c.what;
  }
}

TEST(GameManager, SecondManagerLeavesTheFirstPublished) {
  RaceWorld w;
  w.Load();
  auto* first = w.manager();
  GameObject* extra = w.scene().CreateObject("Game_Manager_2");
  auto* second = extra->AddComponent<game::Game_Manager>();
  EXPECT_EQ(game::Game_Manager::instance.get(), first);
  // A Ref turns false once its object is destroyed, so it can be tested afterwards, when the raw
  // pointer may no longer be used.
  Ref<game::Game_Manager> secondRef(second);
  w.engine.RunFrames(2);
  EXPECT_FALSE(secondRef);  // destroyed its own object
  EXPECT_EQ(game::Game_Manager::instance.get(), first);
  EXPECT_EQ(first->list_Cars.size(), 4u);  // one grid only
  EXPECT_EQ(w.scene().FindGameObjectsWithTag("Car").size(), 4u);
}

TEST(GameManager, PublishedInstanceClearsWithItsScene) {
  RaceWorld w;
  w.Load();
  EXPECT_TRUE(game::Game_Manager::instance);
  w.engine.RegisterScene("Empty", [](Scene&) {});
  w.engine.LoadScene("Empty");
  EXPECT_FALSE(game::Game_Manager::instance);
  // A fresh track scene claims it again rather than destroying its own manager.
  w.Load();
  EXPECT_TRUE(game::Game_Manager::instance);
  w.engine.RunFrame(1.0 / 60.0);
  EXPECT_TRUE(w.manager()->b_initDone);
}

TEST(GameManager, PauseBroadcastTogglesEveryRaceComponent) {
  RaceWorld w;
  w.Load();
  // One second in, the countdown is still running, so the pause catches it half way.
  w.RunUntil(1.0);
  auto* pm = w.scene().Find("PauseManager")->GetComponent<game::PauseManager>();
  GameObject* smoke = w.scene().CreateObject("Smoke");
  smoke->SetTag("ParticleSystem");
  auto* puffs = smoke->AddComponent<ParticleSystem>();
  puffs->Play();
  pm->PauseGame();
  EXPECT_TRUE(puffs->isPaused());
  EXPECT_TRUE(w.manager()->b_Pause);
  EXPECT_TRUE(w.manager()->GetComponent<game::Countdown>()->b_Pause);
  EXPECT_TRUE(w.lapCounter()->b_Pause);
  for (auto* cc : Cars(w)) {
    EXPECT_TRUE(cc->b_Pause);
    EXPECT_TRUE(cc->pauseRespwaning);
    EXPECT_TRUE(cc->GetComponent<game::CarAI>()->b_Pause);
  }
  // Without the pause the race would have started at about 3.6 s, so an empty event list at 6 s
  // proves that the countdown was held.
  w.RunUntil(6.0);
  EXPECT_TRUE(w.EventsNamed("race_start").empty());  // the countdown stood still
  pm->PauseGame();
  EXPECT_FALSE(puffs->isPaused());
  EXPECT_FALSE(w.manager()->b_Pause);
  for (auto* cc : Cars(w)) EXPECT_FALSE(cc->b_Pause);
  // About 2.6 s of countdown were left at the pause, so after resuming at 6 s the start falls near
  // 8.6 s, inside this limit.
  w.RunUntil(10.0);
  EXPECT_EQ(w.EventsNamed("race_start").size(), 1u);
}

TEST(GameManager, ResultsBoardComesTwoUnpausedSecondsAfterTheCongratulation) {
  struct Case {
    double pauseFor;  // seconds the race manager stays paused during the wait
  };
  for (Case c : {Case{0.0}, Case{1.5}}) {
    RaceWorld w;
    w.Load();
    // An in-race menu canvas with numbered pages and the restart button on the results page.
    auto* menu = w.scene().CreateObject("Canvas_MainMenu")->AddComponent<game::Menu_Manager>();
    // Pages are looked up by index, so the list must reach past 10. Page 5 is the race, 10 the
    // congratulation and 6 the results.
    for (int i = 0; i <= 12; ++i) menu->pages.emplace_back(w.scene().CreateObject("Page" + std::to_string(i)));
    GameObject* restart = w.scene().CreateObject("Btn_Restart");
    auto* es = w.scene().CreateObject("EventSystem")->AddComponent<EventSystem>();
    w.manager()->canvas_MainMenu = menu;
    w.manager()->eventSystem = es;
    w.manager()->restartButton = restart;
    w.RunUntil(5.0);
    EXPECT_EQ(menu->currentPage, 5);  // the set-up showed the race page
    w.manager()->RaceIsFinished();
    EXPECT_TRUE(w.manager()->isRaceFinished);
    EXPECT_EQ(menu->currentPage, 10);
    const double finishedAt = w.engine.time().timeSinceLevelLoad();
    if (c.pauseFor > 0.0) {
      // Pause is a toggle: this call stops the manager and the second one, after the wait, resumes
      // it.
      w.manager()->Pause();
      w.RunUntil(finishedAt + c.pauseFor);
      w.manager()->Pause();
    }
    // The two checks bracket the change at 2 s of unpaused time. With a pause of 1.5 s, page 10
    // must still show at 3.4 s after the finish and page 6 by 3.6 s.
    w.RunUntil(finishedAt + 1.9 + c.pauseFor);
    EXPECT_EQ(menu->currentPage, 10) << "paused " << c.pauseFor;
    w.RunUntil(finishedAt + 2.1 + c.pauseFor);
    EXPECT_EQ(menu->currentPage, 6) << "paused " << c.pauseFor;
    EXPECT_EQ(es->currentSelectedGameObject().get(), restart);
    EXPECT_TRUE(menu->pages[6]->activeSelf());
    EXPECT_FALSE(menu->pages[10]->activeSelf());
  }
}

TEST(GameManager, TestModeUsesThePrePlacedCars) {
  RaceWorld w;
  w.Load();
  // A tuning scene: two cars already on the track, no set-up.
  auto prefs = std::make_shared<game::InventoryGlobalPrefs>();
  // With this entry's first field true, the manager builds no grid and takes the cars it finds in
  // the scene.
  prefs->inventoryItem.push_back({true, nullptr});
  w.manager()->inventoryItemList = prefs;
  auto catalogue = w.manager()->playerCarsList;
  for (int n = 1; n <= 2; ++n) {
    GameObject* car = w.scene().Instantiate(*catalogue->Cars[0].carTemplate, Vector3(0.0f, 1.0f, 0.0f), math::Identity());
    // The player number decides the slot: cars 1 and 2 fill indices 0 and 1. The list keeps its
    // four entries, with the others empty.
    car->GetComponent<game::CarController>()->SetPlayerNumber(n);
  }
  w.RunUntil(5.0);
  auto* gm = w.manager();
  EXPECT_EQ(w.scene().FindGameObjectsWithTag("Car").size(), 2u);  // nothing was built or removed
  ASSERT_EQ(gm->list_Cars.size(), 4u);
  EXPECT_TRUE(gm->list_Cars[0] && gm->list_Cars[1]);
  EXPECT_FALSE(gm->list_Cars[2]);
  EXPECT_EQ(w.EventsNamed("race_start").size(), 1u);  // the countdown still runs
  EXPECT_FALSE(gm->list_Cars[0]->b_CountdownActivate);
}

TEST(GameManager, ARestartedRaceDrawsItsGridAfresh) {
  // One world is loaded four times, so each grid is drawn from where the last load left the random
  // sequence. A new world per load would repeat the first grid.
  auto grids = [](std::uint64_t seed) {
    RaceWorld w(seed);
    std::vector<std::string> out;
    for (int load = 0; load < 4; ++load) {
      w.Load();
      w.engine.RunFrame(1.0 / 60.0);
      std::string order;
      for (int n = 2; n <= 4; ++n) order += w.car(n)->gameObject().name() + ",";
      out.push_back(order);
    }
    return out;
  };
  const auto a = grids(5);
  EXPECT_EQ(a, grids(5));  // the same run comes out the same
  // Four equal orders would collapse to a set of one, so a single differing restart is enough to
  // pass.
  EXPECT_NE(std::set<std::string>(a.begin(), a.end()).size(), 1u) << "four restarts drew the same grid";
}

TEST(GameManager, ThePlayersOwnCarIsNotAmongItsOpponents) {
  // Level 1's pool holds four cars, car 2 among them; with car 2 selected the three opponents are
  // the pool's three others, whatever the seed.
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    RaceWorld w(seed);
    // The choice has to be stored before the grid is built, since the set-up reads it both for the
    // player's car and for leaving that car out of the draw.
    PrefsStore::Of(w.engine).SetInt(keys::SelectedCar, 2);
    w.Load();
    w.engine.RunFrame(1.0 / 60.0);
    auto* gm = w.manager();
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->list_Cars.size(), 4u);
    const std::string player = gm->list_Cars[0]->gameObject().name();
    EXPECT_EQ(player, gm->playerCarsList->Cars[2].carName);
    // Names identify the cars here, which works because the grid gives each car its catalogue name
    // without a clone suffix.
    for (int n = 2; n <= 4; ++n) EXPECT_NE(gm->list_Cars[static_cast<std::size_t>(n - 1)]->gameObject().name(), player) << "slot " << n;
  }
}
