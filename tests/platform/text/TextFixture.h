#pragma once
// Shared pieces of the text tests: the system's font set (loaded once per test program), a
// scratch folder, and readers for shaped lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/platform/storage/TempDir.h"
#include "platform/text/FontSet.h"
#include "platform/text/ShapeText.h"
#include "platform/text/Utf8.h"

namespace testing_text {

// The files FontSet looks for, per script, as Debian installs them.
inline std::vector<std::string> FontFiles(platform::FontScript script) {
  switch (script) {
    case platform::FontScript::Latin: return {"NotoSans-Regular.ttf"};
    case platform::FontScript::Arabic: return {"NotoSansArabic-Regular.ttf", "NotoNaskhArabic-Regular.ttf"};
    case platform::FontScript::Devanagari: return {"NotoSansDevanagari-Regular.ttf"};
    case platform::FontScript::Thai: return {"NotoSansThai-Regular.ttf"};
    case platform::FontScript::Cjk: return {"NotoSansCJK-Regular.ttc"};
  }
  return {};
}

// The installed file for `script`, or an empty path.
inline std::filesystem::path InstalledFontFile(platform::FontScript script) {
  for (const std::string& folder : platform::DefaultFontFolders())
    for (const std::string& file : FontFiles(script)) {
      std::filesystem::path p = std::filesystem::path(folder) / file;
      std::error_code ec;
      if (std::filesystem::is_regular_file(p, ec)) return p;
    }
  return {};
}

using TempDir = testing_storage::TempDir;

// Tests that shape with the fonts installed on the machine.
class SystemFonts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fonts_ = std::make_unique<platform::FontSet>(); }
  static void TearDownTestSuite() { fonts_.reset(); }

  platform::FontSet& fonts() { return *fonts_; }

  // The face loaded for `script`. A test that needs it is skipped when the font file is not
  // installed; a file that is installed but did not load is a failure.
  int RequireFace(platform::FontScript script) {
    const int face = fonts_->FaceForScript(script);
    if (face >= 0) return face;
    if (InstalledFontFile(script).empty()) return -1;
    ADD_FAILURE() << platform::FontScriptName(script) << " font is installed but did not load: " << fonts_->error()
                  << " " << testing::PrintToString(fonts_->warnings());
    return -1;
  }

 private:
  static inline std::unique_ptr<platform::FontSet> fonts_;
};

#define TEXT_REQUIRE_FACE(var, script)                                                          \
  const int var = RequireFace(script);                                                          \
  if (var < 0) {                                                                                \
    if (InstalledFontFile(script).empty())                                                      \
      GTEST_SKIP() << platform::FontScriptName(script) << " font not installed (fonts-noto-*)"; \
    return;                                                                                     \
  }

// For each glyph in display order, the index of the character (not the byte) its cluster starts
// at; glyphs of one cluster give one entry.
inline std::vector<int> VisualCharOrder(std::string_view text, const platform::ShapedLine& line) {
  const platform::DecodedText decoded = platform::DecodeUtf8(text);
  std::vector<int> out;
  for (const platform::ShapedGlyph& g : line.glyphs) {
    int index = -1;
    for (std::size_t i = 0; i < decoded.offsets.size(); ++i)
      if (decoded.offsets[i] == g.cluster) index = static_cast<int>(i);
    if (out.empty() || out.back() != index) out.push_back(index);
  }
  return out;
}

inline std::string GlyphNames(const platform::FontSet& fonts, const platform::ShapedLine& line) {
  std::string out;
  for (const platform::ShapedGlyph& g : line.glyphs) {
    if (!out.empty()) out += ' ';
    out += fonts.GlyphName(g.face, g.glyph);
  }
  return out;
}

}  // namespace testing_text
