#pragma once
// TextFit: how a label fits its box, the one rule the painter draws by and the tests check.
//
// A label is drawn at its size when it fits. When it does not, it first wraps: its lines (split
// at '\n') break at spaces, and between any two CJK characters (Chinese, Japanese and Korean run
// without spaces), wherever the box is tall enough for more lines. When even wrapped it is too
// wide or too tall, it shrinks in steps of 5 percent down to `minimumScale` of its size, wrapping
// again at each step. FitText reports the first size at which it fits, with its lines; a label
// that does not fit even at the minimum reports fits = false and its lines at the minimum size,
// which the painter draws anyway (it never drops text).
//
// A line is as tall as the label's size (the em square: the face's accents and descenders may
// reach a little past it, which the painter never clips), and each further line adds the face's
// line height, as the painter spaces them. Widths are the shaped lines' advances.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/text/ShapeText.h"

namespace platform {

class ShapeCache;

struct FitOptions {
  float minimumScale = 0.7f;  // the smallest share of its size a label may shrink to
  bool wrap = true;           // whether it may take more lines than it has
  ShapeOptions shaping;
};

struct FitResult {
  bool fits = false;
  float scale = 1.0f;              // the share of the label's size it is drawn at
  std::vector<std::string> lines;  // the lines it is drawn in
  Vector2 size{0.0f};              // the block's width and height at that scale, pixels
};

// How `text` at `pixelSize` fits a box of `box` pixels, measured with `shapes`.
FitResult FitText(ShapeCache& shapes, std::string_view text, float pixelSize, Vector2 box, const FitOptions& options = {});

}  // namespace platform
