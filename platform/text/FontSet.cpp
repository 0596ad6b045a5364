/*
 * Opens the Noto fonts found in the configured folders and answers which of them draws a given
 * code point. The constructor runs the whole load: it walks the wanted list in order, and each
 * file that opens becomes an entry of faces_, whose position is both the face number callers use
 * and its rank in the fallback. Problems are collected as text in warnings_ and error_ rather than
 * thrown. Lookups scan faces_ from the front, and AddCjkRegion can append more faces later without
 * renumbering the earlier ones.
 */
#include "platform/text/FontSet.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <utility>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// What the set looks for, in fallback order. The first file found in any folder is used.
struct WantedFont {
  FontScript script;
  // Alternatives in order of preference; one that loads is enough for the script.
  std::vector<const char*> files;
  const char* package;
  bool collection;  // a .ttc whose face number comes from the CJK region
};

// The order of this list becomes the fallback order, because Load appends faces as it walks it.
// Moving an entry changes which font draws the characters that several fonts share.
const std::vector<WantedFont>& WantedFonts() {
  static const std::vector<WantedFont> wanted = {
      {FontScript::Latin, {"NotoSans-Regular.ttf"}, "fonts-noto-core", false},
      {FontScript::Arabic, {"NotoSansArabic-Regular.ttf", "NotoNaskhArabic-Regular.ttf"}, "fonts-noto-core", false},
      {FontScript::Devanagari, {"NotoSansDevanagari-Regular.ttf"}, "fonts-noto-core", false},
      {FontScript::Thai, {"NotoSansThai-Regular.ttf"}, "fonts-noto-core", false},
      {FontScript::Cjk, {"NotoSansCJK-Regular.ttc"}, "fonts-noto-cjk", true},
  };
  return wanted;
}

std::string Joined(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (const std::string& s : items) {
    if (!out.empty()) out += separator;
    out += s;
  }
  return out;
}

std::string FileList(const WantedFont& w) {
  std::string out;
  for (std::size_t i = 0; i < w.files.size(); ++i) {
    if (i > 0) out += " or ";
    out += w.files[i];
  }
  return out;
}

// FreeType can be built without its message table, in which case FT_Error_String returns null and
// the number stands alone.
std::string FreeTypeErrorText(FT_Error e) {
  std::string out = "FreeType error " + std::to_string(e);
  if (const char* s = FT_Error_String(e)) out += std::string(" (") + s + ")";
  return out;
}

// The error_code overload reports trouble instead of throwing, so a missing or unreadable folder
// simply counts as not having the file.
bool IsFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

const char* FontScriptName(FontScript script) {
  switch (script) {
    case FontScript::Latin: return "Latin";
    case FontScript::Arabic: return "Arabic";
    case FontScript::Devanagari: return "Devanagari";
    case FontScript::Thai: return "Thai";
    case FontScript::Cjk: return "CJK";
  }
  return "unknown";
}

std::vector<std::string> DefaultFontFolders() {
  return {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto"};
}

FontSet::FontSet(FontSetOptions options) : options_(std::move(options)) { Load(); }

// Faces go before the library, since FT_Done_FreeType also frees the faces still open in it and
// their handles would then dangle.
FontSet::~FontSet() {
  for (Face& f : faces_) {
    hb_font_destroy(f.hb);  // releases its reference to the FreeType face
    FT_Done_Face(f.ft);
  }
  if (library_) FT_Done_FreeType(library_);
}

void FontSet::Load() {
  const std::string searched = options_.folders.empty() ? std::string("no folders") : Joined(options_.folders, ", ");
  FT_Library library = nullptr;
  if (FT_Error e = FT_Init_FreeType(&library)) {
    error_ = "no usable font: FreeType could not start, " + FreeTypeErrorText(e);
    return;
  }
  // Stored before any face is opened, because LoadFace reads library_. After a failed start it
  // stays null and the destructor skips it.
  library_ = library;

  std::vector<std::string> failures;
  std::vector<std::string> packages;
  for (const WantedFont& w : WantedFonts()) {
    bool loaded = false;
    // Tells a file that exists but will not load from one that is absent; the warning is worded
    // differently for each.
    bool found = false;
    // File names are the outer loop, so the preferred name in the last folder still beats the
    // alternative in the first: NotoSansArabic anywhere wins over NotoNaskhArabic.
    for (const char* file : w.files) {
      for (const std::string& folder : options_.folders) {
        const std::filesystem::path path = std::filesystem::path(folder) / file;
        if (!IsFile(path)) continue;
        found = true;
        std::string why;
        // The enum values are the face numbers inside the collection, so SimplifiedChinese opens
        // face 2. Single fonts have just face 0.
        const int index = w.collection ? static_cast<int>(options_.cjkRegion) : 0;
        if (LoadFace(w.script, path.string(), index, why)) {
          loaded = true;
          break;
        }
        failures.push_back(why);
      }
      if (loaded) break;
    }
    if (loaded) continue;
    std::string line = std::string("no ") + FontScriptName(w.script) + " font: ";
    line += found ? "could not load " + FileList(w) : FileList(w) + " not found";
    line += std::string(" in ") + searched + "; install the Debian package " + w.package;
    warnings_.push_back(std::move(line));
    // Several scripts share a package, so it is listed once however many of them are missing.
    bool listed = false;
    for (const std::string& p : packages) listed = listed || p == w.package;
    if (!listed) packages.emplace_back(w.package);
  }

  // The other regions of the CJK collection, after every other face: the fallback order keeps
  // the first region, and FaceFor takes another by a text's language.
  if (FaceForScript(FontScript::Cjk) >= 0)
    for (CjkRegion region : options_.moreCjkRegions) {
      // A region that is already loaded, such as a repeat of cjkRegion, succeeds without opening a
      // second face.
      std::string why;
      if (!AddCjkRegion(region, why)) warnings_.push_back(why);
    }

  if (faces_.empty()) {
    error_ = "no usable font found in " + searched + " (looked for the Noto fonts";
    for (const WantedFont& w : WantedFonts()) error_ += std::string(" ") + FileList(w) + ",";
    // Each name was added with a comma after it, so the last comma is turned into the closing
    // bracket.
    error_.back() = ')';
    error_ += "; install the Debian packages " + Joined(packages, " and ");
    if (!failures.empty()) error_ += "; " + Joined(failures, "; ");
  }
}

bool FontSet::AddCjkRegion(CjkRegion region, std::string& why) {
  if (FaceForCjkRegion(region) >= 0) return true;
  const int first = FaceForScript(FontScript::Cjk);
  if (first < 0) {
    why = "no CJK font is loaded";
    return false;
  }
  // Regions are faces of one collection file, so the path comes from the CJK face already loaded.
  // It is copied because LoadFace grows faces_, which may move the entries.
  const std::string path = faces_[static_cast<std::size_t>(first)].info.path;
  return LoadFace(FontScript::Cjk, path, static_cast<int>(region), why);
}

bool FontSet::LoadFace(FontScript script, const std::string& path, int collectionIndex, std::string& why) {
  FT_Face face = nullptr;
  if (FT_Error e = FT_New_Face(library_, path.c_str(), collectionIndex, &face)) {
    why = "cannot load " + path + ": " + FreeTypeErrorText(e);
    return false;
  }
  // FreeType selects a Unicode character map when it opens a face, if there is one. Without it
  // each lookup would give glyph 0, and the face would never be chosen.
  if (!FT_IS_SCALABLE(face) || !face->charmap) {
    why = "cannot use " + path + ": not a scalable font with a Unicode character map";
    FT_Done_Face(face);
    return false;
  }
  // HarfBuzz reads the font's layout tables through FreeType and shapes with its own OpenType
  // functions, so shaping never depends on the size FreeType is set to for rasterising.
  hb_face_t* hbFace = hb_ft_face_create_referenced(face);
  hb_font_t* hbFont = hb_font_create(hbFace);
  // The HarfBuzz font holds its own reference to the HarfBuzz face, so this gives up just the
  // local one. The FreeType face likewise has two references, one held by HarfBuzz and one
  // released by the destructor.
  hb_face_destroy(hbFace);
  Face f;
  f.ft = face;
  f.hb = hbFont;
  f.info.script = script;
  f.info.path = path;
  f.info.collectionIndex = collectionIndex;
  f.info.family = face->family_name ? face->family_name : "";
  faces_.push_back(std::move(f));
  return true;
}

int FontSet::FaceForScript(FontScript script) const {
  for (std::size_t i = 0; i < faces_.size(); ++i)
    if (faces_[i].info.script == script) return static_cast<int>(i);
  return -1;
}

// With all default fonts loaded the faces are Latin 0, Arabic 1, Devanagari 2, Thai 3, Japanese 4,
// Korean 5 and Simplified Chinese 6. A Han character found in none of the first four stops at 4;
// with region SimplifiedChinese the answer becomes 6 if that face has the glyph, otherwise it
// stays 4.
int FontSet::FaceFor(char32_t cp, std::optional<CjkRegion> region) const {
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    if (FT_Get_Char_Index(faces_[i].ft, cp) == 0) continue;
    // The region matters just when the search has reached a CJK face, so characters the Latin face
    // covers look the same in each language.
    if (region && faces_[i].info.script == FontScript::Cjk)
      if (const int own = FaceForCjkRegion(*region); own >= 0 && HasGlyph(own, cp)) return own;
    return static_cast<int>(i);
  }
  return -1;
}

// The script has to be compared too: single fonts have index 0, which is also the value of
// Japanese.
int FontSet::FaceForCjkRegion(CjkRegion region) const {
  for (std::size_t i = 0; i < faces_.size(); ++i)
    if (faces_[i].info.script == FontScript::Cjk && faces_[i].info.collectionIndex == static_cast<int>(region))
      return static_cast<int>(i);
  return -1;
}

std::optional<CjkRegion> CjkRegionOf(std::string_view tag) {
  // Matches whole subtags: "ja" accepts "ja" and "ja-JP" but not "jam".
  const auto is = [&](std::string_view prefix) {
    return tag.size() >= prefix.size() && tag.substr(0, prefix.size()) == prefix &&
           (tag.size() == prefix.size() || tag[prefix.size()] == '-' || tag[prefix.size()] == '_');
  };
  if (is("ja")) return CjkRegion::Japanese;
  if (is("ko")) return CjkRegion::Korean;
  if (is("zh-HK") || is("zh_HK")) return CjkRegion::HongKong;
  if (is("zh-Hant") || is("zh-TW") || is("zh_TW")) return CjkRegion::TraditionalChinese;
  // Plain "zh" also matches the longer Chinese tags, so it must come after them.
  if (is("zh")) return CjkRegion::SimplifiedChinese;
  return std::nullopt;
}

std::uint32_t FontSet::GlyphIndex(int face, char32_t cp) const {
  FT_Face f = ftFace(face);
  return f ? FT_Get_Char_Index(f, cp) : 0;
}

std::string FontSet::GlyphName(int face, std::uint32_t glyph) const {
  FT_Face f = ftFace(face);
  if (!f || !FT_HAS_GLYPH_NAMES(f) || glyph >= static_cast<std::uint32_t>(f->num_glyphs)) return {};
  char name[128] = {};
  if (FT_Get_Glyph_Name(f, glyph, name, sizeof name) != 0) return {};
  return name;
}

FontLineMetrics FontSet::LineMetrics(int face, float pixelSize) const {
  FT_Face f = ftFace(face);
  // Written as a negated comparison so that a NaN size is refused as well.
  if (!f || f->units_per_EM == 0 || !(pixelSize > 0.0f)) return {};
  // Font units to pixels: with 1000 units per em at 20 pixels the scale is 0.02, and an ascender
  // of 1050 becomes 21.
  const float scale = pixelSize / static_cast<float>(f->units_per_EM);
  return {static_cast<float>(f->ascender) * scale, static_cast<float>(f->descender) * scale,
          static_cast<float>(f->height) * scale};
}

// The range check the other lookups lean on: they turn the null into glyph 0, an empty name or
// zero metrics.
FT_FaceRec_* FontSet::ftFace(int face) const {
  if (face < 0 || face >= faceCount()) return nullptr;
  return faces_[static_cast<std::size_t>(face)].ft;
}

hb_font_t* FontSet::hbFont(int face) const {
  if (face < 0 || face >= faceCount()) return nullptr;
  return faces_[static_cast<std::size_t>(face)].hb;
}

}  // namespace platform
