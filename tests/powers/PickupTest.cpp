// Power items: who collects them and what collecting does to the stock, the random spawners,
// the waves shown lap by lap and the simpler per-lap spawner.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "content/PickupContent.h"
#include "opponents/CarAI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "powers/NitrosHandler.h"
#include "powers/PowerPickUp.h"
#include "powers/PowerSpawner.h"
#include "powers/PowerUpActivator.h"
#include "powers/PowerupHandler.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"
#include "saves/PrefsStore.h"
#include "tests/support/CarFixture.h"

using namespace platform;
using game::PowerPickUp;
using game::PrefsStore;
using Kind = game::PowerPickUp::PowerType;
using testing_support::CarSpot;
using testing_support::DrivingGround;

namespace {

// Slides its car along +z at a steady speed, its body kinematic and its driver idle: the car's
// colliders sweep through whatever lies ahead, whoever would drive it.
class Slide : public Component {
 public:
  float speed = 1.5f;  // m/s: about half a toy car's top speed

 protected:
  // Both lookups may come back null, so the slide also works on an object without a body or a
  // driver. The body goes kinematic because the position is written directly below, and a
  // simulated body would be moved by gravity and contacts as well.
  void Start() override {
    if (auto* body = GetComponent<RigidBody>()) body->SetKinematic(true);
    if (auto* ai = GetComponent<game::CarAI>()) ai->b_Impact = true;
  }
  // Only z changes, by speed times the step. At 1.5 m/s a run of 2 s carries the car 3 m, which is
  // how the tests place items and choose their time limits.
  void FixedUpdate() override { transform().SetPosition(transform().position() + Vector3(0.0f, 0.0f, speed * time().deltaTime())); }
};

// A driving ground with the race's power stock (its count labels on the wheel included) and
// power items placed by `extra`.
struct PickupGround {
  DrivingGround g;
  // Empty until Build has run the scene callback, since the handler is created there.
  Ref<game::NitrosHandler> stock;

  // The handler and its labels exist before `extra` runs, so `extra` may save counts or place
  // items in a scene that already has its stock. The callback keeps a copy of `extra` but only a
  // pointer to this fixture, so the fixture must not move while the scene can still be built.
  void Build(const std::vector<CarSpot>& cars, const std::function<void(Scene&)>& extra = {}) {
    g.Build(cars, [this, extra](Scene& s) {
      GameObject* o = s.CreateObject("NitrosHandler");
      auto* h = o->AddComponent<game::NitrosHandler>();
      auto label = [&](const char* name) { return s.CreateObject(name, &o->transform())->AddComponent<Text>(); };
      h->fireballCountText = label("FireballCount");
      h->freezeBallCountText = label("FreezeBallCount");
      h->nitroCountText = label("NitroCount");
      // This field is the label of the SlowDown kind, despite its different name.
      h->tornedoCountText = label("SlowDownCount");
      h->callJWCountText = label("CallJWCount");
      h->callPoliceCountText = label("CallPoliceCount");
      h->callKidCountText = label("CallKidCount");
      h->bullSummonCountText = label("BullCount");
      h->horseSummonCountText = label("HorseCount");
      h->tankSummonCountText = label("TankCount");
      stock = h;
      if (extra) extra(s);
    });
  }
  Scene& scene() { return g.scene(); }
  // Static and given the scene, so the build callbacks can place items with the scene they
  // receive.
  static GameObject* Item(Scene& s, Kind kind, const Vector3& at) {
    return s.Instantiate(*content::PickupTemplate(kind), at, math::Identity());
  }
  // Counts every "pickup" event logged so far. It tells that an item was collected even when the
  // stock's number cannot change.
  int Pickups() const { return static_cast<int>(g.EventsNamed("pickup").size()); }
  // The tests rely on this search skipping inactive objects: collected items and those of hidden
  // groups must not be counted.
  std::vector<PowerPickUp*> ActiveItems() { return scene().FindObjectsOfType<PowerPickUp>(); }
};

}  // namespace

// --- Collecting -------------------------------------------------------------------------------

TEST(PickupCollecting, OnlyThePlayersCarTakesTheItemComputerCarsDriveThrough) {
  struct Case {
    const char* who;
    bool computerDriven;
    bool taken;
  };
  for (const Case& c : {Case{"the player's car", false, true}, Case{"a computer car", true, false}}) {
    SCOPED_TRACE(c.who);
    PickupGround w;
    Ref<GameObject> item;
    // The car starts at z = 0 and the item lies at z = 1, so a slide of 3 m takes the whole car
    // across it.
    w.Build({{{0.0f, 0.1f, 0.0f}, 0.0f, c.computerDriven}},
            [&](Scene& s) { item = PickupGround::Item(s, Kind::Fireball, {0.0f, 0.0f, 1.0f}); });
    w.g.car(0).gameObject().AddComponent<Slide>();
    w.g.Run(2.0);  // 3 m: well past the item
    // Guards the computer car's case: an item left alone proves nothing unless the car really went
    // past it.
    ASSERT_GT(w.g.car(0).transform().position().z, 2.0f);
    // A collected item is switched off and not destroyed, so the reference must hold in both
    // cases.
    ASSERT_TRUE(item);
    EXPECT_EQ(item->activeSelf(), !c.taken);
    // With nothing saved the stock starts at 5, which is what the computer car's case still reads.
    // One collected item makes it 6.
    EXPECT_EQ(w.stock->fireballCount, c.taken ? 6 : 5);
    const auto events = w.g.EventsNamed("pickup");
    // Stops the test on a wrong count, so that events[0] below is not read from an empty list.
    ASSERT_EQ(events.size(), c.taken ? 1u : 0u);
    if (c.taken) {
      EXPECT_EQ(events[0].Int("car"), 1);
      EXPECT_EQ(events[0].Text("power"), "Fireball");
    }
  }
}

TEST(PickupCollecting, EachKindFillsItsStockAndLabelAtOnceAndTheKeyWaitsForTheNextUse) {
  for (const game::PowerKind& k : game::kPowerKindTable) {
    SCOPED_TRACE(std::string(k.name));
    PickupGround w;
    w.Build({{{0.0f, 0.1f, 0.0f}, 0.0f, false}}, [&](Scene& s) {
      // Four differs from the 5 of a stock with nothing saved, so a handler that ignored the key
      // would fail the first check. The key is written after the handler is added but before the
      // first frame runs.
      PrefsStore::Of(s.engine()).SetInt(k.countKey, 4);
      PickupGround::Item(s, k.type, {0.0f, 0.0f, 1.0f});
      // The items lie 1 m apart, about 0.67 s at the slide's speed, so the first touch can be
      // checked before the second one happens.
      PickupGround::Item(s, k.type, {0.0f, 0.0f, 2.0f});
    });
    game::NitrosHandler& stock = *w.stock;
    // The slide is added only after this run, so the starting count is read while the car is still
    // short of the first item.
    w.g.Run(0.1);
    ASSERT_EQ(stock.CountOf(k.type), 4);
    w.g.car(0).gameObject().AddComponent<Slide>();
    PrefsStore& prefs = PrefsStore::Of(w.g.engine);
    for (int expected : {5, 6}) {
      // Waiting for "at least" also ends the wait when one touch adds too much, and the exact
      // check below then reports it.
      w.g.RunUntil([&] { return stock.CountOf(k.type) >= expected; }, 3.0);
      ASSERT_EQ(stock.CountOf(k.type), expected);
      // In the very frame of the touch: the label shows it and the quick button offers it (the
      // nitro keeps its own button, so the quick button stays on the first attack).
      EXPECT_EQ(stock.LabelOf(k.type)->text, "x" + std::to_string(expected));
      EXPECT_EQ(stock.currentPowerType, k.type == Kind::Nitro ? Kind::Fireball : k.type);
      // The fallback of -1 tells a key that is missing from one that still holds 4.
      EXPECT_EQ(prefs.GetInt(k.countKey, -1), 4) << "the saved count moves only when a power is used";
    }
    EXPECT_EQ(w.Pickups(), 2);
    stock.UseEnding(k.type);
    // Ending a use takes one from the stock in hand and saves the result: 4 saved + 2 collected -
    // 1 used = 5. Working from the old saved count would give 3 instead.
    EXPECT_EQ(prefs.GetInt(k.countKey, -1), 5);
  }
}

TEST(PickupCollecting, AStockSavedAtTheIntsEndStaysThere) {
  PickupGround w;
  // Adding one to this value would overflow a signed int, which is undefined in C++, so the stock
  // has to stop here.
  const int most = std::numeric_limits<int>::max();
  w.Build({{{0.0f, 0.1f, 0.0f}, 0.0f, false}}, [&](Scene& s) {
    PrefsStore::Of(s.engine()).SetInt("FireBallCount", most);
    PickupGround::Item(s, Kind::Fireball, {0.0f, 0.0f, 1.0f});
  });
  game::NitrosHandler& stock = *w.stock;
  w.g.Run(0.1);
  ASSERT_EQ(stock.CountOf(Kind::Fireball), most);
  w.g.car(0).gameObject().AddComponent<Slide>();
  // The count cannot show the touch because it is already full, so the wait watches the logged
  // event.
  w.g.RunUntil([&] { return w.Pickups() == 1; }, 3.0);
  ASSERT_EQ(w.Pickups(), 1);
  EXPECT_EQ(stock.CountOf(Kind::Fireball), most);
  EXPECT_EQ(stock.LabelOf(Kind::Fireball)->text, "x" + std::to_string(most));
}

TEST(PickupCollecting, ACarOfSeveralCollidersDrivingThroughTakesOnePowerAndLeavesTheBurstBehind) {
  PickupGround w;
  Ref<GameObject> item, effect;
  w.Build({{{0.0f, 0.2f, 0.0f}, 0.0f, false}}, [&](Scene& s) {
    item = PickupGround::Item(s, Kind::FreezeBall, {0.0f, 0.0f, 1.5f});
    // Taken while the burst still belongs to the item. The reference follows it after the two
    // separate and turns empty once it is destroyed.
    effect = item->GetComponent<PowerPickUp>()->pickUpEffect;
  });
  game::CarController& car = w.g.car(0);
  // The premise: the car's body, its two axle capsules and its roof trigger each meet the item.
  ASSERT_GE(car.gameObject().GetComponentsInChildren<Collider>().size(), 4u);
  ASSERT_TRUE(effect);
  EXPECT_FALSE(effect->activeSelf());
  w.g.Run(0.5);  // settle on the floor
  // The car drives under its own power here. A kinematic slide would pass through a solid item
  // too, so it could not show that the item leaves the car's way free.
  w.g.Key(KeyCode::UpArrow, true);
  // The run stops in the first frame that logs a pickup, so the checks below see the scene as the
  // touch left it.
  w.g.RunUntil([&] { return w.Pickups() > 0; }, 3.0);
  ASSERT_EQ(w.Pickups(), 1);
  // The touch's own frame: the burst stands where the item was, on its own, playing its chime.
  ASSERT_TRUE(effect);
  // The burst must leave the item: the item is switched off in this same frame, and a child of an
  // inactive object is inactive too.
  EXPECT_EQ(effect->transform().parent(), nullptr);
  EXPECT_TRUE(effect->activeInHierarchy());
  EXPECT_NEAR(glm::length(effect->transform().position() - Vector3(0.0f, 0.0f, 1.5f)), 0.0f, 1e-4f);
  ASSERT_NE(effect->GetComponent<AudioSource>(), nullptr);
  EXPECT_TRUE(effect->GetComponent<AudioSource>()->isPlaying());
  EXPECT_EQ(effect->GetComponent<AudioSource>()->clip->name, "pickup_chime");
  EXPECT_FALSE(item->activeSelf());
  w.g.RunUntil([&] { return car.transform().position().z > 3.0f; }, 4.0);
  ASSERT_GT(car.transform().position().z, 3.0f) << "the item must not stop the car";
  // By now the car is 1.5 m beyond the item, so its other colliders have had their turn. A second
  // event here would mean one of them collected the item again.
  EXPECT_EQ(w.Pickups(), 1);
  EXPECT_EQ(w.stock->freezeBallCount, 6);
  w.g.Run(2.0);
  EXPECT_FALSE(effect) << "the burst removes itself once played";
  EXPECT_TRUE(item) << "a collected item stays, inactive";
}

TEST(PickupCollecting, AFloatingItemPlaysItsGlowAndAGroundItemItsGroundSparkles) {
  for (bool inAir : {true, false}) {
    SCOPED_TRACE(inAir ? "floating" : "on the ground");
    PickupGround w;
    PowerPickUp* pickup = nullptr;
    w.Build({}, [&](Scene& s) {
      pickup = PickupGround::Item(s, Kind::Nitro, {0.0f, 0.0f, 1.0f})->GetComponent<PowerPickUp>();
      // Set while the scene is built, before any frame runs, so the item already has the flag when
      // it chooses which particles to play.
      pickup->isInAir = inAir;
    });
    w.g.Run(0.1);
    ASSERT_TRUE(pickup->mainParticle);
    ASSERT_EQ(pickup->landParticles.size(), 1u);
    EXPECT_EQ(pickup->mainParticle->isPlaying(), inAir);
    EXPECT_EQ(pickup->landParticles[0]->isPlaying(), !inAir);
    // The test never sets this link, so the item must have come by the scene's stock without its
    // help.
    EXPECT_EQ(pickup->nitrosHandler.get(), w.stock.get());
  }
}

// --- Spawners ---------------------------------------------------------------------------------

TEST(PickupSpawner, BecomesExactlyOneFreeFloatingItemWhereItStoodEvenWhenShownTwiceInAFrame) {
  struct Case {
    const char* how;
    int showings;
  };
  for (const Case& c : {Case{"shown once", 1}, Case{"shown, hidden and shown again", 2}}) {
    SCOPED_TRACE(c.how);
    PickupGround w;
    Ref<GameObject> group, spawnerObj;
    const Vector3 at(1.0f, 0.0f, 2.0f);
    w.Build({}, [&](Scene& s) {
      group = s.CreateObject("PowerPoint_1");
      // Hidden before the spawner is added under it, so the spawner cannot act until the group is
      // shown.
      group->SetActive(false);
      spawnerObj = s.CreateObject("PowerSpawner_1", &group->transform());
      spawnerObj->transform().SetPositionAndRotation(at, math::Euler(0.0f, 90.0f, 0.0f));
      auto* sp = spawnerObj->AddComponent<game::PowerSpawner>();
      sp->powers = content::PickupTemplates();
      sp->isInAir = false;  // the templates float already; a ground spawner leaves them as they are
    });
    w.g.Run(0.1);
    // A frame or more has passed with the group hidden, so an item here would mean the spawner
    // acted without being shown.
    EXPECT_TRUE(w.ActiveItems().empty());
    // No frame runs between the showings. A spawner that made an item each time it was enabled
    // would therefore leave two in the second case.
    for (int i = 0; i < c.showings; ++i) {
      if (i > 0) group->SetActive(false);
      group->SetActive(true);
    }
    w.g.Run(0.02);
    const auto items = w.ActiveItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->transform().parent(), nullptr) << "the item outlives its spawner";
    EXPECT_NEAR(glm::length(items[0]->transform().position() - at), 0.0f, 1e-5f);
    EXPECT_TRUE(items[0]->isInAir);
    EXPECT_FALSE(spawnerObj) << "the spawner removes itself";
  }
}

TEST(PickupSpawner, PicksAmongAllItsTemplatesAndMarksItsItemsFloating) {
  PickupGround w;
  Ref<GameObject> group;
  std::vector<TemplateRef> grounded;
  // Templates whose items lie on the ground, so that the spawner's mark shows.
  for (const TemplateRef& t : content::PickupTemplates())
    grounded.push_back(MakeTemplate(t->name, [t](Scene& s) {
      // The wrapper builds the original item and then clears its flag. It holds its own copy of
      // the template, because it is called long after this loop has ended.
      GameObject* o = t->build(s);
      o->GetComponent<PowerPickUp>()->isInAir = false;
      return o;
    }));
  w.Build({}, [&](Scene& s) {
    group = s.CreateObject("PowerPoint_1");
    group->SetActive(false);
    for (int i = 0; i < 100; ++i) {
      GameObject* o = s.CreateObject("PowerSpawner", &group->transform());
      // A grid of ten by ten, half a metre apart: spawner 37 stands at x = 3.5, z = 1.5.
      o->transform().SetPosition({0.5f * static_cast<float>(i % 10), 0.0f, 0.5f * static_cast<float>(i / 10)});
      auto* sp = o->AddComponent<game::PowerSpawner>();
      sp->powers = grounded;
      sp->isInAir = true;
    }
  });
  group->SetActive(true);
  w.g.Run(0.1);
  const auto items = w.ActiveItems();
  ASSERT_EQ(items.size(), 100u);
  std::set<Kind> kinds;
  for (PowerPickUp* p : items) {
    kinds.insert(p->power);
    EXPECT_TRUE(p->isInAir);
    // The glow plays only for items in the air, so this also shows that the spawner sets the flag
    // before the item chooses its particles.
    EXPECT_TRUE(p->mainParticle->isPlaying());
  }
  // This check rests on chance. If ten kinds were drawn evenly, 100 draws would miss some kind
  // about 10 × 0.9^100 of the time, or roughly 3 runs in 10,000.
  EXPECT_EQ(kinds.size(), static_cast<std::size_t>(game::kPowerKinds));
}

// --- Waves ------------------------------------------------------------------------------------

TEST(PickupWaves, EachWaveClearsTheItemsLeftOnTheRoadAndTheLastStays) {
  PickupGround w;
  Ref<game::PowerUpActivator> activator;
  // Indexed by wave, then by item. The references let the checks tell a destroyed item (empty)
  // from a collected one (there but inactive).
  std::vector<std::vector<Ref<GameObject>>> items(3);
  w.Build({}, [&](Scene& s) {
    GameObject* root = s.CreateObject("PowerPoints");
    activator = root->AddComponent<game::PowerUpActivator>();
    for (int g = 0; g < 3; ++g) {
      GameObject* group = s.CreateObject("PowerPoint_" + std::to_string(g + 1), &root->transform());
      group->SetActive(false);
      // The order of this list is the order in which the crossings show the groups.
      activator->powerPoints.push_back(group);
      for (int i = 0; i < 2; ++i) {
        GameObject* o = s.Instantiate(*content::PickupTemplate(Kind::Fireball), &group->transform());
        o->transform().SetPosition({static_cast<float>(i), 0.0f, 3.0f * static_cast<float>(g)});
        items[static_cast<std::size_t>(g)].push_back(o);
      }
    }
    // The first wave also has a spawner, whose item is not the group's child.
    GameObject* sp = s.CreateObject("PowerSpawner", &activator->powerPoints[0]->transform());
    // The wave's clearing has to find this spawner's item by other means than the group's
    // children, since a spawned item has no parent.
    sp->AddComponent<game::PowerSpawner>()->powers = content::PickupTemplates();
  });
  game::PowerUpActivator& act = *activator;
  w.g.Run(0.1);
  EXPECT_TRUE(w.ActiveItems().empty()) << "no wave is shown before the first crossing";

  act.ActivatePower();
  w.g.Run(0.02);
  EXPECT_EQ(act.counter, 1);
  EXPECT_EQ(w.ActiveItems().size(), 3u);  // two fixed, one from the spawner
  items[0][0]->SetActive(false);          // the player took this one
  // Two items are active at this point, items[0][1] and the spawned one. Taking the last relies on
  // the search listing the later one at the end; otherwise the check on `spawned` would look at
  // the fixed item twice.
  const Ref<GameObject> spawned(&w.ActiveItems().back()->gameObject());

  act.ActivatePower();
  w.g.Run(0.02);
  EXPECT_TRUE(items[0][0]) << "a collected item is left as it is";
  EXPECT_FALSE(items[0][0]->activeSelf());
  EXPECT_FALSE(items[0][1]) << "the first wave's remaining item is gone";
  EXPECT_FALSE(spawned) << "so is the spawner's";
  // The reference is tested first, because a destroyed item leaves it empty and must not be
  // dereferenced.
  for (const Ref<GameObject>& o : items[1]) EXPECT_TRUE(o && o->activeInHierarchy());

  act.ActivatePower();
  w.g.Run(0.02);
  for (const Ref<GameObject>& o : items[1]) EXPECT_FALSE(o);
  for (const Ref<GameObject>& o : items[2]) EXPECT_TRUE(o && o->activeInHierarchy());

  // Past the last group: a crossing changes nothing.
  act.ActivatePower();
  w.g.Run(0.02);
  // The counter stops at the number of groups, so further crossings cannot index past the list.
  EXPECT_EQ(act.counter, 3);
  for (const Ref<GameObject>& o : items[2]) EXPECT_TRUE(o && o->activeInHierarchy());
  EXPECT_EQ(w.ActiveItems().size(), 2u);
}

// --- The per-lap spawner ----------------------------------------------------------------------

TEST(PickupPerLapSpawner, PlacesOneItemAtStartAndOnePerLapOfThePlayersCarOnly) {
  PickupGround w;
  Ref<game::PowerupHandler> handler;
  std::vector<Vector3> points{{3.0f, 0.0f, 5.0f}, {-3.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 8.0f}};
  // The computer car comes first: the player's car is told apart by its switched-off driver.
  w.Build({{{4.0f, 0.2f, 0.0f}, 0.0f, true}, {{0.0f, 0.2f, 0.0f}, 0.0f, false}}, [&](Scene& s) {
    auto* h = s.CreateObject("PowerupHandler")->AddComponent<game::PowerupHandler>();
    // Only two kinds are offered, so an item of another kind shows that the handler drew from
    // somewhere else.
    h->currentPowerUps = {content::PickupTemplate(Kind::Nitro), content::PickupTemplate(Kind::CallPolice)};
    for (const Vector3& p : points) {
      GameObject* o = s.CreateObject("PowerUpPoint");
      o->transform().SetPosition(p);
      h->powerUpPoints.push_back(o);
    }
    handler = h;
  });
  // Each item must lie on one of the points and be one of the two offered kinds. Two items may
  // share a point, as nothing here asks for different ones.
  auto onAPoint = [&] {
    for (PowerPickUp* item : w.ActiveItems()) {
      bool found = false;
      for (const Vector3& p : points) found = found || glm::length(item->transform().position() - p) < 1e-5f;
      EXPECT_TRUE(found);
      EXPECT_TRUE(item->power == Kind::Nitro || item->power == Kind::CallPolice);
    }
  };
  w.g.Run(0.1);
  ASSERT_EQ(handler->playerCar.get(), w.g.car(1).GetComponent<game::CarPathFollow>());
  // The item placed at the start, before any lap has been counted.
  EXPECT_EQ(w.ActiveItems().size(), 1u);
  auto* opponent = w.g.car(0).GetComponent<game::CarPathFollow>();
  auto* player = w.g.car(1).GetComponent<game::CarPathFollow>();
  struct Step {
    game::CarPathFollow* car;
    int lap;
    std::size_t items;
  };
  // The opponent's lap 2 adds nothing, the player's lap 2 makes two items, the same lap seen again
  // still leaves two, and lap 3 makes three. The repeated step catches a handler that spawns on
  // every frame of a lap instead of on its change.
  for (const Step& s : {Step{opponent, 2, 1}, Step{player, 2, 2}, Step{player, 2, 2}, Step{player, 3, 3}}) {
    // The lap is written straight into the counter, so no car has to drive round and no item is
    // collected on the way.
    s.car->iLapCounter = s.lap;
    w.g.Run(0.1);
    EXPECT_EQ(w.ActiveItems().size(), s.items) << (s.car == player ? "player" : "opponent") << " lap " << s.lap;
  }
  onAPoint();
}
