#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/math/Curve.h"

using namespace platform;

TEST(Curve, FactoryCurves) {
  struct Case {
    const char* name;
    Curve curve;
    float t;
    float expected;
  };
  const std::vector<Case> cases = {
      {"empty", Curve(), 0.3f, 0.0f},
      {"constant", Curve::Constant(2.5f), -4.0f, 2.5f},
      {"constant later", Curve::Constant(2.5f), 40.0f, 2.5f},
      {"linear start", Curve::Linear(1.0f, 3.0f), 0.0f, 1.0f},
      {"linear quarter", Curve::Linear(1.0f, 3.0f), 0.25f, 1.5f},
      {"linear end", Curve::Linear(1.0f, 3.0f), 1.0f, 3.0f},
      {"linear span", Curve::Linear(2.0f, 10.0f, 6.0f, 2.0f), 5.0f, 4.0f},
      {"ease mid", Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), 0.5f, 0.5f},
      // Smoothstep: 3t^2 - 2t^3.
      {"ease quarter", Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), 0.25f, 0.15625f},
      {"ease span", Curve::EaseInOut(2.0f, 10.0f, 4.0f, 20.0f), 2.5f, 11.5625f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.name;
}

TEST(Curve, ClampedOutsideTheKeys) {
  const Curve c({{1.0f, 4.0f, 0.0f, 5.0f}, {2.0f, -1.0f, 5.0f, 0.0f}});
  EXPECT_EQ(c.Evaluate(0.0f), 4.0f);
  EXPECT_EQ(c.Evaluate(-1e6f), 4.0f);
  EXPECT_EQ(c.Evaluate(2.0f), -1.0f);
  EXPECT_EQ(c.Evaluate(99.0f), -1.0f);
  EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::infinity()), -1.0f);
}

TEST(Curve, PassesThroughKeysAndFollowsTangents) {
  Curve c;
  c.AddKey({0.0f, 0.0f, 0.0f, 2.0f});
  c.AddKey({2.0f, 1.0f, -1.0f, 0.0f});
  c.AddKey({1.0f, 3.0f, 0.0f, 0.0f});  // inserted in time order
  ASSERT_EQ(c.length(), 3);
  EXPECT_EQ(c.keys()[1].time, 1.0f);
  for (const Keyframe& k : c.keys()) EXPECT_NEAR(c.Evaluate(k.time), k.value, 1e-6f);
  // Slopes at the keys match the tangents (one-sided differences).
  const float h = 1e-3f;
  EXPECT_NEAR((c.Evaluate(h) - c.Evaluate(0.0f)) / h, 2.0f, 1e-2f);
  EXPECT_NEAR((c.Evaluate(1.0f + h) - c.Evaluate(1.0f)) / h, 0.0f, 1e-2f);
  EXPECT_NEAR((c.Evaluate(2.0f) - c.Evaluate(2.0f - h)) / h, -1.0f, 1e-2f);
  // Hermite between keys 1 and 2 (dt 1, values 3 -> 1, tangents 0 and -1) at s = 0.5:
  // 0.5 * 3 + 0.5 * 1 + (-0.125) * 1 * (-1) = 2.125.
  EXPECT_NEAR(c.Evaluate(1.5f), 2.125f, 1e-5f);
}

TEST(Curve, TangentsScaleWithSegmentLength) {
  // The same slope over a segment twice as long bends twice as far from the straight line.
  const Curve shortSeg({{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 0.0f}});
  const Curve longSeg({{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 1.0f, 0.0f}});
  EXPECT_NEAR(longSeg.Evaluate(0.5f), 2.0f * shortSeg.Evaluate(0.25f), 1e-5f);
}

TEST(Curve, InfiniteTangentMakesAStep) {
  const float inf = std::numeric_limits<float>::infinity();
  const Curve c({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, 0.0f, 0.0f}});
  EXPECT_EQ(c.Evaluate(0.5f), 1.0f);
  EXPECT_EQ(c.Evaluate(0.999f), 1.0f);
  EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
}

TEST(Curve, UnsortedAndRepeatedKeys) {
  // Keys given out of order are sorted; of two keys at the same time, the later one given
  // holds from that time on.
  const Curve c({{1.0f, 10.0f, 0.0f, 0.0f},
                 {0.0f, 0.0f, 0.0f, 0.0f},
                 {1.0f, 20.0f, 0.0f, 0.0f},
                 {2.0f, 20.0f, 0.0f, 0.0f}});
  EXPECT_EQ(c.keys()[0].time, 0.0f);
  EXPECT_NEAR(c.Evaluate(0.5f), 5.0f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(1.0f), 20.0f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(1.5f), 20.0f, 1e-5f);
  EXPECT_FALSE(std::isnan(c.Evaluate(std::numeric_limits<float>::quiet_NaN())));
}
