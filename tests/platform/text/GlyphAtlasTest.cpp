// Packing glyph bitmaps into the atlas: no overlaps, pixels kept through growth, one place per glyph.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/text/FontSet.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/ShapeText.h"
#include "tests/platform/text/TextFixture.h"

using namespace platform;
using namespace testing_text;

namespace {

// A w x h bitmap stored with `extra` unused bytes after each row, so a copy that ignores the
// pitch shows; each texel's value depends on its glyph, row and column.
struct TestBitmap {
  int w = 0;
  int h = 0;
  // Row r starts at byte r * (w + extra). With w = 4 the second row starts at byte 7, and a copy
  // that assumes 4 reads the wrong texels.
  int extra = 3;
  int id = 0;
  std::vector<std::uint8_t> bytes;
  // The result is 1 to 255 and never 0, so a 0 in the atlas can only be background. Glyph 9 at row
  // 0, column 0 gives 279 % 255 + 1 = 25.
  static std::uint8_t Value(int id, int r, int c) { return static_cast<std::uint8_t>((id * 31 + r * 7 + c) % 255 + 1); }
  TestBitmap(int width, int height, int glyphId) : w(width), h(height), id(glyphId) {
    // The whole buffer starts as 0xEE and the loop below overwrites just the first w bytes of each
    // row, which leaves the filler in the unused tail.
    bytes.assign(static_cast<std::size_t>((w + extra) * h), 0xEE);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) bytes[static_cast<std::size_t>(r * (w + extra) + c)] = Value(id, r, c);
  }
  GlyphBitmap View() const {
    GlyphBitmap b;
    b.width = w;
    b.height = h;
    b.pitch = w + extra;
    // The view borrows this memory, so the TestBitmap must outlive any use of it.
    b.pixels = bytes.data();
    b.bearingX = 1;
    b.bearingY = h;
    return b;
  }
};

// Face and size are fixed, so two keys differ exactly when their glyph numbers do.
GlyphKey Key(std::uint32_t glyph) { return GlyphAtlas::KeyFor(0, glyph, 16.0f); }

// Rows are atlas.width() apart, so a texel has to be looked up with the current width, which
// changes as the atlas grows.
std::uint8_t Texel(const GlyphAtlas& atlas, int x, int y) {
  return atlas.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(atlas.width()) + static_cast<std::size_t>(x)];
}

TEST(GlyphAtlasTest, PackedGlyphsNeverOverlapAndKeepTheirPixelsAsTheAtlasGrows) {
  GlyphAtlasOptions options;
  options.width = 64;
  options.height = 64;
  options.maxWidth = 1024;
  options.maxHeight = 1024;
  options.padding = 1;
  GlyphAtlas atlas(options);

  std::uint32_t seed = 7;
  // Unsigned arithmetic wraps at 32 bits, and the fixed seed gives the same sequence on each run,
  // so a failure can be repeated.
  const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  std::vector<TestBitmap> bitmaps;
  std::vector<AtlasGlyph> placed;
  for (int i = 0; i < 400; ++i) {
    // Sides are 1 to 30 texels. The loop index is both the bitmap's id and its key, which lets the
    // checks below recompute the expected pixels.
    bitmaps.emplace_back(static_cast<int>(next() % 30) + 1, static_cast<int>(next() % 30) + 1, i);
    const AtlasResult r = atlas.Insert(Key(static_cast<std::uint32_t>(i)), bitmaps.back().View());
    ASSERT_EQ(r.status, AtlasStatus::Ok) << "glyph " << i;
    EXPECT_EQ(r.glyph.width, bitmaps.back().w);
    EXPECT_EQ(r.glyph.height, bitmaps.back().h);
    placed.push_back(r.glyph);
  }
  // Sides average about 15.5, so 400 glyphs need roughly 96,000 texels where the starting size has
  // 4,096.
  EXPECT_GT(atlas.width() * atlas.height(), 64 * 64) << "the atlas had to grow";
  EXPECT_EQ(atlas.glyphCount(), 400u);

  const int pad = options.padding;
  // Sized after the last insert, when the atlas no longer grows. It marks the texels that belong
  // to some glyph.
  std::vector<bool> covered(static_cast<std::size_t>(atlas.width() * atlas.height()), false);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const AtlasGlyph& a = placed[i];
    EXPECT_GE(a.x, pad);
    EXPECT_GE(a.y, pad);
    EXPECT_LE(a.x + a.width + pad, atlas.width());
    EXPECT_LE(a.y + a.height + pad, atlas.height());
    // Each place keeps `pad` clear texels between it and every other place.
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const AtlasGlyph& b = placed[j];
      // Being clear on one axis is enough. With a.x = 1, a.width = 10 and pad = 1, a glyph to its
      // right must start at x = 12 or later.
      const bool apart = a.x + a.width + pad <= b.x || b.x + b.width + pad <= a.x || a.y + a.height + pad <= b.y ||
                         b.y + b.height + pad <= a.y;
      ASSERT_TRUE(apart) << "glyphs " << i << " and " << j << " touch";
    }
    // The places were recorded while the atlas was still growing. Finding the same x and y now
    // shows that growth does not move a glyph already handed out.
    const AtlasGlyph* found = atlas.Find(Key(static_cast<std::uint32_t>(i)));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->x, a.x);
    EXPECT_EQ(found->y, a.y);
    for (int r = 0; r < a.height; ++r)
      for (int c = 0; c < a.width; ++c) {
        ASSERT_EQ(Texel(atlas, a.x + c, a.y + r), TestBitmap::Value(static_cast<int>(i), r, c))
            << "glyph " << i << " texel " << c << "," << r;
        covered[static_cast<std::size_t>((a.y + r) * atlas.width() + a.x + c)] = true;
      }
  }
  // Nothing was written outside the places.
  for (int y = 0; y < atlas.height(); ++y)
    for (int x = 0; x < atlas.width(); ++x)
      if (!covered[static_cast<std::size_t>(y * atlas.width() + x)]) {
        // Glyph values are never 0, so a stray write into the padding or free space shows here.
        ASSERT_EQ(Texel(atlas, x, y), 0) << x << "," << y;
      }
}

TEST(GlyphAtlasTest, FullAtItsLargestSizeUntilCleared) {
  GlyphAtlasOptions options;
  options.width = 32;
  options.height = 32;
  options.maxWidth = 64;
  options.maxHeight = 64;
  GlyphAtlas atlas(options);
  const TestBitmap bitmap(10, 10, 1);
  // Goes up once for each insert that succeeds, so after the loop it is both the number of glyphs
  // stored and the key of the one refused. The limit of 1000 stops an atlas that never fills, and
  // the check for Full then fails.
  std::uint32_t glyph = 0;
  AtlasResult r;
  while ((r = atlas.Insert(Key(glyph), bitmap.View())).ok() && glyph < 1000) ++glyph;
  ASSERT_EQ(r.status, AtlasStatus::Full);
  // A loose lower bound: four glyphs take 40 of the 64 texels on a side, which leaves 24 for
  // padding and wasted space.
  EXPECT_GE(glyph, 16u) << "a 64x64 atlas holds at least 4x4 glyphs of 10x10";
  EXPECT_EQ(atlas.width(), 64);
  EXPECT_EQ(atlas.height(), 64);
  EXPECT_EQ(atlas.Find(Key(glyph)), nullptr) << "a glyph that did not fit is not in the atlas";
  EXPECT_EQ(atlas.glyphCount(), glyph);
  ASSERT_NE(atlas.Find(Key(0)), nullptr);
  // Copied by value because the place is still needed after Clear() has removed the entry.
  const AtlasGlyph first = *atlas.Find(Key(0));
  EXPECT_EQ(Texel(atlas, first.x, first.y), TestBitmap::Value(1, 0, 0));

  // Too big for even an empty atlas: that is a failure, not a full atlas.
  const TestBitmap huge(70, 10, 2);
  // 70 texels is wider than the largest width of 64, so clearing the atlas could not help. The
  // separate status tells a caller not to clear and try again.
  EXPECT_EQ(atlas.Insert(Key(5000), huge.View()).status, AtlasStatus::Failed);

  // The flag is reset first, so the dirty state checked below can only come from Clear().
  atlas.MarkClean();
  atlas.Clear();
  EXPECT_TRUE(atlas.dirty());
  EXPECT_EQ(atlas.glyphCount(), 0u);
  EXPECT_EQ(atlas.Find(Key(0)), nullptr);
  // This texel held 32, the value for glyph 1 at row 0, column 0, so clearing must wipe the pixels
  // as well as the entries.
  EXPECT_EQ(Texel(atlas, first.x, first.y), 0);
  // The glyph refused when the atlas was full now fits.
  EXPECT_TRUE(atlas.Insert(Key(glyph), bitmap.View()).ok());
}

using GlyphAtlasFontTest = SystemFonts;

TEST_F(GlyphAtlasFontTest, EachGlyphIsRasterisedOncePerSize) {
  TEXT_REQUIRE_FACE(latin, FontScript::Latin);
  GlyphAtlas atlas;
  const std::uint32_t a = fonts().GlyphIndex(latin, U'A');
  const AtlasResult first = atlas.Get(fonts(), latin, a, 32.0f);
  ASSERT_TRUE(first.ok());
  EXPECT_GT(first.glyph.width, 10);
  EXPECT_GT(first.glyph.height, 15);
  EXPECT_LT(first.glyph.height, 32);
  EXPECT_GT(first.glyph.bearingY, 15) << "a capital stands on the baseline";
  // Counts the texels more than half covered: each comparison adds 1 or 0. It shows that a shape
  // was drawn and not just an empty place reserved.
  int ink = 0;
  for (int r = 0; r < first.glyph.height; ++r)
    for (int c = 0; c < first.glyph.width; ++c) ink += Texel(atlas, first.glyph.x + c, first.glyph.y + r) > 128;
  EXPECT_GT(ink, 20);

  // With the flag reset, a second Get that drew anything would leave the atlas dirty.
  atlas.MarkClean();
  const AtlasResult again = atlas.Get(fonts(), latin, a, 32.0f);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.glyph.x, first.glyph.x);
  EXPECT_EQ(again.glyph.y, first.glyph.y);
  EXPECT_EQ(atlas.glyphCount(), 1u);
  EXPECT_FALSE(atlas.dirty()) << "a glyph already in the atlas is not drawn again";

  // The size is part of the key, so the same glyph at 48 pixels takes a second place beside the
  // one at 32.
  const AtlasResult larger = atlas.Get(fonts(), latin, a, 48.0f);
  ASSERT_TRUE(larger.ok());
  EXPECT_GT(larger.glyph.height, first.glyph.height);
  EXPECT_EQ(atlas.glyphCount(), 2u);
  EXPECT_TRUE(atlas.dirty());

  // A space has no ink: it gets an empty place and takes no room.
  atlas.MarkClean();
  const AtlasResult space = atlas.Get(fonts(), latin, fonts().GlyphIndex(latin, U' '), 32.0f);
  ASSERT_TRUE(space.ok());
  EXPECT_EQ(space.glyph.width, 0);
  EXPECT_FALSE(atlas.dirty());

  // One bad argument at a time: a face index one past the last, a glyph number beyond the 16-bit
  // range of a font, and a size of zero.
  EXPECT_EQ(atlas.Get(fonts(), fonts().faceCount(), a, 32.0f).status, AtlasStatus::Failed);
  EXPECT_EQ(atlas.Get(fonts(), latin, 0xFFFFFFu, 32.0f).status, AtlasStatus::Failed);
  EXPECT_EQ(atlas.Get(fonts(), latin, a, 0.0f).status, AtlasStatus::Failed);
}

TEST_F(GlyphAtlasFontTest, EveryGlyphOfAShapedLineGetsAPlace) {
  TEXT_REQUIRE_FACE(latin, FontScript::Latin);
  GlyphAtlas atlas;
  // Scripts whose font is not installed shape to missing-glyph boxes, and those need a place as
  // well, so this holds with the Latin font alone.
  const ShapedLine line = ShapeText(fonts(), "Race 1 · مرحبا · हिन्दी · 日本語 · สวัสดี", 24.0f);
  ASSERT_FALSE(line.glyphs.empty());
  for (const ShapedGlyph& g : line.glyphs) {
    // The size comes from the shaped line, so the bitmaps match the advances it was laid out with.
    const AtlasResult r = atlas.Get(fonts(), g.face, g.glyph, line.pixelSize);
    EXPECT_TRUE(r.ok()) << "face " << g.face << " glyph " << g.glyph;
  }
}

}  // namespace
