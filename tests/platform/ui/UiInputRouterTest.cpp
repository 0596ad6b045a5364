// Pointer, pad and keyboard routing to the widgets, run through the engine's frames as the game
// runs it: the router is called from Update, after the frame's input snapshot.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiInputRouter.h"
#include "platform/ui/UiLayout.h"
#include "tests/support/UiFixture.h"

using namespace platform;

namespace {

using testing_support::UiDriver;

constexpr float kW = 1280.0f, kH = 720.0f;

struct RouterFixture : ::testing::Test {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  Scene* scene = nullptr;
  UiDriver* driver = nullptr;
  GameObject* canvas = nullptr;
  std::vector<std::string> calls;

  // A new engine, for a table case of its own.
  void Fresh() {
    engine = std::make_unique<Engine>();
    calls.clear();
  }

  // Builds the scene: a 1280x720 canvas, then whatever `build` adds under it.
  void Build(const std::function<void(Scene&)>& build) {
    engine->RegisterScene("ui", [this, build](Scene& s) {
      canvas = s.CreateObject("Canvas");
      canvas->AddComponent<Canvas>()->referenceResolution = {kW, kH};
      build(s);
      driver = s.CreateObject("Driver")->AddComponent<UiDriver>();
    });
    engine->LoadScene("ui");
    scene = engine->activeScene();
  }

  // An element pinned by its lower-left corner.
  GameObject* Element(Scene& s, const std::string& name, Vector2 min, Vector2 size, GameObject* parent = nullptr) {
    GameObject* o = s.CreateObject(name, &(parent ? parent : canvas)->transform());
    RectTransform* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = min;
    rt->sizeDelta = size;
    return o;
  }
  Button* MakeButton(Scene& s, const std::string& name, Vector2 min, Vector2 size) {
    GameObject* o = Element(s, name, min, size);
    o->AddComponent<Image>();
    Button* b = o->AddComponent<Button>();
    b->onPointerDown.AddListener([this, name] { calls.push_back(name + " down"); });
    b->onPointerUp.AddListener([this, name] { calls.push_back(name + " up"); });
    b->onClick.AddListener([this, name] { calls.push_back(name + " click"); });
    return b;
  }

  // One frame with the pointer at `p`, held or not.
  void Pointer(Vector2 p, bool held) {
    engine->input().SetPointer(p, held);
    engine->RunFrame(1.0 / 60.0);
  }
  void Click(Vector2 p) {
    Pointer(p, true);
    Pointer(p, false);
  }
};

}  // namespace

TEST_F(RouterFixture, PressAndReleaseOnAButtonRunsDownUpAndOneClick) {
  Build([&](Scene& s) { MakeButton(s, "Play", {100, 100}, {200, 80}); });
  Pointer({150, 130}, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"Play down"}));
  EXPECT_EQ(driver->router.pressed(), scene->Find("Play"));
  Pointer({160, 140}, true);  // held: nothing new
  Pointer({160, 140}, false);
  EXPECT_EQ(calls, (std::vector<std::string>{"Play down", "Play up", "Play click"}));
  EXPECT_EQ(driver->router.pressed(), nullptr);

  // A press and a release between two frames are one click too.
  calls.clear();
  engine->input().SetPointer({150, 130}, true);
  engine->input().SetPointer({150, 130}, false);
  engine->RunFrame(1.0 / 60.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"Play down", "Play up", "Play click"}));
}

TEST_F(RouterFixture, ReleaseAwayFromTheButtonRunsPointerUpWithoutAClick) {
  Build([&](Scene& s) {
    MakeButton(s, "Play", {100, 100}, {200, 80});
    MakeButton(s, "Quit", {400, 100}, {200, 80});
  });
  Pointer({150, 130}, true);
  Pointer({450, 130}, true);   // slides onto another button
  Pointer({450, 130}, false);  // ... and lets go there
  EXPECT_EQ(calls, (std::vector<std::string>{"Play down", "Play up"}));
  calls.clear();
  Pointer({700, 500}, true);  // a press over nothing does nothing
  Pointer({150, 130}, false);
  EXPECT_TRUE(calls.empty());
}

TEST_F(RouterFixture, TheTopmostElementTakesThePress) {
  struct Case {
    const char* name;
    int lowerOrder, upperOrder;  // sorting orders of the canvases holding A (made first) and B
    bool sameCanvas;
    const char* expected;
  };
  for (const Case& c : {Case{"siblings: the later one is on top", 0, 0, true, "B click"},
                        Case{"canvases of one order: the later one is on top", 0, 0, false, "B click"},
                        Case{"a higher sorting order is on top even when made first", 3, 1, false, "A click"}}) {
    SCOPED_TRACE(c.name);
    Fresh();
    Build([&](Scene& s) {
      canvas->GetComponent<Canvas>()->sortingOrder = c.lowerOrder;
      MakeButton(s, "A", {100, 100}, {200, 80});
      if (!c.sameCanvas) {
        canvas = s.CreateObject("Canvas2");
        Canvas* second = canvas->AddComponent<Canvas>();
        second->referenceResolution = {kW, kH};
        second->sortingOrder = c.upperOrder;
      }
      MakeButton(s, "B", {150, 120}, {200, 80});
    });
    Click({200, 140});
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls.back(), c.expected);
  }
}

// What lies over a button decides whether the press reaches it: anything that takes presses
// blocks it, even a disabled button; an image that is not a raycast target, or an inactive
// element, lets it through.
TEST_F(RouterFixture, ElementsOverAButtonBlockThePressWhenTheyTakePresses) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> makeCover;
    bool reaches;
  };
  const std::vector<Case> cases = {
      {"a disabled button", [](GameObject& o) { o.AddComponent<Button>()->interactable = false; }, false},
      {"a panel image", [](GameObject& o) { o.AddComponent<Image>(); }, false},
      {"an image that is not a raycast target", [](GameObject& o) { o.AddComponent<Image>()->raycastTarget = false; },
       true},
      {"a hidden button",
       [](GameObject& o) {
         o.AddComponent<Button>();
         o.SetActive(false);
       },
       true},
      {"a plain element with no image", [](GameObject&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Build([&](Scene& s) {
      MakeButton(s, "Play", {100, 100}, {200, 80});
      c.makeCover(*Element(s, "Cover", {0, 0}, {kW, kH}));
    });
    Click({150, 130});
    EXPECT_EQ(calls.empty(), !c.reaches);
  }
}

TEST_F(RouterFixture, ADisabledButtonTakesNothingAndAChildImagePressesItsButton) {
  Button* play = nullptr;
  Build([&](Scene& s) {
    play = MakeButton(s, "Play", {100, 100}, {200, 80});
    Element(s, "Icon", {10, 10}, {40, 40}, &play->gameObject())->AddComponent<Image>();
  });
  Click({120, 120});  // on the icon
  EXPECT_EQ(calls, (std::vector<std::string>{"Play down", "Play up", "Play click"}));
  calls.clear();
  play->interactable = false;
  Click({250, 130});
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(driver->router.StateOf(play->gameObject()), UiVisualState::Disabled);
}

// A round image (a disc, a round button) takes presses inside the ellipse in its rectangle
// only; at its corners the press goes to what lies below.
TEST_F(RouterFixture, ARoundImageTakesPressesOnlyInsideItsEllipse) {
  Button* round = nullptr;
  Build([&](Scene& s) {
    MakeButton(s, "Below", {0, 0}, {kW, kH});
    GameObject* disc = Element(s, "Disc", {100, 100}, {400, 200});  // an ellipse 200 by 100 in radius
    disc->AddComponent<Image>()->raycastEllipse = true;
    round = MakeButton(s, "Round", {700, 100}, {200, 200});
    round->GetComponent<Image>()->raycastEllipse = true;
  });
  struct Case {
    Vector2 at;
    const char* takenBy;
  };
  const Case cases[] = {
      {{300, 200}, nullptr},       // the disc's centre: swallowed by the disc
      {{495, 200}, nullptr},       // just inside its right end
      {{300, 295}, nullptr},       // just inside its top
      {{110, 110}, "Below"},       // its lower-left corner, outside the ellipse
      {{480, 280}, "Below"},       // its upper-right corner
      {{800, 200}, "Round"},       // the round button's middle
      {{710, 290}, "Below"},       // its corner
      {{800, 295}, "Round"},       // its top edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    calls.clear();
    Click(c.at);
    if (c.takenBy)
      EXPECT_EQ(calls, (std::vector<std::string>{std::string(c.takenBy) + " down", std::string(c.takenBy) + " up",
                                                 std::string(c.takenBy) + " click"}));
    else
      EXPECT_TRUE(calls.empty());
  }
}

// A button that is there but not interactable hears of a press (to say why it waits) and does
// nothing else; a disabled component or a hidden button hears nothing.
TEST_F(RouterFixture, APressOnAButtonThatIsNotInteractableIsRefusedOnce) {
  struct Case {
    const char* what;
    std::function<void(Button&)> shut;
    int refusals;
  };
  const std::vector<Case> cases = {
      {"not interactable", [](Button& b) { b.interactable = false; }, 1},
      {"its component disabled", [](Button& b) { b.SetEnabled(false); }, 0},
      {"hidden", [](Button& b) { b.gameObject().SetActive(false); }, 0},
      {"interactable", [](Button&) {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Button* play = nullptr;
    Build([&](Scene& s) { play = MakeButton(s, "Play", {100, 100}, {200, 80}); });
    int refusals = 0;
    play->onRefusedPointerDown.AddListener([&refusals] { ++refusals; });
    c.shut(*play);
    Pointer({150, 130}, true);
    Pointer({160, 130}, true);  // held: no second refusal
    Pointer({160, 130}, false);
    EXPECT_EQ(refusals, c.refusals);
    if (c.refusals > 0) {
      EXPECT_TRUE(calls.empty());
    }
  }
}

TEST_F(RouterFixture, HoverAndPressedStatesForDrawing) {
  Button* play = nullptr;
  Build([&](Scene& s) { play = MakeButton(s, "Play", {100, 100}, {200, 80}); });
  const GameObject& o = play->gameObject();
  Pointer({700, 500}, false);
  EXPECT_EQ(driver->router.StateOf(o), UiVisualState::Normal);
  Pointer({150, 130}, false);
  EXPECT_EQ(driver->router.hovered(), &o);
  EXPECT_EQ(driver->router.StateOf(o), UiVisualState::Highlighted);
  Pointer({150, 130}, true);
  EXPECT_EQ(driver->router.StateOf(o), UiVisualState::Pressed);
  Pointer({700, 500}, true);  // held, dragged off: shows normal until it comes back
  EXPECT_EQ(driver->router.StateOf(o), UiVisualState::Normal);
  Pointer({700, 500}, false);
}

TEST_F(RouterFixture, ToggleFlipsOnEachClick) {
  Toggle* music = nullptr;
  Build([&](Scene& s) { music = Element(s, "Music", {100, 100}, {60, 60})->AddComponent<Toggle>(); });
  std::vector<bool> seen;
  music->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  Click({130, 130});
  Click({130, 130});
  Pointer({130, 130}, true);  // released away from it: no flip
  Pointer({600, 600}, false);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(RouterFixture, SliderFollowsThePointerWhileDragged) {
  Slider* volume = nullptr;
  Build([&](Scene& s) { volume = Element(s, "Volume", {100, 100}, {400, 20})->AddComponent<Slider>(); });
  volume->SetMinValue(-80.0f);
  volume->SetMaxValue(0.0f);
  volume->SetValue(-80.0f);
  Pointer({200, 110}, true);  // a quarter of the way
  EXPECT_FLOAT_EQ(volume->value(), -60.0f);
  Pointer({400, 300}, true);  // off the slider vertically: still dragged
  EXPECT_FLOAT_EQ(volume->value(), -20.0f);
  Pointer({900, 300}, true);  // past the end
  EXPECT_FLOAT_EQ(volume->value(), 0.0f);
  Pointer({300, 110}, false);
  EXPECT_FLOAT_EQ(volume->value(), -40.0f);
  Pointer({200, 110}, false);  // moving without a press changes nothing
  EXPECT_FLOAT_EQ(volume->value(), -40.0f);

  volume->direction = SliderDirection::BottomToTop;
  volume->gameObject().GetComponent<RectTransform>()->sizeDelta = {20, 400};
  Pointer({110, 400}, true);  // three quarters of the way up
  Pointer({110, 400}, false);
  EXPECT_FLOAT_EQ(volume->value(), -20.0f);
}

TEST_F(RouterFixture, ScrollViewScrollsWithTheDrag) {
  ScrollRect* view = nullptr;
  GameObject* content = nullptr;
  Build([&](Scene& s) {
    GameObject* v = Element(s, "Map", {100, 100}, {400, 200});
    content = Element(s, "Content", {0, 0}, {800, 600}, v);  // 400 and 400 more than the view
    view = v->AddComponent<ScrollRect>();
    view->content = content;
  });
  view->SetNormalizedPosition({0.0f, 1.0f});
  Pointer({300, 200}, true);
  Pointer({200, 300}, true);  // content dragged 100 left and 100 up
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.25f, 1e-5f);
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0.75f, 1e-5f);
  Pointer({200, 300}, false);
  Pointer({300, 300}, false);  // not held: no scrolling
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.25f, 1e-5f);
  // The content is drawn where the scroll position puts it.
  const std::optional<Rect> r = driver->layout.RectOf(*content);
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->min.x, 100.0f - 100.0f, 1e-3f);
  EXPECT_NEAR(r->min.y, 100.0f - 300.0f, 1e-3f);
}

struct PadFixture : RouterFixture {
  EventSystem* events = nullptr;
  Button* left = nullptr;
  Button* middle = nullptr;
  Button* right = nullptr;
  Button* farUp = nullptr;
  void SetUp() override {
    Build([&](Scene& s) {
      left = MakeButton(s, "Left", {100, 300}, {100, 50});
      middle = MakeButton(s, "Middle", {400, 300}, {100, 50});
      right = MakeButton(s, "Right", {700, 300}, {100, 50});
      farUp = MakeButton(s, "FarUp", {300, 600}, {100, 50});  // closer, but off to the side
      GameObject* es = s.CreateObject("EventSystem");
      events = es->AddComponent<EventSystem>();
      es->AddComponent<StandaloneInputModule>();
    });
    events->SetSelectedGameObject(&left->gameObject());
  }
  void Frames(int n) { engine->RunFrames(n, 1.0 / 60.0); }
  GameObject* selected() const { return events->currentSelectedGameObject().get(); }
};

TEST_F(PadFixture, SubmitPressesTheSelectedButton) {
  engine->input().SetKey(KeyCode::Return, true);
  Frames(1);
  engine->input().SetKey(KeyCode::Return, false);
  Frames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"Left click"}));
  calls.clear();
  left->interactable = false;
  engine->input().SetKey(KeyCode::Return, true);
  Frames(1);
  engine->input().SetKey(KeyCode::Return, false);
  Frames(1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(PadFixture, AxisMovesTheSelectionOncePerPushThenRepeatsAfterADelay) {
  engine->input().SetAxis("Horizontal", 1.0f);
  Frames(1);
  EXPECT_EQ(selected(), &middle->gameObject());
  Frames(20);  // a third of a second held: no repeat yet
  EXPECT_EQ(selected(), &middle->gameObject());
  Frames(20);  // past the half-second delay
  EXPECT_EQ(selected(), &right->gameObject());
  engine->input().SetAxis("Horizontal", 0.0f);
  Frames(1);
  engine->input().SetAxis("Horizontal", -1.0f);  // a new push moves at once
  Frames(1);
  EXPECT_EQ(selected(), &middle->gameObject());
  engine->input().SetAxis("Horizontal", 0.0f);
  Frames(1);
  engine->input().SetAxis("Vertical", 1.0f);
  Frames(1);
  EXPECT_EQ(selected(), &farUp->gameObject());
  engine->input().SetAxis("Vertical", 0.0f);

  // Disabled buttons are passed over.
  Frames(1);
  events->SetSelectedGameObject(&left->gameObject());
  middle->interactable = false;
  engine->input().SetAxis("Horizontal", 1.0f);
  Frames(1);
  EXPECT_EQ(selected(), &right->gameObject());
  EXPECT_EQ(driver->router.StateOf(right->gameObject()), UiVisualState::Highlighted) << "the selection is drawn lit";
}

TEST_F(PadFixture, AxisStepsTheValueOfASelectedSlider) {
  Slider* volume = nullptr;
  Fresh();
  Build([&](Scene& s) {
    volume = Element(s, "Volume", {100, 100}, {400, 20})->AddComponent<Slider>();
    GameObject* es = s.CreateObject("EventSystem");
    events = es->AddComponent<EventSystem>();
    es->AddComponent<StandaloneInputModule>();
  });
  volume->SetValue(0.5f);
  events->SetSelectedGameObject(&volume->gameObject());
  engine->input().SetAxis("Horizontal", -1.0f);
  Frames(1);
  EXPECT_NEAR(volume->value(), 0.4f, 1e-5f);
  EXPECT_EQ(selected(), &volume->gameObject());
}

TEST_F(RouterFixture, HandlersThatDestroyOrHideWidgetsAreSafe) {
  Button* play = nullptr;
  Button* back = nullptr;
  Build([&](Scene& s) {
    play = MakeButton(s, "Play", {100, 100}, {200, 80});
    back = MakeButton(s, "Back", {400, 100}, {200, 80});
  });
  // Destroys itself when released.
  play->onPointerUp.AddListener([&] { scene->Destroy(&play->gameObject()); });
  Click({150, 130});
  EXPECT_EQ(calls, (std::vector<std::string>{"Play down", "Play up", "Play click"}));
  EXPECT_EQ(scene->Find("Play"), nullptr);
  calls.clear();
  Click({150, 130});  // where it was
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(driver->router.hovered(), nullptr);

  // Hides itself on the way down: the release finds it inactive.
  back->onPointerDown.AddListener([&] { back->gameObject().SetActive(false); });
  Click({450, 130});
  EXPECT_EQ(calls, (std::vector<std::string>{"Back down"}));
}

TEST_F(RouterFixture, AHandlerThatUnloadsTheSceneDoesNotLeaveDanglingPresses) {
  Button* play = nullptr;
  Build([&](Scene& s) { play = MakeButton(s, "Play", {100, 100}, {200, 80}); });
  engine->RegisterScene("other", [](Scene&) {});
  // Outside a frame a scene load happens at once, so the click's own scene is gone when the
  // handler returns.
  play->onClick.AddListener([&] { engine->LoadScene("other"); });
  UiLayout layout;
  UiInputRouter router;
  Input& input = engine->input();
  input.SetPointer({150, 130}, true);
  input.SetPointer({150, 130}, false);
  input.NewFrame(1.0);
  layout.Compute(*scene, {kW, kH});
  router.Route(*scene, input, layout, 1.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"Play down", "Play up", "Play click"}));
  EXPECT_EQ(engine->activeScene()->name(), "other");
  EXPECT_EQ(router.hovered(), nullptr);
  EXPECT_EQ(router.pressed(), nullptr);
  // The stale layout holds nothing that can be hit.
  EXPECT_EQ(UiInputRouter::HitTest(layout, {150, 130}).target, nullptr);
}

TEST_F(RouterFixture, DraggableButtonDragsPastTheThresholdAndThenDoesNotClick) {
  struct Case {
    const char* what;
    bool draggable;
    std::vector<Vector2> path;  // held positions after the press at (150, 130), then released at the last
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a still press clicks", true, {{150, 130}}, {"down", "up", "click"}},
      {"a wobble under the threshold still clicks", true, {{154, 134}, {150, 126}}, {"down", "up", "click"}},
      {"past the threshold it drags, once per move, and the release is no click",
       true,
       {{150, 120}, {150, 110}, {150, 110}, {150, 115}},
       {"down", "begin 150,130", "drag 150,120", "drag 150,110", "drag 150,115", "up"}},
      {"a plain button never drags: a wandering press still clicks", false, {{150, 100}, {160, 140}}, {"down", "up", "click"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Build([&](Scene& s) {
      Button* b = MakeButton(s, "Wheel", {100, 60}, {200, 160});
      if (!c.draggable) return;
      auto at = [](const char* what, Vector2 p) {
        return std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
      };
      b->onBeginDrag.AddListener([this, at](Vector2 p) { calls.push_back(at("begin", p)); });
      b->onDrag.AddListener([this, at](Vector2 p) { calls.push_back(at("drag", p)); });
    });
    Pointer({150, 130}, true);
    for (Vector2 p : c.path) Pointer(p, true);
    Pointer(c.path.back(), false);
    std::vector<std::string> got;
    for (const std::string& call : calls) got.push_back(call.rfind("Wheel ", 0) == 0 ? call.substr(6) : call);
    EXPECT_EQ(got, c.expected);
  }
}
