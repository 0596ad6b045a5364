// The hub's lucky wheel: its table, its motion, its three kinds of spin and what each one pays,
// the screen that shows it, and a spin that a game's end interrupts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/WheelScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/clock/LocalClock.h"
#include "platform/random/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/text/FontSet.h"
#include "platform/text/ShapeText.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiLayout.h"
#include "progression/BonusCard.h"
#include "progression/CurrencyText.h"
#include "progression/LuckyWheelHandler.h"
#include "progression/RewardLedger.h"
#include "progression/SoundManager.h"
#include "saves/Keys.h"
#include "saves/PowerKeys.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/progression/HubFixture.h"

using namespace platform;
using namespace game;
using hub_test::Hub;

namespace {

const DateTime kNow(2024, 3, 10, 12, 0, 0);

// The hub on a clock that stands at kNow until a test moves it.
struct WheelHub {
  explicit WheelHub(std::uint64_t seed = 1, const std::string& profile = {}, bool keys = false)
      : clock(std::make_shared<FixedLocalClock>(kNow)), hub(EngineConfig{seed, true}, profile, keys) {
    LocalClock::Register(hub.engine, clock);
  }
  void Open() { hub.Open(); }
  // This period's free spin taken an hour ago: the bonus and diamond spins are on offer.
  void FreeSpinTaken() { hub.save().Save(keys::FreeSpin, kNow - TimeSpan::FromHours(1)); }
  LuckyWheelHandler* wheel() { return hub.scene().FindObjectOfType<LuckyWheelHandler>(); }
  GameObject* disc() { return wheel()->spinWheel.get(); }
  int Gold() { return hub.save().Load(keys::GoldCoins, keys::GoldCoinsDefault); }
  int Diamonds() { return hub.save().Load(keys::DiamondCoins, keys::DiamondCoinsDefault); }

  // The speed the next spin will draw: the scene's random source, copied.
  int NextSpeed() {
    Random copy = hub.scene().random();
    return copy.Range(35, 65);
  }
  // Turns the wheel so that the next spin rests on the centre of the sector at `settled`.
  void AimAt(float settled) {
    const float turned = PlanWheelSpin(0.0f, static_cast<float>(NextSpeed())).restAngle;
    disc()->transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, std::fmod(settled - turned + 720.0f, 360.0f)));
  }
  // Runs frames of 1 / fps until the wheel stands (or a minute passes); the seconds it took.
  double RunUntilStopped(double fps) {
    double t = 0.0;
    while (wheel()->isWheelRotated && t < 60.0) {
      hub.engine.RunFrames(1, 1.0 / fps);
      t += 1.0 / fps;
    }
    return t;
  }
  // A spin of the handler's, run to its announcement.
  void SpinAndShow(void (LuckyWheelHandler::*spin)()) {
    (wheel()->*spin)();
    RunUntilStopped(60.0);
    hub.engine.RunFrames(66);
  }

  // The sector the pointer shows: the one whose wedge lies in the pointer's direction from the
  // disc's centre, both read from the meshes as they stand in the world.
  int TypeUnderPointer() {
    const Vector3 centre = disc()->transform().position();
    const Vector3 pointer = glm::normalize(Centroid(*hub.Object("Wheel_Pointer")) - centre);
    EXPECT_GT(glm::dot(pointer, hub.Object("Wheel_Model")->transform().up()), 0.999f) << "the pointer stands at the top";
    int best = 0;
    float bestDot = -2.0f;
    for (int type = 1; type <= 8; ++type) {
      const float d = glm::dot(glm::normalize(Centroid(*hub.Object("Wheel_Sector_" + std::to_string(type))) - centre), pointer);
      if (d > bestDot) bestDot = d, best = type;
    }
    EXPECT_GT(bestDot, 0.999f) << "a sector's centre stands under the pointer";
    return best;
  }
  // The sector whose reward label rides highest round the ring.
  int TypeOfTopLabel() {
    int best = 0;
    float top = -1e9f;
    for (int type = 1; type <= 8; ++type) {
      const auto* rt = hub.Object("Wheel_Label_" + std::to_string(type))->GetComponent<RectTransform>();
      if (rt->anchoredPosition.y > top) top = rt->anchoredPosition.y, best = type;
    }
    return best;
  }
  static Vector3 Centroid(GameObject& o) {
    const Mesh& m = *o.GetComponent<MeshRenderer>()->mesh;
    Vector3 sum(0.0f);
    for (const Vertex& v : m.vertices) sum += v.position;
    return o.transform().TransformPoint(sum / static_cast<float>(m.vertices.size()));
  }

  std::shared_ptr<FixedLocalClock> clock;
  Hub hub;
};

GameObject* Selected(Hub& hub) {
  EventSystem* es = EventSystem::Current(hub.scene());
  return es ? es->currentSelectedGameObject().get() : nullptr;
}

// The whole circle's difference between two angles, 0 to 180.
float AngleApart(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

}  // namespace

// ---- The table and the motion ----------------------------------------------------------------

TEST(WheelTable, AStopAngleSettlesOnTheNearestSectorAndPaysItsRow) {
  struct Case {
    float stop, settled;
    int type;
    const char* text;
    int gold, diamonds;
    bool car, power;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 1, "+100 Gold Coins", 100, 0, false, false},
      {22.5f, 0.0f, 1, "+100 Gold Coins", 100, 0, false, false},     // 0.5 goes to the even 0
      {22.6f, 45.0f, 2, "+5 diamond", 0, 5, false, false},
      {67.5f, 90.0f, 3, "+New Car Unlocked", 0, 0, true, false},    // 1.5 goes to 2
      {112.5f, 90.0f, 3, "+New Car Unlocked", 0, 0, true, false},   // 2.5 goes to 2
      {135.0f, 135.0f, 4, "+1 Powerup", 0, 0, false, true},
      {157.5f, 180.0f, 5, "+1000 Gold Coins", 1000, 0, false, false},  // 3.5 goes to 4
      {202.5f, 180.0f, 5, "+1000 Gold Coins", 1000, 0, false, false},  // 4.5 goes to 4
      {230.0f, 225.0f, 6, "+10 Diamonds", 0, 10, false, false},
      {292.5f, 270.0f, 7, "Better Luck Next Time!", 0, 0, false, false},  // 6.5 goes to 6
      {315.0f, 315.0f, 8, "+1 Powerup", 0, 0, false, true},
      {337.5f, 360.0f, 1, "+100 Gold Coins", 100, 0, false, false},  // 7.5 goes to 8
      {350.0f, 360.0f, 1, "+100 Gold Coins", 100, 0, false, false},  // 7.8 goes to 8
      {359.99f, 360.0f, 1, "+100 Gold Coins", 100, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stop);
    EXPECT_EQ(SettleOnSector(c.stop), c.settled);
    const WheelReward& r = WheelRewardAt(c.stop);
    EXPECT_EQ(r.type, c.type);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.gold, c.gold);
    EXPECT_EQ(r.diamonds, c.diamonds);
    EXPECT_EQ(r.car, c.car);
    EXPECT_EQ(r.power, c.power);
  }
}

TEST(WheelMotion, TheSpinTurnsFrameByFrameAtSixtyHertzAndStopsAtTheFirstSlowEnoughFrame) {
  // From 10 degrees a frame the slow-down is exponential from the first frame: the speed after n
  // frames is 10 (59/60)^n, which is 0.05 or less from n = ceil(ln 200 / ln(60/59)) = 316 on, and
  // the turn by then is the sum of the speeds before it, 600 (1 - (59/60)^316).
  const WheelSpinPlan slow = PlanWheelSpin(0.0f, 10.0f);
  EXPECT_EQ(slow.frames(), 316);
  const double kept = std::pow(59.0 / 60.0, 316);
  EXPECT_NEAR(slow.turned.back(), 600.0 * (1.0 - kept), 1e-6);
  EXPECT_NEAR(slow.speeds.back(), 10.0 * kept, 1e-6);
  EXPECT_GT(slow.speeds[315], 0.05f);
  EXPECT_NEAR(slow.restAngle, 720.0 - 600.0 * (1.0 - kept), 1e-3);  // turning down from 0: z = -597.04 = 122.96
  EXPECT_EQ(slow.settledAngle, 135.0f);

  // From 20 the first 60 frames lose 1/6 each (20 - 10/60 n) and turn 20 + 19.83 + ... = 905.
  const WheelSpinPlan fast = PlanWheelSpin(90.0f, 20.0f);
  EXPECT_NEAR(fast.turned[1], 20.0, 1e-9);
  EXPECT_NEAR(fast.speeds[1], 20.0 - 1.0 / 6.0, 1e-5);
  EXPECT_NEAR(fast.turned[60], 905.0, 1e-6);
  EXPECT_NEAR(fast.seconds(), fast.frames() / 60.0, 1e-12);

  // Between frames the motion is interpolated; from its end on it is the rest.
  EXPECT_NEAR(fast.AngleAt(0.5 / 60.0), 80.0f, 1e-3);
  EXPECT_EQ(fast.AngleAt(fast.seconds()), fast.restAngle);
  EXPECT_EQ(fast.AngleAt(fast.seconds() + 5.0), fast.restAngle);
  EXPECT_EQ(fast.AngleAt(0.0), 90.0f);
}

// ---- The spins --------------------------------------------------------------------------------

TEST(WheelSpins, TheFreeSpinIsOfferedOnlyMoreThanTwentyThreeHoursAfterTheLastAndResetsTheDiamondSpins) {
  struct Case {
    const char* name;
    bool saved;
    TimeSpan ago;
    bool offered;
  };
  const Case cases[] = {
      {"a fresh install", false, TimeSpan(0), true},
      {"22:59:59 ago", true, TimeSpan::FromHours(23) - TimeSpan::FromSeconds(1), false},
      {"exactly 23 h ago", true, TimeSpan::FromHours(23), false},
      {"23:00:01 ago", true, TimeSpan::FromHours(23) + TimeSpan::FromSeconds(1), true},
      {"three days ago", true, TimeSpan::FromDays(3), true},
      {"tomorrow (a clock put back)", true, -TimeSpan::FromDays(1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WheelHub w;
    if (c.saved) w.hub.save().Save(keys::FreeSpin, kNow - c.ago);
    w.hub.save().Save(keys::TotalSpins, 3);
    w.Open();
    LuckyWheelHandler* h = w.wheel();
    EXPECT_EQ(h->freeSpinOffered(), c.offered);
    EXPECT_EQ(h->freeSpinButton->activeSelf(), c.offered);
    EXPECT_EQ(h->otherButtons->activeSelf(), !c.offered);
    EXPECT_EQ(h->totalSpins, c.offered ? 0 : 3);
    EXPECT_EQ(w.hub.save().Load(keys::TotalSpins, -1), c.offered ? 0 : 3);
  }
}

TEST(WheelSpins, EachSpinIsOnePayoutOfItsPriceAndRewardWithItsOwnSavedTime) {
  // A 1000-gold sector for each: the price and the reward are told apart in the balances.
  WheelHub w;
  w.Open();
  LuckyWheelHandler* h = w.wheel();

  // The free spin: "FreeSpin" = now, the free button gives way to the others.
  w.AimAt(180.0f);
  std::size_t credits = w.hub.EventsNamed("credit").size();
  h->FreeSpin();
  EXPECT_EQ(w.hub.EventsNamed("credit").size(), credits + 1);
  EXPECT_EQ(w.Gold(), 2500 + 1000);
  EXPECT_EQ(w.hub.save().Load(keys::FreeSpin, DateTime()), kNow);
  EXPECT_FALSE(h->freeSpinButton->activeSelf());
  EXPECT_TRUE(h->otherButtons->activeSelf());
  const auto spins = w.hub.EventsNamed("spin");
  ASSERT_EQ(spins.size(), 1u);
  EXPECT_EQ(spins[0]->Text("kind"), "free");
  EXPECT_EQ(spins[0]->Int("angle"), 180);
  EXPECT_EQ(spins[0]->Int("gold"), 1000);
  // While it turns, taps on any spin do nothing, and the diamond button stays usable.
  h->FreeSpin();
  h->DiamondSpin();
  h->AdSpin();
  EXPECT_EQ(w.hub.EventsNamed("credit").size(), credits + 1);
  EXPECT_TRUE(h->diamondButton->interactable);
  w.RunUntilStopped(60.0);
  w.hub.engine.RunFrames(66);
  h->CloseRewardCanvas();
  // The free spin was this visit's one.
  h->FreeSpin();
  EXPECT_EQ(w.hub.EventsNamed("credit").size(), credits + 1);

  // A diamond spin: 10 diamonds and "TotalSpins" + 1 with the reward, in one pay-out.
  w.AimAt(180.0f);
  credits = w.hub.EventsNamed("credit").size();
  h->DiamondSpin();
  EXPECT_EQ(w.hub.EventsNamed("credit").size(), credits + 1);
  EXPECT_EQ(w.Diamonds(), 100 - 10);
  EXPECT_EQ(w.Gold(), 2500 + 2000);
  EXPECT_EQ(w.hub.save().Load(keys::TotalSpins, 0), 1);
  EXPECT_EQ(w.hub.EventsNamed("spin").back()->Text("kind"), "diamond");
}

TEST(WheelSpins, TheBonusSpinComesAtTheEndOfTheCardAndThenRestsADayWithItsTimer) {
  WheelHub w;
  w.FreeSpinTaken();
  w.Open();
  LuckyWheelHandler* h = w.wheel();
  EXPECT_TRUE(h->isAdSpinAvaliable);
  EXPECT_TRUE(h->adButton->interactable);
  EXPECT_EQ(h->adButtonTimerText->text, "");

  // Closing the card forfeits: no spin, no rest.
  h->CallAdSpin();
  ASSERT_TRUE(h->rewardAdCaller->showing());
  h->rewardAdCaller->Close();
  w.hub.engine.RunFrames(240);
  EXPECT_TRUE(w.hub.EventsNamed("spin").empty());
  EXPECT_FALSE(w.hub.save().KeyExists(keys::AdSpin));

  // Watched to its end (3 s), the card grants the spin and "AdSpin" = now + 24 h.
  h->CallAdSpin();
  w.hub.engine.RunFrames(170);
  EXPECT_TRUE(w.hub.EventsNamed("spin").empty());
  w.hub.engine.RunFrames(20);
  ASSERT_EQ(w.hub.EventsNamed("spin").size(), 1u);
  EXPECT_EQ(w.hub.EventsNamed("spin")[0]->Text("kind"), "bonus");
  EXPECT_EQ(w.hub.save().Load(keys::AdSpin, DateTime()), kNow + TimeSpan::FromHours(24));
  EXPECT_FALSE(h->isAdSpinAvaliable);
  EXPECT_FALSE(h->adButton->interactable);
  EXPECT_EQ(h->adButtonTimerText->text, "wait 24:00:00");
  w.RunUntilStopped(60.0);
  w.hub.engine.RunFrames(66);
  h->CloseRewardCanvas();
  h->CallAdSpin();
  EXPECT_FALSE(h->rewardAdCaller->showing());

  w.clock->Advance(TimeSpan::FromSeconds(2));
  w.hub.engine.RunFrames(1);
  EXPECT_EQ(h->adButtonTimerText->text, "wait 23:59:58");
  w.clock->Advance(TimeSpan::FromHours(22) + TimeSpan::FromMinutes(58) + TimeSpan::FromSeconds(57));
  w.hub.engine.RunFrames(1);
  EXPECT_EQ(h->adButtonTimerText->text, "wait 01:01:01");
  w.clock->Set(kNow + TimeSpan::FromHours(24));
  w.hub.engine.RunFrames(1);
  EXPECT_TRUE(h->isAdSpinAvaliable);
  EXPECT_TRUE(h->adButton->interactable);
  EXPECT_EQ(h->adButtonTimerText->text, "");
}

TEST(WheelSpins, AFourthDiamondSpinOrOneTheDiamondsDoNotCoverIsRefusedAndGreysTheButtonOut) {
  struct Case {
    const char* name;
    int used, diamonds;
    int allowed;  // spins that go through before the refusal
  };
  const Case cases[] = {
      {"three in the period", 0, 100, 3},
      {"two used before this visit", 2, 100, 1},
      {"9 diamonds", 0, 9, 0},
      {"exactly 10 diamonds", 0, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WheelHub w;
    w.FreeSpinTaken();
    w.hub.save().Save(keys::TotalSpins, c.used);
    w.hub.save().Save(keys::DiamondCoins, c.diamonds);
    w.Open();
    LuckyWheelHandler* h = w.wheel();
    for (int i = 0; i < c.allowed; ++i) {
      w.AimAt(270.0f);  // nothing won: the balance shows the price alone
      h->DiamondSpin();
      w.RunUntilStopped(60.0);
      w.hub.engine.RunFrames(66);
      h->CloseRewardCanvas();
      EXPECT_TRUE(h->diamondButton->interactable);
    }
    EXPECT_EQ(w.Diamonds(), c.diamonds - 10 * c.allowed);
    EXPECT_EQ(w.hub.save().Load(keys::TotalSpins, -1), c.used + c.allowed);
    const std::size_t spins = w.hub.EventsNamed("spin").size();
    h->DiamondSpin();
    EXPECT_EQ(w.hub.EventsNamed("spin").size(), spins);
    EXPECT_FALSE(h->isSpinned);
    EXPECT_FALSE(h->diamondButton->interactable);
    EXPECT_EQ(w.Diamonds(), c.diamonds - 10 * c.allowed);
  }
}

TEST(WheelSpins, DamagedWheelSavesReadAsTheirSafeValues) {
  struct Case {
    const char* name;
    int totalSpins;
    DateTime adSpin;
    int wantSpins;
    const char* wantTimer;
  };
  const Case cases[] = {
      {"diamond spins below 0", -40, kNow, 0, ""},
      {"diamond spins past 3", 99, kNow, 0, ""},
      {"a bonus spin rest in the year 9999", 3, DateTime(9999, 12, 31), 3, "wait 24:00:00"},
      {"a rest of 23 h is kept", 1, kNow + TimeSpan::FromHours(23), 1, "wait 23:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WheelHub w;
    w.FreeSpinTaken();
    w.hub.save().Save(keys::TotalSpins, c.totalSpins);
    w.hub.save().Save(keys::AdSpin, c.adSpin);
    w.Open();
    EXPECT_EQ(w.wheel()->totalSpins, c.wantSpins);
    EXPECT_EQ(w.wheel()->adButtonTimerText->text, c.wantTimer);
  }
}

// ---- The cars --------------------------------------------------------------------------------

TEST(WheelCars, TheLuckyCarIsNeverOneAlreadyOwnedAndAnyUnownedOneCanCome) {
  WheelHub w;
  w.Open();
  LuckyWheelHandler* h = w.wheel();
  ASSERT_EQ(h->carChestIndexes.size(), 47u);
  // Cars outside the wheel's list count for nothing either way.
  w.hub.prefs().SetInt(keys::CarLocked(36), 0);
  w.hub.prefs().SetInt(keys::CarLocked(8), 1);
  w.hub.prefs().SetInt(keys::CarLocked(67), 1);
  std::set<int> seen;
  for (int i = 0; i < 3000; ++i) {
    const int car = h->LuckyCarChest();
    ASSERT_NE(car, -1);
    ASSERT_EQ(w.hub.prefs().GetInt(keys::CarLocked(car), 0), 0) << car;
    ASSERT_NE(std::find(h->carChestIndexes.begin(), h->carChestIndexes.end(), car), h->carChestIndexes.end()) << car;
    ASSERT_EQ(h->luckyCarIndex.size(), 5u);
    ASSERT_NE(std::find(h->luckyCarIndex.begin(), h->luckyCarIndex.end(), car), h->luckyCarIndex.end());
    seen.insert(car);
  }
  EXPECT_EQ(seen.size(), 45u);  // every one of the 45 unowned candidates came at least once

  // Two left: the shortlist holds both, once each.
  for (int c : h->carChestIndexes)
    if (c != 9 && c != 95) w.hub.prefs().SetInt(keys::CarLocked(c), 1);
  seen.clear();
  for (int i = 0; i < 100; ++i) {
    seen.insert(h->LuckyCarChest());
    EXPECT_EQ(std::set<int>(h->luckyCarIndex.begin(), h->luckyCarIndex.end()), (std::set<int>{9, 95}));
  }
  EXPECT_EQ(seen, (std::set<int>{9, 95}));
}

TEST(WheelCars, WithEveryWheelCarOwnedTheCarSectorAnnouncesANewCarAndGrantsNothing) {
  WheelHub w;
  for (int c : LuckyWheelHandler().carChestIndexes) w.hub.prefs().SetInt(keys::CarLocked(c), 1);
  w.hub.save().Save(keys::CarAlarm, 0);
  w.Open();
  LuckyWheelHandler* h = w.wheel();
  w.AimAt(90.0f);
  w.SpinAndShow(&LuckyWheelHandler::FreeSpin);
  EXPECT_EQ(h->rewardType, 3);
  EXPECT_TRUE(h->rewardCanvas->activeSelf());
  EXPECT_EQ(h->rewardText->text, "+New Car Unlocked");
  EXPECT_EQ(w.hub.EventsNamed("spin").back()->Int("car"), -1);
  EXPECT_TRUE(h->luckyCarIndex.empty());
  EXPECT_EQ(w.hub.save().Load(keys::CarAlarm, -1), 0);
  EXPECT_EQ(w.Gold(), 2500);
  EXPECT_EQ(w.Diamonds(), 100);
}

// ---- What a spin shows -------------------------------------------------------------------------

TEST(WheelShows, ASpinsCreditIsWhatItAnnouncesAndWhatThePointerShowsAtRest) {
  // The free spin of a fresh install onto each sector in turn.
  for (int k = 0; k < 8; ++k) {
    const float sector = 45.0f * static_cast<float>(k);
    SCOPED_TRACE(sector);
    WheelHub w;
    w.Open();
    w.hub.handler()->ShowSpinWheelCanvas();
    w.hub.engine.RunFrames(1);
    LuckyWheelHandler* h = w.wheel();
    const WheelReward& row = WheelRewardAt(sector);
    const int powerBefore = w.hub.save().Load(keys::PowerAlarm, 0);
    w.AimAt(sector);
    h->FreeSpin();
    // Credited at once, before anything turns: the balances, a power, a car.
    EXPECT_EQ(w.Gold(), 2500 + row.gold);
    EXPECT_EQ(w.Diamonds(), 100 + row.diamonds);
    const platform::Event& spin = *w.hub.EventsNamed("spin").back();
    EXPECT_EQ(spin.Int("type"), row.type);
    EXPECT_EQ(spin.Text("text"), row.text);
    EXPECT_EQ(w.hub.save().Load(keys::PowerAlarm, 0), powerBefore + (row.power ? 1 : 0));
    if (row.power) {
      const std::string_view key = keys::PowerCountKeyByIndex(static_cast<int>(spin.Int("power")));
      ASSERT_FALSE(key.empty());
      EXPECT_EQ(w.hub.prefs().GetInt(key, keys::PowerCountDefault), keys::PowerCountDefault + 1);
    }
    EXPECT_EQ(spin.Int("car") >= 0, row.car);
    if (row.car) {
      EXPECT_EQ(w.hub.prefs().GetInt(keys::CarLocked(static_cast<int>(spin.Int("car"))), 0), 1);
    }
    // The screen's balances keep the winnings back until they are announced.
    w.hub.engine.RunFrames(2);
    EXPECT_EQ(w.hub.Object("Wheel_Gold_Text")->GetComponent<Text>()->text, "2,500");
    EXPECT_EQ(w.hub.Object("Wheel_Diamond_Text")->GetComponent<Text>()->text, "100");

    w.RunUntilStopped(60.0);
    EXPECT_EQ(h->wheelAngle(), h->lastPlan().restAngle);
    EXPECT_EQ(AngleApart(h->offsetAngle, sector), 0.0f);
    w.hub.engine.RunFrames(54);
    EXPECT_FALSE(h->rewardCanvas->activeSelf()) << "the announcement waits a second";
    EXPECT_TRUE(h->isSpinned);
    w.hub.engine.RunFrames(12);
    EXPECT_TRUE(h->rewardCanvas->activeSelf());
    EXPECT_FALSE(h->isSpinned);
    EXPECT_EQ(h->rewardType, row.type);
    EXPECT_EQ(h->rewardText->text, row.text);
    EXPECT_EQ(h->rewardImage->color, h->rewardsSprite[static_cast<std::size_t>(row.sprite)].color);
    EXPECT_EQ(w.hub.Object("Wheel_Gold_Text")->GetComponent<Text>()->text, FormatCurrency(2500 + row.gold));
    // At rest, under the pointer: the disc's sector and the label riding on it.
    w.hub.engine.RunFrames(120);
    EXPECT_LT(AngleApart(w.disc()->transform().localEulerAngles().z, sector), 0.01f);
    EXPECT_EQ(w.TypeUnderPointer(), row.type);
    EXPECT_EQ(w.TypeOfTopLabel(), row.type);
  }
}

TEST(WheelShows, TheWheelLandsOnTheDecidedAngleAtThirtySixtyAndAHundredAndFortyFourFramesASecond) {
  struct Run {
    double fps;
    double stoppedAfter = 0.0;
    float at2s = 0.0f;
    std::int64_t angle = 0, type = 0;
  };
  std::vector<Run> runs = {{30.0}, {60.0}, {144.0}};
  for (Run& r : runs) {
    SCOPED_TRACE(r.fps);
    WheelHub w(11);
    w.Open();
    LuckyWheelHandler* h = w.wheel();
    h->FreeSpin();
    const auto frames2s = static_cast<int>(std::lround(2.0 * r.fps));
    w.hub.engine.RunFrames(frames2s, 1.0 / r.fps);
    r.at2s = w.disc()->transform().localEulerAngles().z;
    EXPECT_NEAR(r.at2s, h->lastPlan().AngleAt(2.0), 0.05f);
    r.stoppedAfter = 2.0 + w.RunUntilStopped(r.fps);
    EXPECT_NEAR(r.stoppedAfter, h->lastPlan().seconds(), 1.0 / r.fps + 1e-6);
    EXPECT_EQ(h->wheelAngle(), h->lastPlan().restAngle);
    w.hub.engine.RunFrames(static_cast<int>(3.0 * r.fps), 1.0 / r.fps);
    const platform::Event& spin = *w.hub.EventsNamed("spin").back();
    r.angle = spin.Int("angle");
    r.type = spin.Int("type");
    EXPECT_LT(AngleApart(w.disc()->transform().localEulerAngles().z, static_cast<float>(r.angle)), 0.01f);
    EXPECT_EQ(h->rewardType, r.type);
  }
  // The same spin in time at every rate.
  for (const Run& r : runs) {
    EXPECT_LT(AngleApart(r.at2s, runs[1].at2s), 0.1f) << r.fps;
    EXPECT_EQ(r.angle, runs[1].angle) << r.fps;
    EXPECT_EQ(r.type, runs[1].type) << r.fps;
  }
}

TEST(WheelShows, TheTicksSpaceOutAsTheWheelSlowsAndTheStopSoundsOnce) {
  WheelHub w;
  w.Open();
  LuckyWheelHandler* h = w.wheel();
  AudioSource* tick = SoundManager::Instance->wheelStart.get();
  AudioSource* stop = SoundManager::Instance->wheelStop.get();
  h->FreeSpin();
  std::vector<double> ticks;
  int plays = tick->playCount();
  double t = 0.0;
  while (h->isWheelRotated) {
    w.hub.engine.RunFrames(1);
    t += 1.0 / 60.0;
    if (tick->playCount() != plays) ticks.push_back(t), plays = tick->playCount();
    ASSERT_EQ(stop->playCount(), h->isWheelRotated ? 0 : 1);
  }
  ASSERT_GT(ticks.size(), 20u);
  // The gaps grow: the last few are longer than the first few.
  const double firstGap = ticks[5] - ticks[0];
  const double lastGap = ticks[ticks.size() - 1] - ticks[ticks.size() - 6];
  EXPECT_GT(lastGap, 4.0 * firstGap);
  EXPECT_FALSE(tick->isPlaying());
  w.hub.engine.RunFrames(120);
  EXPECT_EQ(stop->playCount(), 1);
  EXPECT_EQ(tick->playCount(), plays);
}

TEST(WheelShows, TheSameSeedGivesTheSameSpins) {
  auto spins = [](std::uint64_t seed) {
    WheelHub w(seed);
    w.Open();
    LuckyWheelHandler* h = w.wheel();
    std::vector<std::string> out;
    for (auto spin : {&LuckyWheelHandler::FreeSpin, &LuckyWheelHandler::DiamondSpin, &LuckyWheelHandler::DiamondSpin,
                      &LuckyWheelHandler::DiamondSpin}) {
      w.SpinAndShow(spin);
      h->CloseRewardCanvas();
      out.push_back(EventStream::ToText(*w.hub.EventsNamed("spin").back()) + " speed " + std::to_string(h->lastPlan().startSpeed));
    }
    out.push_back("gold " + std::to_string(w.Gold()) + " diamonds " + std::to_string(w.Diamonds()));
    return out;
  };
  const auto first = spins(5);
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(spins(5), first);
  EXPECT_NE(spins(6), first);
}

// ---- Keys, the screen, a game that ends -------------------------------------------------------

TEST(WheelScreen, TheWheelPlaysWithTheKeysAndEscapeLeavesIt) {
  WheelHub w(1, {}, true);
  w.FreeSpinTaken();
  w.Open();
  LuckyWheelHandler* h = w.wheel();
  w.hub.handler()->ShowSpinWheelCanvas();
  w.hub.engine.RunFrames(1);
  EXPECT_TRUE(w.hub.Shown("Wheel_Model")) << "the 3D wheel shows with its screen";
  // The bonus spin is the first button; Enter shows the card, Escape leaves and forfeits it.
  EXPECT_EQ(Selected(w.hub), w.hub.Object("WheelBonus_Button"));
  w.hub.Tap(KeyCode::Return);
  EXPECT_TRUE(h->rewardAdCaller->showing());
  w.hub.Tap(KeyCode::Escape);
  EXPECT_FALSE(w.hub.handler()->isSpinWheelActive);
  EXPECT_FALSE(w.hub.Shown("Wheel_Model"));
  EXPECT_FALSE(h->rewardAdCaller->showing());
  w.hub.engine.RunFrames(240);
  EXPECT_TRUE(w.hub.EventsNamed("spin").empty());

  // Down to the diamond spin and Enter; the announcement takes the focus, Enter closes it and
  // gives it back.
  w.hub.handler()->ShowSpinWheelCanvas();
  w.hub.engine.RunFrames(1);
  w.hub.Tap(KeyCode::DownArrow);
  EXPECT_EQ(Selected(w.hub), w.hub.Object("WheelDiamond_Button"));
  w.hub.Tap(KeyCode::Return);
  ASSERT_EQ(w.hub.EventsNamed("spin").size(), 1u);
  EXPECT_EQ(w.hub.EventsNamed("spin")[0]->Text("kind"), "diamond");
  w.RunUntilStopped(60.0);
  w.hub.engine.RunFrames(66);
  EXPECT_EQ(Selected(w.hub), w.hub.Object("Wheel_Reward_OK"));
  w.hub.Tap(KeyCode::Return);
  EXPECT_FALSE(h->rewardCanvas->activeSelf());
  EXPECT_EQ(Selected(w.hub), w.hub.Object("WheelBonus_Button"));
  w.hub.Tap(KeyCode::Escape);
  EXPECT_FALSE(w.hub.handler()->isSpinWheelActive);
}

TEST(WheelScreen, EveryTextOfTheWheelFitsItsBoxAt1280x720) {
  WheelHub w;
  w.Open();
  LuckyWheelHandler* h = w.wheel();
  w.hub.handler()->ShowSpinWheelCanvas();
  h->otherButtons->SetActive(true);
  h->rewardCanvas->SetActive(true);
  w.hub.engine.RunFrames(1);
  FontSet fonts;
  ASSERT_TRUE(fonts.ok());
  // The longest of what each changing text shows.
  h->adButtonTimerText->text = LuckyWheelHandler::WaitText(TimeSpan::FromHours(24));
  std::vector<std::string> results;
  for (int k = 0; k < 8; ++k) results.emplace_back(WheelRewardAt(45.0f * static_cast<float>(k)).text);
  UiLayout layout;
  layout.Compute(w.hub.scene(), Vector2(1280.0f, 720.0f));
  int checked = 0;
  for (const UiElement& e : layout.elements()) {
    const Text* t = e.object->GetComponent<Text>();
    if (!t || !e.object->transform().IsChildOf(w.hub.Object("Canvas_SpinWheel")->transform())) continue;
    const float px = t->fontSize * layout.ScaleOf(*e.object);
    std::vector<std::string> shown = {t->text};
    if (t == h->rewardText.get()) shown = results;
    for (const std::string& line : shown) {
      EXPECT_LE(ShapeText(fonts, line, px).advance, e.rect.size.x) << e.object->name() << ": " << line;
      EXPECT_LE(px, e.rect.size.y + 0.5f) << e.object->name();
    }
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

TEST(WheelScreen, AGameThatEndsWhileTheWheelTurnsHasTheSpinAndOnlyOnce) {
  testing_storage::TempDir dir;
  int power = 0;
  {
    WheelHub w(3, dir.path().string());
    w.Open();
    w.AimAt(135.0f);  // a power: the pay-out has a preferences half too
    w.wheel()->FreeSpin();
    w.hub.engine.RunFrames(60);
    ASSERT_TRUE(w.wheel()->isWheelRotated);
    power = static_cast<int>(w.hub.EventsNamed("spin").back()->Int("power"));
  }
  WheelHub again(3, dir.path().string());
  again.Open();
  const std::string_view key = keys::PowerCountKeyByIndex(power);
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(again.hub.prefs().GetInt(key, keys::PowerCountDefault), keys::PowerCountDefault + 1);
  EXPECT_EQ(again.hub.save().Load(keys::PowerAlarm, 0), 1);
  EXPECT_EQ(again.hub.prefs().GetInt(ledger::PayoutApplied, 0), again.hub.save().Load(ledger::PayoutSerial, 0));
  EXPECT_EQ(again.hub.save().Load(keys::FreeSpin, DateTime()), kNow);
  EXPECT_FALSE(again.wheel()->freeSpinOffered());
  EXPECT_FALSE(again.wheel()->isSpinned);
  EXPECT_TRUE(again.hub.EventsNamed("spin").empty());
}
