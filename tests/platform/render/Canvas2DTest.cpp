// The UI pass: text from the glyph atlas, rounded rectangles, premultiplied blending, textures
// the right way up, and an atlas that fills up in the middle of a frame.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/render/Texture2D.h"
#include "platform/text/FontSet.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/ShapeText.h"
#include "tests/platform/render/RenderFixture.h"

using namespace platform;
using namespace testing_render;

namespace {

// Draws small UI scenes into a real GL frame, reads the pixels back and judges them by colour.
// Each test hands a drawing callback to the frame helper; the text tests also render the same
// frame without text and count the pixels that differ. The fonts are loaded once for the suite and
// shared, and the text tests skip when loading failed. Pixel rows count from the bottom, the same
// way up as canvas coordinates.
class Canvas2DTest : public GlTest {
 protected:
  static void SetUpTestSuite() {
    GlTest::SetUpTestSuite();
    fonts_ = std::make_unique<FontSet>();
  }
  static void TearDownTestSuite() {
    // Set-up in reverse: the fonts go before the base class tears down what it made first.
    fonts_.reset();
    GlTest::TearDownTestSuite();
  }

  // Clears to `background` and draws `draw` with the UI pass; returns the frame.
  template <class Draw>
  PixelImage Frame(const Vector3& background, Draw draw) {
    // The scene pass carries only the clear colour and so lays down the background; the canvas
    // must come after it to end up on top, and the read must wait until End has drawn what is
    // still queued.
    Environment env;
    env.clearColor = Vector4(background, 1.0f);
    renderer().BeginFrame(width(), height());
    renderer().DrawScene(Camera{}, env);
    canvas().Begin(width(), height());
    draw(canvas());
    canvas().End();
    return Read();
  }

  static bool Differs(const PixelImage& a, const PixelImage& b, int x, int y) {
    // Alpha is left out of the comparison, and a difference of a single step in one channel is
    // enough.
    const std::uint8_t* p = a.AtBottomUp(x, y);
    const std::uint8_t* q = b.AtBottomUp(x, y);
    return p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
  }

  inline static std::unique_ptr<FontSet> fonts_;
};

const Vector3 kBackground(0.1f, 0.15f, 0.3f);

TEST_F(Canvas2DTest, TextChangesPixelsInsideItsBoxAndNowhereElse) {
  if (!fonts_->ok()) GTEST_SKIP() << fonts_->error();
  GlyphAtlas atlas;
  const Vector2 baseline(24.0f, 100.0f);
  const float size = 32.0f;
  const PixelImage plain = Frame(kBackground, [](Canvas2D&) {});
  float advance = 0.0f;
  const PixelImage text = Frame(kBackground, [&](Canvas2D& c) {
    advance = c.DrawText(*fonts_, atlas, "Lap 1/3", size, baseline, Vector4(1, 1, 1, 1));
  });
  ASSERT_GT(advance, 60.0f);
  // Rasterising new glyphs marks the atlas as changed; the mark must be gone once the frame is
  // drawn.
  EXPECT_FALSE(atlas.dirty()) << "the atlas was uploaded";
  const FontLineMetrics metrics = fonts_->LineMetrics(0, size);
  // The line's box, one pixel wider each way for antialiased edges.
  const int x0 = static_cast<int>(baseline.x) - 1, x1 = static_cast<int>(baseline.x + advance) + 1;
  // The descender is added, not subtracted: it is negative for parts below the baseline, and y
  // grows upward.
  const int y0 = static_cast<int>(baseline.y + metrics.descender) - 1;
  const int y1 = static_cast<int>(baseline.y + metrics.ascender) + 1;
  int inside = 0, outside = 0, bright = 0;
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) {
      if (!Differs(plain, text, x, y)) continue;
      const bool in = x >= x0 && x <= x1 && y >= y0 && y <= y1;
      (in ? inside : outside) += 1;
      if (in && PixelAt(text, x, y).Luma() > 230) ++bright;
    }
  EXPECT_GT(inside, 150) << "the letters cover pixels";
  EXPECT_GT(bright, 40) << "solid strokes are white";
  EXPECT_EQ(outside, 0) << "nothing drawn outside the text's box";
  // The slash and digits sit left to right: the "3" is in the last fifth of the box.
  int lastFifth = 0;
  // With an advance of 100, x0 is 23 and x1 is 125, so the count starts at 125 - 102 / 5 = 105.
  for (int y = y0; y <= y1; ++y)
    for (int x = x1 - (x1 - x0) / 5; x <= x1; ++x) lastFifth += Differs(plain, text, x, y) ? 1 : 0;
  EXPECT_GT(lastFifth, 20);
}

TEST_F(Canvas2DTest, AFullAtlasIsClearedMidFrameAndEveryGlyphStillDrawn) {
  if (!fonts_->ok()) GTEST_SKIP() << fonts_->error();
  GlyphAtlasOptions small;
  // Starting size and maximum are equal, so the atlas cannot grow and has to be emptied to take
  // more glyphs. Quads already queued refer to the old contents and must be drawn before that
  // happens.
  small.width = small.height = 64;
  small.maxWidth = small.maxHeight = 64;  // room for a handful of 30-pixel capitals
  GlyphAtlas atlas(small);
  const ShapedLine line = ShapeText(*fonts_, "ABCDEFGHKM", 36.0f);
  // One glyph per letter, which lets the loop below check the letters by index.
  ASSERT_EQ(line.glyphs.size(), 10u);
  const Vector2 baseline(8.0f, 120.0f);
  const PixelImage plain = Frame(kBackground, [](Canvas2D&) {});
  int calls = 0;
  const PixelImage text = Frame(kBackground, [&](Canvas2D& c) {
    c.DrawText(*fonts_, atlas, line, baseline, Vector4(1, 1, 0, 1));
    // Read before End, so a count above zero can only come from a draw forced in the middle of the
    // line.
    calls = c.drawCalls();
  });
  EXPECT_GT(calls, 0) << "the atlas filled up, so part of the line was drawn early";
  // Walks the line by advances as the drawing does. Two pixels are left off each side of a glyph's
  // column so that a neighbour's edge is not counted for a missing letter.
  float pen = baseline.x;
  for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
    int changed = 0;
    for (int y = 110; y < 150; ++y)
      for (int x = static_cast<int>(pen) + 2; x < static_cast<int>(pen + line.glyphs[i].xAdvance) - 2; ++x)
        changed += Differs(plain, text, x, y) ? 1 : 0;
    EXPECT_GT(changed, 20) << "glyph " << i << " is missing";
    pen += line.glyphs[i].xAdvance;
  }
}

TEST_F(Canvas2DTest, RoundedCornersLeaveTheCornerPixelsAlone) {
  struct Case {
    float radius;
    bool cornerFilled;
  };
  const Vector2 min(60, 50), size(120, 80);
  // At radius 24 the corner arc is centred on (84, 74); the corner pixel's centre is about 33 away
  // and stays empty. Radius 500 exceeds half the 80-pixel side, yet the middle of the rectangle
  // and of its edge must still be filled.
  for (const Case c : {Case{0.0f, true}, Case{24.0f, false}, Case{500.0f, false}}) {
    const PixelImage image = Frame(kBackground, [&](Canvas2D& canvas) {
      canvas.FillRect(min, size, Vector4(1.0f, 0.5f, 0.0f, 1.0f), c.radius);
    });
    const Rgb corner = PixelAt(image, 60, 50);
    const Rgb centre = PixelAt(image, 120, 90);
    const Rgb edge = PixelAt(image, 120, 50);
    const Rgb outside = PixelAt(image, 59, 90);
    EXPECT_EQ(centre.r, 255) << "radius " << c.radius;
    EXPECT_EQ(edge.r, 255) << "radius " << c.radius << ": the middle of an edge is inside";
    EXPECT_EQ(corner.r == 255, c.cornerFilled) << "radius " << c.radius;
    EXPECT_LT(ColorDistance(outside, ToRgb(kBackground)), 2.0) << "radius " << c.radius;
  }
}

TEST_F(Canvas2DTest, ColoursAreStraightAlphaBlendedPremultiplied) {
  const PixelImage image = Frame(Vector3(0.0f), [](Canvas2D& c) {
    c.FillRect({0, 0}, {100, 100}, Vector4(1.0f, 0.0f, 0.0f, 0.5f));
    c.FillRect({100, 0}, {100, 100}, Vector4(1.0f, 1.0f, 1.0f, 1.0f));
    c.FillRect({100, 0}, {100, 100}, Vector4(0.0f, 0.0f, 1.0f, 0.25f));
  });
  const Rgb half = PixelAt(image, 50, 50);
  // Half of 255 over black. Multiplying by alpha twice would give about 64.
  EXPECT_NEAR(half.r, 128, 2);
  EXPECT_EQ(half.g, 0);
  const Rgb over = PixelAt(image, 150, 50);  // a quarter blue over white
  // Red keeps three quarters of the white, 0.75 * 255 = 191, while blue gets 64 + 191 and stays
  // full.
  EXPECT_NEAR(over.r, 191, 2);
  EXPECT_NEAR(over.b, 255, 1);
}

TEST_F(Canvas2DTest, TexturesAreDrawnTopRowUpAndTransparentTexelsShowWhatIsBehind) {
  // 2x2: red, green on top; blue, transparent white below.
  const std::array<std::uint8_t, 16> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
  Created<Texture2D> texture = Texture2D::FromRgba(2, 2, rgba);
  ASSERT_TRUE(texture) << texture.error;
  const PixelImage image = Frame(kBackground, [&](Canvas2D& c) { c.DrawTexture(*texture, {40, 40}, {100, 100}); });
  // Each texel covers 50 pixels; the samples lie 5 pixels in from the corners. Row 135 is near the
  // top because rows count upward.
  const Rgb topLeft = PixelAt(image, 45, 135), topRight = PixelAt(image, 135, 135);
  const Rgb bottomLeft = PixelAt(image, 45, 45), bottomRight = PixelAt(image, 135, 45);
  EXPECT_GT(topLeft.r, 240);
  EXPECT_GT(topRight.g, 240);
  EXPECT_GT(bottomLeft.b, 240);
  // This texel is white with zero alpha, so it would show as white if its colour were not
  // multiplied by alpha.
  EXPECT_LT(ColorDistance(bottomRight, ToRgb(kBackground)), 3.0) << "transparent texels leave the background";

  // Nine texels need 36 bytes and only 16 are given.
  EXPECT_FALSE(Texture2D::FromRgba(3, 3, rgba).ok()) << "a picture needs width * height * 4 bytes";
  EXPECT_FALSE(Texture2D::FromRgba(0, 2, {}).ok());
}

}  // namespace
