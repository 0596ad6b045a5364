// Pictures drawn in code: shapes cover what they should (areas, corners, notches, arcs), edges
// are anti-aliased, colours composite with straight alpha, and the bytes come out row by row.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/PixelCanvas.h"

using namespace platform;

namespace {

const Vector4 kRed{1, 0, 0, 1};

// Sum of alpha over the canvas: the covered area in pixels.
double Area(const PixelCanvas& c) {
  double a = 0.0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) a += c.At(x, y).a;
  return a;
}

}  // namespace

TEST(PixelCanvas, ShapesCoverTheirGeometricArea) {
  struct Case {
    const char* what;
    std::function<void(PixelCanvas&)> draw;
    double area;
  };
  const std::vector<Vector2> triangle{{10, 10}, {90, 10}, {10, 70}};
  const std::vector<Vector2> clockwise{{10, 10}, {10, 70}, {90, 10}};
  const Case cases[] = {
      {"circle", [](PixelCanvas& c) { c.FillCircle({50, 50}, 30, kRed); }, math::Pi * 900.0},
      {"rounded rect", [](PixelCanvas& c) { c.FillRoundedRect({10, 20}, {80, 50}, 12, kRed); },
       80.0 * 50.0 - (4.0 - math::Pi) * 144.0},
      {"triangle", [&](PixelCanvas& c) { c.FillPolygon(triangle, kRed); }, 0.5 * 80 * 60},
      {"triangle wound the other way", [&](PixelCanvas& c) { c.FillPolygon(clockwise, kRed); }, 0.5 * 80 * 60},
      {"ring", [](PixelCanvas& c) { c.StrokeCircle({50, 50}, 30, 6, kRed); }, math::Pi * (33.0 * 33.0 - 27.0 * 27.0)},
      {"line", [](PixelCanvas& c) { c.StrokeLine({20, 50}, {80, 50}, 10, kRed); }, 60.0 * 10.0 + math::Pi * 25.0},
      {"half arc", [](PixelCanvas& c) { c.StrokeArc({50, 50}, 30, 6, 0, 180, kRed); },
       0.5 * math::Pi * (33.0 * 33.0 - 27.0 * 27.0) + math::Pi * 9.0},
  };
  for (const Case& c : cases) {
    PixelCanvas canvas(100, 100);
    c.draw(canvas);
    EXPECT_NEAR(Area(canvas), c.area, c.area * 0.01) << c.what;
  }
}

TEST(PixelCanvas, EdgesAreSoftInsideIsSolidOutsideIsClear) {
  PixelCanvas c(64, 64);
  c.FillRoundedRect({8, 8}, {48, 48}, 16, kRed);
  EXPECT_EQ(c.At(32, 32), kRed);
  EXPECT_EQ(c.At(8, 8).a, 0.0f) << "the corner is rounded off";
  EXPECT_EQ(c.At(2, 32).a, 0.0f);
  // The edge runs along x = 8, between two pixels: the one inside is covered, the one outside not.
  EXPECT_NEAR(c.At(8, 32).a, 1.0f, 1e-5f);
  EXPECT_NEAR(c.At(7, 32).a, 0.0f, 1e-5f);
  PixelCanvas soft(64, 64);
  soft.FillCircle({32, 32}, 20.25f, kRed);
  const float edge = soft.At(52, 32).a;  // its centre 20.5 px out, a quarter pixel past the rim
  EXPECT_NEAR(edge, 0.25f, 0.01f);
  EXPECT_GT(edge, 0.0f);
  EXPECT_LT(edge, 1.0f);
}

TEST(PixelCanvas, ConcaveShapesAndArcsLeaveTheirGapsOpen) {
  // An arrow pointing right: shaft and head, with the notch between the head's barbs open.
  PixelCanvas arrow(100, 100);
  const std::vector<Vector2> pts{{10, 40}, {60, 40}, {60, 20}, {90, 50}, {60, 80}, {60, 60}, {10, 60}};
  arrow.FillPolygon(pts, kRed);
  EXPECT_EQ(arrow.At(30, 50).a, 1.0f);   // the shaft
  EXPECT_EQ(arrow.At(75, 50).a, 1.0f);   // the head
  EXPECT_EQ(arrow.At(30, 25).a, 0.0f);   // beside the shaft, under the barb
  EXPECT_EQ(arrow.At(95, 50).a, 0.0f);   // past the tip

  // A respawn-style arc from 45 to 315 degrees: open on the right.
  PixelCanvas arc(100, 100);
  arc.StrokeArc({50, 50}, 30, 8, 45, 315, kRed);
  EXPECT_EQ(arc.At(19, 49).a, 1.0f);  // left, 180 degrees
  EXPECT_EQ(arc.At(49, 79).a, 1.0f);  // bottom (y down), 90 degrees
  EXPECT_EQ(arc.At(80, 49).a, 0.0f);  // right, 0 degrees: the gap
}

TEST(PixelCanvas, ColoursCompositeWithStraightAlphaAndComeOutRowByRow) {
  PixelCanvas c(4, 2);
  c.FillRoundedRect({0, 0}, {4, 2}, 0, Vector4(0, 0, 1, 1));
  c.FillRoundedRect({0, 0}, {4, 2}, 0, Vector4(1, 0, 0, 0.5f));
  const Vector4 mix = c.At(1, 1);
  EXPECT_NEAR(mix.r, 0.5f, 1e-5f);
  EXPECT_NEAR(mix.b, 0.5f, 1e-5f);
  EXPECT_NEAR(mix.a, 1.0f, 1e-5f);
  // Half-transparent paint on a clear canvas keeps its colour (no darkening toward black).
  PixelCanvas glass(4, 2);
  glass.FillRoundedRect({0, 0}, {4, 2}, 0, Vector4(1, 1, 1, 0.5f));
  EXPECT_EQ(glass.At(2, 1), Vector4(1, 1, 1, 0.5f));
  // Bytes: rows from the top; the top row green, the bottom one clear.
  PixelCanvas rows(2, 2);
  rows.FillRoundedRect({0, 0}, {2, 1}, 0, Vector4(0, 1, 0, 1));
  const auto bytes = rows.rgba();
  ASSERT_EQ(bytes.size(), 16u);
  EXPECT_EQ(bytes[1], 255);
  EXPECT_EQ(bytes[3], 255);
  EXPECT_EQ(bytes[8 + 3], 0);
  // Gradients run from the top colour to the bottom one.
  PixelCanvas panel(10, 100);
  panel.FillRoundedRectGradient({0, 0}, {10, 100}, 0, Vector4(1, 1, 1, 1), Vector4(0, 0, 0, 1));
  EXPECT_GT(panel.At(5, 5).r, 0.9f);
  EXPECT_LT(panel.At(5, 95).r, 0.1f);
  EXPECT_NEAR(panel.At(5, 50).r, 0.5f, 0.02f);
}
