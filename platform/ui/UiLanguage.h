#pragma once
// UiLanguage: the language the engine's texts are in, as the UI needs to know it: a BCP 47 tag
// for shaping ("ja", "zh-Hans", "ar": language-specific glyph forms and the CJK face, see
// text/ShapeText.h), and whether the language reads right to left.
//
// Right to left is one general rule, not per-screen work: the layout (UiLayout) mirrors every
// screen canvas left to right (anchors, pivots and positions), so rows of buttons read from the
// right and columns swap sides, and the painter shapes lines right to left and swaps left and
// right alignment, so a label that starts at its box's left edge starts at its right edge. World
// space is never mirrored. The engine keeps one (UiLanguage::Of); the game sets it when the
// player's language changes.
#include <string>

namespace platform {

class Engine;

struct UiLanguage {
  std::string tag;           // empty: no language-specific forms
  bool rightToLeft = false;

  static UiLanguage& Of(Engine& engine);
};

}  // namespace platform
