// The attack powers on a small driving ground: which car a ball is thrown at, how it flies and
// what it does to the car it touches, the tank's cannon, the thunder and the gates every throw
// goes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/PowerContent.h"
#include "platform/core/Scene.h"
#include "platform/time/Time.h"
#include "powers/CustomProjectile.h"
#include "powers/NitrosHandler.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"
#include "saves/PrefsStore.h"
#include "tests/support/CarFixture.h"

using namespace platform;
using game::CarController;
using game::CustomProjectile;
using game::NitrosHandler;
using testing_support::CarSpot;

namespace {

// A few cars standing on the ground with the race's power controls and the game's own attack
// content. Car 1 is the player's. Each car is given its race distance by hand (the ground has no
// route, so nothing moves it).
struct AttackGround {
  testing_support::DrivingGround ground;
  NitrosHandler* powers = nullptr;

  void Build(const std::vector<CarSpot>& spots, const std::vector<float>& distances) {
    ground.Build(spots, [this](Scene& s) {
      powers = s.CreateObject("NitrosHandler")->AddComponent<NitrosHandler>();
      content::BuildAttackContent(s, *powers);
    });
    ground.Run(0.02);  // the controls load the stock from the keys in their first frame
    powers->carController = &ground.car(0);
    powers->isRaceStarted = true;
    for (std::size_t i = 0; i < distances.size(); ++i) SetDistance(i, distances[i]);
  }
  void SetDistance(std::size_t car, float d) { ground.car(car).GetComponent<game::CarPathFollow>()->totalDistanceCovered = d; }
  Scene& scene() { return ground.scene(); }
  game::PrefsStore& prefs() { return game::PrefsStore::Of(ground.engine); }
  std::vector<CustomProjectile*> Projectiles() { return scene().FindObjectsOfType<CustomProjectile>(); }
  CustomProjectile* OnlyProjectile() {
    const auto all = Projectiles();
    return all.size() == 1 ? all.front() : nullptr;
  }
  std::vector<Event> Hits() { return ground.EventsNamed("hit"); }
};

// Cars side by side two metres apart, all facing +z; far enough apart that nothing touches.
std::vector<CarSpot> Row(std::size_t n) {
  std::vector<CarSpot> spots;
  for (std::size_t i = 0; i < n; ++i) spots.push_back({Vector3(2.0f * static_cast<float>(i), 0.2f, 0.0f), 0.0f});
  return spots;
}

enum class Throw { Fire, Freeze, Tank };

void Use(NitrosHandler& powers, Throw t) {
  switch (t) {
    case Throw::Fire: powers.ThrowFireBall(); return;
    case Throw::Freeze: powers.ThrowFreezeBall(); return;
    case Throw::Tank:
      powers.isTankActive = true;
      powers.TankThrowFireBall();
      return;
  }
}

struct TargetCase {
  const char* name;
  Throw power;
  float player;                 // the player's race distance
  std::vector<float> others;    // the other cars', in scene order
  int expected;                 // player number of the car aimed at; 0 = none (straight ahead)
};

TEST(AttackTarget, TheFirstCarAheadWithinTheWindowByRaceDistance) {
  const TargetCase cases[] = {
      {"nothing within 12 ahead", Throw::Fire, 100.0f, {112.0f, 130.0f, 90.0f}, 0},
      {"just inside the fire window", Throw::Fire, 100.0f, {111.9f}, 2},
      {"level with the player", Throw::Fire, 100.0f, {100.0f}, 0},
      {"behind the player", Throw::Fire, 100.0f, {99.0f, 40.0f}, 0},
      {"level and behind, then one ahead", Throw::Fire, 100.0f, {100.0f, 95.0f, 104.0f}, 4},
      {"freeze at 10 ahead flies straight", Throw::Freeze, 100.0f, {110.0f}, 0},
      {"fire at 10 ahead homes", Throw::Fire, 100.0f, {110.0f}, 2},
      {"freeze just inside 7", Throw::Freeze, 100.0f, {106.9f}, 2},
      {"tank cannon has the short window", Throw::Tank, 100.0f, {110.0f}, 0},
      {"tank cannon within 7", Throw::Tank, 100.0f, {105.0f}, 2},
      {"first in scene order, not the nearest", Throw::Fire, 100.0f, {111.0f, 101.0f}, 2},
      {"a lap ahead is far ahead", Throw::Fire, 20.0f, {20.0f + 300.0f}, 0},
      {"laps counted: just ahead after the line", Throw::Fire, 299.0f, {305.0f}, 2},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.name);
    AttackGround g;
    std::vector<float> distances{c.player};
    distances.insert(distances.end(), c.others.begin(), c.others.end());
    g.Build(Row(distances.size()), distances);
    Use(*g.powers, c.power);
    CustomProjectile* ball = g.OnlyProjectile();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->owner.get(), &g.ground.car(0).gameObject());
    GameObject* aimed = ball->target.get();
    if (c.expected == 0) {
      EXPECT_EQ(aimed, nullptr);
    } else {
      ASSERT_NE(aimed, nullptr);
      EXPECT_EQ(aimed, &g.ground.car(static_cast<std::size_t>(c.expected - 1)).gameObject());
    }
  }
}

TEST(AttackFlight, WithNoTargetTheBallFliesStraightAlongThePlayersHeadingAndIsGoneAfterItsLifetime) {
  AttackGround g;
  // The player faces +x; the other car is level with it, so nothing is aimed at.
  g.Build({{Vector3(0.0f, 0.2f, 0.0f), 90.0f}, {Vector3(0.0f, 0.2f, 4.0f), 0.0f}}, {50.0f, 50.0f});
  const Vector3 start = g.ground.car(0).transform().position();
  g.powers->ThrowFireBall();
  ASSERT_NE(g.OnlyProjectile(), nullptr);
  g.ground.Run(1.0, 1.0 / 60.0);
  CustomProjectile* ball = g.OnlyProjectile();
  ASSERT_NE(ball, nullptr);
  const Vector3 p = ball->transform().position();
  EXPECT_NEAR(p.x - start.x, 10.0f, 0.2f);  // 10 units a second along the heading
  EXPECT_NEAR(p.z, start.z, 0.02f);
  EXPECT_NEAR(p.y, start.y, 0.02f);
  // Thrown at nothing, it is removed after 8 s of flight instead of flying on for ever.
  g.ground.Run(6.8, 1.0 / 60.0);
  EXPECT_EQ(g.Projectiles().size(), 1u);
  g.ground.Run(0.3, 1.0 / 60.0);
  EXPECT_TRUE(g.Projectiles().empty());
  EXPECT_TRUE(g.Hits().empty());
}

// One fire ball thrown at a car standing 11 m ahead, run at `framesPerSecond`: where it is every
// sixth of a second after the throw (a frame end at 30, 60 and 144 frames a second alike) and
// where it burst on the car.
struct ArcRecord {
  std::vector<Vector3> every6th;
  Vector3 burst{0.0f};
  double hitAfter = -1.0;
};

ArcRecord ThrowAtFrameRate(int framesPerSecond) {
  ArcRecord r;
  AttackGround g;
  g.Build({{Vector3(0.0f, 0.2f, 0.0f), 0.0f}, {Vector3(0.3f, 0.2f, 11.0f), 0.0f}}, {10.0f, 21.0f});
  const double thrownAt = g.ground.Now();
  g.powers->ThrowFireBall();
  CustomProjectile* ball = g.OnlyProjectile();
  if (!ball || !ball->target) return r;
  const double frame = 1.0 / framesPerSecond;
  const int framesPerSample = framesPerSecond / 6;
  for (int f = 1; f <= 3 * framesPerSecond && g.Hits().empty(); ++f) {
    g.ground.engine.RunFrame(frame);
    if (f % framesPerSample == 0 && g.Hits().empty()) r.every6th.push_back(ball->transform().position());
  }
  if (g.Hits().empty()) return r;
  r.hitAfter = g.ground.Now() - thrownAt;
  if (GameObject* burst = g.scene().Find("FireBurst(Clone)")) r.burst = burst->transform().position();
  return r;
}

TEST(AttackFlight, TheArcAndTheHitAreTheSameAtAnyFrameRate) {
  const ArcRecord reference = ThrowAtFrameRate(60);
  ASSERT_GT(reference.hitAfter, 0.0);
  // An arc: the ball rises above the height it was thrown from before it comes down.
  ASSERT_GE(reference.every6th.size(), 4u);
  float top = 0.0f;
  for (const Vector3& p : reference.every6th) top = std::max(top, p.y);
  EXPECT_GT(top, 0.2f + 0.1f);
  for (int fps : {30, 144}) {
    SCOPED_TRACE(std::to_string(fps) + " frames a second");
    const ArcRecord r = ThrowAtFrameRate(fps);
    ASSERT_GT(r.hitAfter, 0.0);
    ASSERT_EQ(r.every6th.size(), reference.every6th.size());
    for (std::size_t i = 0; i < r.every6th.size(); ++i)
      EXPECT_LT(math::Distance(r.every6th[i], reference.every6th[i]), 1e-3f) << "at " << (i + 1) << "/6 s";
    EXPECT_LT(math::Distance(r.burst, reference.burst), 1e-3f);
    EXPECT_NEAR(r.hitAfter, reference.hitAfter, 1.0 / 30.0);  // the same tick, seen at the next frame end
  }
}

struct HitCase {
  const char* name;
  Throw power;
  std::string hitName;  // set on the projectile before it starts ("" = its own)
  std::string by;
  const char* burst;
};

TEST(AttackHit, TheBallHitsTheCarItTouchesNeverItsThrowerBurstsAndIsGone) {
  const HitCase cases[] = {
      {"fire ball", Throw::Fire, "", "fire", "FireBurst(Clone)"},
      {"freeze ball", Throw::Freeze, "", "freeze", "IceBurst(Clone)"},
      {"a missile names itself", Throw::Fire, "missile", "missile", "FireBurst(Clone)"},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    AttackGround g;
    // The target stands 2.5 m in front of the player, a little to the side.
    g.Build({{Vector3(0.0f, 0.2f, 0.0f), 0.0f}, {Vector3(0.3f, 0.2f, 2.5f), 0.0f}}, {10.0f, 12.5f});
    CarController& player = g.ground.car(0);
    CarController& victim = g.ground.car(1);
    Use(*g.powers, c.power);
    CustomProjectile* ball = g.OnlyProjectile();
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->target.get(), &victim.gameObject());
    ball->hitName = c.hitName;
    const TemplateRef carEffect = ball->carEffect;
    ASSERT_TRUE(carEffect);
    EXPECT_FALSE(victim.effect.get());

    g.ground.RunUntil([&] { return !g.Hits().empty(); }, 2.0, 1.0 / 60.0);
    const auto hits = g.Hits();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Int("car"), 2);
    EXPECT_EQ(hits[0].Text("by"), c.by);
    EXPECT_EQ(victim.effect, carEffect);
    EXPECT_FALSE(player.effect.get());  // thrown from inside the player's car, never its own victim
    EXPECT_NE(g.scene().Find(c.burst), nullptr);
    g.ground.Run(0.05, 1.0 / 60.0);
    EXPECT_TRUE(g.Projectiles().empty());
    // The burst stays three seconds.
    g.ground.Run(2.8, 1.0 / 60.0);
    EXPECT_NE(g.scene().Find(c.burst), nullptr);
    g.ground.Run(0.3, 1.0 / 60.0);
    EXPECT_EQ(g.scene().Find(c.burst), nullptr);
    EXPECT_EQ(g.Hits().size(), 1u);
  }
}

TEST(AttackHit, TheImpactTimeComesFromTheKeysUnlessTheThrowerSetsOne) {
  AttackGround g;
  g.prefs().SetInt("FireballTime", 6);
  g.prefs().SetInt("FreezeTime", 4);
  g.Build(Row(1), {0.0f});
  g.powers->ThrowFireBall();
  g.powers->ThrowFreezeBall();
  g.powers->isInTutorial = true;  // the tutorial's long burn
  g.powers->ThrowFireBall();
  auto balls = g.Projectiles();
  ASSERT_EQ(balls.size(), 3u);
  g.ground.Run(0.02);
  EXPECT_FLOAT_EQ(balls[0]->projectileImpactTime, 6.0f);
  EXPECT_FLOAT_EQ(balls[1]->projectileImpactTime, 4.0f);
  EXPECT_FLOAT_EQ(balls[2]->projectileImpactTime, 20.0f);
}

TEST(AttackHit, WallsAndPropsDoNotStopTheBall) {
  AttackGround g;
  g.ground.Build({{Vector3(0.0f, 0.2f, 0.0f), 0.0f}, {Vector3(0.0f, 0.2f, 5.0f), 0.0f}}, [&g](Scene& s) {
    g.powers = s.CreateObject("NitrosHandler")->AddComponent<NitrosHandler>();
    content::BuildAttackContent(s, *g.powers);
    testing_support::DrivingGround::Wall(s, Vector3(0.0f, 0.2f, 2.0f), Vector3(3.0f, 0.6f, 0.1f));
  });
  g.ground.Run(0.02);
  g.powers->carController = &g.ground.car(0);
  g.powers->isRaceStarted = true;
  g.SetDistance(0, 0.0f);
  g.SetDistance(1, 5.0f);
  g.powers->ThrowFireBall();
  g.ground.RunUntil([&] { return !g.Hits().empty(); }, 2.0, 1.0 / 60.0);
  const auto hits = g.Hits();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].Int("car"), 2);
}

struct LostCase {
  const char* name;
  std::function<void(GameObject&)> lose;
};

TEST(AttackFlight, ATargetGoneInFlightLeavesTheBallFlyingStraightOn) {
  const LostCase cases[] = {
      {"destroyed", [](GameObject& car) { car.scene().Destroy(&car); }},
      {"deactivated", [](GameObject& car) { car.SetActive(false); }},
  };
  for (const LostCase& c : cases) {
    SCOPED_TRACE(c.name);
    AttackGround g;
    g.Build({{Vector3(0.0f, 0.2f, 0.0f), 0.0f}, {Vector3(0.0f, 0.2f, 6.0f), 0.0f}}, {0.0f, 6.0f});
    g.powers->ThrowFireBall();
    CustomProjectile* ball = g.OnlyProjectile();
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(ball->target);
    g.ground.Run(0.1, 1.0 / 60.0);
    const Vector3 before = ball->transform().position();
    c.lose(g.ground.car(1).gameObject());
    g.ground.Run(0.5, 1.0 / 60.0);
    ASSERT_EQ(g.OnlyProjectile(), ball);
    EXPECT_FALSE(ball->target);
    const Vector3 after = ball->transform().position();
    EXPECT_NEAR(after.z - before.z, 5.0f, 0.3f);  // on along its heading at full speed
    EXPECT_NEAR(after.x, before.x, 0.02f);
    EXPECT_NEAR(after.y, before.y, 0.02f);
    EXPECT_TRUE(g.Hits().empty());
    g.ground.Run(8.0, 1.0 / 60.0);
    EXPECT_TRUE(g.Projectiles().empty());
  }
}

TEST(AttackTank, TheCannonFiresWithoutStockOnlyWhileTheCarIsATank) {
  AttackGround g;
  g.prefs().SetInt("FireBallCount", 2);
  g.Build(Row(2), {10.0f, 13.0f});
  ASSERT_EQ(g.powers->fireballCount, 2);
  g.powers->TankThrowFireBall();  // not a tank yet
  EXPECT_TRUE(g.Projectiles().empty());
  g.powers->isTankActive = true;
  for (int i = 0; i < 3; ++i) g.powers->TankThrowFireBall();
  EXPECT_EQ(g.Projectiles().size(), 3u);
  EXPECT_EQ(g.powers->fireballCount, 2);
  EXPECT_EQ(g.prefs().GetInt("FireBallCount", 5), 2);
  const auto uses = g.ground.EventsNamed("power");
  ASSERT_EQ(uses.size(), 3u);
  for (const Event& e : uses) {
    EXPECT_EQ(e.Int("car"), 1);
    EXPECT_EQ(e.Text("power"), "TankCannon");
  }
  EXPECT_EQ(g.powers->currentPowerType, NitrosHandler::PowerType::Fireball);
  // A respawning tank does not fire.
  g.ground.car(0).RespawnTheCar();
  g.powers->TankThrowFireBall();
  EXPECT_EQ(g.Projectiles().size(), 3u);
}

TEST(AttackThunder, EveryOtherCarIsStruckWhereverItIsAndTheButtonIsHeldForTheDuration) {
  AttackGround g;
  g.prefs().SetInt("Slow DownTime", 2);
  g.prefs().SetInt("TorendoCount", 3);
  // Car 3 is far behind on the ground and by race distance.
  g.Build({{Vector3(0.0f, 0.2f, 0.0f), 0.0f},
           {Vector3(2.0f, 0.2f, 3.0f), 0.0f},
           {Vector3(-2.0f, 0.2f, -25.0f), 0.0f},
           {Vector3(4.0f, 0.2f, 8.0f), 0.0f}},
          {500.0f, 503.0f, 80.0f, 900.0f});
  g.powers->ThorsAttack();
  const auto hits = g.Hits();
  ASSERT_EQ(hits.size(), 3u);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].Int("car"), static_cast<std::int64_t>(i + 2));
    EXPECT_EQ(hits[i].Text("by"), "thunder");
  }
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(g.ground.car(i).effect, g.powers->thorEffect);
  EXPECT_FALSE(g.ground.car(0).effect.get());
  EXPECT_TRUE(g.powers->thorEffect);
  EXPECT_EQ(g.powers->tornedoCount, 2);
  EXPECT_EQ(g.prefs().GetInt("TorendoCount", 5), 2);
  EXPECT_TRUE(g.powers->isAnyPowerActive);
  g.ground.Run(1.9);
  EXPECT_TRUE(g.powers->isAnyPowerActive);
  g.ground.Run(0.2);
  EXPECT_FALSE(g.powers->isAnyPowerActive);
}

TEST(AttackThunder, ASecondThunderKeepsTheButtonHeldUntilItEnds) {
  AttackGround g;
  g.prefs().SetInt("Slow DownTime", 2);
  g.Build(Row(2), {0.0f, 1.0f});
  g.powers->ThorsAttack();
  g.ground.Run(1.0);
  g.powers->ThorsAttack();
  g.ground.Run(1.5);
  EXPECT_TRUE(g.powers->isAnyPowerActive);  // 2.5 s after the first, 1.5 s into the second
  g.ground.Run(0.6);
  EXPECT_FALSE(g.powers->isAnyPowerActive);
}

struct GateCase {
  const char* name;
  std::function<void(AttackGround&)> close;
};

TEST(AttackGates, ThrowsAndTheThunderAreRefusedWithoutConsumingAnything) {
  const GateCase gates[] = {
      {"no stock", [](AttackGround& g) { g.powers->fireballCount = g.powers->freezeBallCount = g.powers->tornedoCount = 0; }},
      {"player respawning", [](AttackGround& g) { g.ground.car(0).RespawnTheCar(); }},
      {"race not started", [](AttackGround& g) { g.powers->isRaceStarted = false; }},
      {"game stopped", [](AttackGround& g) { g.ground.engine.time().SetTimeScale(0.0f); }},
      {"player finished", [](AttackGround& g) { g.ground.car(0).MarkRaceFinished(); }},
  };
  const std::pair<const char*, std::function<void(NitrosHandler&)>> uses[] = {
      {"fire ball", [](NitrosHandler& p) { p.ThrowFireBall(); }},
      {"freeze ball", [](NitrosHandler& p) { p.ThrowFreezeBall(); }},
      {"thunder", [](NitrosHandler& p) { p.ThorsAttack(); }},
  };
  for (const GateCase& gate : gates)
    for (const auto& [useName, use] : uses) {
      SCOPED_TRACE(std::string(gate.name) + " / " + useName);
      AttackGround g;
      g.Build(Row(2), {0.0f, 3.0f});
      gate.close(g);
      const int fire = g.powers->fireballCount, freeze = g.powers->freezeBallCount, thunder = g.powers->tornedoCount;
      use(*g.powers);
      EXPECT_TRUE(g.Projectiles().empty());
      EXPECT_EQ(g.powers->fireballCount, fire);
      EXPECT_EQ(g.powers->freezeBallCount, freeze);
      EXPECT_EQ(g.powers->tornedoCount, thunder);
      EXPECT_FALSE(g.powers->isAnyPowerActive);
      EXPECT_FALSE(g.ground.car(1).effect.get());
      EXPECT_TRUE(g.ground.EventsNamed("power").empty());
      EXPECT_TRUE(g.Hits().empty());
      EXPECT_FALSE(g.prefs().HasKey("FireBallCount") || g.prefs().HasKey("FreezeBallCount") || g.prefs().HasKey("TorendoCount"));
    }
}

TEST(AttackGates, AThrowUsesOneOfItsKindAndWritesTheCount) {
  AttackGround g;
  g.prefs().SetInt("FireBallCount", 1);
  g.prefs().SetInt("FreezeBallCount", 3);
  g.Build(Row(1), {0.0f});
  g.powers->ThrowFireBall();
  g.powers->ThrowFireBall();  // none left
  g.powers->ThrowFreezeBall();
  EXPECT_EQ(g.Projectiles().size(), 2u);
  EXPECT_EQ(g.powers->fireballCount, 0);
  EXPECT_EQ(g.prefs().GetInt("FireBallCount", 5), 0);
  EXPECT_EQ(g.powers->freezeBallCount, 2);
  EXPECT_EQ(g.prefs().GetInt("FreezeBallCount", 5), 2);
}

}  // namespace
