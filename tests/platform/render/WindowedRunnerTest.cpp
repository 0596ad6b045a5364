// The windowed frame loop on SDL's off-screen driver: a tiny scene drawn through its camera with
// the UI on top, the asked screenshot, F12, the close button, the pointer on a button, named
// sounds reaching the mixer, and the window's trips to the background.
#include <stb_image.h>

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <set>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/SceneCamera.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/render/WindowedRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/platform/render/RenderFixture.h"

using namespace platform;
using namespace testing_render;

namespace {

// The canvas takes the same size as its reference resolution, so one UI unit is one window pixel
// and the tests can work out sample points straight from the layout numbers.
constexpr int kW = 320, kH = 240;

// Pixels are packed three bytes each with no row padding, and row 0 is the top of the picture.
struct Png {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // There is no bounds check, so callers first assert the size. In a 320-wide picture At(160, 120)
  // reads from byte (120 * 320 + 160) * 3 = 115680.
  Rgb At(int x, int yFromTop) const {
    const unsigned char* p = &rgb[static_cast<std::size_t>((yFromTop * width + x) * 3)];
    return {p[0], p[1], p[2]};
  }
};

// Asks stb for three channels whatever the file holds, which is what the stride in At relies on. A
// file that cannot be opened gives a width of 0, so the callers' size checks fail.
Png LoadPng(const std::string& path) {
  Png png;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &channels, 3);
  if (!data) return png;
  png.rgb.assign(data, data + static_cast<std::size_t>(png.width * png.height * 3));
  stbi_image_free(data);
  return png;
}

// A grey floor and a red box seen from behind and above, a sky-blue clear colour, a green
// button in the lower-left corner and a white label.
void BuildStage(Scene& s) {
  GameObject* floor = s.CreateObject("Floor");
  floor->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(MeshBuilder::Quad({20, 20}, Vector4(0.5f, 0.5f, 0.5f, 1))),
                                    Vector4(1.0f), ShadowCasting::Off);
  GameObject* box = s.CreateObject("Box");
  // The box is 1 high, so a centre at 0.5 rests its underside on the floor at y = 0.
  box->transform().SetPosition({0, 0.5f, 0});
  box->AddComponent<MeshRenderer>(std::make_shared<const Mesh>(MeshBuilder::Box({1, 1, 1}, Vector4(0.9f, 0.05f, 0.05f, 1))));
  GameObject* cam = s.CreateObject("Camera");
  // The camera aims at the box's centre, which puts the box on the middle pixel that the
  // screenshot test samples.
  const Camera look = Camera::LookAt({0, 2.5f, -4}, {0, 0.5f, 0});
  cam->transform().SetPosition(look.position);
  cam->transform().SetRotation(look.rotation);
  cam->AddComponent<SceneCamera>();
  Environment env;
  env.clearColor = Vector4(0.2f, 0.4f, 0.9f, 1);
  // Without fog the sampled colours do not depend on distance.
  env.fog.enabled = false;
  s.CreateObject("Sky")->AddComponent<SceneEnvironment>(env);

  GameObject* canvas = s.CreateObject("Canvas_Hud");
  canvas->AddComponent<Canvas>()->referenceResolution = Vector2(kW, kH);
  GameObject* button = s.CreateObject("Btn_Go", &canvas->transform());
  auto* rt = button->AddComponent<RectTransform>();
  // With anchors and pivot at the lower-left, the button covers x 10 to 70 and 10 to 50 px up from
  // the bottom. Its middle is (40, 30), which is row kH - 30 = 210 counted from the top.
  rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0, 0);
  rt->anchoredPosition = Vector2(10, 10);
  rt->sizeDelta = Vector2(60, 40);
  button->AddComponent<Image>()->color = Vector4(0.1f, 0.9f, 0.1f, 1);
  button->AddComponent<Button>();
  GameObject* label = s.CreateObject("Txt_Lap", &canvas->transform());
  auto* lrt = label->AddComponent<RectTransform>();
  // Measured from the upper-right corner, the label covers x 190 to 310 and rows 10 to 40 from the
  // top. The white-pixel scan uses the same box with a small margin, so moving the label means
  // moving the scan.
  lrt->anchorMin = lrt->anchorMax = lrt->pivot = Vector2(1, 1);
  lrt->anchoredPosition = Vector2(-10, -10);
  lrt->sizeDelta = Vector2(120, 30);
  auto* text = label->AddComponent<Text>();
  text->text = "Lap 1/3";
  text->fontSize = 24;
  text->alignment = TextAnchor::UpperRight;
}

// SetUp prepares the engine and the loaded stage, but the runner is made in Start, because each
// test sets its own options before the window exists.
class WindowedRunnerTest : public ::testing::Test {
 protected:
  Engine engine;
  TempDir dir;
  std::unique_ptr<WindowedRunner> runner;

  void SetUp() override {
    // SDL settles on its video driver when video starts, so the choice has to be made before Start
    // creates the window.
    UseOffscreenVideoUnlessSet();
    engine.RegisterScene("stage", BuildStage);
    ASSERT_TRUE(engine.LoadScene("stage"));
  }
  void TearDown() override {
    runner.reset();  // before the engine
  }
  // False (and the test skipped) when this machine can give no GL context.
  bool Start(WindowedOptions o) {
    // The options come by value, so these overrides do not reach the test's own copy. Size, vsync
    // and frame time are the same for every test, to keep pixel positions and timing independent
    // of the display.
    o.window.width = kW;
    o.window.height = kH;
    o.window.vsync = false;
    o.frameTime = 1.0 / 60.0;
    if (o.screenshotFolder.empty()) o.screenshotFolder = dir.File("shots");
    Created<WindowedRunner> r = WindowedRunner::Create(engine, o);
    if (!r) {
      // Tells a machine without graphics from a real failure by words in the error text. The match
      // is case-sensitive, so rewording the errors from Create can turn skips into failures.
      if (r.error.find("OpenGL") != std::string::npos || r.error.find("video") != std::string::npos ||
          r.error.find("driver") != std::string::npos) {
        skipped_ = r.error;
        return false;
      }
      // ASSERT macros cannot be used in a function that returns bool, hence ADD_FAILURE. skipped_
      // stays empty here, so the test ends as failed and not as skipped.
      ADD_FAILURE() << r.error;
      return false;
    }
    runner = std::move(r.object);
    KeepGlDriverLibrariesLoaded();
    return true;
  }
  // Empty unless Start found no usable graphics; START_OR_SKIP reads it to choose between skipping
  // and just returning.
  std::string skipped_;
};

// A macro and not a function, because both GTEST_SKIP and the plain return must leave the test
// body itself. The do-while makes it one statement that takes a semicolon.
#define START_OR_SKIP(options)                                              \
  do {                                                                      \
    if (!Start(options)) {                                                  \
      if (!skipped_.empty()) GTEST_SKIP() << "no OpenGL here: " << skipped_; \
      return;                                                               \
    }                                                                       \
  } while (0)

// SDL copies the event into its queue, so a local one is enough. A failed assertion returns only
// from Push, and the calling test carries on.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

}  // namespace

TEST_F(WindowedRunnerTest, DrawsTheSceneThroughItsCameraWithTheUiOnTopIntoTheAskedScreenshot) {
  WindowedOptions o;
  o.sound = false;
  o.screenshotPath = dir.File("frame.png");
  // The picture is taken on the third frame and the run then ends by itself, so no quit event is
  // needed.
  o.screenshotFrames = 3;
  START_OR_SKIP(o);
  EXPECT_EQ(runner->Run(), 0) << runner->screenshotError();
  EXPECT_EQ(runner->stats().frames, 3u);
  EXPECT_GT(runner->stats().firstFrameSeconds, 0.0);
  EXPECT_GT(runner->stats().sceneSeconds, 0.0);
  EXPECT_EQ(runner->lastScreenshot(), o.screenshotPath);
  const Png png = LoadPng(o.screenshotPath);
  ASSERT_EQ(png.width, kW);
  ASSERT_EQ(png.height, kH);
  // The box in the middle, the sky at the top, the floor near the bottom, the button in its
  // corner (10 px in and up, 60 x 40).
  const Rgb box = png.At(kW / 2, kH / 2);
  // Compares channels instead of exact colours, so shading may darken the box without failing the
  // test.
  EXPECT_GT(box.r, 2 * box.g) << box.r << "," << box.g << "," << box.b;
  const Rgb sky = png.At(kW / 2, 3);
  // Blue is 0.9 and red 0.2 in the clear colour, about 180 steps apart out of 255, so a margin of
  // 60 leaves plenty of room.
  EXPECT_GT(sky.b, sky.r + 60) << sky.r << "," << sky.g << "," << sky.b;
  // Pixel (300, 180) lies clear of both the box and the button. Grey keeps red and blue close
  // together, which the sky colour would not.
  const Rgb floor = png.At(kW - 20, kH - 60);
  EXPECT_LT(std::abs(floor.r - floor.b), 30) << floor.r << "," << floor.g << "," << floor.b;
  const Rgb button = png.At(40, kH - 30);
  EXPECT_GT(button.g, 2 * button.r) << button.r << "," << button.g << "," << button.b;
  // The label: some near-white pixels in the upper-right corner, where the sky is blue.
  int white = 0;
  for (int y = 8; y < 42; ++y)
    for (int x = kW - 130; x < kW - 8; ++x) {
      const Rgb p = png.At(x, y);
      // The sky is low in red, so it cannot pass this test on all three channels.
      if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
    }
  EXPECT_TRUE(runner->fonts().ok()) << runner->fonts().error();
  EXPECT_GT(white, 20) << "the label's text is drawn";
}

TEST_F(WindowedRunnerTest, AClickReachesItsButtonF12SavesADatedShotF11TogglesFullScreen) {
  WindowedOptions o;
  o.sound = false;
  START_OR_SKIP(o);
  int clicks = 0;
  engine.activeScene()->Find("Btn_Go")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // One frame runs before the click, so the pointer meets a stage that has already been drawn.
  ASSERT_TRUE(runner->Frame());
  // Window rows run top-down: the button's middle is 30 px above the bottom edge.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 40;
  e.button.y = kH - 30;
  Push(e);
  // Only the type changes, so the release keeps the button and position of the press. Both wait in
  // the queue for a single frame, which must still count them as one click.
  e.type = SDL_MOUSEBUTTONUP;
  Push(e);
  ASSERT_TRUE(runner->Frame());
  EXPECT_EQ(clicks, 1);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_F12;
  Push(key);
  ASSERT_TRUE(runner->Frame());
  const std::filesystem::path shot = runner->lastScreenshot();
  EXPECT_EQ(shot.parent_path(), std::filesystem::path(dir.File("shots")));
  // Searching backwards from position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(shot.filename().string().rfind("toyrace-", 0), 0u) << shot;
  EXPECT_EQ(LoadPng(shot.string()).width, kW);

  // F11 toggles full screen (or, where the video driver cannot, says why in the log): the game goes on.
  const bool wasFull = runner->window().fullscreen();
  std::vector<std::string> warnings;
  engine.log().SetSink([&](LogLevel level, std::string_view line) {
    // Keeps only the lines that are neither Info nor Debug, so ordinary logging cannot pass for a
    // refusal to switch.
    if (level != LogLevel::Info && level != LogLevel::Debug) warnings.emplace_back(line);
  });
  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.scancode = SDL_SCANCODE_F11;
  Push(f11);
  ASSERT_TRUE(runner->Frame());
  EXPECT_TRUE(runner->window().fullscreen() != wasFull || !warnings.empty());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_EQ(runner->Run(), 0);
  // The four are the opening frame, the click, F12 and F11; Run adds none.
  EXPECT_EQ(runner->stats().frames, 4u) << "the close button ends the run before another frame";
}

TEST_F(WindowedRunnerTest, LosingTheFocusOrMinimisingIsAnnouncedOnceAndSoIsComingBack) {
  WindowedOptions o;
  o.sound = false;
  START_OR_SKIP(o);
  ASSERT_TRUE(runner->Frame());
  std::vector<bool> heard;
  // Records every announcement in order, so a repeated one shows up as an extra entry.
  engine.onApplicationPause.AddListener([&](bool away) { heard.push_back(away); });
  const auto window = [&](SDL_WindowEventID what, Uint32 id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(what);
    e.window.windowID = id;
    Push(e);
  };
  const Uint32 id = SDL_GetWindowID(runner->window().sdlWindow());
  window(SDL_WINDOWEVENT_FOCUS_LOST, id);
  window(SDL_WINDOWEVENT_MINIMIZED, id);  // the same trip away
  ASSERT_TRUE(runner->Frame());
  EXPECT_EQ(heard, std::vector<bool>{true});
  window(SDL_WINDOWEVENT_RESTORED, id);
  window(SDL_WINDOWEVENT_FOCUS_GAINED, id);  // the same return
  // It comes after the return, so if the runner took it for its own window, a third entry, true,
  // would appear below.
  window(SDL_WINDOWEVENT_FOCUS_LOST, id + 1);  // another window's
  ASSERT_TRUE(runner->Frame());
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(WindowedRunnerTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  WindowedOptions o;
  o.sound = false;
  // The parent folder is never made, so the picture has nowhere to go.
  o.screenshotPath = dir.File("no-such-folder/frame.png");
  START_OR_SKIP(o);
  EXPECT_EQ(runner->Run(), 1);
  EXPECT_NE(runner->screenshotError(), "");
  EXPECT_FALSE(std::filesystem::exists(o.screenshotPath));
}

TEST_F(WindowedRunnerTest, NamedSoundsPlayThroughTheMixerFromTheClipLibrary) {
  // Must be set before Start, which opens the audio. It stays set for the rest of the process.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  WindowedOptions o;
  o.sound = true;
  o.frameLimit = 2;
  START_OR_SKIP(o);
  ASSERT_NE(runner->mixer(), nullptr);
  GameObject* car = engine.activeScene()->Find("Box");
  auto* motor = car->AddComponent<AudioSource>();
  // The clip carries a name and a null last field, so the sound itself has to be found by name.
  motor->clip = std::make_shared<const AudioClip>(AudioClip{"motor", 1.0f, nullptr});
  // Looping keeps the voice alive, so it can still be counted after the run.
  motor->loop = true;
  motor->Play();
  EXPECT_EQ(runner->Run(), 0);
  EXPECT_EQ(runner->mixer()->voiceCount(), 1) << "the library's motor clip plays for the named clip";
}

TEST_F(WindowedRunnerTest, ASoftwareRasteriserWithFewThreadsGetsTheCheapSettings) {
  setenv("LP_NUM_THREADS", "2", 1);  // read by llvmpipe when its context starts
  WindowedOptions o;
  o.sound = false;
  // Asks for multisampling on purpose, so that the 0 expected below shows the runner overrode the
  // request.
  o.window.msaa = 4;
  START_OR_SKIP(o);
  if (!RenderQuality::IsSoftwareRenderer(runner->window().glRenderer()))
    GTEST_SKIP() << "a graphics card keeps full quality: " << runner->window().glRenderer();
  EXPECT_NE(runner->qualitySummary().find("software rendering"), std::string::npos) << runner->qualitySummary();
  EXPECT_EQ(runner->window().msaaSamples(), 0) << "no multisampling on a software rasteriser";
  EXPECT_EQ(runner->renderer().options().lighting, Lighting::PerVertex);
  EXPECT_EQ(runner->renderer().shadowMapSize(), 0) << "two threads: no sun shadows";
  EXPECT_NE(runner->qualitySummary().find("no sun shadows"), std::string::npos) << runner->qualitySummary();
  EXPECT_TRUE(runner->Frame());
}
