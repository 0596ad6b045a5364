// Shaping lines: joined Arabic, reordered Devanagari, mixed directions, font fallback, bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/text/FontSet.h"
#include "platform/text/ShapeText.h"
#include "tests/platform/text/TextFixture.h"

using namespace platform;
using namespace testing_text;

namespace {

using ShapeTextTest = SystemFonts;

const char* const kMarhaba = "مرحبا";  // م ر ح ب ا, "hello"

TEST_F(ShapeTextTest, ArabicLettersTakeTheirJoinedFormsRightToLeft) {
  TEXT_REQUIRE_FACE(arabic, FontScript::Arabic);
  const ShapedLine line = ShapeText(fonts(), kMarhaba, 32.0f);
  EXPECT_TRUE(line.rightToLeft);
  ASSERT_EQ(line.glyphs.size(), 5u) << GlyphNames(fonts(), line);
  // Left to right on screen: final alef, medial beh, initial hah, final reh, initial meem (the
  // fonts map the presentation-form code points to the same glyphs shaping picks).
  const char32_t forms[] = {0xFE8E, 0xFE92, 0xFEA3, 0xFEAE, 0xFEE3};
  const std::uint32_t clusters[] = {8, 6, 4, 2, 0};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(line.glyphs[i].face, arabic);
    EXPECT_EQ(line.glyphs[i].glyph, fonts().GlyphIndex(arabic, forms[i]))
        << "glyph " << i << " is " << fonts().GlyphName(arabic, line.glyphs[i].glyph);
    EXPECT_EQ(line.glyphs[i].cluster, clusters[i]);
  }
  // A letter alone keeps its isolated form, which is not the form it takes inside the word.
  const ShapedLine meem = ShapeText(fonts(), "م", 32.0f);
  ASSERT_EQ(meem.glyphs.size(), 1u);
  EXPECT_EQ(meem.glyphs[0].glyph, fonts().GlyphIndex(arabic, U'\u0645'));
  EXPECT_NE(meem.glyphs[0].glyph, line.glyphs[4].glyph);
  EXPECT_EQ(fonts().GlyphName(arabic, line.glyphs[4].glyph), "uniFEE3");
}

TEST_F(ShapeTextTest, DevanagariIMatraIsDrawnBeforeItsConsonant) {
  TEXT_REQUIRE_FACE(deva, FontScript::Devanagari);
  struct Case {
    const char* text;
    char32_t consonant;
  };
  for (const Case& c : {Case{"कि", U'\u0915'}, Case{"हिन्दी", U'\u0939'}}) {
    SCOPED_TRACE(c.text);
    const ShapedLine line = ShapeText(fonts(), c.text, 32.0f);
    ASSERT_GE(line.glyphs.size(), 2u);
    EXPECT_FALSE(line.rightToLeft);
    // The vowel sign follows the consonant in the text but comes first on screen.
    const std::string first = fonts().GlyphName(deva, line.glyphs[0].glyph);
    EXPECT_EQ(first.rfind("ivowelsign", 0), 0u) << GlyphNames(fonts(), line);
    EXPECT_EQ(line.glyphs[1].glyph, fonts().GlyphIndex(deva, c.consonant)) << GlyphNames(fonts(), line);
    EXPECT_EQ(line.glyphs[0].cluster, 0u);
    EXPECT_EQ(line.glyphs[1].cluster, 0u);
    for (const ShapedGlyph& g : line.glyphs) EXPECT_EQ(g.face, deva);
  }
}

struct BidiCase {
  const char* name;
  const char* text;
  TextDirection direction;
  bool rightToLeft;
  std::vector<int> visual;  // character indices, left to right on screen
};

TEST_F(ShapeTextTest, MixedDirectionsComeOutInDisplayOrder) {
  TEXT_REQUIRE_FACE(arabic, FontScript::Arabic);
  const BidiCase cases[] = {
      {"ArabicWord", kMarhaba, TextDirection::Auto, true, {4, 3, 2, 1, 0}},
      // "speed 120 km": the number reads left to right between two words read right to left.
      {"ArabicWithDigits", "سرعة 120 كم", TextDirection::Auto, true, {10, 9, 8, 5, 6, 7, 4, 3, 2, 1, 0}},
      {"ArabicWithEnglishName", "مرحبا Alice!", TextDirection::Auto, true, {11, 6, 7, 8, 9, 10, 5, 4, 3, 2, 1, 0}},
      // A digit after Arabic belongs to the Arabic, even in a left-to-right line.
      {"EnglishWithArabic", "Hello مرحبا 2", TextDirection::Auto, false, {0, 1, 2, 3, 4, 5, 12, 11, 10, 9, 8, 7, 6}},
      {"EnglishInRightToLeftLine", "abc مرحبا", TextDirection::RightToLeft, true, {8, 7, 6, 5, 4, 3, 0, 1, 2}},
      {"ArabicInLeftToRightLine", "مرحبا!", TextDirection::LeftToRight, false, {4, 3, 2, 1, 0, 5}},
      {"NoStrongCharacter", "12 + 3", TextDirection::Auto, false, {0, 1, 2, 3, 4, 5}},
      // A right-to-left override (U+202E, as a player name may carry) reverses "abc"; the space
      // ending the line goes back to the line's own direction and stays at the end.
      {"OverrideEndsAtLineEnd", "\u202E" "abc ", TextDirection::LeftToRight, false, {0, 3, 2, 1, 4}},
  };
  for (const BidiCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeOptions options;
    options.direction = c.direction;
    const ShapedLine line = ShapeText(fonts(), c.text, 24.0f, options);
    EXPECT_EQ(line.rightToLeft, c.rightToLeft);
    EXPECT_EQ(VisualCharOrder(c.text, line), c.visual) << GlyphNames(fonts(), line);
  }
}

TEST_F(ShapeTextTest, BracketsAreMirroredInRightToLeftText) {
  TEXT_REQUIRE_FACE(arabic, FontScript::Arabic);
  const char* text = "(مرحبا)";
  const ShapedLine line = ShapeText(fonts(), text, 24.0f);
  ASSERT_EQ(VisualCharOrder(text, line), (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
  // The closing bracket ends the text, so it is on the left, drawn opening to the right: "(".
  const ShapedGlyph& left = line.glyphs.front();
  const ShapedGlyph& right = line.glyphs.back();
  EXPECT_EQ(left.glyph, fonts().GlyphIndex(left.face, U'(')) << GlyphNames(fonts(), line);
  EXPECT_EQ(right.glyph, fonts().GlyphIndex(right.face, U')')) << GlyphNames(fonts(), line);
}

// Which face each character is drawn from: L Latin, A Arabic, D Devanagari, T Thai, C CJK.
TEST_F(ShapeTextTest, EachScriptFallsBackToItsFace) {
  TEXT_REQUIRE_FACE(latin, FontScript::Latin);
  struct Case {
    const char* text;
    const char* faces;  // one letter per character
  };
  const Case cases[] = {
      {"Score 100 点", "LLLLLLLLLLC"},
      {"日本 100", "CCCCCC"},          // digits stay with the CJK text around them
      {"日本語テキスト", "CCCCCCC"},
      {"한국어", "CCC"},
      {"Привет, мир", "LLLLLLLLLLL"},
      {"สวัสดี ครับ", "TTTTTTTTTTT"},   // the space and the vowel marks stay in the Thai face
      {"नमस्ते 5", "DDDDDDDD"},
      {"Hi مرحبا!", "LLLAAAAAA"},
      {"(مرحبا)", "LAAAAAL"},         // the Arabic face has no brackets
  };
  const std::map<char, FontScript> scripts = {{'L', FontScript::Latin},
                                              {'A', FontScript::Arabic},
                                              {'D', FontScript::Devanagari},
                                              {'T', FontScript::Thai},
                                              {'C', FontScript::Cjk}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const DecodedText decoded = DecodeUtf8(c.text);
    ASSERT_EQ(decoded.codePoints.size(), std::string(c.faces).size());
    bool installed = true;
    for (const char* f = c.faces; *f; ++f) installed = installed && fonts().FaceForScript(scripts.at(*f)) >= 0;
    if (!installed) continue;
    const ShapedLine line = ShapeText(fonts(), c.text, 24.0f);
    ASSERT_FALSE(line.glyphs.empty());
    for (const ShapedGlyph& g : line.glyphs) {
      std::size_t index = 0;
      while (index < decoded.offsets.size() && decoded.offsets[index] != g.cluster) ++index;
      ASSERT_LT(index, decoded.offsets.size()) << "cluster " << g.cluster << " is not a character start";
      EXPECT_EQ(fonts().faceInfo(g.face).script, scripts.at(c.faces[index])) << "character " << index;
      EXPECT_NE(g.glyph, 0u) << "character " << index << " drew the missing-glyph box";
    }
  }
}

TEST_F(ShapeTextTest, LanguageSelectsRegionalGlyphForms) {
  TEXT_REQUIRE_FACE(cjk, FontScript::Cjk);
  ShapeOptions japanese;
  japanese.language = "ja";
  ShapeOptions chinese;
  chinese.language = "zh-Hans";
  const ShapedLine ja = ShapeText(fonts(), "直", 24.0f, japanese);
  const ShapedLine zh = ShapeText(fonts(), "直", 24.0f, chinese);
  ASSERT_EQ(ja.glyphs.size(), 1u);
  ASSERT_EQ(zh.glyphs.size(), 1u);
  EXPECT_EQ(ja.glyphs[0].face, cjk);
  EXPECT_NE(ja.glyphs[0].glyph, zh.glyphs[0].glyph);
}

TEST_F(ShapeTextTest, AdvancesAreInPixelsAtTheShapedSize) {
  TEXT_REQUIRE_FACE(latin, FontScript::Latin);
  const ShapedLine small = ShapeText(fonts(), "Hello", 20.0f);
  const ShapedLine large = ShapeText(fonts(), std::u8string_view(u8"Hello"), 40.0f);
  ASSERT_EQ(small.glyphs.size(), 5u);
  ASSERT_EQ(large.glyphs.size(), 5u);
  float sum = 0.0f;
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(small.glyphs[i].cluster, i);
    EXPECT_GT(small.glyphs[i].xAdvance, 0.0f);
    EXPECT_LT(small.glyphs[i].xAdvance, 20.0f);
    EXPECT_EQ(small.glyphs[i].glyph, large.glyphs[i].glyph);
    sum += small.glyphs[i].xAdvance;
  }
  EXPECT_FLOAT_EQ(small.advance, sum);
  EXPECT_NEAR(large.advance, 2.0f * small.advance, 0.1f);
  EXPECT_EQ(small.pixelSize, 20.0f);
}

TEST_F(ShapeTextTest, EmptyTextAndUnusableSizesGiveEmptyLines) {
  TEXT_REQUIRE_FACE(latin, FontScript::Latin);
  EXPECT_TRUE(ShapeText(fonts(), "", 20.0f).glyphs.empty());
  for (float size : {0.0f, -4.0f, std::nanf(""), INFINITY, 5000.0f}) {
    const ShapedLine line = ShapeText(fonts(), "Hello", size);
    EXPECT_TRUE(line.glyphs.empty()) << size;
    EXPECT_EQ(line.advance, 0.0f) << size;
  }
}

TEST_F(ShapeTextTest, BadBytesBecomeReplacementCharactersAtTheirOffsets) {
  TEXT_REQUIRE_FACE(latin, FontScript::Latin);
  const std::string text = "ok\xFF\xE2\x82";
  const ShapedLine line = ShapeText(fonts(), text, 20.0f);
  ASSERT_EQ(line.glyphs.size(), 4u);
  const std::uint32_t clusters[] = {0, 1, 2, 3};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(line.glyphs[i].cluster, clusters[i]);
  const std::uint32_t replacement = fonts().GlyphIndex(latin, kReplacementCharacter);
  EXPECT_EQ(line.glyphs[2].glyph, replacement);
  EXPECT_EQ(line.glyphs[3].glyph, replacement);

  // Random bytes, with Arabic and Devanagari lead bytes mixed in: clusters always point into
  // the text and every advance is a number.
  std::uint32_t seed = 12345;
  const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  const unsigned char pieces[] = {0xD9, 0x85, 0xE0, 0xA4, 0x95, 0xBF, 0x20, 0x41, 0x31, 0xF0, 0x9F, 0xC3, 0xE2, 0x80, 0x8F};
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const int length = static_cast<int>(next() % 40);
    for (int i = 0; i < length; ++i) {
      const std::uint32_t r = next();
      bytes.push_back(static_cast<char>(r % 3 == 0 ? (r >> 8) & 0xFF : pieces[(r >> 8) % sizeof pieces]));
    }
    const ShapedLine shaped = ShapeText(fonts(), bytes, 16.0f);
    EXPECT_EQ(shaped.glyphs.empty(), bytes.empty());
    for (const ShapedGlyph& g : shaped.glyphs) {
      EXPECT_LT(g.cluster, bytes.size());
      EXPECT_LT(g.face, fonts().faceCount());
      EXPECT_TRUE(std::isfinite(g.xAdvance));
    }
    EXPECT_TRUE(std::isfinite(shaped.advance));
  }
}

}  // namespace

namespace {

// Words of the game's Arabic and Hindi texts, each glyph named as the Noto font names it, left to
// right on screen (checked by hand against the fonts once).
TEST_F(ShapeTextTest, GameWordsTakeTheirJoinedFormsConjunctsAndReorderedVowels) {
  struct Case {
    const char* text;
    FontScript script;
    std::vector<std::string> glyphs;
  };
  const Case cases[] = {
      // "car": initial seen, medial yeh, final alef; reh and teh marbuta stand alone, since alef
      // and reh never join to the letter after them.
      {"سيارة", FontScript::Arabic, {"uni0629", "uni0631", "uniFE8E", "uniFEF4", "uniFEB3"}},
      // "play": initial lam, medial ain, final beh.
      {"لعب", FontScript::Arabic, {"uniFE90", "uniFECC", "uniFEDF"}},
      // "book": the i-matra before its ka; the aa-matra after its ta.
      {"किताब", FontScript::Devanagari, {"ivowelsign03deva", "kadeva", "tadeva", "aavowelsigndeva", "badeva"}},
      // Conjuncts: ka + virama + ssa, and ta + virama + ra, each one glyph.
      {"क्ष", FontScript::Devanagari, {"kassadeva"}},
      {"त्र", FontScript::Devanagari, {"taradeva"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int face = fonts().FaceForScript(c.script);
    if (face < 0) continue;  // that font is not installed
    const ShapedLine line = ShapeText(fonts(), c.text, 32.0f);
    std::vector<std::string> names;
    for (const ShapedGlyph& g : line.glyphs) names.push_back(fonts().GlyphName(g.face, g.glyph));
    EXPECT_EQ(names, c.glyphs) << GlyphNames(fonts(), line);
    EXPECT_EQ(line.rightToLeft, c.script == FontScript::Arabic);
  }
}

TEST_F(ShapeTextTest, HanCharactersTakeTheFaceOfTheirLanguagesRegion) {
  TEXT_REQUIRE_FACE(cjk, FontScript::Cjk);
  struct Case {
    const char* language;
    CjkRegion region;
  };
  const Case cases[] = {{"", CjkRegion::Japanese},
                        {"fr", CjkRegion::Japanese},
                        {"ja", CjkRegion::Japanese},
                        {"ko", CjkRegion::Korean},
                        {"zh-Hans", CjkRegion::SimplifiedChinese}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ShapeOptions options;
    options.language = c.language;
    const ShapedLine line = ShapeText(fonts(), "直 한 か", 24.0f, options);
    ASSERT_EQ(line.glyphs.size(), 5u);
    for (const ShapedGlyph& g : line.glyphs) {
      EXPECT_EQ(fonts().faceInfo(g.face).script, FontScript::Cjk);
      EXPECT_EQ(fonts().faceInfo(g.face).collectionIndex, static_cast<int>(c.region));
    }
  }
}

// A set that starts with the first region only (what the game's window does) takes another
// when asked, once, and shapes that language's Han characters with it from then on.
TEST(CjkRegion, ARegionLoadedLaterServesItsLanguage) {
  FontSetOptions options;
  options.moreCjkRegions.clear();
  FontSet fonts(options);
  if (fonts.FaceForScript(FontScript::Cjk) < 0) GTEST_SKIP() << "no CJK font (fonts-noto-cjk)";
  ASSERT_LT(fonts.FaceForCjkRegion(CjkRegion::Korean), 0);
  ShapeOptions korean;
  korean.language = "ko";
  const auto region = [&fonts, &korean] {
    const ShapedLine line = ShapeText(fonts, "直", 24.0f, korean);
    return line.glyphs.empty() ? -1 : fonts.faceInfo(line.glyphs[0].face).collectionIndex;
  };
  EXPECT_EQ(region(), static_cast<int>(CjkRegion::Japanese)) << "the first region stands in";
  std::string why;
  ASSERT_TRUE(fonts.AddCjkRegion(CjkRegion::Korean, why)) << why;
  const int faces = fonts.faceCount();
  EXPECT_TRUE(fonts.AddCjkRegion(CjkRegion::Korean, why));
  EXPECT_EQ(fonts.faceCount(), faces) << "a region is loaded once";
  EXPECT_EQ(region(), static_cast<int>(CjkRegion::Korean));
}

TEST(CjkRegion, ALanguageTagNamesItsRegion) {
  EXPECT_EQ(CjkRegionOf("ja"), CjkRegion::Japanese);
  EXPECT_EQ(CjkRegionOf("ko-KR"), CjkRegion::Korean);
  EXPECT_EQ(CjkRegionOf("zh"), CjkRegion::SimplifiedChinese);
  EXPECT_EQ(CjkRegionOf("zh-Hans"), CjkRegion::SimplifiedChinese);
  EXPECT_EQ(CjkRegionOf("zh_TW"), CjkRegion::TraditionalChinese);
  EXPECT_EQ(CjkRegionOf("zh-HK"), CjkRegion::HongKong);
  EXPECT_EQ(CjkRegionOf("en"), std::nullopt);
  EXPECT_EQ(CjkRegionOf("jam"), std::nullopt);
  EXPECT_EQ(CjkRegionOf(""), std::nullopt);
}

}  // namespace
