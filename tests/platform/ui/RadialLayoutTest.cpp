// The radial layout of the power wheel: children evenly on a circle from the start angle,
// hidden children closing ranks, and a turned wheel showing in the next frame's layout.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiLayout.h"

using namespace platform;

namespace {

struct Wheel {
  Engine engine;
  RadialLayout* layout = nullptr;
  std::vector<GameObject*> buttons;
  explicit Wheel(int count) {
    engine.RegisterScene("ui", [this, count](Scene& s) {
      GameObject* canvas = s.CreateObject("Canvas");
      canvas->AddComponent<Canvas>()->referenceResolution = Vector2(800, 600);
      GameObject* wheel = s.CreateObject("PowerWheel", &canvas->transform());
      wheel->AddComponent<RectTransform>()->sizeDelta = Vector2(300, 300);
      layout = wheel->AddComponent<RadialLayout>();
      for (int i = 0; i < count; ++i) {
        GameObject* b = s.CreateObject("Power" + std::to_string(i), &wheel->transform());
        auto* rt = b->AddComponent<RectTransform>();
        rt->anchorMin = Vector2(0, 0);  // arranged children are re-pinned at the centre
        rt->sizeDelta = Vector2(40, 40);
        buttons.push_back(b);
      }
    });
    engine.LoadScene("ui");
  }
  Vector2 At(int i) const { return buttons[static_cast<std::size_t>(i)]->GetComponent<RectTransform>()->anchoredPosition; }
};

void ExpectAt(Vector2 p, float x, float y) {
  EXPECT_NEAR(p.x, x, 1e-3f);
  EXPECT_NEAR(p.y, y, 1e-3f);
}

}  // namespace

TEST(RadialLayout, ChildrenShareTheSpanFromTheStartAngle) {
  struct Case {
    int count;
    float start, minAngle, maxAngle;
    std::vector<float> angles;  // degrees, per child
  };
  const Case cases[] = {
      {4, 0, 0, 360, {0, 90, 180, 270}},
      {4, 180, 0, 360, {180, 270, 360, 450}},
      {2, 90, 0, 180, {90, 180}},
      {3, -8, 0, 360, {-8, 112, 232}},  // turned upward past 0: no wrap needed, just the angle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count * 1000 + c.start);
    Wheel w(c.count);
    w.layout->distance = 120;
    w.layout->startAngle = c.start;
    w.layout->minAngle = c.minAngle;
    w.layout->maxAngle = c.maxAngle;
    w.layout->Arrange();
    ASSERT_EQ(w.layout->placed(), c.count);
    for (int i = 0; i < c.count; ++i) {
      const float a = c.angles[static_cast<std::size_t>(i)] * math::Deg2Rad;
      ExpectAt(w.At(i), 120 * std::cos(a), 120 * std::sin(a));
      const RectTransform* rt = w.buttons[static_cast<std::size_t>(i)]->GetComponent<RectTransform>();
      EXPECT_EQ(rt->anchorMin, Vector2(0.5f, 0.5f));
      EXPECT_EQ(rt->pivot, Vector2(0.5f, 0.5f));
    }
  }
}

TEST(RadialLayout, HiddenChildrenLeaveNoGapAndATurnShowsInTheNextFrame) {
  Wheel w(4);
  w.layout->distance = 100;
  w.buttons[1]->SetActive(false);
  w.engine.RunFrame(1.0 / 60.0);
  EXPECT_EQ(w.layout->placed(), 3);
  ExpectAt(w.At(0), 100, 0);
  ExpectAt(w.At(2), 100 * std::cos(120 * math::Deg2Rad), 100 * std::sin(120 * math::Deg2Rad));

  // Turning the wheel: the layout of the next frame has the buttons on their new places, in
  // screen pixels around the wheel's centre (canvas scale 1 on an 800 x 600 screen).
  w.layout->startAngle = 90;
  w.engine.RunFrame(1.0 / 60.0);
  UiLayout layout;
  layout.Compute(*w.engine.activeScene(), Vector2(800, 600));
  const auto r = layout.RectOf(*w.buttons[0]);
  ASSERT_TRUE(r.has_value());
  EXPECT_NEAR(r->center().x, 400, 1e-2f);
  EXPECT_NEAR(r->center().y, 300 + 100, 1e-2f);
}
