// The result board and the reward screen as the window draws them.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "content/HudIcons.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/WindowedRunner.h"
#include "platform/ui/UiLayout.h"
#include "progression/MainMenuController.h"
#include "progression/TreasureHandler.h"
#include "progression/WinningRewardHandler.h"
#include "tests/platform/render/RenderFixture.h"

using namespace platform;

namespace {

// Draws a screen of the game for real and judges it by its pixels. Each test hands two callbacks
// to one helper: the first brings a screen up in the loaded track scene, the second runs after the
// last frame has been saved as a picture and read back. That second step finds objects by name,
// asks the layout for their rectangles, and compares the mean colour inside them with loose
// limits, so small changes in shading do not matter.
struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  // The mean colour of the middle fifth of `r` (layout rectangles: y up from the bottom).
  std::array<int, 3> MeanIn(const Rect& r) const {
    long sum[3] = {0, 0, 0};
    int n = 0;
    // Leaves out 40 percent at each side, so edges and outlines do not tint the mean: a box from x
    // = 100 that is 50 wide is sampled from 120 up to, not including, 130.
    for (int y = static_cast<int>(r.min.y + r.size.y * 0.4f); y < static_cast<int>(r.max().y - r.size.y * 0.4f); ++y)
      for (int x = static_cast<int>(r.min.x + r.size.x * 0.4f); x < static_cast<int>(r.max().x - r.size.x * 0.4f); ++x) {
        // The picture's rows run from the top down while `y` counts up from the bottom, so at a
        // height of 720 y = 0 reads row 719. A pixel is three bytes.
        const unsigned char* p = rgb.data() + (static_cast<std::size_t>(h - 1 - y) * w + x) * 3;
        for (int c = 0; c < 3; ++c) sum[c] += p[c];
        ++n;
      }
    // A box too small to hold a sample gives black instead of a division by zero.
    if (n == 0) return {0, 0, 0};
    return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
  }
};

// Runs the first track in a window for `frames`, with `setUp` called once the scene is loaded,
// and reads the last frame back; `check` sees the layout while the runner lives.
void Picture(const std::string& name, int frames, const std::function<void(Engine&)>& setUp,
             const std::function<void(Engine&, const UiLayout&, const Shot&)>& check) {
  // The last argument 0 keeps a value that is already in the environment, so a run can still
  // choose its own driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Engine engine;
  engine.log().SetQuiet(true);
  ASSERT_GE(content::RegisterScenes(engine), 1);
  ASSERT_TRUE(engine.LoadScene("RaceTrack1_1"));
  setUp(engine);
  const std::filesystem::path shots = std::filesystem::path(TOYRACE_BINARY_DIR) / "tests" / "screenshots";
  std::filesystem::create_directories(shots);
  const std::string path = (shots / name).string();
  // Removes the picture of an earlier run, so the one read below can only come from this run.
  std::filesystem::remove(path);
  WindowedOptions o;
  o.window.width = 1280;
  o.window.height = 720;
  o.sound = false;
  // A fixed step makes the frame count a game time: 300 frames are 5 seconds, 60 are 1 second.
  o.frameTime = 1.0 / 60.0;
  o.screenshotPath = path;
  o.screenshotFrames = frames;
  Created<WindowedRunner> made = WindowedRunner::Create(engine, o);
  if (!made) GTEST_SKIP() << "no GL context: " << made.error;
  WindowedRunner& runner = *made.object;
  testing_render::KeepGlDriverLibrariesLoaded();
  // Needs the runner's painter, and has to come before Run so that the icons are there when the
  // frames are drawn. An empty string means success.
  ASSERT_EQ(content::RegisterHudIcons(runner.painter().sprites()), "");
  ASSERT_EQ(runner.Run(), 0) << runner.screenshotError();
  Shot s;
  int channels = 0;
  // The 3 asks for RGB whatever the file holds; `channels` only receives the file's own count.
  unsigned char* data = stbi_load(path.c_str(), &s.w, &s.h, &channels, 3);
  ASSERT_NE(data, nullptr) << path;
  s.rgb.assign(data, data + static_cast<std::size_t>(s.w) * s.h * 3);
  stbi_image_free(data);
  check(engine, runner.layout(), s);
  std::printf("result screen picture: %s\n", path.c_str());
}

GameObject* Named(Engine& e, const std::string& name) {
  for (const auto& o : e.activeScene()->objects())
    if (o->name() == name) return o.get();
  return nullptr;
}

}  // namespace

TEST(ResultScreenPicture, SecondPlaceLightsTwoGoldStarsAndLeavesTheThirdDark) {
  Picture(
      "result_board_second.png", 300,
      [](Engine& e) {
        game::WinningRewardHandler::playerRank = 2;
        e.activeScene()->FindObjectOfType<game::MainMenuController>()->ShowResultCanvas();
      },
      [](Engine& e, const UiLayout& layout, const Shot& s) {
        for (int i = 0; i < 3; ++i) {
          // Place 2 is looked up under the other name: the loop asks for Star_0, Star_1 and
          // FailedStar_2.
          GameObject* star = Named(e, (i < 2 ? "Star_" : "FailedStar_") + std::to_string(i));
          ASSERT_NE(star, nullptr);
          ASSERT_TRUE(star->activeInHierarchy()) << i;
          const auto r = layout.RectOf(*star);
          ASSERT_TRUE(r.has_value());
          const auto c = s.MeanIn(*r);
          if (i < 2) {
            EXPECT_GT(c[0], 200) << "star " << i << " is gold";
            EXPECT_GT(c[1], 150) << "star " << i;
            EXPECT_LT(c[2], 160) << "star " << i;
          } else {
            EXPECT_LT(c[0], 110) << "the third place is dark";
            EXPECT_LT(c[1], 110);
          }
        }
        // The failed race's buttons, across the panel's foot.
        EXPECT_TRUE(Named(e, "Result_FailedButtons")->activeInHierarchy());
      });
}

TEST(ResultScreenPicture, TheChestStepOffersItsChoicesOverTheBoard) {
  Picture(
      "reward_screen_chest.png", 60,
      [](Engine& e) {
        auto* t = Named(e, "Canvas_Reward")->GetComponent<game::TreasureHandler>();
        t->gameObject().SetActive(true);
        t->rewardData.chest = 1;
        t->rewardData.chestCoins = 100;
        t->rewardCount = 3;
        t->PayLevelRewards();
        t->GiveRewards();
      },
      [](Engine& e, const UiLayout& layout, const Shot& s) {
        for (const char* name : {"Reward_BonusOpen", "Reward_DiamondOpen"}) {
          GameObject* b = Named(e, name);
          ASSERT_TRUE(b && b->activeInHierarchy()) << name;
          const auto r = layout.RectOf(*b);
          ASSERT_TRUE(r.has_value());
          const auto c = s.MeanIn(*r);
          // The brightest channel alone decides, so a button of any strong hue passes: (40, 180,
          // 60) does, a dull (90, 90, 90) does not.
          EXPECT_GT(std::max({c[0], c[1], c[2]}), 150) << name << " is drawn in its colour";
        }
        EXPECT_FALSE(Named(e, "Reward_Continue")->activeInHierarchy());
      });
}
