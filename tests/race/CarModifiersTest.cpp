// The named changes to a car's top speed, drive force and turn rate: the order in which the rules
// combine, a value that comes back exactly when the last modifier goes, end times, and the nitro's
// ramp that carries on from wherever a state puts the speed.
#include <gtest/gtest.h>

#include <vector>

#include "race/CarModifiers.h"

using game::CarModifiers;
using game::CarValue;
using game::ModifierRule;

namespace {

// One modifier as a table row lists it. Rows are added front to back, so a later entry is the
// newer one, which is what decides between two replaces.
struct Mod {
  ModifierRule rule;
  float amount;
};

}  // namespace

TEST(CarModifiers, RulesCombineInTheirOrderWhateverOrderTheyCameIn) {
  using R = ModifierRule;
  struct Case {
    const char* what;
    std::vector<Mod> mods;
    float expected;  // on an own value of 3
  };
  // Several rows list their rules against the combining order on purpose. With the scale listed
  // before the add, the result is (3 + 1) x 2 = 8, where applying them as they came would give 3 x
  // 2 + 1 = 7.
  const Case cases[] = {
      {"none", {}, 3.0f},
      {"offsets add to the own value", {{R::Offset, 0.5f}, {R::Offset, -0.25f}}, 3.25f},
      {"a replace takes the place of own and offsets", {{R::Offset, 1.0f}, {R::Replace, 6.0f}}, 6.0f},
      {"the newest replace wins", {{R::Replace, 6.0f}, {R::Replace, 2.5f}}, 2.5f},
      {"an impose wins over a replace that came later", {{R::Impose, 1.0f}, {R::Replace, 6.0f}}, 1.0f},
      {"the lowest impose wins", {{R::Impose, 1.0f}, {R::Impose, 0.5f}, {R::Impose, 3.0f}}, 0.5f},
      {"adds go on top of an impose", {{R::Add, -0.5f}, {R::Impose, 2.0f}}, 1.5f},
      {"scales go on top of the adds", {{R::Scale, 2.0f}, {R::Add, 1.0f}}, 8.0f},
      {"an override ends it all", {{R::Override, 4.5f}, {R::Impose, 1.0f}, {R::Scale, 2.0f}}, 4.5f},
  };
  for (const Case& c : cases) {
    // A fresh set for each row, so no modifier carries over. The drive force and turn rate start
    // at 120 and 1.5 so that a top speed modifier leaking into them would show.
    CarModifiers m(3.0f, 120.0f, 1.5f);
    for (const Mod& mod : c.mods) m.Add(CarValue::TopSpeed, mod.rule, mod.amount, "test");
    EXPECT_FLOAT_EQ(m.Resolve(CarValue::TopSpeed), c.expected) << c.what;
    // The other values are untouched.
    EXPECT_EQ(m.Resolve(CarValue::DriveForce), 120.0f) << c.what;
    EXPECT_EQ(m.Resolve(CarValue::TurnRate), 1.5f) << c.what;
  }
}

TEST(CarModifiers, TheOwnValueComesBackExactlyWhenTheLastGoesInAnyOrder) {
  const float own = 0.1f + 0.2f;  // a value with no exact sum of its parts
  for (int order = 0; order < 2; ++order) {
    CarModifiers m(own, 120.0f, 1.5f);
    const int a = m.Add(CarValue::TopSpeed, ModifierRule::Add, 0.7f, "yield");
    const int b = m.Add(CarValue::TopSpeed, ModifierRule::Impose, 1.0f, "frozen");
    const int c = m.Add(CarValue::TopSpeed, ModifierRule::Offset, 0.3f, "difficulty");
    const std::vector<int> ids = order == 0 ? std::vector<int>{a, b, c} : std::vector<int>{c, b, a};
    for (int id : ids) EXPECT_TRUE(m.Remove(id));
    // Compared exactly, not within a tolerance: undoing each amount by arithmetic could leave a
    // rounding error, so the result has to come from the untouched own value.
    EXPECT_EQ(m.Resolve(CarValue::TopSpeed), own) << "order " << order;
    EXPECT_FALSE(m.Remove(a)) << "a modifier goes once";
  }
}

TEST(CarModifiers, AmountsChangeInPlaceAndLeftOutResolvesWithoutOne) {
  CarModifiers m(3.0f, 120.0f, 1.5f);
  const int older = m.Add(CarValue::TopSpeed, ModifierRule::Replace, 6.0f, "bull");
  const int newer = m.Add(CarValue::TopSpeed, ModifierRule::Replace, 2.5f, "tank");
  // A changed amount keeps the modifier's place: the newer replace still wins.
  EXPECT_TRUE(m.SetAmount(older, 7.0f));
  EXPECT_EQ(m.Resolve(CarValue::TopSpeed), 2.5f);
  // The second argument names a modifier to leave out. Without the newer replace the older one
  // decides, and 7 instead of 6 shows that its changed amount was stored.
  EXPECT_EQ(m.Resolve(CarValue::TopSpeed, newer), 7.0f);
  EXPECT_FALSE(m.SetAmount(999, 1.0f));
  EXPECT_EQ(m.IdsOf("bull"), std::vector<int>{older});
}

TEST(CarModifiers, EndTimesExpireAtOrAfterTheirTime) {
  CarModifiers m(3.0f, 120.0f, 1.5f);
  // The last argument is the end time. Before it the force is 120 - 80 - 10 = 30; from 4.0 on,
  // that time included, it is 120 - 10 = 110. The modifier added without an end time stays.
  m.Add(CarValue::DriveForce, ModifierRule::Add, -80.0f, "yield", 4.0);
  m.Add(CarValue::DriveForce, ModifierRule::Add, -10.0f, "other");
  EXPECT_FALSE(m.ExpireUntil(3.99));
  EXPECT_EQ(m.Resolve(CarValue::DriveForce), 30.0f);
  EXPECT_TRUE(m.ExpireUntil(4.0));
  EXPECT_EQ(m.Resolve(CarValue::DriveForce), 110.0f);
  EXPECT_EQ(m.size(), 1u);
}

TEST(CarModifiers, SettingTheOwnValueFoldsTheOffsetsIn) {
  CarModifiers m(3.0f, 120.0f, 1.5f);
  m.Add(CarValue::TopSpeed, ModifierRule::Offset, 0.5f, "difficulty");
  const int frozen = m.Add(CarValue::TopSpeed, ModifierRule::Impose, 0.0001f, "frozen");
  // The own value reads with its offsets, 3 + 0.5, but without the impose.
  EXPECT_EQ(m.Own(CarValue::TopSpeed), 3.5f);
  // Setting it uses up the offset, so it reads 2 and not 2.5, while the impose stays in force
  // until it is removed.
  m.SetOwn(CarValue::TopSpeed, 2.0f);  // a dropped car's new top speed
  EXPECT_EQ(m.Own(CarValue::TopSpeed), 2.0f);
  EXPECT_EQ(m.Resolve(CarValue::TopSpeed), 0.0001f);
  m.Remove(frozen);
  EXPECT_EQ(m.Resolve(CarValue::TopSpeed), 2.0f);
}

TEST(CarModifiers, RebasePutsTheRampWhereTheOtherRulesLeaveTheValue) {
  CarModifiers m(3.0f, 120.0f, 1.5f);
  const int ramp = m.Add(CarValue::TopSpeed, ModifierRule::Override, 4.5f, "nitro");
  const int bull = m.Add(CarValue::TopSpeed, ModifierRule::Replace, 2.75f, "bull");
  EXPECT_EQ(m.Resolve(CarValue::TopSpeed), 4.5f) << "the ramp holds until rebased";
  // Rebase gives the override the amount the other rules resolve to, here the replace's 2.75.
  m.Rebase();
  EXPECT_EQ(m.Resolve(CarValue::TopSpeed), 2.75f);
  EXPECT_TRUE(m.IsOverride(ramp));
  EXPECT_FALSE(m.IsOverride(bull));
  EXPECT_EQ(m.Resolve(CarValue::TopSpeed, ramp), 2.75f);
  m.Remove(bull);
  // Removing the replace does not move the override by itself; it would stay at 2.75 without this
  // second rebase.
  m.Rebase();
  EXPECT_EQ(m.Resolve(CarValue::TopSpeed), 3.0f);
}
