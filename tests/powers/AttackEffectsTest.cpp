// The attack subsystem's smaller effect behaviours: the blast, the thunder spark, the frost of a
// frozen car, the thrown car and the ballistic throw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "opponents/CarAI.h"
#include "platform/core/Scene.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "powers/Blast.h"
#include "powers/FreezeEffectHandler.h"
#include "powers/ThorThunder.h"
#include "powers/ThrowCar.h"
#include "powers/ThrowSimulation.h"
#include "race/CarController.h"
#include "saves/PrefsStore.h"
#include "tests/support/CarFixture.h"

using namespace platform;
using testing_support::CarSpot;
using testing_support::DrivingGround;

namespace {

TemplateRef Marker(const std::string& name) {
  return MakeTemplate(name, [name](Scene& s) { return s.CreateObject(name); });
}

// The player's car (no computer driver) and two computer cars, one within the blast's reach.
struct BlastGround {
  DrivingGround ground;
  game::Blast* blast = nullptr;

  explicit BlastGround(bool isFire) {
    ground.Build({{Vector3(0.0f, 0.2f, 0.0f), 0.0f, false},
                  {Vector3(1.5f, 0.2f, 0.0f), 0.0f, true},
                  {Vector3(8.0f, 0.2f, 0.0f), 0.0f, true}},
                 [this, isFire](Scene& s) {
                   GameObject* o = s.CreateObject("Blast");
                   o->transform().SetPosition(Vector3(0.5f, 0.15f, 0.0f));
                   blast = o->AddComponent<game::Blast>();
                   blast->isFire = isFire;
                   blast->explodeTemplate = Marker("Explosion");
                   blast->blastEffect = Marker("BlastOnCar");
                 });
    for (std::size_t i = 1; i < 3; ++i) ground.car(i).GetComponent<game::CarAI>()->SetEnabled(false);
    ground.Run(0.1);
    for (std::size_t i = 1; i < 3; ++i) ground.car(i).GetComponent<game::CarAI>()->SetEnabled(true);
  }
};

TEST(AttackBlast, ArmedItStrikesEachComputerCarInReachOnceWhateverItsColliders) {
  for (bool isFire : {true, false}) {
    SCOPED_TRACE(isFire ? "fire" : "freeze");
    BlastGround g(isFire);
    game::Blast* blast = g.blast;
    ASSERT_FALSE(blast->isReadyToExplode);
    // Not yet armed: whatever enters sets nothing off.
    blast->OnTriggerEnter(g.ground.car(1).gameObject());
    EXPECT_TRUE(g.ground.EventsNamed("hit").empty());
    g.ground.Run(0.2);
    ASSERT_TRUE(blast->isReadyToExplode);
    blast->OnTriggerEnter(g.ground.car(0).gameObject());
    // The second car (two capsules and a body box within reach) is hit once; the player's car,
    // though nearest, is not a computer car; the third is out of reach.
    const auto hits = g.ground.EventsNamed("hit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Int("car"), 2);
    EXPECT_EQ(hits[0].Text("by"), "blast");
    Transform* effect = g.ground.car(1).transform().Find("BlastOnCar(Clone)");
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->localScale().x, 0.4f);
    EXPECT_EQ(g.ground.car(0).transform().Find("BlastOnCar(Clone)"), nullptr);
    EXPECT_NE(g.ground.scene().Find("Explosion(Clone)"), nullptr);
    // A second entry does nothing more: the blast is spent and gone.
    blast->OnTriggerEnter(g.ground.car(1).gameObject());
    EXPECT_EQ(g.ground.EventsNamed("hit").size(), 1u);
    g.ground.Run(0.02);
    EXPECT_EQ(g.ground.scene().Find("Blast"), nullptr);
    g.ground.Run(3.0);
    EXPECT_EQ(g.ground.car(1).transform().Find("BlastOnCar(Clone)"), nullptr);
    EXPECT_EQ(g.ground.scene().Find("Explosion(Clone)"), nullptr);
  }
}

TEST(AttackThunderSpark, RunsToEachTargetInTurnAndSkipsOnesThatAreGone) {
  Engine engine;
  engine.log().SetQuiet(true);
  game::ThorThunder* spark = nullptr;
  GameObject *a = nullptr, *gone = nullptr, *b = nullptr;
  engine.RegisterScene("Sky", [&](Scene& s) {
    a = s.CreateObject("A");
    a->transform().SetPosition(Vector3(1.0f, 0.0f, 0.0f));
    gone = s.CreateObject("Gone");
    b = s.CreateObject("B");
    b->transform().SetPosition(Vector3(1.0f, 0.0f, 2.0f));
    spark = s.CreateObject("Spark")->AddComponent<game::ThorThunder>();
    spark->targets = {a, gone, b};
  });
  engine.LoadScene("Sky");
  engine.activeScene()->Destroy(gone);
  engine.RunFrame(0.05);  // 0.5 units toward A
  EXPECT_NEAR(spark->transform().position().x, 0.5f, 1e-4f);
  engine.RunFrame(0.05);
  EXPECT_EQ(spark->transform().position(), a->transform().position());
  ASSERT_EQ(spark->targets.size(), 2u);
  for (int i = 0; i < 5; ++i) engine.RunFrame(0.05);  // the gone one is dropped, on to B
  EXPECT_EQ(spark->transform().position(), b->transform().position());
  EXPECT_TRUE(spark->targets.empty());
}

TEST(AttackFrost, TheFrostLivesAsLongAsTheFreezeAndTheShellMeltsInItsLastSecond) {
  struct Case {
    int freezeTime;
    float lifetime;
  };
  for (const Case c : {Case{3, 2.0f}, Case{6, 5.0f}, Case{1, 0.1f}}) {
    SCOPED_TRACE(c.freezeTime);
    Engine engine;
    engine.log().SetQuiet(true);
    game::PrefsStore::Of(engine).SetInt("FreezeTime", c.freezeTime);
    ParticleSystem* frost = nullptr;
    MeshRenderer* shell = nullptr;
    engine.RegisterScene("Ice", [&](Scene& s) {
      GameObject* o = s.CreateObject("CarInIce");
      frost = s.CreateObject("Frost", &o->transform())->AddComponent<ParticleSystem>();
      shell = s.CreateObject("Shell", &o->transform())->AddComponent<MeshRenderer>();
      shell->tint = Vector4(1.0f, 1.0f, 1.0f, 0.5f);
      auto* handler = o->AddComponent<game::FreezeEffectHandler>();
      handler->particles = frost;
      handler->shell = shell;
    });
    engine.LoadScene("Ice");
    engine.RunFrame(0.02);
    EXPECT_FLOAT_EQ(frost->settings.startLifetime.min, c.lifetime);
    EXPECT_FLOAT_EQ(frost->settings.startLifetime.max, c.lifetime);
    const double melt = static_cast<double>(c.freezeTime) - 1.0;
    while (engine.time().timeSinceLevelLoad() < melt - 0.05) engine.RunFrame(0.02);
    if (melt > 0.1) {
      EXPECT_FLOAT_EQ(shell->tint.a, 0.5f);
    }
    while (engine.time().timeSinceLevelLoad() < melt + 0.5) engine.RunFrame(0.02);
    EXPECT_NEAR(shell->tint.a, 0.25f, 0.02f);
    while (engine.time().timeSinceLevelLoad() < melt + 1.1) engine.RunFrame(0.02);
    EXPECT_FLOAT_EQ(shell->tint.a, 0.0f);
  }
}

TEST(AttackThrowCar, SlowsTheGameWhileEnabledAndGivesBackOnlyItsOwnSlowMotion) {
  DrivingGround ground;
  ground.Build({CarSpot{}});
  game::ThrowCar* thrown = ground.car(0).gameObject().AddComponent<game::ThrowCar>();
  EXPECT_FLOAT_EQ(ground.engine.time().timeScale(), 0.5f);
  thrown->SetEnabled(false);
  EXPECT_FLOAT_EQ(ground.engine.time().timeScale(), 1.0f);
  thrown->SetEnabled(true);
  EXPECT_FLOAT_EQ(ground.engine.time().timeScale(), 0.5f);
  ground.engine.time().SetTimeScale(0.2f);  // the power wheel opened meanwhile
  thrown->SetEnabled(false);
  EXPECT_FLOAT_EQ(ground.engine.time().timeScale(), 0.2f);
}

TEST(AttackBallistic, TheLaunchFollowsTheRangeFormulaAndRefusesThrowsWithNoArc) {
  struct Case {
    float distance, angle, gravity;
    bool ok;
    float speed, flightTime;
  };
  const Case cases[] = {
      {10.0f, 45.0f, 9.8f, true, std::sqrt(98.0f), 10.0f / (std::sqrt(98.0f) * std::cos(45.0f * math::Deg2Rad))},
      {4.9f, 30.0f, 9.8f, true, std::sqrt(4.9f * 9.8f / std::sin(60.0f * math::Deg2Rad)), 0.0f},
      {10.0f, 90.0f, 9.8f, false, 0.0f, 0.0f},  // straight up never gets there
      {10.0f, 0.0f, 9.8f, false, 0.0f, 0.0f},
      {0.0f, 45.0f, 9.8f, false, 0.0f, 0.0f},   // already there
      {10.0f, 45.0f, 0.0f, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + " m at " + std::to_string(c.angle));
    game::ThrowSimulation::Launch launch;
    ASSERT_EQ(game::ThrowSimulation::Solve(c.distance, c.angle, c.gravity, launch), c.ok);
    if (!c.ok) continue;
    EXPECT_NEAR(launch.speed, c.speed, 1e-3f);
    const float a = c.angle * math::Deg2Rad;
    EXPECT_NEAR(launch.vx, c.speed * std::cos(a), 1e-3f);
    EXPECT_NEAR(launch.vy, c.speed * std::sin(a), 1e-3f);
    EXPECT_NEAR(launch.flightTime, c.distance / launch.vx, 1e-4f);
    if (c.flightTime > 0.0f) {
      EXPECT_NEAR(launch.flightTime, c.flightTime, 1e-3f);
    }
  }
}

TEST(AttackBallistic, TheThrownObjectLeavesFromTheThrowerAndClosesOnTheTarget) {
  Engine engine;
  engine.log().SetQuiet(true);
  GameObject *shot = nullptr, *target = nullptr;
  game::ThrowSimulation* sim = nullptr;
  engine.RegisterScene("Yard", [&](Scene& s) {
    shot = s.CreateObject("Stone");
    shot->transform().SetPosition(Vector3(20.0f, 5.0f, 20.0f));
    target = s.CreateObject("Target");
    target->transform().SetPosition(Vector3(0.0f, 0.0f, 6.0f));
    GameObject* hand = s.CreateObject("Hand");
    sim = hand->AddComponent<game::ThrowSimulation>();
    sim->Projectile = shot;
    sim->Target = target;
  });
  engine.LoadScene("Yard");
  engine.RunFrame(1.0 / 60.0);
  EXPECT_TRUE(sim->isThrown);
  EXPECT_LT(math::Distance(shot->transform().position(), Vector3(0.0f)), 0.01f);  // starts at the hand
  float highest = 0.0f;
  for (int i = 0; i < 180; ++i) {
    engine.RunFrame(1.0 / 60.0);
    highest = std::max(highest, shot->transform().position().y);
  }
  EXPECT_GT(highest, 1.0f);  // it went up on an arc (a quarter of the range at 45 degrees)
  EXPECT_LT(math::Distance(shot->transform().position(), target->transform().position()), 0.2f);
}


TEST(AttackBallistic, TheArcIsTheSameAtAnyFrameRateAndLandsOnTheTarget) {
  // A throw over 6 m at 45 degrees from the origin, run at three frame rates: every sixth of a
  // second after the throw (a frame end at each rate) the stone is on the exact arc,
  // (Vx t along, Vy t - g t^2 / 2 up), and when the flight time is up it lies on the target.
  game::ThrowSimulation::Launch launch;
  ASSERT_TRUE(game::ThrowSimulation::Solve(6.0f, 45.0f, 9.8f, launch));
  for (int fps : {30, 60, 144}) {
    SCOPED_TRACE(std::to_string(fps) + " frames a second");
    Engine engine;
    engine.log().SetQuiet(true);
    GameObject *shot = nullptr, *target = nullptr;
    engine.RegisterScene("Yard", [&](Scene& s) {
      shot = s.CreateObject("Stone");
      target = s.CreateObject("Target");
      target->transform().SetPosition(Vector3(0.0f, 0.0f, 6.0f));
      auto* sim = s.CreateObject("Hand")->AddComponent<game::ThrowSimulation>();
      sim->Projectile = shot;
      sim->Target = target;
    });
    engine.LoadScene("Yard");
    const double frame = 1.0 / fps;
    engine.RunFrame(frame);  // thrown in this frame; it flies from the next one
    const int framesPerSample = fps / 6;
    int onArc = 0;
    for (int f = 1; f <= 2 * fps; ++f) {
      engine.RunFrame(frame);
      if (f % framesPerSample != 0) continue;
      const int sample = f / framesPerSample;
      const float t = static_cast<float>(sample) / 6.0f;
      if (t >= launch.flightTime) continue;
      const Vector3 expected(0.0f, launch.vy * t - 0.5f * 9.8f * t * t, launch.vx * t);
      EXPECT_LT(math::Distance(shot->transform().position(), expected), 1e-3f) << "at " << sample << "/6 s";
      ++onArc;
    }
    EXPECT_EQ(onArc, 6);  // the flight lasts 1.1 s: six samples on the arc
    EXPECT_LT(math::Distance(shot->transform().position(), target->transform().position()), 1e-3f);
  }
}

}  // namespace
