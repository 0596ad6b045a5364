// Menus driven headless by a script, through the engine's frames as a headless run plays them:
// keys, the pointer and Back reach the widgets with no window, at the fixed 1280x720 screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/HeadlessUi.h"
#include "platform/ui/Ui.h"

using namespace platform;

namespace {

// Builds two small scenes whose buttons and Back handlers write to one list, then plays timed
// input against them and compares that list. The list belongs to the fixture, so it keeps its
// order across scene loads. Clicking Play loads the race and the race's Back loads the menu again,
// which lets one run cross scenes both ways. HeadlessUi has to be installed on the engine before
// the frames run for input to reach the widgets.
struct HeadlessMenu : ::testing::Test {
  Engine engine;
  std::vector<std::string> calls;

  // A menu laid out for 1920x1080 (so it is scaled by 2/3 on the 1280x720 screen): "Play" over
  // "Options", a Back on the panel. Play loads the race; the race has a Back of its own.
  void SetUp() override {
    // This only registers the builder. The scene is loaded later by name, more than once in a run
    // that comes back from the race.
    engine.RegisterScene("Main Menu", [this](Scene& s) {
      GameObject* canvas = s.CreateObject("Canvas");
      canvas->AddComponent<Canvas>()->referenceResolution = {1920, 1080};
      canvas->AddComponent<UiBack>()->onBack.AddListener([this] { calls.push_back("menu back"); });
      Button(s, canvas, "Play", {810, 600})->onClick.AddListener([this] {
        calls.push_back("Play click");
        engine.LoadScene("Race");
      });
      Button(s, canvas, "Options", {810, 450})->onClick.AddListener([this] { calls.push_back("Options click"); });
      GameObject* es = s.CreateObject("EventSystem");
      es->AddComponent<EventSystem>();
      es->AddComponent<StandaloneInputModule>();
    });
    engine.RegisterScene("Race", [this](Scene& s) {
      GameObject* canvas = s.CreateObject("Canvas");
      canvas->AddComponent<Canvas>()->referenceResolution = {1280, 720};
      canvas->AddComponent<UiBack>()->onBack.AddListener([this] {
        calls.push_back("race back");
        engine.LoadScene("Main Menu");
      });
      // The reference size here equals the screen, so there is no scaling: the button covers
      // 540..840 by 400..490 and shares the point (640, 430) with Play.
      Button(s, canvas, "Resume", {540, 400})->onClick.AddListener([this] { calls.push_back("Resume click"); });
      s.CreateObject("EventSystem")->AddComponent<StandaloneInputModule>();
    });
  }
  // The return type is qualified because inside the fixture the plain name Button means this
  // method.
  platform::Button* Button(Scene& s, GameObject* parent, const std::string& name, Vector2 min) {
    GameObject* o = s.CreateObject(name, &parent->transform());
    RectTransform* rt = o->AddComponent<RectTransform>();
    // With anchors and pivot in the parent's lower left corner, the position is simply the
    // button's own lower left corner in canvas units.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = min;
    rt->sizeDelta = {300, 90};  // 200x60 pixels on the 1280x720 screen
    o->AddComponent<Image>();
    return o->AddComponent<platform::Button>();
  }
  void Play(const std::string& text, int frames) {
    std::string error;
    std::optional<ScriptedInput> script = ScriptedInput::Parse(text, error);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(script) << error;
    engine.input().SetScript(std::move(*script));
    engine.LoadScene("Main Menu");
    engine.RunFrames(frames);
  }
};

}  // namespace

// The counterpart to the next test: the pointer hits Play and the keys are ones the menu answers
// to, yet the list stays empty without the install.
TEST_F(HeadlessMenu, WithoutTheHeadlessUiNothingReachesTheMenu) {
  Play("0.1 tap Return\n0.2 pointer down 640 430\n0.25 pointer up 640 430\n0.3 tap Escape\n", 30);
  EXPECT_TRUE(calls.empty());
}

TEST_F(HeadlessMenu, AScriptPlaysTheMenuWithKeysPointerAndBackAcrossScenes) {
  HeadlessUi& ui = HeadlessUi::Install(engine);
  EXPECT_EQ(&HeadlessUi::Install(engine), &ui) << "installed once";
  EXPECT_EQ(ui.screenSize(), Vector2(1280, 720));
  // Times start over under each scene line, as 0.20 after 0.55 shows, so a block can change
  // without shifting the later ones.
  Play(
      "scene Main Menu\n"
      "0.10 tap DownArrow          # nothing selected: the first button, Play\n"
      "0.20 tap DownArrow          # Options\n"
      "0.30 tap Return\n"
      "0.40 tap Escape\n"
      "0.50 pointer down 640 430   # Play is at (540..740, 400..460) on the screen\n"
      "0.55 pointer up 640 430\n"
      "scene Race\n"
      "0.20 tap Joystick1Button17  # a pad's B\n"
      "scene Main Menu\n"
      "0.10 pointer down 640 330   # Options, by the pointer\n"
      "0.15 pointer up 640 330\n",
      120);
  // Two pushes down reach Options and Return clicks it; Escape, the click on Play, the pad's B and
  // the last click add one entry each.
  EXPECT_EQ(calls, (std::vector<std::string>{"Options click", "menu back", "Play click", "race back", "Options click"}));
  EXPECT_EQ(engine.activeScene()->name(), "Main Menu");
  EXPECT_TRUE(engine.input().scriptFinished());
  // Stops here if the layout has no entry for the button, since its rectangle is dereferenced
  // next.
  ASSERT_NE(ui.layout().Find(engine.activeScene()->Find("Options")), nullptr);
  const Rect options = *ui.layout().RectOf(*engine.activeScene()->Find("Options"));
  // 810 * 2/3 = 540 for the left edge, and 90 * 2/3 = 60 for the height.
  EXPECT_NEAR(options.min.x, 540.0f, 1e-3f);
  EXPECT_NEAR(options.size.y, 60.0f, 1e-3f);
  EXPECT_EQ(ui.router().hovered(), engine.activeScene()->Find("Options")) << "the pointer stayed over it";
}

TEST_F(HeadlessMenu, ThePressOfAnUnloadedSceneDoesNotCarryOver) {
  HeadlessUi::Install(engine);
  // Held down on Play; the race loads under the held pointer, with its own button there.
  Play("0.1 pointer down 640 430\n", 12);
  // Makes sure the press did land; otherwise the null check after the load would prove nothing.
  ASSERT_NE(HeadlessUi::Of(engine)->router().pressed(), nullptr);
  engine.LoadScene("Race");
  engine.RunFrames(1);
  EXPECT_EQ(HeadlessUi::Of(engine)->router().pressed(), nullptr);
  engine.input().SetPointer({640, 430}, false);
  engine.RunFrames(1);
  EXPECT_TRUE(calls.empty()) << "a release with no press in this scene clicks nothing";
  // A full press and release at the same point does click, so the silence before came from the
  // missing press and not from a miss.
  engine.input().SetPointer({640, 430}, true);
  engine.RunFrames(1);
  engine.input().SetPointer({640, 430}, false);
  engine.RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"Resume click"}));
}
