// Screen rectangles of UI elements: canvas scaling, anchors and pivots, the safe area, nesting,
// inactive objects, scroll content and the draw order.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiLanguage.h"
#include "platform/ui/UiLayout.h"

using namespace platform;

namespace {

// Builds one scene with `build` and loads it.
Scene& Load(Engine& engine, std::function<void(Scene&)> build) {
  // The engine takes over the builder and runs it inside LoadScene, since no frame is in progress.
  // Pointers that a test's builder fills in are therefore set when this function returns.
  engine.RegisterScene("ui", std::move(build));
  engine.LoadScene("ui");
  // The scene belongs to the engine, so the reference is good only while that engine lives and
  // keeps the scene loaded.
  return *engine.activeScene();
}

// The canvas object gets no RectTransform: its area comes from the screen size or safe area given
// to Compute. With the default order of 0, canvases tie and scene order decides between them.
GameObject* MakeCanvas(Scene& s, const std::string& name, Vector2 reference, float match = 0.5f, int order = 0) {
  GameObject* o = s.CreateObject(name);
  Canvas* c = o->AddComponent<Canvas>();
  c->referenceResolution = reference;
  c->matchWidthOrHeight = match;
  c->sortingOrder = order;
  return o;
}

void ExpectRect(const std::optional<Rect>& r, Vector2 min, Vector2 size) {
  // The assertion keeps the lines below from reading an empty optional. It leaves this helper
  // only; the calling test goes on.
  ASSERT_TRUE(r.has_value());
  EXPECT_NEAR(r->min.x, min.x, 1e-3f);
  EXPECT_NEAR(r->min.y, min.y, 1e-3f);
  EXPECT_NEAR(r->size.x, size.x, 1e-3f);
  EXPECT_NEAR(r->size.y, size.y, 1e-3f);
}

}  // namespace

// The scale is (screen width / reference width)^(1 - match) * (screen height / reference
// height)^match. For 1280 x 1024 at match 0.5 that is sqrt(0.667 * 0.948), about 0.795, where a
// plain average would give 0.807. For 3840 x 540 the factors 2 and 0.5 cancel to 1, where an
// average would give 1.25.
TEST(UiLayoutTest, CanvasScaleBlendsWidthAndHeightInLogSpace) {
  struct Case {
    Vector2 screen, reference;
    float match, expected;
  };
  const float w = 1280.0f / 1920.0f, h = 1024.0f / 1080.0f;
  const std::vector<Case> cases = {
      {{1280, 720}, {1920, 1080}, 0.0f, 2.0f / 3.0f},
      {{1280, 720}, {1920, 1080}, 0.5f, 2.0f / 3.0f},
      {{1280, 720}, {1920, 1080}, 1.0f, 2.0f / 3.0f},
      {{1280, 1024}, {1920, 1080}, 0.0f, w},
      {{1280, 1024}, {1920, 1080}, 1.0f, h},
      {{1280, 1024}, {1920, 1080}, 0.5f, std::sqrt(w * h)},  // geometric, not arithmetic, mean
      {{3840, 540}, {1920, 1080}, 0.5f, 1.0f},               // twice as wide, half as tall
      {{1280, 720}, {1920, 1080}, 7.0f, 2.0f / 3.0f},        // match kept in 0..1
      {{0, 720}, {1920, 1080}, 0.5f, 1.0f},                  // no screen yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " match " + std::to_string(c.match));
    // A bare Canvas outside any scene is enough, because the scale depends on its settings and the
    // screen size alone.
    Canvas canvas;
    canvas.referenceResolution = c.reference;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(UiLayout::CanvasScale(canvas, c.screen), c.expected, 1e-5f);
  }
}

TEST(UiLayoutTest, ElementRectanglesOnScaledCanvasesAndSafeAreas) {
  // The table fills these fields by position, so their order must not change. Position and size
  // are in canvas units, before scaling; size is the sizeDelta, which is added to the span between
  // the anchors. With hasRect false the remaining fields are ignored.
  struct Place {
    bool hasRect = true;  // false: an object with no RectTransform
    Vector2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.0f}, size{100.0f};
  };
  struct Case {
    const char* name;
    Vector2 screen, reference;
    float match;
    // When empty, the canvas covers the whole screen.
    std::optional<Rect> safeArea;
    std::vector<Place> chain;  // from the canvas's child down; the last one is checked
    // The expected rectangle is in screen pixels, measured from the lower-left corner with y
    // upwards.
    Vector2 min, size;
  };
  const Vector2 k720(1280, 720), k1080(1920, 1080);
  // Anchors on opposite corners with no extra size give exactly the parent's rectangle.
  const Place fill{true, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
  // For equal anchors, the lower-left corner is anchor point + position - pivot * size, with
  // position and size scaled first. Top right: 1280 - 10 - 40 = 1230 and 720 - 10 - 20 = 690. In
  // the scaled safe area the factor is 2/3, so the margin of 30 becomes 20 and the width 200: 40 +
  // 1200 - 20 - 200 = 1020. In the last case the panel is 400 x 200 around (640, 360), so it
  // starts at (440, 260), and the child's offset of 15 adds 10 to both.
  const std::vector<Case> cases = {
      {"pinned to the centre", k720, k720, 0.5f, {}, {{true, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}},
       {590, 335}, {100, 50}},
      {"pinned to the top right by its top right corner", k720, k720, 0.5f, {},
       {{true, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 20}}}, {1230, 690}, {40, 20}},
      {"pivot at the lower left moves the element by its size", k720, k720, 0.5f, {},
       {{true, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}}}, {640, 360}, {100, 50}},
      {"stretched with a margin", k720, k720, 0.5f, {}, {{true, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}}},
       {50, 50}, {1180, 620}},
      {"stretched along the bottom edge", k720, k720, 0.5f, {},
       {{true, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}}}, {0, 0}, {1280, 80}},
      {"reference 1080p on a 720p screen, match 0", k720, k1080, 0.0f, {},
       {{true, {0, 0}, {0, 0}, {0, 0}, {30, 30}, {300, 150}}}, {20, 20}, {200, 100}},
      {"reference 1080p on a 720p screen, match 0.5", k720, k1080, 0.5f, {},
       {{true, {0, 0}, {0, 0}, {0, 0}, {30, 30}, {300, 150}}}, {20, 20}, {200, 100}},
      {"reference 1080p on a 720p screen, match 1", k720, k1080, 1.0f, {},
       {{true, {0, 0}, {0, 0}, {0, 0}, {30, 30}, {300, 150}}}, {20, 20}, {200, 100}},
      {"reference 1080p on a 5:4 screen, match 1 keeps the height", {1280, 1024}, k1080, 1.0f, {},
       {{true, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {1080, 108}}}, {0, 1024 - 102.4f}, {1024, 102.4f}},
      {"stretched over the safe area", k720, k1080, 0.5f, Rect{{40, 0}, {1200, 700}}, {fill}, {40, 0}, {1200, 700}},
      {"pinned inside the safe area on a scaled canvas", k720, k1080, 0.5f, Rect{{40, 0}, {1200, 720}},
       {{true, {1, 1}, {1, 1}, {1, 1}, {-30, -30}, {300, 150}}}, {1020, 600}, {200, 100}},
      {"nested: a badge in a panel's corner", k720, k720, 0.5f, {},
       {{true, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}}, {true, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 20}}},
       {1180, 640}, {40, 20}},
      {"an object with no rect fills its parent", k720, k720, 0.5f, {},
       {{true, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}}, {false}, {true, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 10}}},
       {100, 100}, {400, 10}},
      {"nested on a scaled canvas", k720, k1080, 0.5f, {},
       {{true, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 300}}, {true, {0, 0}, {0, 0}, {0, 0}, {15, 15}, {60, 30}}},
       {450, 270}, {40, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    GameObject* last = nullptr;
    Scene& scene = Load(engine, [&](Scene& s) {
      GameObject* parent = MakeCanvas(s, "Canvas", c.reference, c.match);
      // Each element becomes the parent of the next, so the chain goes one level deeper per entry
      // and last ends up as the deepest.
      for (const Place& p : c.chain) {
        GameObject* o = s.CreateObject("Element", &parent->transform());
        if (p.hasRect) {
          RectTransform* rt = o->AddComponent<RectTransform>();
          rt->anchorMin = p.anchorMin;
          rt->anchorMax = p.anchorMax;
          rt->pivot = p.pivot;
          rt->anchoredPosition = p.position;
          rt->sizeDelta = p.size;
        }
        parent = o;
      }
      last = parent;
    });
    UiLayout layout;
    // No frame has to run first: Compute reads the scene's objects as they are now.
    layout.Compute(scene, c.screen, c.safeArea);
    ExpectRect(layout.RectOf(*last), c.min, c.size);
  }
}

TEST(UiLayoutTest, DrawOrderFollowsSortingOrderThenSceneOrderAndSkipsInactiveObjects) {
  Engine engine;
  std::vector<GameObject*> o;
  GameObject* hidden = nullptr;
  GameObject* underHidden = nullptr;
  GameObject* world = nullptr;
  Scene& scene = Load(engine, [&](Scene& s) {
    // Made first but given the highest order among the screen canvases, so it must come last in
    // the draw order.
    GameObject* popup = MakeCanvas(s, "Popup", {1280, 720}, 0.5f, 5);
    GameObject* hud = MakeCanvas(s, "Hud", {1280, 720}, 0.5f, 0);
    GameObject* menu = MakeCanvas(s, "Menu", {1280, 720}, 0.5f, 0);  // same order as Hud: after it
    GameObject* panel = s.CreateObject("Panel", &hud->transform());
    GameObject* speed = s.CreateObject("Speed", &panel->transform());
    GameObject* lap = s.CreateObject("Lap", &hud->transform());
    hidden = s.CreateObject("Hidden", &hud->transform());
    underHidden = s.CreateObject("UnderHidden", &hidden->transform());
    // Only the parent is switched off; the child has to disappear with it although its own setting
    // is untouched.
    hidden->SetActive(false);
    GameObject* ok = s.CreateObject("Ok", &popup->transform());
    // A canvas inside a canvas is an element of the outer tree.
    GameObject* inner = s.CreateObject("Inner", &menu->transform());
    // The high order must not lift this canvas out of Menu, and it must not count as a canvas of
    // its own in the check for three below.
    inner->AddComponent<Canvas>()->sortingOrder = 99;
    world = MakeCanvas(s, "World", {1280, 720});
    // A canvas placed in the world has no rectangle on the screen, so the layout leaves it out.
    world->GetComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    // The expected order: canvases by sorting order, ties in order of creation, and within a
    // canvas an object, then its whole branch, then its next sibling. Speed therefore comes before
    // Lap.
    o = {hud, panel, speed, lap, menu, inner, popup, ok};
  });
  UiLayout layout;
  layout.Compute(scene, {1280, 720});
  std::vector<std::string> names, expected;
  for (const UiElement& e : layout.elements()) names.push_back(e.object->name());
  for (GameObject* g : o) expected.push_back(g->name());
  EXPECT_EQ(names, expected);
  ASSERT_EQ(layout.canvases().size(), 3u);
  EXPECT_EQ(layout.Find(hidden), nullptr);
  EXPECT_EQ(layout.Find(underHidden), nullptr);
  EXPECT_EQ(layout.Find(world), nullptr);
  // Parents are drawn before their children.
  for (const UiElement& e : layout.elements()) {
    // parent is an index into elements(), negative for an element without a parent. All elements
    // lie in one array, so comparing addresses compares their places in the draw order.
    if (e.parent >= 0) {
      EXPECT_LT(&layout.elements()[static_cast<std::size_t>(e.parent)], &e);
    }
  }

  // Showing the hidden branch puts it back, under its parent.
  hidden->SetActive(true);
  // A layout does not follow the scene by itself; it has to be computed again after the change.
  // The element pointers are looked up afterwards, since they point into the layout's own storage.
  layout.Compute(scene, {1280, 720});
  const UiElement* h = layout.Find(hidden);
  const UiElement* u = layout.Find(underHidden);
  ASSERT_TRUE(h && u);
  // Subtracting the start of the array turns the element pointer into the index that parent holds.
  EXPECT_EQ(u->parent, h - layout.elements().data());
}

TEST(UiLayoutTest, ScrollContentFollowsTheScrollPosition) {
  Engine engine;
  ScrollRect* view = nullptr;
  GameObject* content = nullptr;
  Scene& scene = Load(engine, [&](Scene& s) {
    GameObject* canvas = MakeCanvas(s, "Canvas", {1280, 720});
    GameObject* v = s.CreateObject("View", &canvas->transform());
    RectTransform* vr = v->AddComponent<RectTransform>();
    vr->anchorMin = vr->anchorMax = vr->pivot = {0, 0};
    vr->anchoredPosition = {100, 100};
    vr->sizeDelta = {200, 100};
    content = s.CreateObject("Content", &v->transform());
    RectTransform* cr = content->AddComponent<RectTransform>();
    cr->anchorMin = cr->anchorMax = cr->pivot = {0, 0};
    cr->sizeDelta = {600, 400};  // 400 wider and 300 taller than the view
    // The scroll component sits on the view and moves the object named as its content, whose own
    // anchored position is left at its default here.
    view = v->AddComponent<ScrollRect>();
    view->content = content;
  });
  struct Case {
    Vector2 position, contentMin;
  };
  // The content moves against the scroll position by the part that does not fit: x = 100 - 400 *
  // position.x and y = 100 - 300 * position.y. At (0, 1) the top edges meet: -200 + 400 = 200, the
  // view's top. At (0.5, 0.5) the corner is at 100 - 200 = -100 and 100 - 150 = -50.
  for (const Case& c : {Case{{0, 1}, {100, -200}}, Case{{0, 0}, {100, 100}}, Case{{1, 0}, {-300, 100}},
                        Case{{0.5f, 0.5f}, {-100, -50}}}) {
    SCOPED_TRACE(std::to_string(c.position.x) + "," + std::to_string(c.position.y));
    view->SetNormalizedPosition(c.position);
    UiLayout layout;
    layout.Compute(scene, {1280, 720});
    ExpectRect(layout.RectOf(*content), c.contentMin, {600, 400});
  }
}

// A right-to-left language mirrors a screen: a row of buttons reads from the right, a panel
// pinned to the left edge moves to the right edge, and what sits inside a panel mirrors inside it.
TEST(UiLayoutTest, ARightToLeftLanguageMirrorsEveryScreen) {
  Engine engine;
  Scene& scene = Load(engine, [&](Scene& s) {
    GameObject* canvas = MakeCanvas(s, "Menu", {1280, 720});
    // One anchor serves as both minimum and maximum, so these elements keep a fixed size and none
    // of them stretches. The object is returned so that it can become the parent of another.
    const auto put = [&](const std::string& name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 at, Vector2 size) {
      GameObject* o = s.CreateObject(name, parent);
      RectTransform* rt = o->AddComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = anchor;
      rt->pivot = pivot;
      rt->anchoredPosition = at;
      rt->sizeDelta = size;
      return o;
    };
    // Side spans x 20 to 320 and y 160 to 560. Badge hangs from its top left corner, which puts
    // its left edge at 20 + 10 = 30.
    GameObject* side = put("Side", &canvas->transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, 0.0f}, {300.0f, 400.0f});
    put("Badge", &side->transform(), {0.0f, 1.0f}, {0.0f, 1.0f}, {10.0f, -10.0f}, {50.0f, 50.0f});
    put("First", &canvas->transform(), {0.5f, 0.0f}, {0.5f, 0.5f}, {-150.0f, 60.0f}, {200.0f, 60.0f});
    put("Second", &canvas->transform(), {0.5f, 0.0f}, {0.5f, 0.5f}, {150.0f, 60.0f}, {200.0f, 60.0f});
  });
  // The mirrored left edge is 1280 - left - width. First starts at 640 - 150 - 100 = 390 and goes
  // to 1280 - 390 - 200 = 690, which is Second's old place, so the two swap. Badge mirrored inside
  // the mirrored Side gives 1260 - 10 - 50 = 1200, the same as mirroring it across the whole
  // screen.
  struct Expected {
    const char* name;
    float leftToRight;  // the rectangle's left edge, in pixels
    float rightToLeft;
  };
  const Expected expected[] = {
      {"Side", 20.0f, 1280.0f - 20.0f - 300.0f},
      {"Badge", 30.0f, 1280.0f - 30.0f - 50.0f},
      {"First", 390.0f, 690.0f},
      {"Second", 690.0f, 390.0f},
  };
  for (bool rtl : {false, true}) {
    // The direction is a setting reached through the engine, not through the scene. The same
    // objects are laid out twice, and their anchors and positions are not rewritten here between
    // the passes.
    UiLanguage::Of(engine).rightToLeft = rtl;
    UiLayout layout;
    layout.Compute(scene, {1280, 720});
    for (const Expected& e : expected) {
      const std::optional<Rect> r = layout.RectOf(*scene.Find(e.name));
      ASSERT_TRUE(r) << e.name;
      EXPECT_NEAR(r->min.x, rtl ? e.rightToLeft : e.leftToRight, 1e-3f) << e.name << (rtl ? " right to left" : "");
    }
    // Heights never change.
    EXPECT_NEAR(layout.RectOf(*scene.Find("Badge"))->min.y, 360.0f + 200.0f - 10.0f - 50.0f, 1e-3f);
  }
}
