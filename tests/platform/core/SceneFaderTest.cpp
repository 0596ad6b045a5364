// The fading scene change: its timing on the game clock, one change at a time, and the cover
// that comes and goes with it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/SceneFader.h"

using namespace platform;

namespace {

struct Fixture {
  Engine e;
  int loadsOfB = 0;
  Fixture() {
    e.RegisterScene("A", [](Scene&) {});
    e.RegisterScene("B", [this](Scene&) { ++loadsOfB; });
    e.RegisterScene("C", [](Scene&) {});
    e.LoadScene("A");
  }
  // Gives -1 when the active scene has no cover, a value no real alpha takes.
  float CoverAlpha() {
    GameObject* cover = e.activeScene()->Find("SceneFader_Cover");
    return cover ? cover->GetComponent<Image>()->color.w : -1.0f;
  }
};

}  // namespace

TEST(SceneFader, EachHalfTakesOneSecondAtSpeedOneAndTheSceneLoadsOnce) {
  Fixture f;
  // The reference is used again after the scene has changed, so the fader has to outlive the scene
  // it was first asked in.
  SceneFader& fader = SceneFader::Of(f.e);
  ASSERT_TRUE(fader.FadeToScene("B"));
  f.e.RunFrames(30);
  EXPECT_EQ(f.e.activeScene()->name(), "A");
  // 30 frames are 0.5 s, half of the one-second fade to full cover.
  EXPECT_NEAR(f.CoverAlpha(), 0.5f, 0.02f);
  // 61 frames in all, one past the full second: B has just loaded, and its cover is still nearly
  // opaque.
  f.e.RunFrames(31);
  EXPECT_EQ(f.e.activeScene()->name(), "B");
  EXPECT_EQ(fader.phase(), SceneFader::Phase::FadingIn);
  EXPECT_NEAR(f.CoverAlpha(), 1.0f, 0.02f);
  f.e.RunFrames(30);
  EXPECT_NEAR(f.CoverAlpha(), 0.5f, 0.03f);
  // 131 frames in all, past the 120 that both halves take.
  f.e.RunFrames(40);
  EXPECT_FALSE(fader.busy());
  EXPECT_EQ(f.CoverAlpha(), -1.0f) << "the cover removes itself";
  EXPECT_EQ(f.loadsOfB, 1);
}

TEST(SceneFader, ASecondRequestWhileOneRunsIsRefused) {
  Fixture f;
  SceneFader& fader = SceneFader::Of(f.e);
  ASSERT_TRUE(fader.FadeToScene("B"));
  f.e.RunFrames(10);
  EXPECT_FALSE(fader.FadeToScene("C"));
  // 80 frames in all: B is loaded, but the second half is running and still counts as busy.
  f.e.RunFrames(70);
  EXPECT_EQ(f.e.activeScene()->name(), "B");
  EXPECT_FALSE(fader.FadeToScene("C")) << "still fading in";
  f.e.RunFrames(70);
  EXPECT_TRUE(fader.FadeToScene("C"));
}

TEST(SceneFader, UnknownScenesAndBadSpeedsAreRefused) {
  Fixture f;
  SceneFader& fader = SceneFader::Of(f.e);
  EXPECT_FALSE(fader.FadeToScene("Nowhere"));
  // A fade at zero or negative speed would never reach its end, so it is refused before it begins.
  EXPECT_FALSE(fader.FadeToScene("B", Vector4(0, 0, 0, 1), 0.0f));
  EXPECT_FALSE(fader.FadeToScene("B", Vector4(0, 0, 0, 1), -1.0f));
  EXPECT_FALSE(fader.busy());
}

TEST(SceneFader, AStoppedClockHoldsTheFadeAndFasterSpeedsShortenIt) {
  Fixture f;
  SceneFader& fader = SceneFader::Of(f.e);
  f.e.time().SetTimeScale(0.0f);
  ASSERT_TRUE(fader.FadeToScene("B", Vector4(0, 0, 0, 1), 1.5f));
  // Two seconds' worth of frames pass, but game time stands still: the cover is there, fully
  // transparent, and no load happens.
  f.e.RunFrames(120);
  EXPECT_EQ(f.e.activeScene()->name(), "A");
  EXPECT_EQ(f.CoverAlpha(), 0.0f);
  f.e.time().SetTimeScale(1.0f);
  // 1 / 1.5 s is 40 frames; one more takes it past the end.
  f.e.RunFrames(41);  // 1 / 1.5 s
  EXPECT_EQ(f.e.activeScene()->name(), "B");
}

TEST(SceneFader, RestartingTheSameSceneWorksAndAnotherLoadEndsTheFade) {
  Fixture f;
  SceneFader& fader = SceneFader::Of(f.e);
  ASSERT_TRUE(fader.FadeToScene("A"));
  f.e.RunFrames(61);
  // The scene's name is A before and after, so the phase is what shows that the reload took place.
  EXPECT_EQ(fader.phase(), SceneFader::Phase::FadingIn);
  f.e.RunFrames(61);
  EXPECT_FALSE(fader.busy());

  ASSERT_TRUE(fader.FadeToScene("B"));
  f.e.RunFrames(10);
  // A direct load in the middle of the fade drops it at once: B is never loaded and C shows no
  // cover.
  f.e.LoadScene("C");
  EXPECT_FALSE(fader.busy());
  EXPECT_EQ(f.CoverAlpha(), -1.0f);
}
