// The player's accessibility choices as the game shows them: the text size of every caption,
// drawn by the windowed front end after the game applied the saved choice, across a restart and
// when the choice changes while a screen is open.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stdlib.h>

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/render/WindowedRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "saves/Accessibility.h"
#include "saves/Keys.h"
#include "saves/Profile.h"
#include "saves/SaveStore.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/platform/storage/TempDir.h"

using namespace platform;
using testing_storage::TempDir;

namespace {

constexpr int kW = 640, kH = 360;

// A white caption in the middle of a black screen.
void BuildCaption(Scene& s) {
  Environment env;
  env.clearColor = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
  s.CreateObject("Sky")->AddComponent<SceneEnvironment>(env);
  GameObject* canvas = s.CreateObject("Canvas");
  canvas->AddComponent<Canvas>()->referenceResolution = Vector2(kW, kH);
  GameObject* label = s.CreateObject("Txt_Caption", &canvas->transform());
  auto* rt = label->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.5f, 0.5f);
  rt->sizeDelta = Vector2(600, 200);
  auto* text = label->AddComponent<Text>();
  text->text = "Lap 1/3";
  text->fontSize = 40;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Vector4(1.0f);
}

struct InkBox {
  int width = 0, height = 0;
};

// Draws the caption in a window and measures the box of its bright pixels; the width is 0 when
// no GL context can be had (`skipped` says why).
InkBox DrawCaption(Engine& engine, const std::string& shot, std::string& skipped) {
  testing_render::UseOffscreenVideoUnlessSet();
  engine.RegisterScene("caption", BuildCaption);
  EXPECT_TRUE(engine.LoadScene("caption"));
  WindowedOptions o;
  o.window.width = kW;
  o.window.height = kH;
  o.window.vsync = false;
  o.sound = false;
  o.frameTime = 1.0 / 60.0;
  o.screenshotPath = shot;
  o.screenshotFrames = 2;
  Created<WindowedRunner> made = WindowedRunner::Create(engine, o);
  if (!made) {
    skipped = made.error;
    return {};
  }
  testing_render::KeepGlDriverLibrariesLoaded();
  EXPECT_EQ(made.object->Run(), 0) << made.object->screenshotError();
  if (!made.object->fonts().ok()) {
    skipped = made.object->fonts().error();
    return {};
  }
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(shot.c_str(), &w, &h, &channels, 1);
  if (!data) return {};
  int minX = w, maxX = -1, minY = h, maxY = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (data[y * w + x] > 128) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  stbi_image_free(data);
  return maxX < 0 ? InkBox{} : InkBox{maxX - minX + 1, maxY - minY + 1};
}

}  // namespace

TEST(TextSize, TheLargestStepDrawsACaptionThirtyPercentLargerAfterARestartAndFollowsAChange) {
  TempDir dir;
  const std::string profile = dir.File("profile");
  {  // the first run: the player picks the largest text
    Engine engine(EngineConfig{1, true});
    ASSERT_EQ(game::OpenProfile(engine, profile, Synchronous::Normal), game::ProfileOpen::Opened);
    game::SaveStore::Of(engine).Save(game::keys::TextSize, 2);
  }
  Engine engine;
  engine.log().SetQuiet(true);
  ASSERT_EQ(game::OpenProfile(engine, profile, Synchronous::Normal), game::ProfileOpen::Opened);
  game::ApplyAccessibility(engine);
  std::string skipped;
  const InkBox largest = DrawCaption(engine, dir.File("largest.png"), skipped);
  if (!skipped.empty()) GTEST_SKIP() << skipped;
  ASSERT_GT(largest.width, 0);

  // Changed while the game runs: the settings save it and apply it.
  int heard = -1;
  game::AccessibilityChanged(engine).AddListener([&](const game::AccessibilityChoices& c) { heard = c.textSize; });
  game::SaveStore::Of(engine).Save(game::keys::TextSize, 0);
  game::ApplyAccessibility(engine);
  EXPECT_EQ(heard, 0);
  const InkBox normal = DrawCaption(engine, dir.File("normal.png"), skipped);
  ASSERT_GT(normal.width, 0);
  const double wider = static_cast<double>(largest.width) / normal.width;
  const double taller = static_cast<double>(largest.height) / normal.height;
  EXPECT_NEAR(wider, 1.3, 0.04) << largest.width << " px against " << normal.width;
  EXPECT_NEAR(taller, 1.3, 0.08) << largest.height << " px against " << normal.height;
}
