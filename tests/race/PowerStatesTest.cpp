// The car's power states: what each one changes and for how long, how overlapping states combine,
// and that a state cut short still gives the car back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "opponents/CarAI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "powers/NitrosHandler.h"
#include "race/CarController.h"
#include "race/Zev_Skid.h"
#include "tests/support/CarFixture.h"

using namespace platform;
using game::CarAI;
using game::CarController;
using game::NitrosHandler;
using game::Zev_Skid;
using testing_support::CarSpot;
using testing_support::DrivingGround;
using State = CarController::PowerState;
using Hold = CarController::HoldReason;

namespace {

const std::shared_ptr<const Mesh>& Cube() {
  static const auto mesh = std::make_shared<const Mesh>(MeshBuilder::Box(Vector3(0.1f), Vector4(1.0f)));
  return mesh;
}

// A template of one object with a renderer, placed at `local` in its parent.
TemplateRef Model(const std::string& name, const Vector3& local = Vector3(0.0f)) {
  return MakeTemplate(name, [name, local](Scene& s) {
    GameObject* o = s.CreateObject(name);
    o->transform().SetLocalPosition(local);
    o->AddComponent<MeshRenderer>(Cube());
    return o;
  });
}

AudioSource* Sound(Scene& s, Transform& parent, const std::string& name, bool loop) {
  auto* a = s.CreateObject(name, &parent)->AddComponent<AudioSource>();
  a->clip = std::make_shared<const AudioClip>(AudioClip{name, 2.0f, nullptr});
  a->loop = loop;
  return a;
}

// Objects made from the template `name` still in the scene.
std::vector<GameObject*> Clones(Scene& s, const std::string& name) {
  std::vector<GameObject*> out;
  for (const auto& o : s.objects())
    if (!o->isDestroying() && o->name() == name + "(Clone)") out.push_back(o.get());
  return out;
}

// The car's own renderers (its paint, trim, wheels and shadow), without anything a power put on it.
std::vector<MeshRenderer*> OwnRenderers(CarController& car) {
  std::vector<MeshRenderer*> out;
  for (MeshRenderer* r : car.gameObject().GetComponentsInChildren<MeshRenderer>(true))
    if (r->gameObject().name().find("(Clone)") == std::string::npos && r->gameObject().transform().parent() &&
        r->gameObject().transform().parent()->gameObject().name().find("(Clone)") == std::string::npos)
      out.push_back(r);
  return out;
}

// One car on the driving ground (player 1, nobody driving it unless the test does) and the race's
// power controls with their models, bursts and sounds. `bindNitro` makes the controls drive the
// car's nitro, as in a race once they have found the player's car.
struct PowerGround {
  DrivingGround g;
  NitrosHandler* powers = nullptr;
  TemplateRef effect = Model("Effect", Vector3(0.0f, 0.05f, 0.0f));
  TemplateRef tank = Model("Tank");

  explicit PowerGround(bool bindNitro = false, std::vector<CarSpot> cars = {CarSpot{}}) {
    g.Build(cars, [this](Scene& s) {
      GameObject* o = s.CreateObject("NitrosHandler");
      powers = o->AddComponent<NitrosHandler>();
      powers->thorEffect = Model("Burst");
      powers->bullTemplate = Model("Bull");
      powers->horseTemplate = Model("Horse");
      powers->mainBgSnd = Sound(s, o->transform(), "Music", true);
      powers->bullStartSnd = Sound(s, o->transform(), "BullStart", false);
      powers->bullLoopSnd = Sound(s, o->transform(), "BullLoop", true);
      powers->horseStartSnd = Sound(s, o->transform(), "HorseStart", false);
      powers->horseLoopSnd = Sound(s, o->transform(), "HorseLoop", true);
    });
    for (CarController* c : g.cars)
      if (CarAI* ai = c->GetComponent<CarAI>()) ai->b_Impact = true;
    if (bindNitro) {
      powers->carController = &car();
      powers->normalSpeed = car().MaxSpeed;
    }
    powers->mainBgSnd->Play();
    g.Run(0.6);  // settle on the springs; the motor is running
  }
  CarController& car(std::size_t i = 0) { return g.car(i); }
  Scene& scene() { return g.scene(); }
  // The power events of the car, as "state_start:frozen" ...
  std::vector<std::string> StateEvents() const {
    std::vector<std::string> out;
    for (const Event& e : g.events)
      if (e.name == "state_start" || e.name == "state_end") out.push_back(e.name + ":" + e.Text("state") + "@" + std::to_string(e.Int("car")));
    return out;
  }
};

// `effect` is what the power that struck the car shows on it (none: the last one's).
void Start(CarController& car, State s, float seconds, const TemplateRef& tank, const TemplateRef& effect = {}) {
  switch (s) {
    case State::Frozen: effect ? car.CallFreezeCar(seconds, effect) : car.CallFreezeCar(seconds); break;
    case State::Burning: effect ? car.CallFireCar(seconds, effect) : car.CallFireCar(seconds); break;
    case State::Slowed: effect ? car.CallSlowDown(seconds, effect) : car.CallSlowDown(seconds); break;
    case State::Bull: car.CallActivateBullPower(seconds); break;
    case State::Horse: car.CallActivateHorsePower(seconds); break;
    case State::Tank: car.CallActivateTanker(tank, seconds); break;
    default: FAIL() << "no starter";
  }
}

void SetBase(CarController& car) {
  car.SetOwnValue(game::CarValue::TopSpeed, 5.0f);
  car.SetOwnValue(game::CarValue::DriveForce, 150.0f);
  car.SetOwnValue(game::CarValue::TurnRate, 2.0f);
}
void ExpectBase(CarController& car, const std::string& where) {
  EXPECT_EQ(car.MaxSpeed, 5.0f) << where;
  EXPECT_EQ(car.Force, 150.0f) << where;
  EXPECT_EQ(car.CarRotationSpeed, 2.0f) << where;
}

}  // namespace

TEST(PowerStates, EachInflictedStateSetsItsValuesForItsDurationAndGivesTheCarsOwnBack) {
  struct Case {
    State state;
    float maxSpeed, force, rotation;
    bool held;
  };
  for (const Case& c : {Case{State::Frozen, CarController::kMinSpeedCap, 150.0f, 2.0f, true},
                        Case{State::Burning, 3.0f, 2400.0f, 100.0f, false},
                        Case{State::Slowed, 1.0f, 150.0f, 2.0f, false}}) {
    const std::string name(CarController::PowerStateName(c.state));
    PowerGround p(false, {CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, false}, CarSpot{{2.0f, 0.2f, 0.0f}, 0.0f, true}});
    CarController& car = p.car(1);
    SetBase(car);
    Start(car, c.state, 1.0f, p.tank);
    EXPECT_TRUE(car.HasPowerState(c.state)) << name;
    EXPECT_EQ(car.MaxSpeed, c.maxSpeed) << name;
    EXPECT_EQ(car.Force, c.force) << name;
    EXPECT_EQ(car.CarRotationSpeed, c.rotation) << name;
    EXPECT_EQ(car.IsHeldBy(Hold::Freeze), c.held) << name;
    EXPECT_EQ(car.b_Pause, c.held) << name;
    p.g.Run(0.9);
    EXPECT_TRUE(car.HasPowerState(c.state)) << name;
    EXPECT_EQ(car.MaxSpeed, c.maxSpeed) << name;
    p.g.Run(0.2);
    EXPECT_FALSE(car.HasPowerState(c.state)) << name;
    ExpectBase(car, name);
    EXPECT_FALSE(car.b_Pause) << name;
    EXPECT_FALSE(car.GetComponent<RigidBody>()->isKinematic()) << name;
    EXPECT_EQ(p.StateEvents(), (std::vector<std::string>{"state_start:" + name + "@2", "state_end:" + name + "@2"}));
  }
}

TEST(PowerStates, TransformsTakeTheirTopSpeedFromTheCarsOwnAndShowTheirModelInsteadOfTheCar) {
  struct Case {
    State state;
    float base, top;
    const char* model;
    float modelY;
    float musicPitch;  // while it runs
  };
  for (const Case& c : {Case{State::Bull, 7.0f, 6.0f, "Bull", -0.179f, 0.7f}, Case{State::Horse, 7.0f, 6.0f, "Horse", -0.179f, 1.3f},
                        Case{State::Tank, 7.0f, 6.0f, "Tank", -0.03f, 1.0f}, Case{State::Bull, 4.0f, 3.75f, "Bull", -0.179f, 0.7f},
                        Case{State::Horse, 4.0f, 5.5f, "Horse", -0.179f, 1.3f}, Case{State::Tank, 4.0f, 3.5f, "Tank", -0.03f, 1.0f}}) {
    const std::string name = std::string(CarController::PowerStateName(c.state)) + " from " + std::to_string(c.base);
    PowerGround p(true);
    CarController& car = p.car();
    NitrosHandler& powers = *p.powers;
    car.SetOwnValue(game::CarValue::TopSpeed, c.base);
    powers.isTankActive = c.state == State::Tank;
    const bool charge = c.state != State::Tank;
    const std::vector<MeshRenderer*> own = OwnRenderers(car);
    ASSERT_GE(own.size(), 4u);
    auto* skid = car.GetComponent<Zev_Skid>();
    ASSERT_TRUE(car.audio_->isPlaying());

    Start(car, c.state, 2.0f, p.tank);
    p.g.Run(0.1);
    EXPECT_FLOAT_EQ(car.MaxSpeed, c.top) << name;
    EXPECT_FLOAT_EQ(powers.normalSpeed, c.top) << name;
    EXPECT_EQ(car.isBullPowerOn, c.state == State::Bull) << name;
    EXPECT_EQ(car.isHorsePowerOn, c.state == State::Horse) << name;
    EXPECT_EQ(car.isTankModeOn, c.state == State::Tank) << name;
    for (MeshRenderer* r : own) EXPECT_FALSE(r->enabled()) << name << " " << r->gameObject().name();
    std::vector<GameObject*> models = Clones(p.scene(), c.model);
    ASSERT_EQ(models.size(), 1u) << name;
    EXPECT_EQ(models[0]->transform().parent(), &car.Grp_BodyPlusBlobShadow->transform()) << name;
    EXPECT_FLOAT_EQ(models[0]->transform().localPosition().y, c.modelY) << name;
    EXPECT_TRUE(models[0]->GetComponent<MeshRenderer>()->enabled()) << name;
    ASSERT_EQ(Clones(p.scene(), "Burst").size(), 1u) << name;
    EXPECT_EQ(Clones(p.scene(), "Burst")[0]->transform().parent(), nullptr) << name;
    EXPECT_FLOAT_EQ(powers.mainBgSnd->pitch, c.musicPitch) << name;
    EXPECT_EQ(skid->enabled(), !charge) << name;
    EXPECT_EQ(car.audio_->isPlaying(), !charge) << name;
    EXPECT_EQ(powers.bullLoopSnd->isPlaying(), c.state == State::Bull) << name;
    EXPECT_EQ(powers.horseLoopSnd->isPlaying(), c.state == State::Horse) << name;

    p.g.Run(2.0);
    EXPECT_EQ(car.MaxSpeed, c.base) << name;
    EXPECT_EQ(powers.normalSpeed, c.base) << name;
    EXPECT_FALSE(car.isBullPowerOn || car.isHorsePowerOn || car.isTankModeOn) << name;
    EXPECT_FALSE(powers.isTankActive) << name;
    for (MeshRenderer* r : own) EXPECT_TRUE(r->enabled()) << name << " " << r->gameObject().name();
    EXPECT_TRUE(Clones(p.scene(), c.model).empty()) << name;
    // A second burst where the model went (the first lasts 3 s).
    EXPECT_EQ(Clones(p.scene(), "Burst").size(), 2u) << name;
    EXPECT_FLOAT_EQ(powers.mainBgSnd->pitch, 1.0f) << name;
    EXPECT_TRUE(skid->enabled()) << name;
    EXPECT_TRUE(car.audio_->isPlaying()) << name;
    EXPECT_FALSE(powers.bullLoopSnd->isPlaying() || powers.horseLoopSnd->isPlaying()) << name;
  }
}

TEST(PowerStates, WithoutPowerControlsAChargeShowsNoModelAndStillEnds) {
  DrivingGround g;
  g.Build({CarSpot{}});
  CarController& car = g.car(0);
  g.Run(0.3);
  car.CallActivateBullPower(1.0f);
  EXPECT_TRUE(car.isBullPowerOn);
  EXPECT_FLOAT_EQ(car.MaxSpeed, 2.75f);
  g.Run(1.1);
  EXPECT_FALSE(car.isBullPowerOn);
  EXPECT_EQ(car.MaxSpeed, 3.0f);
  for (MeshRenderer* r : OwnRenderers(car)) EXPECT_TRUE(r->enabled());
}

TEST(PowerStates, AFrozenCarStandsStillAndThenGoesOnWithTheSpeedItHad) {
  PowerGround p;
  CarController& car = p.car();
  RigidBody& body = p.g.body(0);
  p.g.Key(KeyCode::UpArrow, true);
  p.g.Run(1.5);
  const Vector3 before = body.velocity();
  ASSERT_GT(math::Magnitude(before), 1.0f);
  car.CallFreezeCar(1.0f);
  const Vector3 at = body.position();
  for (int i = 0; i < 4; ++i) {
    p.g.Run(0.2);
    EXPECT_LT(math::Distance(body.position(), at), 1e-4f) << i;
  }
  ASSERT_GT(p.g.SecondsUntil([&] { return !car.HasPowerState(State::Frozen); }, 0.5), 0.0);
  EXPECT_FALSE(body.isKinematic());
  EXPECT_LT(math::Distance(body.velocity(), before), 0.1f * math::Magnitude(before));
}

TEST(PowerStates, ASlowedCarTurnsBlackAndGetsItsOwnColoursBack) {
  PowerGround p;
  CarController& car = p.car();
  std::vector<std::pair<MeshRenderer*, Vector4>> own;
  for (MeshRenderer* r : OwnRenderers(car)) own.emplace_back(r, r->tint);
  // The painted body is not white.
  ASSERT_TRUE(std::any_of(own.begin(), own.end(), [](const auto& e) { return e.second != Vector4(1.0f); }));
  car.CallSlowDown(1.0f);
  car.CallSlowDown(2.0f);  // a second hit while black
  for (const auto& [r, tint] : own) EXPECT_EQ(r->tint, Vector4(0.0f, 0.0f, 0.0f, 1.0f)) << r->gameObject().name();
  p.g.Run(1.1);
  for (const auto& [r, tint] : own) EXPECT_EQ(r->tint, Vector4(0.0f, 0.0f, 0.0f, 1.0f)) << r->gameObject().name();
  p.g.Run(1.0);
  for (const auto& [r, tint] : own) EXPECT_EQ(r->tint, tint) << r->gameObject().name();
}

TEST(PowerStates, EffectsSitOnTheBodyAndGoAwayOnTime) {
  struct Case {
    State state;
    float duration;
    bool placed;  // put at the body's centre, tilted
    float scale;
    double gone;  // seconds after the start
  };
  for (const Case& c : {Case{State::Frozen, 2.0f, true, 0.5f, 2.0}, Case{State::Burning, 2.0f, false, 1.0f, 2.0},
                        Case{State::Slowed, 5.0f, true, 1.0f, 3.0}}) {
    const std::string name(CarController::PowerStateName(c.state));
    PowerGround p;
    CarController& car = p.car();
    Start(car, c.state, c.duration, p.tank, p.effect);
    std::vector<GameObject*> fx = Clones(p.scene(), "Effect");
    ASSERT_EQ(fx.size(), 1u) << name;
    const Transform& t = fx[0]->transform();
    EXPECT_EQ(t.parent(), &car.Grp_BodyPlusBlobShadow->transform()) << name;
    EXPECT_FLOAT_EQ(t.localPosition().y, c.placed ? 0.0f : 0.05f) << name;
    EXPECT_GT(std::abs(glm::dot(t.localRotation(), math::Euler(c.placed ? -90.0f : 0.0f, 0.0f, 0.0f))), 0.9999f) << name;
    EXPECT_FLOAT_EQ(t.localScale().x, c.scale) << name;
    p.g.Run(c.gone - 0.1);
    EXPECT_EQ(Clones(p.scene(), "Effect").size(), 1u) << name;
    p.g.Run(0.2);
    EXPECT_TRUE(Clones(p.scene(), "Effect").empty()) << name;
  }
}

TEST(PowerStates, OverlappingStatesCombineAndTheCarsOwnValuesComeBackAfterTheLast) {
  enum class Act { Freeze, Fire, Slow, Pause };
  struct Step {
    double at;
    Act act;
    float duration = 0.0f;
  };
  struct Check {
    double at;
    float maxSpeed, force;
    bool held;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<Check> checks;
  };
  const float frozen = CarController::kMinSpeedCap;
  const std::vector<Case> cases = {
      {"two freezes", {{0.0, Act::Freeze, 2.0f}, {1.0, Act::Freeze, 2.0f}},
       {{1.5, frozen, 150.0f, true}, {2.5, frozen, 150.0f, true}, {3.5, 5.0f, 150.0f, false}}},
      {"two fires", {{0.0, Act::Fire, 2.0f}, {1.0, Act::Fire, 2.0f}},
       {{1.5, 3.0f, 2400.0f, false}, {2.5, 3.0f, 2400.0f, false}, {3.5, 5.0f, 150.0f, false}}},
      {"fire during slow-down", {{0.0, Act::Slow, 3.0f}, {1.0, Act::Fire, 1.0f}},
       {{1.5, 1.0f, 2400.0f, false}, {2.5, 1.0f, 150.0f, false}, {3.5, 5.0f, 150.0f, false}}},
      {"slow-down during fire", {{0.0, Act::Fire, 3.0f}, {1.0, Act::Slow, 1.0f}},
       {{1.5, 1.0f, 2400.0f, false}, {2.5, 3.0f, 2400.0f, false}, {3.5, 5.0f, 150.0f, false}}},
      {"freeze during fire", {{0.0, Act::Fire, 3.0f}, {1.0, Act::Freeze, 1.0f}},
       {{1.5, frozen, 2400.0f, true}, {2.5, 3.0f, 2400.0f, false}, {3.5, 5.0f, 150.0f, false}}},
      {"freeze on a paused car", {{0.0, Act::Pause}, {0.5, Act::Freeze, 1.0f}, {2.0, Act::Pause}},
       {{1.0, frozen, 150.0f, true}, {1.8, 5.0f, 150.0f, true}, {2.5, 5.0f, 150.0f, false}}},
      {"pause toggled during a freeze", {{0.0, Act::Freeze, 2.0f}, {0.5, Act::Pause}, {1.0, Act::Pause}},
       {{1.5, frozen, 150.0f, true}, {2.5, 5.0f, 150.0f, false}}},
  };
  for (const Case& c : cases) {
    PowerGround p;
    CarController& car = p.car();
    SetBase(car);
    std::size_t step = 0, check = 0;
    const double t0 = p.g.Now();
    while (check < c.checks.size()) {
      const double t = p.g.Now() - t0 + 1e-6;
      for (; step < c.steps.size() && c.steps[step].at <= t; ++step) {
        const Step& s = c.steps[step];
        switch (s.act) {
          case Act::Freeze: car.CallFreezeCar(s.duration); break;
          case Act::Fire: car.CallFireCar(s.duration); break;
          case Act::Slow: car.CallSlowDown(s.duration); break;
          case Act::Pause: car.Pause(); break;
        }
      }
      if (c.checks[check].at <= t) {
        const Check& k = c.checks[check++];
        EXPECT_EQ(car.MaxSpeed, k.maxSpeed) << c.name << " at " << k.at;
        EXPECT_EQ(car.Force, k.force) << c.name << " at " << k.at;
        EXPECT_EQ(car.b_Pause, k.held) << c.name << " at " << k.at;
        continue;
      }
      p.g.Run(0.02);
    }
    ExpectBase(car, c.name);
    EXPECT_FALSE(car.GetComponent<RigidBody>()->isKinematic()) << c.name;
    // Every state that started has ended.
    std::vector<std::string> events = p.StateEvents();
    for (const char* s : {"frozen", "burning", "slowed"})
      EXPECT_EQ(std::count(events.begin(), events.end(), std::string("state_start:") + s + "@1"),
                std::count(events.begin(), events.end(), std::string("state_end:") + s + "@1"))
          << c.name << " " << s;
  }
}

TEST(PowerStates, AChargeDuringTheNitroBoostReturnsToTheCarsOwnTopSpeed) {
  PowerGround p(true);
  CarController& car = p.car();
  NitrosHandler& powers = *p.powers;
  ASSERT_EQ(powers.normalSpeed, 3.0f);
  // The nitro is boosting: its ramp holds the top speed above the car's own.
  car.AddModifier(game::CarValue::TopSpeed, game::ModifierRule::Override, 4.5f, "nitro");
  ASSERT_EQ(car.MaxSpeed, 4.5f);
  car.CallActivateBullPower(1.0f);
  EXPECT_FLOAT_EQ(car.MaxSpeed, 2.75f);
  p.g.Run(0.05);
  EXPECT_FLOAT_EQ(car.MaxSpeed, 2.75f);
  EXPECT_FLOAT_EQ(powers.normalSpeed, 2.75f);
  p.g.Run(1.1);
  EXPECT_EQ(car.MaxSpeed, 3.0f);
  EXPECT_EQ(powers.normalSpeed, 3.0f);
}

TEST(PowerStates, ATankStartedDuringAChargeLeavesTheCarVisibleOnceBothEnd) {
  PowerGround p(true);
  CarController& car = p.car();
  NitrosHandler& powers = *p.powers;
  const std::vector<MeshRenderer*> own = OwnRenderers(car);
  car.CallActivateBullPower(1.0f);
  p.g.Run(0.3);
  powers.isTankActive = true;
  car.CallActivateTanker(p.tank, 2.0f);
  EXPECT_FLOAT_EQ(car.MaxSpeed, 2.5f);  // the latest transform's
  p.g.Run(0.8);                         // the bull has ended
  EXPECT_FALSE(car.isBullPowerOn);
  EXPECT_TRUE(car.isTankModeOn);
  EXPECT_FLOAT_EQ(car.MaxSpeed, 2.5f);
  for (MeshRenderer* r : own) EXPECT_FALSE(r->enabled()) << r->gameObject().name();
  EXPECT_TRUE(Clones(p.scene(), "Bull").empty());
  ASSERT_EQ(Clones(p.scene(), "Tank").size(), 1u);
  EXPECT_TRUE(Clones(p.scene(), "Tank")[0]->GetComponent<MeshRenderer>()->enabled());
  p.g.Run(1.5);
  EXPECT_FALSE(car.isTankModeOn);
  EXPECT_FALSE(powers.isTankActive);
  for (MeshRenderer* r : own) EXPECT_TRUE(r->enabled()) << r->gameObject().name();
  EXPECT_TRUE(Clones(p.scene(), "Tank").empty());
  EXPECT_EQ(car.MaxSpeed, 3.0f);
  EXPECT_EQ(powers.normalSpeed, 3.0f);
  EXPECT_FALSE(car.isCarHidden());
}

// Two computer cars side by side, the second pressing on the first's right flank: the first
// eases off its drive force for a while and takes it back.
TEST(PowerStates, AFireAndTheDriversYieldOverlappingInEitherOrderEndWithTheCarsOwnForce) {
  struct Check {
    double at;
    float force;
  };
  struct Case {
    const char* name;
    double fireAt;
    float fireFor;
    std::vector<Check> checks;  // the yield runs from 0 to about 4 s, easing off 80 from 1 s to 2 s
  };
  const float own = 120.0f;
  const std::vector<Case> cases = {
      {"yield during fire", 0.0, 6.0f, {{0.5, 2400.0f}, {3.0, 2320.0f}, {5.0, 2400.0f}, {6.5, own}}},
      {"fire ending during a yield that began while burning", 0.0, 2.5f, {{1.5, 2400.0f - 40.0f}, {3.0, own - 80.0f}, {4.5, own}}},
      // The yield eases off on top of whatever force the car has, the fire's too, and gives back
      // exactly what it took when it ends.
      {"fire during yield, ending after it", 1.5, 4.0f, {{3.0, 2400.0f - 80.0f}, {5.0, 2400.0f}, {6.0, own}}},
      {"fire during yield, ending within it", 1.5, 1.0f, {{2.0, 2400.0f - 80.0f}, {3.0, own - 80.0f}, {4.5, own}}},
  };
  for (const Case& c : cases) {
    DrivingGround g;
    GameObject* targets[2]{};
    g.Build({CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, true}, CarSpot{{0.25f, 0.2f, 0.0f}, 0.0f, true}}, [&](Scene& s) {
      for (int n = 1; n <= 2; ++n) targets[n - 1] = s.CreateObject("P" + std::to_string(n) + "_Target_Part2");
    });
    for (std::size_t i = 0; i < 2; ++i) {
      g.car(i).GetComponent<CarAI>()->b_Impact = true;
      g.car(i).GetComponent<CarAI>()->Target = targets[i];
      // Past the finish: two computer cars standing still would be respawned as stuck.
      g.car(i).MarkRaceFinished();
    }
    g.Run(0.6);
    CarController& car = g.car(0);
    CarAI& ai = *car.GetComponent<CarAI>();
    ASSERT_EQ(car.Force, own);
    const double t0 = g.Now();
    bool fired = false;
    std::size_t check = 0;
    if (c.fireAt == 0.0) {
      car.CallFireCar(c.fireFor);
      fired = true;
    }
    ai.CheckObstacles();  // sees the car on its right once: one yield
    ASSERT_TRUE(ai.IsSequenceRunning(CarAI::kTakeDecision)) << c.name;
    while (check < c.checks.size()) {
      g.Run(0.02);
      const double t = g.Now() - t0 + 1e-6;
      if (!fired && t >= c.fireAt) {
        car.CallFireCar(c.fireFor);
        fired = true;
      }
      if (t >= c.checks[check].at) {
        EXPECT_NEAR(car.Force, c.checks[check].force, 2.0f) << c.name << " at " << c.checks[check].at;
        ++check;
      }
    }
    EXPECT_FALSE(ai.IsSequenceRunning(CarAI::kTakeDecision)) << c.name;
    EXPECT_FALSE(car.HasPowerState(State::Burning)) << c.name;
    EXPECT_NEAR(car.Force, own, 1e-3f) << c.name;
  }
}

TEST(PowerStates, AStateCutShortByTheCarsDeactivationStillEndsAndGivesEverythingBack) {
  for (State s : {State::Frozen, State::Burning, State::Slowed, State::Bull, State::Horse, State::Tank}) {
    const std::string name(CarController::PowerStateName(s));
    PowerGround p(true);
    CarController& car = p.car();
    NitrosHandler& powers = *p.powers;
    powers.isTankActive = s == State::Tank;
    std::vector<std::pair<MeshRenderer*, Vector4>> own;
    for (MeshRenderer* r : OwnRenderers(car)) own.emplace_back(r, r->tint);
    Start(car, s, 5.0f, p.tank);
    p.g.Run(0.5);
    ASSERT_TRUE(car.HasPowerState(s)) << name;
    car.gameObject().SetActive(false);
    p.g.Run(0.1);
    EXPECT_FALSE(car.HasPowerState(s)) << name;
    EXPECT_EQ(car.MaxSpeed, 3.0f) << name;
    EXPECT_EQ(powers.normalSpeed, 3.0f) << name;
    EXPECT_EQ(car.Force, 120.0f) << name;
    EXPECT_FALSE(car.IsHeldBy(Hold::Freeze)) << name;
    EXPECT_FALSE(car.isBullPowerOn || car.isHorsePowerOn || car.isTankModeOn || powers.isTankActive) << name;
    EXPECT_FALSE(car.isCarHidden()) << name;
    for (const auto& [r, tint] : own) {
      EXPECT_TRUE(r->enabled()) << name << " " << r->gameObject().name();
      EXPECT_EQ(r->tint, tint) << name << " " << r->gameObject().name();
    }
    EXPECT_TRUE(car.GetComponent<Zev_Skid>()->enabled()) << name;
    EXPECT_FLOAT_EQ(powers.mainBgSnd->pitch, 1.0f) << name;
    for (const char* model : {"Bull", "Horse", "Tank"}) EXPECT_TRUE(Clones(p.scene(), model).empty()) << name;
    EXPECT_EQ(p.StateEvents(), (std::vector<std::string>{"state_start:" + name + "@1", "state_end:" + name + "@1"}));

    // Back on the road, the car drives.
    car.gameObject().SetActive(true);
    p.g.Key(KeyCode::UpArrow, true);
    p.g.Run(1.0);
    EXPECT_GT(math::Magnitude(p.g.body(0).velocity()), 0.5f) << name;
  }
}

TEST(PowerStates, AStateCutShortByStoppingTheCarsSequencesStillEnds) {
  PowerGround p;
  CarController& car = p.car();
  car.CallFreezeCar(5.0f);
  car.CallFireCar(5.0f);
  p.g.Run(0.2);
  car.StopAllSequences();
  p.g.Run(0.1);
  EXPECT_FALSE(car.HasPowerState(State::Frozen) || car.HasPowerState(State::Burning));
  EXPECT_FALSE(car.b_Pause);
  EXPECT_EQ(car.MaxSpeed, 3.0f);
  EXPECT_EQ(car.Force, 120.0f);
}

TEST(PowerStates, UnloadingTheSceneDuringStatesTouchesNothing) {
  PowerGround p(true);
  p.g.engine.RegisterScene("Empty", [](Scene& s) { s.CreateObject("Nothing"); });
  CarController& car = p.car();
  for (State s : {State::Frozen, State::Burning, State::Slowed, State::Bull, State::Tank}) Start(car, s, 5.0f, p.tank, p.effect);
  p.g.Run(0.2);
  const std::size_t before = p.StateEvents().size();
  ASSERT_EQ(before, 5u);
  p.g.engine.LoadScene("Empty");
  p.g.Run(0.1);
  EXPECT_EQ(p.StateEvents().size(), before);
}

TEST(PowerStates, StatesStartedByOthersCombineWithTheTimedOnes) {
  PowerGround p(false, {CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, true}});
  CarController& car = p.car();
  SetBase(car);
  CarController::StateValues crawl;
  crawl.maxSpeed = 0.5f;
  const int caught = car.BeginPowerState(State::Caught, crawl);
  EXPECT_NE(caught, 0);
  car.CallFireCar(1.0f);
  EXPECT_EQ(car.MaxSpeed, 0.5f);  // the slower inflicted state wins
  EXPECT_EQ(car.Force, 2400.0f);
  // A change to the car's own top speed while states are on comes back at the end.
  car.SetBaseMaxSpeed(4.0f);
  EXPECT_EQ(car.BaseMaxSpeed(), 4.0f);
  EXPECT_EQ(car.MaxSpeed, 0.5f);
  p.g.Run(1.1);
  EXPECT_EQ(car.MaxSpeed, 0.5f);
  EXPECT_EQ(car.Force, 150.0f);
  car.EndPowerState(caught);
  car.EndPowerState(caught);  // ending twice does nothing
  EXPECT_EQ(car.MaxSpeed, 4.0f);
  EXPECT_EQ(p.StateEvents(), (std::vector<std::string>{"state_start:caught@1", "state_start:burning@1", "state_end:burning@1",
                                                       "state_end:caught@1"}));
}

TEST(PowerStates, TheChargingBullKnocksACarAsideABoundedWayAndTheCarGripsAgain) {
  struct Case {
    const char* name;
    float standX;  // where the standing car is across the bull's line (m)
    float away;    // the side it must go: +1 right (+x), -1 left
  };
  // Cars nearly on the bull's line: pushed straight ahead they would hardly move sideways (a
  // glancing blow farther out spins a car aside by itself).
  for (const Case c : {Case{"dead ahead: to the bull's right", 0.0f, 1.0f}, Case{"a little right of its line", 0.03f, 1.0f},
                       Case{"a little left of it", -0.03f, -1.0f}}) {
    SCOPED_TRACE(c.name);
    // The bull starts 2 m behind a car standing on or just beside its line.
    PowerGround p(false, {CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, false}, CarSpot{{c.standX, 0.2f, 2.0f}, 0.0f, false}});
    CarController& bull = p.car(0);
    CarController& struck = p.car(1);
    const Vector3 start = struck.transform().position();
    bull.CallActivateBullPower(5.0f);
    bull.Btn_AccelerationActivate();
    // The hit: the standing car starts to move. The bull stops where it is, so that what moves
    // the car from here on is the knock alone.
    ASSERT_GT(p.g.SecondsUntil([&] { return math::Distance(struck.transform().position(), start) > 0.02f; }, 3.0), 0.0);
    bull.SetHold(Hold::PauseBroadcast, true);
    EXPECT_TRUE(struck.isKnocked());
    float highest = start.y;
    float farthest = 0.0f;
    p.g.RunUntil(
        [&] {
          highest = std::max(highest, struck.transform().position().y);
          farthest = std::max(farthest, (struck.transform().position().x - start.x) * c.away);
          return false;
        },
        2.0);
    const Vector3 end = struck.transform().position();
    // Shoved away from the line by about a car length or two (the car is 0.4 m long), never
    // lifted off the road.
    EXPECT_GT((end.x - start.x) * c.away, 0.3f);
    EXPECT_LT(farthest, 1.0f);
    EXPECT_LT(highest - start.y, 0.1f);
    // The grip is back: the knock is over, the car stands on its four wheels and no longer
    // slides sideways (it may still roll on a little from the bull's push).
    EXPECT_FALSE(struck.isKnocked());
    EXPECT_GT(struck.CoeffZ, 1.0f);
    EXPECT_EQ(struck.NumberOfWheelThatTouchGround, 4);
    EXPECT_LT(std::fabs(p.g.body(1).velocity().x), 0.05f);
    const auto hits = p.g.EventsNamed("hit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Int("car"), 2);
    EXPECT_EQ(hits[0].Text("by"), "bull");
  }
}

TEST(PowerStates, AKnockShovesOnceAndNeverAHeldCar) {
  struct Case {
    const char* name;
    bool frozenFirst;
    float sideways;  // m/s across the charger's line right after two knocks
    int hits;
  };
  for (const Case c : {Case{"knocked twice in a row", false, 1.1f, 1}, Case{"frozen", true, 0.0f, 0}}) {
    SCOPED_TRACE(c.name);
    // A standing charger facing +z and a car 1 m to its right.
    PowerGround p(false, {CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, false}, CarSpot{{1.0f, 0.2f, 0.5f}, 0.0f, false}});
    CarController& struck = p.car(1);
    if (c.frozenFirst) struck.CallFreezeCar(2.0f);
    struck.KnockAside(p.car(0));
    struck.KnockAside(p.car(0));
    EXPECT_EQ(struck.isKnocked(), c.hits > 0);
    EXPECT_NEAR(p.g.body(1).velocity().x, c.sideways, 0.02f);
    EXPECT_EQ(static_cast<int>(p.g.EventsNamed("hit").size()), c.hits);
  }
}

TEST(PowerStates, AToughCarIsShovedLessAndGripsSooner) {
  // The knock's shove and its slide scale by 1.25 - 0.5 x toughness: 1.1 m/s across the line and
  // 0.7 s at the middle toughness, 1.375 m/s and 0.875 s for the frailest car, 0.825 m/s and
  // 0.525 s for the toughest. 0.72 s after the hit only the frailest car still slides.
  struct Case {
    float toughness;
    float sideways;
    bool knockedAt07;  // still sliding 0.72 s after the hit
  };
  for (const Case c : {Case{0.0f, 1.375f, true}, Case{0.5f, 1.1f, false}, Case{1.0f, 0.825f, false}}) {
    SCOPED_TRACE(c.toughness);
    PowerGround p(false, {CarSpot{{0.0f, 0.2f, 0.0f}, 0.0f, false}, CarSpot{{1.0f, 0.2f, 0.5f}, 0.0f, false}});
    CarController& struck = p.car(1);
    struck.toughness = c.toughness;
    struck.KnockAside(p.car(0));
    EXPECT_NEAR(p.g.body(1).velocity().x, c.sideways, 0.02f);
    p.g.Run(0.5);
    EXPECT_TRUE(struck.isKnocked());  // every car slides for more than 0.5 s
    p.g.Run(0.22);
    EXPECT_EQ(struck.isKnocked(), c.knockedAt07);
  }
}
