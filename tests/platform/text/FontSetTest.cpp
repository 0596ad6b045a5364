// Finding the Noto fonts, choosing a face per character, and what happens when fonts are missing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text/FontSet.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/ShapeText.h"
#include "tests/platform/text/TextFixture.h"

using namespace platform;
using namespace testing_text;
namespace fs = std::filesystem;

namespace {

using FontSetTest = SystemFonts;

// Loads the installed Noto fonts through the shared fixture to check which face serves each
// script, character and region, then builds sets on temporary folders to check the errors and
// warnings when fonts are absent or damaged. Face indices tie the tests together: Latin is 0, a
// negative index means no face, and faceCount() is one past the last. Tests that need a font ask
// for its face first, and loops over several scripts pass over those not installed, so results
// depend on the fonts present.
TEST_F(FontSetTest, LatinFaceComesFirstAndEachScriptHasItsFace) {
  TEXT_REQUIRE_FACE(latin, FontScript::Latin);
  EXPECT_TRUE(fonts().ok()) << fonts().error();
  EXPECT_TRUE(fonts().error().empty());
  EXPECT_EQ(latin, 0);
  EXPECT_EQ(fonts().faceInfo(latin).family, "Noto Sans");
  for (FontScript script : {FontScript::Arabic, FontScript::Devanagari, FontScript::Thai, FontScript::Cjk}) {
    const int face = fonts().FaceForScript(script);
    // A script may lack a face only when its font file is not on the machine. A file that is there
    // but did not load fails the test.
    if (face < 0) {
      EXPECT_TRUE(InstalledFontFile(script).empty()) << FontScriptName(script) << " installed but not loaded";
      continue;
    }
    EXPECT_GT(face, latin);
    EXPECT_EQ(fonts().faceInfo(face).script, script);
    EXPECT_FALSE(fonts().faceInfo(face).family.empty());
  }
}

TEST_F(FontSetTest, EachCharacterComesFromTheFirstFaceThatHasIt) {
  TEXT_REQUIRE_FACE(latin, FontScript::Latin);
  struct Case {
    char32_t cp;
    FontScript script;
  };
  const Case cases[] = {
      {U'A', FontScript::Latin},       {U'\u011F', FontScript::Latin},      // ğ (Turkish)
      {U'\u042F', FontScript::Latin},  {U'\u00E3', FontScript::Latin},      // Я, ã
      {U'0', FontScript::Latin},       {U'\u0645', FontScript::Arabic},     // digits from the first face; م
      {U'\u0915', FontScript::Devanagari}, {U'\u0E01', FontScript::Thai},   // क, ก
      {U'\u65E5', FontScript::Cjk},    {U'\u3042', FontScript::Cjk},        // 日, あ
      {U'\uD55C', FontScript::Cjk},                                          // 한
  };
  for (const Case& c : cases) {
    // The Latin face is already known from the check above. Other scripts are looked up here and
    // may be negative.
    const int expected = c.script == FontScript::Latin ? latin : fonts().FaceForScript(c.script);
    if (expected < 0) continue;  // that font is not installed
    EXPECT_EQ(fonts().FaceFor(c.cp), expected) << "U+" << std::hex << static_cast<unsigned>(c.cp);
  }
  EXPECT_EQ(fonts().FaceFor(0x10FFFF), -1) << "a noncharacter is in no face";
}

TEST_F(FontSetTest, CjkRegionChoosesTheCollectionFace) {
  TEXT_REQUIRE_FACE(japanese, FontScript::Cjk);
  FontSetOptions options;
  // The fixture's set serves Japanese first, so this second set differs from it in the region
  // alone.
  options.cjkRegion = CjkRegion::SimplifiedChinese;
  FontSet chinese(options);
  const int face = chinese.FaceForScript(FontScript::Cjk);
  ASSERT_GE(face, 0) << chinese.error();
  // The regions share one collection file and are told apart by their index in it: 2 for
  // Simplified Chinese, 0 for Japanese.
  EXPECT_EQ(chinese.faceInfo(face).collectionIndex, 2);
  EXPECT_EQ(fonts().faceInfo(japanese).collectionIndex, 0);
  EXPECT_NE(chinese.faceInfo(face).family, fonts().faceInfo(japanese).family);
  // 直 is drawn differently in Chinese and Japanese: each region maps it to its own glyph.
  EXPECT_NE(chinese.GlyphIndex(face, U'\u76F4'), fonts().GlyphIndex(japanese, U'\u76F4'));
}

TEST_F(FontSetTest, LineMetricsScaleWithTheSize) {
  TEXT_REQUIRE_FACE(latin, FontScript::Latin);
  const FontLineMetrics small = fonts().LineMetrics(latin, 20.0f);
  const FontLineMetrics large = fonts().LineMetrics(latin, 40.0f);
  EXPECT_GT(small.ascender, 0.0f);
  EXPECT_LT(small.descender, 0.0f);
  // The descender is negative, so subtracting it adds its depth: an ascender of 21 and a descender
  // of -6 would need a line height of at least 27.
  EXPECT_GE(small.lineHeight, small.ascender - small.descender);
  EXPECT_NEAR(large.ascender, 2.0f * small.ascender, 1e-3f);
  EXPECT_NEAR(large.lineHeight, 2.0f * small.lineHeight, 1e-3f);
  // faceCount() is one past the last face, the nearest index that is out of range. It must give
  // zero metrics.
  EXPECT_EQ(fonts().LineMetrics(fonts().faceCount(), 20.0f).lineHeight, 0.0f) << "no face there";
}

TEST(FontSetMissingTest, NoFontGivesAClearErrorAndShapesNothing) {
  TempDir dir;
  // The path lies inside a fresh temporary folder and is never created, so no installed font can
  // be found there.
  const std::string missing = (dir.path() / "no-fonts-here").string();
  FontSetOptions options;
  options.folders = {missing};
  FontSet fonts(options);
  EXPECT_FALSE(fonts.ok());
  EXPECT_EQ(fonts.faceCount(), 0);
  const std::string& e = fonts.error();
  // The message has to help a player act: it names the folder searched, the file wanted and the
  // packages that provide the fonts.
  EXPECT_NE(e.find(missing), std::string::npos) << e;
  EXPECT_NE(e.find("NotoSans-Regular.ttf"), std::string::npos) << e;
  EXPECT_NE(e.find("fonts-noto-core"), std::string::npos) << e;
  EXPECT_NE(e.find("fonts-noto-cjk"), std::string::npos) << e;

  // Everything downstream copes with a set that has no faces.
  EXPECT_EQ(fonts.FaceFor(U'A'), -1);
  // Glyph 0 is the missing-glyph box, so it serves as the answer for no glyph, while a missing
  // face is -1.
  EXPECT_EQ(fonts.GlyphIndex(0, U'A'), 0u);
  EXPECT_EQ(fonts.GlyphName(0, 1), "");
  EXPECT_EQ(fonts.ftFace(0), nullptr);
  const ShapedLine line = ShapeText(fonts, "Hello", 20.0f);
  EXPECT_TRUE(line.glyphs.empty());
  EXPECT_EQ(line.advance, 0.0f);
  GlyphAtlas atlas;
  EXPECT_EQ(atlas.Get(fonts, 0, 1, 20.0f).status, AtlasStatus::Failed);

  // An empty folder list is a different mistake from a folder without fonts and gets its own
  // message.
  FontSetOptions none;
  none.folders = {};
  FontSet empty(none);
  EXPECT_FALSE(empty.ok());
  EXPECT_NE(empty.error().find("no folders"), std::string::npos) << empty.error();
}

TEST(FontSetMissingTest, DamagedFontFileIsNamedInTheError) {
  TempDir dir;
  const fs::path file = dir.path() / "NotoSans-Regular.ttf";
  // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
  // before FontSet opens the file.
  std::ofstream(file, std::ios::binary) << "this is not a font";
  FontSetOptions options;
  options.folders = {dir.path().string()};
  FontSet fonts(options);
  EXPECT_FALSE(fonts.ok());
  EXPECT_NE(fonts.error().find("cannot load " + file.string()), std::string::npos) << fonts.error();
}

TEST(FontSetMissingTest, OneFontIsEnoughAndTheOthersAreReported) {
  const fs::path latin = InstalledFontFile(FontScript::Latin);
  if (latin.empty()) GTEST_SKIP() << "NotoSans-Regular.ttf not installed (fonts-noto-core)";
  TempDir dir;
  // Only the Latin font is linked into the searched folder, so the other scripts are missing here
  // even when the machine has their fonts.
  fs::create_symlink(latin, dir.path() / latin.filename());
  FontSetOptions options;
  options.folders = {dir.path().string()};
  FontSet fonts(options);
  ASSERT_TRUE(fonts.ok()) << fonts.error();
  EXPECT_EQ(fonts.faceCount(), 1);
  // Script, package and folder must all appear in the same warning. Finding them spread over
  // several warnings does not count.
  const auto warned = [&](const char* script, const char* package) {
    for (const std::string& w : fonts.warnings())
      if (w.find(script) != std::string::npos && w.find(package) != std::string::npos &&
          w.find(dir.path().string()) != std::string::npos)
        return true;
    return false;
  };
  EXPECT_TRUE(warned("Arabic", "fonts-noto-core")) << testing::PrintToString(fonts.warnings());
  EXPECT_TRUE(warned("Devanagari", "fonts-noto-core"));
  EXPECT_TRUE(warned("Thai", "fonts-noto-core"));
  EXPECT_TRUE(warned("CJK", "fonts-noto-cjk"));
  EXPECT_FALSE(warned("Latin", "fonts-noto-core"));

  // Arabic has no face: it shapes to missing-glyph boxes in the Latin face, still right to left.
  const std::string text = "\u0645\u0631\u062D\u0628\u0627";  // مرحبا
  const ShapedLine line = ShapeText(fonts, text, 20.0f);
  // The text is 10 bytes but five letters of two bytes each, and each letter gets one box.
  ASSERT_EQ(line.glyphs.size(), 5u);
  for (const ShapedGlyph& g : line.glyphs) {
    EXPECT_EQ(g.face, 0);
    EXPECT_EQ(g.glyph, 0u);
  }
  EXPECT_TRUE(line.rightToLeft);
  // The indices count characters in text order and are listed left to right on screen, so the last
  // letter, 4, comes first.
  EXPECT_EQ(VisualCharOrder(text, line), (std::vector<int>{4, 3, 2, 1, 0}));
}

}  // namespace
