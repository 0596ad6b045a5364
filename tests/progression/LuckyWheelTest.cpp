// The hub's lucky wheel: its table and its motion.
#include <gtest/gtest.h>

#include <cmath>

#include "progression/LuckyWheelHandler.h"

using namespace game;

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
