// The level map with the colour-safe palette: a locked level tells from an open one by a padlock
// and by a background that differs in lightness, not in hue alone, for a deuteranope too; the
// map follows the choice when it changes while the map is open, and after a restart.
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "saves/Accessibility.h"
#include "saves/Keys.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/progression/HubFixture.h"
#include "tests/support/ColourVision.h"

using namespace platform;
using game::LevelSelectButton;
using hub_test::Hub;

namespace {

bool On(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

// Level 1 is open on a fresh profile, level 2 locked.
void ExpectLocksTellApart(Hub& hub, bool colourSafe) {
  LevelSelectButton* open = hub.Level(1);
  LevelSelectButton* locked = hub.Level(2);
  ASSERT_TRUE(open && locked);
  ASSERT_FALSE(open->isLocked);
  ASSERT_TRUE(locked->isLocked);
  EXPECT_EQ(On(locked->lockMark), colourSafe) << "the padlock";
  EXPECT_FALSE(On(open->lockMark));
  if (colourSafe) {
    const float contrast = testing_support::DeuteranopeContrast(open->bgImage->color, locked->bgImage->color);
    EXPECT_GT(contrast, 2.0f) << "lightness, not only hue";
  }
}

}  // namespace

TEST(ColourSafeMap, ALockedLevelWearsAPadlockOnlyWithTheColourSafePalette) {
  for (const bool colourSafe : {false, true}) {
    SCOPED_TRACE(colourSafe ? "colour-safe" : "own colours");
    Hub hub;
    hub.save().Save(game::keys::ColourSafe, colourSafe);
    hub.Open();
    ExpectLocksTellApart(hub, colourSafe);
  }
}

TEST(ColourSafeMap, TheOpenMapFollowsAChangeAndTheChoiceSurvivesARestart) {
  testing_storage::TempDir dir;
  const std::string profile = dir.File("profile");
  {
    Hub hub({}, profile);
    hub.Open();
    ExpectLocksTellApart(hub, false);
    // The settings save the choice and apply it while the map is open.
    hub.save().Save(game::keys::ColourSafe, true);
    game::ApplyAccessibility(hub.engine);
    ExpectLocksTellApart(hub, true);
  }
  Hub again({}, profile);
  again.Open();
  ExpectLocksTellApart(again, true);
}
