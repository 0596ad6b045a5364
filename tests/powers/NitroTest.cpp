// The nitro: the boost while the button is held, the charge running down and falling back once
// spent, a charge consumed and the gauge refilled, partial charges kept, the last charge, no
// charge, a charge time of zero, the sounds, the speed effect and the race's events.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/powers/PowerControlsFixture.h"

using namespace platform;
using testing_support::PowerControls;
using PowerType = game::PowerPickUp::PowerType;

namespace {

constexpr float kNormal = 3.0f;   // the test car's top speed
constexpr float kBoosted = 4.5f;  // with the fixture's extra 1.5

std::vector<std::string> NitroStates(PowerControls& p) {
  std::vector<std::string> out;
  for (const auto& e : p.ground.events)
    if (e.name == "state_start" || e.name == "state_end")
      if (const auto* s = e.Find("state"); s && std::get<std::string>(*s) == "nitro") out.push_back(e.name);
  return out;
}

std::vector<std::int64_t> NitroUses(PowerControls& p) {
  std::vector<std::int64_t> out;
  for (const auto& e : p.ground.EventsNamed("power"))
    if (std::get<std::string>(*e.Find("power")) == "Nitro") out.push_back(std::get<std::int64_t>(*e.Find("left")));
  return out;
}

// Holds the nitro button for `frames` frames of 0.02 s.
void Hold(PowerControls& p, int frames) {
  p.nh->UseNitroPowerPressed();
  p.Frames(frames);
}
void Release(PowerControls& p, int frames = 1) {
  p.nh->UseNitroPowerRelease();
  p.Frames(frames);
}

TEST(NitroTest, TheCarIsBoundWithItsNormalAndBoostedTopSpeeds) {
  PowerControls p;
  p.StartRace();
  EXPECT_EQ(p.nh->carController.get(), &p.car());
  EXPECT_FLOAT_EQ(p.nh->normalSpeed, kNormal);
  EXPECT_FLOAT_EQ(p.nh->acceleratedSpeed, kBoosted);
  EXPECT_FLOAT_EQ(p.gauge->fillAmount(), 1.0f);
}

TEST(NitroTest, ACarWithANitroOfItsOwnBoostsByThatAndOneWithoutByTheRaces) {
  for (const auto& [own, boosted] : {std::pair{2.2f, kNormal + 2.2f}, std::pair{0.0f, kBoosted}}) {
    SCOPED_TRACE(own);
    PowerControls p;
    p.car().nitroBoost = own;
    p.StartRace();
    EXPECT_FLOAT_EQ(p.nh->acceleratedSpeed, boosted);
  }
}

TEST(NitroTest, HoldingPastTheChargeFallsBackWhileHeldAndTheReleaseConsumesOneCharge) {
  PowerControls p;
  p.StartRace();
  Hold(p, 50);  // 1 s of boost
  EXPECT_GT(p.car().MaxSpeed, kNormal + 0.5f);
  EXPECT_LT(p.car().MaxSpeed, kBoosted);
  EXPECT_TRUE(p.car().b_btn_Acce);
  EXPECT_TRUE(p.nh->isNitrosAccelerated);
  EXPECT_TRUE(p.speedEffect->activeSelf());
  EXPECT_NEAR(p.gauge->fillAmount(), 2.0f / 3.0f, 0.01f);

  // Run to the frame the charge is spent, then one more: the fall-back is 20 x dt of the gap.
  p.ground.RunUntil([&] { return p.nh->nitroActiveTime <= 0.0f; }, 3.0);
  const float atSpent = p.car().MaxSpeed;
  ASSERT_GT(atSpent - kNormal, 0.1f);
  p.Frames(1);
  EXPECT_NEAR(p.car().MaxSpeed - kNormal, (atSpent - kNormal) * (1.0f - 20.0f * 0.02f), 1e-4f);
  p.Frames(60);
  EXPECT_LE(std::abs(p.car().MaxSpeed - kNormal), 0.1f);
  EXPECT_TRUE(p.car().b_btn_Acce);  // still held for the player
  EXPECT_FALSE(p.speedEffect->activeSelf());
  EXPECT_FLOAT_EQ(p.gauge->fillAmount(), 0.0f);
  EXPECT_EQ(p.nh->nitroCount, 5);  // nothing consumed while held

  Release(p);
  EXPECT_EQ(p.nh->nitroCount, 4);
  EXPECT_EQ(p.prefs().GetInt("NitroCount", 5), 4);
  EXPECT_EQ(p.Label(PowerType::Nitro)->text, "x4");
  EXPECT_FLOAT_EQ(p.gauge->fillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(p.car().MaxSpeed, kNormal);
  EXPECT_FALSE(p.car().b_btn_Acce);
  EXPECT_FALSE(p.nh->isNitrosAccelerated);
  EXPECT_EQ(NitroStates(p), (std::vector<std::string>{"state_start", "state_end"}));
  EXPECT_EQ(NitroUses(p), std::vector<std::int64_t>{4});
}

TEST(NitroTest, ReleasingHalfWayKeepsTheRestOfTheCharge) {
  PowerControls p;
  p.StartRace();
  Hold(p, 75);  // 1.5 s of 3
  Release(p);
  EXPECT_NEAR(p.nh->nitroActiveTime, 1.5f, 0.03f);
  EXPECT_NEAR(p.gauge->fillAmount(), 0.5f, 0.01f);
  EXPECT_EQ(p.nh->nitroCount, 5);
  EXPECT_FALSE(p.car().b_btn_Acce);
  EXPECT_EQ(NitroStates(p), (std::vector<std::string>{"state_start", "state_end"}));
  p.Frames(50);
  EXPECT_FLOAT_EQ(p.car().MaxSpeed, kNormal);  // back to normal, exactly
  EXPECT_NEAR(p.gauge->fillAmount(), 0.5f, 0.01f);
  EXPECT_TRUE(NitroUses(p).empty());

  // The next press goes on with the same charge.
  Hold(p, 80);
  EXPECT_LE(p.nh->nitroActiveTime, 0.0f);
  Release(p);
  EXPECT_EQ(p.nh->nitroCount, 4);
  EXPECT_FLOAT_EQ(p.gauge->fillAmount(), 1.0f);
}

TEST(NitroTest, TheLastChargeIsUsableAndThenTheButtonIsDead) {
  PowerControls p([](game::PrefsStore& prefs) { prefs.SetInt("NitroCount", 1); });
  p.StartRace();
  Hold(p, 160);
  Release(p);
  EXPECT_EQ(p.nh->nitroCount, 0);
  EXPECT_EQ(p.Label(PowerType::Nitro)->text, "x0");
  EXPECT_FLOAT_EQ(p.gauge->fillAmount(), 1.0f);
  EXPECT_EQ(p.prefs().GetInt("NitroCount", 5), 0);

  Hold(p, 30);
  EXPECT_FALSE(p.nh->isNitroActive);
  EXPECT_FLOAT_EQ(p.car().MaxSpeed, kNormal);
  EXPECT_FLOAT_EQ(p.gauge->fillAmount(), 1.0f);
  EXPECT_EQ(NitroUses(p), std::vector<std::int64_t>{0});
}

struct DeadCase {
  const char* what;
  std::function<void(game::PrefsStore&)> keys;
  float gauge;  // the gauge it shows
};

TEST(NitroTest, NoChargeOrNoChargeTimeGivesNoBoostAndNoNonsense) {
  const std::vector<DeadCase> cases = {
      {"no charge left", [](game::PrefsStore& s) { s.SetInt("NitroCount", 0); }, 1.0f},
      {"a charge time of 0", [](game::PrefsStore& s) { s.SetInt("NitrosTime", 0); }, 0.0f},
      {"a negative charge time", [](game::PrefsStore& s) { s.SetInt("NitrosTime", -3); }, 0.0f},
  };
  for (const DeadCase& c : cases) {
    SCOPED_TRACE(c.what);
    PowerControls p(c.keys);
    const int count = p.prefs().GetInt("NitroCount", 5);
    p.StartRace();
    Hold(p, 100);
    EXPECT_FALSE(p.nh->isNitroActive);
    EXPECT_FLOAT_EQ(p.car().MaxSpeed, kNormal);
    EXPECT_FALSE(p.car().b_btn_Acce);
    EXPECT_FALSE(std::isnan(p.gauge->fillAmount()));
    EXPECT_FLOAT_EQ(p.gauge->fillAmount(), c.gauge);
    Release(p, 20);
    EXPECT_EQ(p.nh->nitroCount, count);
    EXPECT_FALSE(std::isnan(p.gauge->fillAmount()));
    EXPECT_TRUE(NitroStates(p).empty());
    EXPECT_TRUE(NitroUses(p).empty());
  }
}

TEST(NitroTest, TheButtonWaitsForTheStartAndForARespawn) {
  PowerControls p;
  p.Frames(100);  // 2 s: the car is bound, the race has not started
  Hold(p, 20);
  EXPECT_FALSE(p.nh->isNitroActive);
  EXPECT_FLOAT_EQ(p.car().MaxSpeed, kNormal);
  p.StartRace();
  p.car().RespawnTheCar();
  Hold(p, 20);
  EXPECT_FALSE(p.nh->isNitroActive);
  while (p.car().b_CarIsRespawning) p.Frames(1);  // back on the road
  Hold(p, 5);
  EXPECT_TRUE(p.nh->isNitroActive);
}

TEST(NitroTest, ANitroThatAddsNoSpeedStillLetsGoOfTheAcceleratorAndUsesItsCharge) {
  PowerControls p({}, [](game::NitrosHandler& nh) { nh.nitroExtraSpeed = 0.0f; });
  p.StartRace();
  Hold(p, 160);
  EXPECT_TRUE(p.car().b_btn_Acce);
  Release(p);
  EXPECT_FALSE(p.car().b_btn_Acce);
  EXPECT_EQ(p.nh->nitroCount, 4);
  EXPECT_FLOAT_EQ(p.gauge->fillAmount(), 1.0f);
  EXPECT_EQ(NitroStates(p), (std::vector<std::string>{"state_start", "state_end"}));
}

TEST(NitroTest, TheStartSoundLeadsIntoTheLoopAndBothStopAtTheRelease) {
  PowerControls p;
  p.StartRace();
  Hold(p, 2);
  EXPECT_TRUE(p.startSound->isPlaying());
  EXPECT_FALSE(p.loopSound->isPlaying());
  Hold(p, 30);  // 0.64 s: the loop comes in 0.3 s before the 1 s start clip ends
  EXPECT_FALSE(p.loopSound->isPlaying());
  Hold(p, 10);
  EXPECT_TRUE(p.loopSound->isPlaying());
  EXPECT_EQ(p.loopSound->playCount(), 1);
  EXPECT_EQ(p.startSound->playCount(), 1);
  Release(p);
  EXPECT_FALSE(p.startSound->isPlaying());
  EXPECT_FALSE(p.loopSound->isPlaying());
  EXPECT_FLOAT_EQ(p.startSound->volume, 0.5f);
  EXPECT_FLOAT_EQ(p.loopSound->volume, 0.5f);
  EXPECT_FALSE(p.speedEffect->activeSelf());
}

TEST(NitroTest, ReleasedDuringTheStartSoundTheLoopNeverComes) {
  PowerControls p;
  p.StartRace();
  Hold(p, 10);
  Release(p, 60);
  EXPECT_FALSE(p.loopSound->isPlaying());
  EXPECT_EQ(p.loopSound->playCount(), 0);
}

}  // namespace
