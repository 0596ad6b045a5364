// The nitro's speed effect on the first track: wired into the race's power controls, hidden on
// the road, shown while a boost runs and gone again when it ends.
#include <gtest/gtest.h>

#include "platform/input/KeyCode.h"
#include "platform/ui/Image.h"
#include "powers/NitrosHandler.h"
#include "race/CarController.h"
#include "tests/support/RaceFixture.h"

using namespace platform;

TEST(NitroOnTrack, TheSpeedLinesShowOnlyWhileTheNitroBoosts) {
  testing_support::RaceWorld w;
  w.Load();
  GameObject* powersObj = w.scene().Find("NitrosHandler");
  ASSERT_NE(powersObj, nullptr);
  auto* powers = powersObj->GetComponent<game::NitrosHandler>();
  ASSERT_NE(powers, nullptr);
  GameObject* lines = powers->wrapEffect.get();
  ASSERT_NE(lines, nullptr);
  EXPECT_FALSE(lines->activeSelf());
  int streaks = 0;
  for (std::size_t i = 0; i < lines->transform().childCount(); ++i) {
    const Image* img = lines->transform().GetChild(i)->gameObject().GetComponent<Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->raycastTarget);  // the lines never swallow a press on the buttons
    EXPECT_GT(img->color.w, 0.0f);
    ++streaks;
  }
  EXPECT_GT(streaks, 0);

  w.RunUntil(8.0, [&] { return powers->isRaceStarted && powers->carController; });
  ASSERT_TRUE(powers->isRaceStarted);
  const float normal = powers->carController->MaxSpeed;
  w.engine.input().SetKey(KeyCode::LeftShift, true);
  w.RunUntil(w.engine.time().timeSinceLevelLoad() + 1.0);
  EXPECT_TRUE(lines->activeSelf());
  EXPECT_GT(powers->carController->MaxSpeed, normal);
  w.engine.input().SetKey(KeyCode::LeftShift, false);
  w.RunUntil(w.engine.time().timeSinceLevelLoad() + 0.5);
  EXPECT_FALSE(lines->activeSelf());
  EXPECT_FLOAT_EQ(powers->carController->MaxSpeed, normal);
}
