// The fitting rule: a label keeps its size when it fits, wraps at spaces (anywhere between CJK
// characters) when its box has room for more lines, shrinks down to its minimum share, and says
// when it does not fit even then.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/ShapeCache.h"
#include "platform/text/TextFit.h"
#include "tests/platform/text/TextFixture.h"

using namespace platform;
using namespace testing_text;

namespace {

using TextFitTest = SystemFonts;

TEST_F(TextFitTest, ALabelWrapsThenShrinksToItsBox) {
  TEXT_REQUIRE_FACE(latin, FontScript::Latin);
  ShapeCache shapes(fonts());
  const float px = 20.0f;
  const float word = shapes.Shape("Upgrade", px).advance;
  const float line = px;  // a line is as tall as the label's size
  const float lineHeight = fonts().LineMetrics(0, px).lineHeight;
  struct Case {
    const char* name;
    const char* text;
    Vector2 box;
    bool fits;
    float scale;  // 0: below 1 and at least the minimum
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"fits as it is", "Upgrade Upgrade", {3.0f * word, line}, true, 1.0f, {"Upgrade Upgrade"}},
      {"wraps in a taller box", "Upgrade Upgrade", {1.2f * word, line + lineHeight + 1.0f}, true, 1.0f, {"Upgrade", "Upgrade"}},
      {"shrinks in a box of one line", "Upgrade Upgrade", {1.7f * word, line}, true, 0.0f, {"Upgrade Upgrade"}},
      {"keeps its own line breaks", "Upgrade\nUpgrade", {3.0f * word, 2.0f * line + lineHeight}, true, 1.0f, {"Upgrade", "Upgrade"}},
      {"too long even at the minimum", "Upgrade Upgrade Upgrade", {1.0f * word, line}, false, 0.7f, {"Upgrade Upgrade Upgrade"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FitResult r = FitText(shapes, c.text, px, c.box);
    EXPECT_EQ(r.fits, c.fits);
    if (c.scale > 0.0f) {
      EXPECT_FLOAT_EQ(r.scale, c.scale);
    } else {
      EXPECT_LT(r.scale, 1.0f);
      EXPECT_GE(r.scale, 0.7f - 1e-6f);
    }
    EXPECT_EQ(r.lines, c.lines);
    if (r.fits) {
      EXPECT_LE(r.size.x, c.box.x + 0.5f);
    }
  }
}

TEST_F(TextFitTest, ChineseAndJapaneseBreakBetweenAnyTwoCharacters) {
  TEXT_REQUIRE_FACE(cjk, FontScript::Cjk);
  ShapeCache shapes(fonts());
  const float px = 20.0f;
  const float two = shapes.Shape("升级", px).advance;
  const FontLineMetrics m = fonts().LineMetrics(0, px);
  const FitResult r = FitText(shapes, "升级升级", px, {two + 1.0f, px + m.lineHeight + 1.0f});
  EXPECT_TRUE(r.fits);
  EXPECT_FLOAT_EQ(r.scale, 1.0f);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"升级", "升级"}));
}

}  // namespace
