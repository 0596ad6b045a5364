#pragma once
// FontSet: the faces the game draws its text with, found among the system's Noto fonts.
//
// The menus are translated into fifteen languages, so one face is not enough: the set loads, in
// fallback order, a Latin face (Latin, Greek and Cyrillic: English, French, German, Spanish,
// Portuguese, Italian, Russian, Turkish, Indonesian), then Arabic, Devanagari (Hindi), Thai, and
// the CJK collection (Chinese, Japanese, Korean). Each code point is drawn from the first face
// that has a glyph for it, the Latin face first.
//
// Fonts come from Debian's packages (fonts-noto-core, fonts-noto-cjk). The folders searched are
// options, so a test can point the set at a folder of its own or at none. Missing fonts never
// crash the game:
// - When no face at all can be loaded, ok() is false and error() names the folders searched and
//   the packages to install. Shaping with such a set gives empty lines.
// - When only some scripts are missing, the set works and warnings() says which; text in those
//   scripts shapes to the missing-glyph box.
//
// Each set owns one FreeType library and its faces; nothing is global. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace platform {

// The script a face of the set was loaded for.
enum class FontScript { Latin, Arabic, Devanagari, Thai, Cjk };

const char* FontScriptName(FontScript script);

// Which region's glyph forms the CJK collection supplies for Han characters (the collection's
// face number in NotoSansCJK-Regular.ttc). Every region's face covers Kana and Hangul too.
enum class CjkRegion : int { Japanese = 0, Korean = 1, SimplifiedChinese = 2, TraditionalChinese = 3, HongKong = 4 };

// The folders of Debian's Noto packages.
std::vector<std::string> DefaultFontFolders();

// The CJK region whose forms a language's Han characters take: "ja" Japanese, "ko" Korean,
// "zh", "zh-Hans", "zh-CN" Simplified Chinese, "zh-Hant", "zh-TW" Traditional, "zh-HK" Hong
// Kong; none for other tags.
std::optional<CjkRegion> CjkRegionOf(std::string_view languageTag);

struct FontSetOptions {
  std::vector<std::string> folders = DefaultFontFolders();
  // The region of the CJK face in the fallback order (the one a text of no CJK language gets).
  CjkRegion cjkRegion = CjkRegion::Japanese;
  // Further regions of the collection, loaded after the other faces, so that a text shaped in
  // one of their languages takes its own region's forms (FaceFor's `region`).
  std::vector<CjkRegion> moreCjkRegions = {CjkRegion::Korean, CjkRegion::SimplifiedChinese};
};

struct FontFaceInfo {
  FontScript script = FontScript::Latin;
  std::string path;
  int collectionIndex = 0;  // the face number inside a .ttc collection, 0 for single fonts
  std::string family;       // the family name the font reports ("Noto Sans Arabic")
};

// Vertical metrics of a face at a pixel size, in pixels, y up from the baseline.
struct FontLineMetrics {
  float ascender = 0.0f;   // top of the tallest glyphs, positive
  float descender = 0.0f;  // bottom of the deepest glyphs, negative
  float lineHeight = 0.0f; // baseline to baseline
};

class FontSet {
 public:
  explicit FontSet(FontSetOptions options = {});
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  bool ok() const { return !faces_.empty(); }
  // Why the set is unusable (empty when ok()).
  const std::string& error() const { return error_; }
  // One line per script whose font is missing or could not be loaded.
  const std::vector<std::string>& warnings() const { return warnings_; }
  const std::vector<std::string>& folders() const { return options_.folders; }

  int faceCount() const { return static_cast<int>(faces_.size()); }
  // Precondition: 0 <= face < faceCount().
  const FontFaceInfo& faceInfo(int face) const { return faces_[static_cast<std::size_t>(face)].info; }
  // The face loaded for `script`, or -1.
  int FaceForScript(FontScript script) const;

  // The first face, in fallback order, with a glyph for `cp`; -1 when none has one. When that is
  // a CJK face and a CJK face of `region` is loaded with a glyph for `cp`, that one instead.
  int FaceFor(char32_t cp, std::optional<CjkRegion> region = std::nullopt) const;
  // The CJK face of `region`, or -1.
  int FaceForCjkRegion(CjkRegion region) const;
  // Loads the CJK collection's face of `region` when it is not loaded yet: a game loads the
  // region of its player's language when it is chosen, so that players of other languages do
  // not carry the other regions' large tables. True when the face is there; false with `why`
  // when it cannot be (no CJK face at all, or the collection lacks the region).
  bool AddCjkRegion(CjkRegion region, std::string& why);
  // The face's glyph for `cp` in its character map (0, the missing glyph, when it has none or
  // `face` is out of range).
  std::uint32_t GlyphIndex(int face, char32_t cp) const;
  bool HasGlyph(int face, char32_t cp) const { return GlyphIndex(face, cp) != 0; }
  // The glyph's name in the font ("uniFEE3"); empty when the font keeps no names.
  std::string GlyphName(int face, std::uint32_t glyph) const;
  FontLineMetrics LineMetrics(int face, float pixelSize) const;

  // The engine's handles for a face, used by the shaper and the glyph atlas (null when `face` is
  // out of range). The HarfBuzz font's scale is set by whoever shapes with it.
  FT_FaceRec_* ftFace(int face) const;
  hb_font_t* hbFont(int face) const;

 private:
  struct Face {
    FT_FaceRec_* ft = nullptr;
    hb_font_t* hb = nullptr;
    FontFaceInfo info;
  };

  void Load();
  bool LoadFace(FontScript script, const std::string& path, int collectionIndex, std::string& why);

  FontSetOptions options_;
  FT_LibraryRec_* library_ = nullptr;
  std::vector<Face> faces_;
  std::string error_;
  std::vector<std::string> warnings_;
};

}  // namespace platform
