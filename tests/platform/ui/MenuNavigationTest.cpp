// A pause menu over a HUD, driven by the keyboard and a pad the way a player drives it: the
// first push focuses the menu, never the HUD under it; the focus stays on the menu's canvas;
// Back (Escape, a pad's B) goes to the screen on top; the pad's d-pad, left stick and A work
// like the arrows and Return, without touching the race's driving axes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "tests/support/UiFixture.h"

using namespace platform;

namespace {

struct PauseMenuFixture : ::testing::Test {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::vector<std::string> calls;
  EventSystem* events = nullptr;
  StandaloneInputModule* module = nullptr;
  GameObject* hud = nullptr;
  GameObject* hudPause = nullptr;   // a HUD button below the menu's buttons on the screen
  GameObject* pausePanel = nullptr;
  GameObject* resume = nullptr;
  GameObject* quit = nullptr;
  GameObject* confirm = nullptr;    // a pop-up on the menu's canvas, after the panel in tree order

  static GameObject* Element(Scene& s, GameObject* parent, const std::string& name, Vector2 min, Vector2 size) {
    GameObject* o = s.CreateObject(name, &parent->transform());
    RectTransform* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = min;
    rt->sizeDelta = size;
    return o;
  }
  GameObject* MakeButton(Scene& s, GameObject* parent, const std::string& name, Vector2 min) {
    GameObject* o = Element(s, parent, name, min, {200, 60});
    o->AddComponent<Image>();
    o->AddComponent<Button>()->onClick.AddListener([this, name] { calls.push_back(name + " click"); });
    return o;
  }
  void AddBack(GameObject* o, const std::string& name) {
    o->AddComponent<UiBack>()->onBack.AddListener([this, name] { calls.push_back(name + " back"); });
  }

  void SetUp() override {
    engine->RegisterScene("race", [this](Scene& s) {
      // The pause menu's canvas is made first: draw order, not creation order, puts it on top.
      GameObject* menu = s.CreateObject("PauseCanvas");
      Canvas* mc = menu->AddComponent<Canvas>();
      mc->referenceResolution = {1280, 720};
      mc->sortingOrder = 10;
      pausePanel = Element(s, menu, "PausePanel", {0, 0}, {1280, 720});
      AddBack(pausePanel, "pause");
      resume = MakeButton(s, pausePanel, "Resume", {540, 400});
      quit = MakeButton(s, pausePanel, "Quit", {540, 300});
      confirm = Element(s, menu, "Confirm", {400, 200}, {480, 300});
      AddBack(confirm, "confirm");
      MakeButton(s, confirm, "Yes", {440, 220});
      confirm->SetActive(false);

      hud = s.CreateObject("HudCanvas");
      hud->AddComponent<Canvas>()->referenceResolution = {1280, 720};
      AddBack(hud, "hud");
      hudPause = MakeButton(s, hud, "HudPause", {540, 100});

      GameObject* es = s.CreateObject("EventSystem");
      events = es->AddComponent<EventSystem>();
      module = es->AddComponent<StandaloneInputModule>();
      s.CreateObject("Driver")->AddComponent<testing_support::UiDriver>();
    });
    engine->LoadScene("race");
  }
  void Frames(int n) { engine->RunFrames(n, 1.0 / 60.0); }
  // One press of a key: down for a frame, then up for a frame.
  void Tap(KeyCode k) {
    engine->input().SetKey(k, true);
    Frames(1);
    engine->input().SetKey(k, false);
    Frames(1);
  }
  GameObject* selected() const { return events->currentSelectedGameObject().get(); }
};

}  // namespace

TEST_F(PauseMenuFixture, TheFirstPushFocusesTheTopCanvasAndTheFocusStaysOnIt) {
  ASSERT_EQ(selected(), nullptr);
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(selected(), resume) << "the menu on top takes the focus, not the HUD created after it";
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(selected(), quit);
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(selected(), quit) << "the HUD button below the menu is on another canvas";
  Tap(KeyCode::Return);
  EXPECT_EQ(calls, (std::vector<std::string>{"Quit click"}));

  // With the menu gone, a selection left on its hidden button counts as none: the HUD takes it.
  pausePanel->SetActive(false);
  Tap(KeyCode::UpArrow);
  EXPECT_EQ(selected(), hudPause);

  // A selection on the HUD stays on the HUD even with the menu back over it.
  pausePanel->SetActive(true);
  Tap(KeyCode::UpArrow);
  EXPECT_EQ(selected(), hudPause);
}

TEST_F(PauseMenuFixture, BackGoesToTheTopmostScreenOncePerPress) {
  struct Case {
    const char* what;
    KeyCode key;
    bool confirmOpen, pauseOpen;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"Escape: the menu on the highest canvas", KeyCode::Escape, false, true, {"pause back"}},
      {"a pad's B on any pad", KeyCode::Joystick3Button17, false, true, {"pause back"}},
      {"the pop-up after the panel on the same canvas", KeyCode::Escape, true, true, {"confirm back"}},
      {"with the menu hidden the HUD hears it", KeyCode::Escape, false, false, {"hud back"}},
      {"a pad's first button is not Back", KeyCode::Joystick1Button1, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    confirm->SetActive(c.confirmOpen);
    pausePanel->SetActive(c.pauseOpen);
    engine->input().SetKey(c.key, true);
    Frames(3);  // held: heard on the frame it goes down only
    engine->input().SetKey(c.key, false);
    Frames(1);
    EXPECT_EQ(calls, c.expected);
  }

  // A disabled UiBack is passed over; a back handler that closes its screen is safe.
  calls.clear();
  confirm->SetActive(true);
  confirm->GetComponent<UiBack>()->SetEnabled(false);
  pausePanel->GetComponent<UiBack>()->onBack.AddListener([this] { pausePanel->SetActive(false); });
  Tap(KeyCode::Escape);
  Tap(KeyCode::Escape);
  EXPECT_EQ(calls, (std::vector<std::string>{"pause back", "hud back"}));

  // While the keys drive (the module switched off) Escape is no Back.
  calls.clear();
  module->SetEnabled(false);
  Tap(KeyCode::Escape);
  EXPECT_TRUE(calls.empty());
}

TEST_F(PauseMenuFixture, APadsDpadStickAndAWorkTheMenuAndLeaveTheDrivingAxesAlone) {
  Input& in = engine->input();
  Tap(KeyCode::Joystick1Button6);  // d-pad down: nothing selected yet, the menu's first button
  EXPECT_EQ(selected(), resume);
  Tap(KeyCode::Joystick2Button6);
  EXPECT_EQ(selected(), quit);
  Tap(KeyCode::Joystick1Button5);  // d-pad up
  EXPECT_EQ(selected(), resume);

  in.SetAxis("Joystick4Axis2", 0.9f);  // left stick down (the stick reads y down)
  Frames(1);
  EXPECT_EQ(selected(), quit);
  EXPECT_EQ(in.GetAxisRaw("Vertical"), 0.0f) << "the race's keyboard axis does not read the pads";
  in.SetAxis("Joystick4Axis2", 0.0f);
  Frames(1);
  in.SetAxis("Joystick1Axis2", -0.3f);  // under the threshold
  Frames(2);
  EXPECT_EQ(selected(), quit);
  in.SetAxis("Joystick1Axis2", 0.0f);
  in.SetKey(KeyCode::Joystick1Button6, true);
  Frames(1);
  EXPECT_EQ(in.GetAxisRaw("Vertical"), 0.0f);
  EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0.0f);
  in.SetKey(KeyCode::Joystick1Button6, false);
  Frames(1);

  Tap(KeyCode::Joystick2Button16);  // A
  Tap(KeyCode::Joystick1Button0);   // not A in the game controller layout
  EXPECT_EQ(calls, (std::vector<std::string>{"Quit click"}));

  // Without pad navigation only the named axes move it.
  module->padNavigation = false;
  Tap(KeyCode::Joystick1Button5);
  EXPECT_EQ(selected(), quit);
  Tap(KeyCode::UpArrow);
  EXPECT_EQ(selected(), resume);
}

// A row of twelve level buttons in a scroll view that shows four: the focus moving along the row
// scrolls the view so that the focused button always shows whole, and back again.
TEST(MenuNavigation, TheFocusScrollsARowIntoView) {
  Engine engine;
  std::vector<GameObject*> buttons;
  ScrollRect* scroll = nullptr;
  GameObject* view = nullptr;
  EventSystem* events = nullptr;
  testing_support::UiDriver* driver = nullptr;
  engine.RegisterScene("map", [&](Scene& s) {
    GameObject* canvas = s.CreateObject("MapCanvas");
    canvas->AddComponent<Canvas>()->referenceResolution = {1280, 720};
    view = s.CreateObject("View", &canvas->transform());
    auto* vrt = view->AddComponent<RectTransform>();
    vrt->anchorMin = vrt->anchorMax = vrt->pivot = {0, 0};
    vrt->anchoredPosition = {140, 200};
    vrt->sizeDelta = {1000, 200};  // four 250-unit slots
    GameObject* content = s.CreateObject("Content", &view->transform());
    auto* crt = content->AddComponent<RectTransform>();
    crt->anchorMin = crt->anchorMax = crt->pivot = {0, 0};
    crt->sizeDelta = {3000, 200};
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    scroll->SetNormalizedPosition({0, 0});
    for (int i = 0; i < 12; ++i) {
      GameObject* b = s.CreateObject("Level" + std::to_string(i + 1), &content->transform());
      auto* rt = b->AddComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
      rt->anchoredPosition = {25.0f + 250.0f * static_cast<float>(i), 50};
      rt->sizeDelta = {200, 100};
      b->AddComponent<Image>();
      b->AddComponent<Button>();
      buttons.push_back(b);
    }
    GameObject* es = s.CreateObject("EventSystem");
    events = es->AddComponent<EventSystem>();
    es->AddComponent<StandaloneInputModule>();
    driver = s.CreateObject("Driver")->AddComponent<testing_support::UiDriver>();
  });
  engine.LoadScene("map");
  auto tap = [&](KeyCode k) {
    engine.input().SetKey(k, true);
    engine.RunFrames(1);
    engine.input().SetKey(k, false);
    engine.RunFrames(1);
  };
  auto shownWhole = [&](const GameObject* b) {
    const auto r = driver->layout.RectOf(*b);
    const auto v = driver->layout.RectOf(*view);
    return r && v && r->min.x >= v->min.x - 0.5f && r->min.x + r->size.x <= v->min.x + v->size.x + 0.5f;
  };
  events->SetSelectedGameObject(buttons[0]);
  for (int i = 1; i < 12; ++i) {
    tap(KeyCode::RightArrow);
    ASSERT_EQ(events->currentSelectedGameObject().get(), buttons[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(shownWhole(buttons[static_cast<std::size_t>(i)])) << "level " << i + 1;
  }
  // By the least that shows it: level 12 ends 25 units before the row does, the view scrolls
  // 1975 of its 2000 units.
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1975.0f / 2000.0f);
  for (int i = 10; i >= 0; --i) {
    tap(KeyCode::LeftArrow);
    EXPECT_TRUE(shownWhole(buttons[static_cast<std::size_t>(i)])) << "level " << i + 1;
  }
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 25.0f / 2000.0f) << "level 1 starts 25 units into the row";
}
