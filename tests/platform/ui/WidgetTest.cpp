/*
 * Tests the widgets' own rules with no drawing and no pointer routing: the tests call the widgets
 * directly and record what their events report. The menu tests share one small scene that is built
 * afresh for each test, while the layout and selection tests build their own. A common pattern is
 * to attach a listener, make a series of calls, and compare the whole recorded list, so that a
 * missing notification and an extra one both fail. The scene callbacks run inside LoadScene, which
 * is why the widget pointers they fill in can be used straight after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

using namespace platform;

namespace {

// A tiny menu: a canvas with a panel holding a button, a slider, a toggle, an image and a scroll view.
struct MenuFixture : ::testing::Test {
  Engine engine;
  GameObject* panel = nullptr;
  Button* button = nullptr;
  Slider* slider = nullptr;
  Toggle* toggle = nullptr;
  Image* image = nullptr;
  ScrollRect* scroll = nullptr;
  void SetUp() override {
    engine.RegisterScene("menu", [this](Scene& s) {
      GameObject* canvas = s.CreateObject("Canvas");
      canvas->AddComponent<Canvas>();
      // The widgets all hang under this panel, so hiding it makes them inactive without touching
      // their own flags.
      panel = s.CreateObject("Panel", &canvas->transform());
      button = s.CreateObject("Play", &panel->transform())->AddComponent<Button>();
      slider = s.CreateObject("Volume", &panel->transform())->AddComponent<Slider>();
      toggle = s.CreateObject("Music", &panel->transform())->AddComponent<Toggle>();
      image = s.CreateObject("Gauge", &panel->transform())->AddComponent<Image>();
      scroll = s.CreateObject("Map", &panel->transform())->AddComponent<ScrollRect>();
    });
    engine.LoadScene("menu");
  }
};

}  // namespace

TEST(UiEventTest, ListenersRunInOrderAndChangesWaitForTheNextInvoke) {
  UiEvent<int> ev;
  std::vector<std::string> calls;
  UiEvent<int>::ListenerId second = 0;
  ev.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
  // This listener adds another one each time it runs. The new one must not join the call in
  // progress, so Invoke(1) gives a1, b1, c1 and late1 never appears.
  second = ev.AddListener([&](int v) {
    calls.push_back("b" + std::to_string(v));
    ev.AddListener([&](int w) { calls.push_back("late" + std::to_string(w)); });
  });
  ev.AddListener([&](int v) { calls.push_back("c" + std::to_string(v)); });
  ev.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1"}));
  calls.clear();
  // An id works once: the second removal finds nothing and says so. With this listener gone no
  // more late ones are added, so exactly one late2 follows.
  EXPECT_TRUE(ev.RemoveListener(second));
  EXPECT_FALSE(ev.RemoveListener(second));
  ev.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "c2", "late2"}));
  calls.clear();
  // Clearing from inside a listener still lets the current call finish.
  ev.AddListener([&](int) { ev.RemoveAllListeners(); });
  ev.Invoke(3);
  // These are a3, c3 and late3; the listener that clears the list records nothing itself.
  EXPECT_EQ(calls.size(), 3u);
  calls.clear();
  ev.Invoke(4);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ev.listenerCount(), 0u);
}

TEST_F(MenuFixture, ButtonTakesPressesOnlyWhenInteractableAndActive) {
  std::vector<std::string> calls;
  button->onClick.AddListener([&] { calls.push_back("click"); });
  button->onPointerDown.AddListener([&] { calls.push_back("down"); });
  button->onPointerUp.AddListener([&] { calls.push_back("up"); });
  EXPECT_TRUE(button->PointerDown());
  EXPECT_TRUE(button->PointerUp());
  // Press reports only the click. It does not also send down and up, which is why the list has
  // three entries and not five.
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "click"}));

  // Each gate breaks just one of the three conditions, so a check that ignored any of them would
  // fail its own case.
  struct Gate {
    const char* name;
    bool interactable, panelActive, enabled;
  };
  for (const Gate& g : {Gate{"not interactable", false, true, true}, Gate{"panel hidden", true, false, true},
                        Gate{"component disabled", true, true, false}}) {
    SCOPED_TRACE(g.name);
    calls.clear();
    button->interactable = g.interactable;
    panel->SetActive(g.panelActive);
    button->SetEnabled(g.enabled);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_FALSE(button->Press());
    EXPECT_FALSE(button->PointerDown());
    EXPECT_FALSE(button->PointerUp());
    EXPECT_TRUE(calls.empty());
    // Everything is restored so that the next gate again differs in one condition only.
    button->interactable = true;
    panel->SetActive(true);
    button->SetEnabled(true);
  }
  EXPECT_TRUE(button->Press());
}

TEST_F(MenuFixture, SliderKeepsItsValueInRange) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. When the limits are crossed,
  // as in 5 to -5, the minimum wins and 7 becomes 5. Between 0.2 and 0.8 there is no whole number,
  // so 0.5 is kept as it is.
  const std::vector<Case> cases = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 2.0f, 1.0f},    {0, 1, false, -1.0f, 0.0f},
      {0, 10, true, 3.4f, 3.0f},   {0, 10, true, 2.5f, 2.0f},    {0, 10, true, 3.5f, 4.0f},
      {0, 10, true, 11.0f, 10.0f}, {-80, 0, false, -20.0f, -20.0f}, {5, -5, false, 7.0f, 5.0f},
      {0.2f, 0.8f, true, 0.5f, 0.5f}, {0.6f, 3.0f, true, 0.7f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.set) + " in " + std::to_string(c.min) + ".." + std::to_string(c.max));
    // The slider is reused, so rounding is turned off and the range opened wide first. The limits
    // of the previous case then cannot affect how the new ones are set.
    slider->SetWholeNumbers(false);
    slider->SetMinValue(-1000.0f);
    slider->SetMaxValue(1000.0f);
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    slider->SetWholeNumbers(c.whole);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected);
  }
}

TEST_F(MenuFixture, SliderNotifiesOnlyChanges) {
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider->SetValue(0.5f);
  slider->SetValue(0.5f);
  slider->SetValue(3.0f);  // clamps to 1
  slider->SetValue(1.5f);  // still 1: no change
  // Changes the value silently, so 0.2 must be missing from the list below.
  slider->SetValueWithoutNotify(0.2f);
  EXPECT_FLOAT_EQ(slider->value(), 0.2f);
  slider->SetMaxValue(0.1f);  // the range moves under the value
  // The last entry, 0.1, comes from lowering the maximum below the value of 0.2: a value pushed
  // along by its range is reported like any other change.
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.1f}));
  slider->SetMaxValue(1.0f);
  slider->SetNormalizedValue(0.75f);
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.75f);
  slider->interactable = false;
  slider->SetValue(0.3f);
  EXPECT_FLOAT_EQ(slider->value(), 0.3f) << "code may set a non-interactable slider";
}

TEST_F(MenuFixture, ToggleFlipsOnPress) {
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(toggle->Press());
  EXPECT_FALSE(toggle->isOn());
  toggle->SetIsOn(false);  // unchanged: no call
  // Turns the toggle back on without a call, so that the last SetIsOn(false) is a real change
  // again.
  toggle->SetIsOnWithoutNotify(true);
  toggle->interactable = false;
  EXPECT_FALSE(toggle->Press());
  EXPECT_TRUE(toggle->isOn());
  toggle->SetIsOn(false);
  // One false comes from the first press and one from the last SetIsOn. The refused press adds
  // nothing, while code may still set a toggle that is not interactable.
  EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

TEST_F(MenuFixture, FillAmountAndScrollPositionsStayInZeroToOne) {
  struct Case {
    float in, out;
  };
  // NaN must come out as 0. It compares false with both limits, so a plain clamp would let it
  // through.
  for (const Case& c : {Case{0.4f, 0.4f}, Case{-0.5f, 0.0f}, Case{1.5f, 1.0f}, Case{std::nanf(""), 0.0f}}) {
    SCOPED_TRACE(c.in);
    image->SetFillAmount(c.in);
    EXPECT_EQ(image->fillAmount(), c.out);
    scroll->SetHorizontalNormalizedPosition(c.in);
    scroll->SetVerticalNormalizedPosition(c.in);
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), c.out);
    EXPECT_EQ(scroll->verticalNormalizedPosition(), c.out);
  }
  int calls = 0;
  scroll->onValueChanged.AddListener([&](Vector2) { ++calls; });
  scroll->SetNormalizedPosition({0.3f, 0.6f});
  scroll->SetNormalizedPosition({0.3f, 0.6f});
  scroll->SetHorizontalNormalizedPosition(7.0f);
  scroll->SetHorizontalNormalizedPosition(1.0f);
  // The first position counts once although both axes change, and its repeat does not count. 7 is
  // clamped to 1 and counts, so the 1 after it is no change. The vertical 0.6 is left alone.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(scroll->normalizedPosition(), Vector2(1.0f, 0.6f));
}

TEST(RectTransformTest, AnchorsPivotAndParents) {
  Engine engine;
  RectTransform* panel = nullptr;
  RectTransform* badge = nullptr;
  RectTransform* bar = nullptr;
  engine.RegisterScene("s", [&](Scene& s) {
    GameObject* root = s.CreateObject("Canvas");
    panel = root->AddComponent<RectTransform>();
    panel->anchorMin = {0, 0};
    panel->anchorMax = {1, 1};
    // The anchors span the whole parent, so sizeDelta is added to its size: 1280 - 100 = 1180 and
    // 720 - 100 = 620.
    panel->sizeDelta = {-100, -100};  // 50-pixel margin all round
    GameObject* holder = s.CreateObject("Holder", &root->transform());  // no rect: passes through
    badge = s.CreateObject("Badge", &holder->transform())->AddComponent<RectTransform>();
    badge->anchorMin = badge->anchorMax = {1, 1};  // top-right corner
    badge->pivot = {1, 1};
    // Measured from the panel's top-right corner at (1230, 670), so the badge's own top-right
    // corner lands on (1220, 660).
    badge->anchoredPosition = {-10, -10};
    badge->sizeDelta = {40, 20};
    bar = s.CreateObject("Bar", &root->transform())->AddComponent<RectTransform>();
    bar->anchorMin = {0, 0};
    bar->anchorMax = {1, 0};  // bottom strip, stretched across
    bar->pivot = {0.5f, 0};
    // The width comes from the stretched anchors with nothing added, so it equals the panel's
    // 1180; the height has no stretch and is just 30.
    bar->sizeDelta = {0, 30};
  });
  engine.LoadScene("s");
  const Vector2 screen(1280, 720);
  const Rect p = panel->ScreenRect(screen);
  EXPECT_EQ(p.min, Vector2(50, 50));
  EXPECT_EQ(p.size, Vector2(1180, 620));
  const Rect b = badge->ScreenRect(screen);
  EXPECT_EQ(b.max(), Vector2(1220, 660));
  EXPECT_EQ(b.size, Vector2(40, 20));
  const Rect r = bar->ScreenRect(screen);
  EXPECT_EQ(r.min, Vector2(50, 50));
  EXPECT_EQ(r.size, Vector2(1180, 30));
  // The bar covers heights 50 to 80, so 60 is inside it and 90 is above it.
  EXPECT_TRUE(r.Contains({640, 60}));
  EXPECT_FALSE(r.Contains({640, 90}));
}

TEST(EventSystemTest, SelectionIsClearedWhenTheObjectIsDestroyed) {
  Engine engine;
  GameObject* restart = nullptr;
  GameObject* next = nullptr;
  engine.RegisterScene("s", [&](Scene& s) {
    s.CreateObject("EventSystem")->AddComponent<EventSystem>();
    restart = s.CreateObject("Restart");
    restart->AddComponent<Button>();
    next = s.CreateObject("Next");
  });
  engine.LoadScene("s");
  Scene& scene = *engine.activeScene();
  EventSystem* es = EventSystem::Current(scene);
  ASSERT_NE(es, nullptr);
  EXPECT_EQ(es, scene.FindObjectOfType<EventSystem>());
  EXPECT_FALSE(es->currentSelectedGameObject());
  std::vector<GameObject*> changes;
  es->onSelectionChanged.AddListener([&](GameObject* g) { changes.push_back(g); });
  es->SetSelectedGameObject(restart);
  es->SetSelectedGameObject(restart);
  EXPECT_EQ(es->currentSelectedGameObject().get(), restart);
  restart->SetActive(false);
  EXPECT_EQ(es->currentSelectedGameObject().get(), restart) << "a hidden object stays selected";
  scene.Destroy(restart);
  // The destroyed object is checked only after a frame has run, which gives the engine the chance
  // to carry out the destruction.
  engine.RunFrames(1);
  EXPECT_FALSE(es->currentSelectedGameObject());
  es->SetSelectedGameObject(next);
  es->SetSelectedGameObject(nullptr);
  EXPECT_FALSE(es->currentSelectedGameObject());
  // Selecting the same object twice is reported once. The destruction clears the selection without
  // a call, so the single nullptr comes from the explicit SetSelectedGameObject(nullptr).
  EXPECT_EQ(changes, (std::vector<GameObject*>{restart, next, nullptr}));
}

TEST(EventSystemTest, FirstSelectedAndASecondSystem) {
  Engine engine;
  // The second EventSystem is meant to cause a warning, so the output is silenced; the log can
  // still be searched for the message.
  engine.log().SetQuiet(true);
  GameObject* play = nullptr;
  EventSystem* first = nullptr;
  engine.RegisterScene("s", [&](Scene& s) {
    play = s.CreateObject("Play");
    first = s.CreateObject("EventSystem")->AddComponent<EventSystem>();
    // This only names the object. It becomes the selection when Start runs in the first frame,
    // hence the RunFrames call before the last check.
    first->firstSelectedGameObject = play;
    s.CreateObject("EventSystem (1)")->AddComponent<EventSystem>();
  });
  engine.LoadScene("s");
  // The system created first stays the current one; the second is reported in the log and does not
  // replace it.
  EXPECT_EQ(EventSystem::Current(*engine.activeScene()), first);
  EXPECT_TRUE(engine.log().Contains("only one active EventSystem"));
  engine.RunFrames(1);  // Start
  EXPECT_EQ(first->currentSelectedGameObject().get(), play);
}
