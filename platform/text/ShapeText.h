#pragma once
// ShapeText: turns one line of UTF-8 text into positioned glyphs, ready to draw left to right.
//
// How a line is shaped
// - The text is decoded (bad bytes become U+FFFD, see Utf8.h) and FriBidi resolves each
//   character's embedding level (Unicode bidirectional algorithm, including trailing white space
//   going back to the paragraph level).
// - Each character gets a face from the FontSet: the first face with a glyph for it. Spaces,
//   digits and punctuation stay in the face of the text around them when that face has them, and
//   combining marks always stay with their base, so a word is never split between fonts.
// - The line is cut into runs of one level, one face and one script; HarfBuzz shapes each run in
//   its direction (right to left on odd levels) with the whole line as context, which gives
//   Arabic its joined forms and moves the Devanagari i-matra before its consonant.
// - The runs are put in display order (higher levels reversed first, rule L2), so "سرعة 120 كم"
//   comes out with the Arabic words right to left and the digits left to right.
//
// A line is one line: the caller breaks text into lines. Main thread only (the FontSet's fonts
// are shared state).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FontSet;

enum class TextDirection {
  Auto,         // from the first strong character; left to right when there is none
  LeftToRight,
  RightToLeft,
};

struct ShapeOptions {
  TextDirection direction = TextDirection::Auto;
  // BCP 47 language tag ("ja", "zh-Hans", "hi") for language-specific glyph forms; empty for
  // none.
  std::string_view language;
};

// Positions are pixels at the size the line was shaped at; y is up (a positive yOffset raises
// the glyph).
struct ShapedGlyph {
  std::uint16_t face = 0;      // index into the FontSet
  std::uint32_t glyph = 0;     // glyph id in that face (0 is the missing-glyph box)
  std::uint32_t cluster = 0;   // byte offset in the input of the first character it draws
  float xAdvance = 0.0f;
  float xOffset = 0.0f;
  float yOffset = 0.0f;
};

struct ShapedLine {
  std::vector<ShapedGlyph> glyphs;  // in display order, left to right
  float advance = 0.0f;             // the sum of the glyphs' advances
  float pixelSize = 0.0f;
  bool rightToLeft = false;         // the paragraph direction (for alignment)
};

// The largest pixel size shaped; larger sizes, sizes of zero or less, an empty text, a text over
// 16 MiB or a font set that is not ok() give an empty line.
inline constexpr float kMaxShapePixelSize = 1024.0f;

ShapedLine ShapeText(FontSet& fonts, std::string_view utf8, float pixelSize, const ShapeOptions& options = {});
ShapedLine ShapeText(FontSet& fonts, std::u8string_view utf8, float pixelSize, const ShapeOptions& options = {});

}  // namespace platform
