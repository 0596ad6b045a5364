// Reusing shaped lines: what makes two requests the same line, and which line is dropped first.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/ShapeCache.h"
#include "platform/text/ShapeText.h"
#include "tests/platform/text/TextFixture.h"

using namespace platform;
using namespace testing_text;

namespace {

using ShapeCacheTest = SystemFonts;

// Compares cached lines with freshly shaped ones, then follows the hit and miss counters and the
// size to show when the cache shapes, reuses or drops a line. A request is known by its text,
// size, direction and language together.
bool SameGlyphs(const ShapedLine& a, const ShapedLine& b) {
  if (a.glyphs.size() != b.glyphs.size() || a.advance != b.advance) return false;
  for (std::size_t i = 0; i < a.glyphs.size(); ++i)
    if (a.glyphs[i].glyph != b.glyphs[i].glyph || a.glyphs[i].face != b.glyphs[i].face ||
        a.glyphs[i].cluster != b.glyphs[i].cluster)
      return false;
  return true;
}

TEST_F(ShapeCacheTest, SameRequestIsShapedOnceAndEveryOptionIsPartOfTheKey) {
  TEXT_REQUIRE_FACE(latin, FontScript::Latin);
  ShapeCache cache(fonts());
  const ShapedLine& first = cache.Shape("Lap 1/3", 20.0f);
  EXPECT_TRUE(SameGlyphs(first, ShapeText(fonts(), "Lap 1/3", 20.0f)));
  const ShapedLine& again = cache.Shape("Lap 1/3", 20.0f);
  // Equal addresses show that a hit returns the stored line itself, not a copy.
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(cache.hits(), 1u);
  EXPECT_EQ(cache.misses(), 1u);

  ShapeOptions rtl;
  rtl.direction = TextDirection::RightToLeft;
  ShapeOptions c;
  c.language = "c";
  ShapeOptions bc;
  bc.language = "bc";
  EXPECT_EQ(cache.Shape("Lap 1/3", 21.0f).pixelSize, 21.0f);
  EXPECT_TRUE(cache.Shape("Lap 1/3", 20.0f, rtl).rightToLeft);
  // "ab" with "c" and "a" with "bc" both join to "abc". If the key joined them, the next request
  // would get this two-letter line back.
  cache.Shape("ab", 20.0f, c);
  EXPECT_EQ(cache.Shape("a", 20.0f, bc).glyphs.size(), 1u) << "text and language are never run together";
  // The five are the first line, size 21, right to left, and the two language requests.
  EXPECT_EQ(cache.misses(), 5u);
  EXPECT_EQ(cache.hits(), 1u);
  EXPECT_EQ(cache.size(), 5u);
}

TEST_F(ShapeCacheTest, DropsTheLeastRecentlyUsedLine) {
  TEXT_REQUIRE_FACE(latin, FontScript::Latin);
  ShapeCache cache(fonts(), 2);
  cache.Shape("A", 20.0f);
  cache.Shape("B", 20.0f);
  cache.Shape("A", 20.0f);  // A is now the most recent
  cache.Shape("C", 20.0f);  // drops B
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.hits(), 1u);
  cache.Shape("A", 20.0f);
  EXPECT_EQ(cache.hits(), 2u);
  cache.Shape("B", 20.0f);
  // The misses are A, B, C and B again, since C had pushed it out.
  EXPECT_EQ(cache.misses(), 4u);
  cache.Clear();
  EXPECT_EQ(cache.size(), 0u);
  cache.Shape("A", 20.0f);
  // Clear() drops the lines but keeps the counters, so this goes from 4 to 5.
  EXPECT_EQ(cache.misses(), 5u);
}

}  // namespace
