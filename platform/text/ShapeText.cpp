/*
 * Shapes a line in stages that share one index: code points, bidi types, levels, faces and scripts
 * are parallel arrays, so entry i describes the same character in each. Levels, faces and scripts
 * are worked out independently, but all three must be complete before runs can be cut. Runs stay
 * in text order while a separate array of run indices is permuted for display. HarfBuzz clusters
 * come back as that same index and become byte offsets only when glyphs are copied out.
 */
#include "platform/text/ShapeText.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "platform/text/FontSet.h"
#include "platform/text/Utf8.h"

namespace platform {

namespace {

// Each code point takes at least one input byte, so this also bounds the count at 16,777,216,
// which fits the int casts made for FriBidi and HarfBuzz.
constexpr std::size_t kMaxTextBytes = std::size_t{16} << 20;

// How a character chooses its face.
enum class FaceRule {
  Own,       // letters of a script: the first face that has them
  Neutral,   // spaces, digits, punctuation: the face of the text around them when it has them
  Attached,  // combining marks, joiners, variation selectors: the face of their base
};

// The category is tested before the script because many marks have a script of their own: U+093F
// is a spacing mark in Devanagari, and by script alone it would count as Own and could leave its
// base's face.
FaceRule RuleFor(hb_unicode_funcs_t* unicode, hb_codepoint_t cp) {
  switch (hb_unicode_general_category(unicode, cp)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
      return FaceRule::Attached;
    default:
      break;
  }
  const hb_script_t script = hb_unicode_script(unicode, cp);
  if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN)
    return FaceRule::Neutral;
  return FaceRule::Own;
}

bool IsRealScript(hb_script_t s) {
  return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN;
}

// Faces for every character (see FaceRule). Characters before the first letter take the face of
// the letter after them when it has them.
std::vector<int> ChooseFaces(const FontSet& fonts, hb_unicode_funcs_t* unicode, const std::vector<hb_codepoint_t>& cps,
                             std::optional<CjkRegion> region) {
  const std::size_t n = cps.size();
  std::vector<int> faces(n, -1);
  std::vector<FaceRule> rules(n);
  for (std::size_t i = 0; i < n; ++i) rules[i] = RuleFor(unicode, cps[i]);

  // Leading characters with no letter before them wait for the first letter's face.
  const auto settleLeading = [&](std::size_t end, int letterFace) {
    // Runs forward so that faces[j - 1] is already settled when a mark copies it. A mark at index
    // 0 has no base and is looked up like any other character.
    for (std::size_t j = 0; j < end; ++j) {
      if (rules[j] == FaceRule::Attached && j > 0) {
        faces[j] = faces[j - 1];
      } else if (letterFace >= 0 && fonts.HasGlyph(letterFace, cps[j])) {
        faces[j] = letterFace;
      } else {
        const int f = fonts.FaceFor(cps[j], region);
        // The last resort is the letter's face or face 0, so no entry is left at -1.
        faces[j] = f >= 0 ? f : std::max(letterFace, 0);
      }
    }
  };

  // Stays -1 until the first Own character, which always gets a face of 0 or more. Everything
  // before that letter therefore still holds -1 when settleLeading fills it.
  int prev = -1;
  bool leadingSettled = false;
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t cp = cps[i];
    int face = -1;
    switch (rules[i]) {
      case FaceRule::Own: {
        face = fonts.FaceFor(cp, region);
        if (face < 0) face = prev >= 0 ? prev : 0;
        if (!leadingSettled) {
          settleLeading(i, face);
          leadingSettled = true;
        }
        break;
      }
      case FaceRule::Neutral:
        if (prev >= 0) {
          if (fonts.HasGlyph(prev, cp)) {
            face = prev;
          } else {
            face = fonts.FaceFor(cp, region);
            if (face < 0) face = prev;
          }
        }
        break;
      case FaceRule::Attached:
        face = prev;
        break;
    }
    faces[i] = face;
    // A fallback face picked for a neutral carries on too: after a letter in face 0 and a symbol
    // found only in face 2, a following space stays in face 2 if that face has it.
    if (face >= 0) prev = face;
  }
  // With no letter in the line, -1 skips the HasGlyph test and each unattached character is looked
  // up by itself.
  if (!leadingSettled) settleLeading(n, -1);
  return faces;
}

// Scripts for every character; characters of no script of their own (spaces, digits, marks)
// take the script before them, or the first one after them at the start of the line.
std::vector<hb_script_t> ChooseScripts(hb_unicode_funcs_t* unicode, const std::vector<hb_codepoint_t>& cps) {
  const std::size_t n = cps.size();
  std::vector<hb_script_t> scripts(n, HB_SCRIPT_COMMON);
  hb_script_t prev = HB_SCRIPT_INVALID;
  // n means no real script was found; the whole line then stays HB_SCRIPT_COMMON. For "12 ab" it
  // becomes 3, and entries 0 to 2 take Latin from entry 3.
  std::size_t firstReal = n;
  for (std::size_t i = 0; i < n; ++i) {
    const hb_script_t s = hb_unicode_script(unicode, cps[i]);
    if (IsRealScript(s)) {
      scripts[i] = s;
      prev = s;
      if (firstReal == n) firstReal = i;
    } else if (prev != HB_SCRIPT_INVALID) {
      scripts[i] = prev;
    }
  }
  if (firstReal < n)
    for (std::size_t i = 0; i < firstReal; ++i) scripts[i] = scripts[firstReal];
  return scripts;
}

// A half-open range [start, end) counted in code points, not bytes.
struct Run {
  std::size_t start = 0;
  std::size_t end = 0;
  int level = 0;
  int face = 0;
  hb_script_t script = HB_SCRIPT_COMMON;
};

struct BufferDeleter {
  void operator()(hb_buffer_t* b) const { hb_buffer_destroy(b); }
};

}  // namespace

ShapedLine ShapeText(FontSet& fonts, std::string_view utf8, float pixelSize, const ShapeOptions& options) {
  ShapedLine line;
  line.pixelSize = pixelSize;
  line.rightToLeft = options.direction == TextDirection::RightToLeft;
  // Written as !(pixelSize > 0) so that NaN is refused as well.
  if (!fonts.ok() || utf8.empty() || utf8.size() > kMaxTextBytes || !(pixelSize > 0.0f) ||
      pixelSize > kMaxShapePixelSize)
    return line;

  const DecodedText decoded = DecodeUtf8(utf8);
  const std::size_t n = decoded.codePoints.size();
  const std::vector<hb_codepoint_t> cps(decoded.codePoints.begin(), decoded.codePoints.end());
  const auto len = static_cast<FriBidiStrIndex>(n);

  // Embedding levels, with trailing white space reset to the paragraph level.
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n, 0);
  fribidi_get_bidi_types(cps.data(), len, types.data());
  fribidi_get_bracket_types(cps.data(), len, types.data(), brackets.data());
  FriBidiParType base = options.direction == TextDirection::LeftToRight   ? FRIBIDI_PAR_LTR
                        : options.direction == TextDirection::RightToLeft ? FRIBIDI_PAR_RTL
                                                                          : FRIBIDI_PAR_ON;
  const FriBidiLevel found = fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data());
  // Read only after the call above, which replaces an automatic base with the direction it
  // resolved.
  line.rightToLeft = FRIBIDI_IS_RTL(base);
  // FriBidi returns the highest level plus one, so an all left-to-right line gives 1 and 0 means
  // failure. The line then falls back to one flat level in the paragraph direction.
  if (found == 0) {
    std::fill(levels.begin(), levels.end(), static_cast<FriBidiLevel>(line.rightToLeft ? 1 : 0));
  } else {
    // With no string or map to reorder, the useful effect is the change made to levels in place.
    // It must come before the runs are cut, since they split on level.
    const FriBidiLevel reordered = fribidi_reorder_line(0, types.data(), len, 0, base, levels.data(), nullptr, nullptr);
    if (reordered == 0) std::fill(levels.begin(), levels.end(), static_cast<FriBidiLevel>(line.rightToLeft ? 1 : 0));
  }

  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  const std::vector<int> faces = ChooseFaces(fonts, unicode, cps, CjkRegionOf(options.language));
  const std::vector<hb_script_t> scripts = ChooseScripts(unicode, cps);

  std::vector<Run> runs;
  for (std::size_t i = 0; i < n; ++i) {
    const int level = levels[i];
    // A new run starts empty at i and the line below extends it, so runs are never empty and
    // together cover 0 to n without gaps.
    if (runs.empty() || runs.back().level != level || runs.back().face != faces[i] || runs.back().script != scripts[i])
      runs.push_back({i, i, level, faces[i], scripts[i]});
    runs.back().end = i + 1;
  }

  // Display order of the runs (rule L2): from the highest level down to the lowest odd one,
  // reverse every stretch of runs at that level or above.
  std::vector<std::size_t> order(runs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  int highest = 0;
  // Higher than any bidi level, so a line with no odd level skips the reversal loop.
  int lowestOdd = 1000;
  for (const Run& r : runs) {
    highest = std::max(highest, r.level);
    if (r.level % 2 == 1) lowestOdd = std::min(lowestOdd, r.level);
  }
  // For runs at levels 1, 2, 2, 1 the order 0 1 2 3 becomes 0 2 1 3 at level 2, then 3 1 2 0 at
  // level 1: the inner pair is reversed twice and reads left to right again.
  for (int level = highest; level >= lowestOdd; --level) {
    for (std::size_t i = 0; i < order.size();) {
      if (runs[order[i]].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < order.size() && runs[order[j]].level >= level) ++j;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }

  // Shaping works in 1/64 pixel units, so 16.5 pixels gives 1056; the results are divided by 64
  // again below.
  const auto scale = static_cast<int>(std::lround(pixelSize * 64.0f));
  const hb_language_t language =
      options.language.empty() ? HB_LANGUAGE_INVALID
                               : hb_language_from_string(options.language.data(), static_cast<int>(options.language.size()));
  std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
  hb_position_t total = 0;
  line.glyphs.reserve(n);
  for (std::size_t ri : order) {
    const Run& run = runs[ri];
    hb_font_t* font = fonts.hbFont(run.face);
    if (!font) continue;
    hb_buffer_t* b = buffer.get();
    // Clearing also resets direction, script and language, so each run must set them again after
    // this call.
    hb_buffer_clear_contents(b);
    // Passing the whole line with an offset makes clusters index the line rather than the run,
    // which the offsets lookup below relies on.
    hb_buffer_add_codepoints(b, cps.data(), static_cast<int>(n), static_cast<unsigned>(run.start),
                             static_cast<int>(run.end - run.start));
    hb_buffer_set_direction(b, run.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(b, run.script);
    if (language != HB_LANGUAGE_INVALID) hb_buffer_set_language(b, language);
    unsigned flags = HB_BUFFER_FLAG_DEFAULT;
    // Only runs touching the ends of the line get these flags; an inner run has neighbours and is
    // not the start or end of the text.
    if (run.start == 0) flags |= HB_BUFFER_FLAG_BOT;
    if (run.end == n) flags |= HB_BUFFER_FLAG_EOT;
    hb_buffer_set_flags(b, static_cast<hb_buffer_flags_t>(flags));
    // The scale stays on the shared font object, so it is set before every shape call in case
    // another size was used last.
    hb_font_set_scale(font, scale, scale);
    hb_shape(font, b, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(b, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(b, &count);
    // HarfBuzz returns even right-to-left runs in visual order, so glyphs are appended as they
    // come.
    for (unsigned g = 0; g < count; ++g) {
      ShapedGlyph out;
      out.face = static_cast<std::uint16_t>(run.face);
      out.glyph = infos[g].codepoint;
      const std::size_t cluster = std::min<std::size_t>(infos[g].cluster, n - 1);
      // Turns a character index into a byte offset: in "éa", with é stored as two bytes, cluster 1
      // becomes byte 2.
      out.cluster = decoded.offsets[cluster];
      out.xAdvance = static_cast<float>(positions[g].x_advance) / 64.0f;
      out.xOffset = static_cast<float>(positions[g].x_offset) / 64.0f;
      out.yOffset = static_cast<float>(positions[g].y_offset) / 64.0f;
      // Summed as integers and converted once, so float rounding does not build up over a long
      // line.
      total += positions[g].x_advance;
      line.glyphs.push_back(out);
    }
  }
  line.advance = static_cast<float>(total) / 64.0f;
  return line;
}

// Only the view's character type changes; the bytes are not copied.
ShapedLine ShapeText(FontSet& fonts, std::u8string_view utf8, float pixelSize, const ShapeOptions& options) {
  return ShapeText(fonts, std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()), pixelSize,
                   options);
}

}  // namespace platform
