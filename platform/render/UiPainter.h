#pragma once
// UiPainter: draws the ui module's widgets through the UI pass (Canvas2D), in layout order.
//
// Paint draws inside an open pass (between Canvas2D::Begin and End, after the 3D scene), every
// element of a UiLayout computed this frame, each after its parent:
// - Image: its rectangle in its colour, or its sprite (from the painter's SpriteAtlas) tinted
//   by the colour; an unknown sprite name draws the plain rectangle. Sliced and Tiled images
//   are drawn stretched. A Filled image shows fillAmount of itself: Horizontal from the left
//   (fillOrigin 0) or the right (1), Vertical from the bottom (0) or the top (1). Canvas2D draws
//   rectangles only, so the radial methods are drawn as a Vertical fill from the bottom.
// - The image of a Button, Toggle or Slider is tinted by the widget's state, read from the
//   router when one is given: highlighted lightens it toward white, pressed darkens it,
//   disabled halves its alpha (UiTintOptions).
// - Slider: a track (when the slider has no image of its own), the filled part up to the value
//   along the slider's direction, and a square handle at the value. Toggle: a square box at the
//   left of its rectangle with a check square inside it when on.
// - Text: shaped with the text module at fontSize times the canvas scale times the options'
//   textScale (the player's text size, TextSize), split at '\n', each
//   line placed in the element's rectangle by the alignment (left, centre, right are positions
//   on the screen, for right-to-left lines too: a right-aligned Arabic label ends at the
//   rectangle's right edge). A label of one colour first wraps and shrinks to fit its rectangle
//   by the text module's rule (text/TextFit.h). Lines are shaped through a ShapeCache, so a label that does not
//   change is shaped once. Lines are shaped with the options' language tag (its CJK face and
//   forms); with rightToLeft (an Arabic interface) they are shaped right to left and left and
//   right alignment swap, as the layout mirrors the screen (UiLanguage.h). With richText, <color=#rrggbb[aa]>...</color> colours parts of a
//   line, and <b>, <i>, <size=n> tags are removed (the text is drawn in the regular face);
//   unknown tags are drawn as written. A line with several colours is shaped part by part, left
//   to right. A text with a shadow colour is drawn a second time under itself, shifted by its
//   shadow offset (canvas units, scaled like the font). Without a usable FontSet, text is not drawn.
// - Focus ring: the widget the pad and keyboard act on (the router's selection, when it is an
//   interactable Button, Toggle or Slider that is laid out) gets a warm outline around its
//   rectangle besides its highlight tint, so the focus shows at a glance: focusRingWidth pixels
//   wide, focusRingGap pixels outside the rectangle, on whole pixels (crisp at any window size;
//   it never covers the widget's label). It is drawn after the last element of the widget's
//   canvas, over that canvas's content and under any canvas above it. No router, no ring.
// Nothing is clipped: the content of a scroll view is drawn wherever the layout puts it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/ShapeCache.h"
#include "platform/ui/UiInputRouter.h"

namespace platform {

class Canvas2D;
class FontSet;
class GameObject;
class Image;
class Slider;
class Text;
class Toggle;
class UiLayout;
struct Rect;
struct UiElement;

struct UiTintOptions {
  float highlightLighten = 0.25f;  // fraction of the way to white
  float pressedDarken = 0.75f;     // colour multiplier
  float disabledAlpha = 0.5f;      // alpha multiplier
};

struct UiPainterOptions {
  UiTintOptions tint;
  Vector4 sliderTrack{0.2f, 0.2f, 0.2f, 0.8f};
  Vector4 sliderFill{0.3f, 0.7f, 1.0f, 1.0f};
  Vector4 sliderHandle{1.0f, 1.0f, 1.0f, 1.0f};
  Vector4 toggleBox{1.0f, 1.0f, 1.0f, 1.0f};
  Vector4 toggleCheck{0.1f, 0.6f, 0.2f, 1.0f};
  Vector4 focusRing{1.0f, 0.72f, 0.1f, 1.0f};  // amber: stands out on the game's blue and grey panels
  float focusRingWidth = 3.0f;                  // pixels
  float focusRingGap = 2.0f;                    // pixels between the widget and the ring
  float textScale = 1.0f;                       // every text's size factor (the player's text size)
  std::string language;                         // BCP 47 tag of the texts (UiLanguage)
  bool rightToLeft = false;                     // the texts' language reads right to left
};

class UiPainter {
 public:
  // `fonts` may be null (no text is drawn); it must outlive the painter.
  explicit UiPainter(FontSet* fonts, UiPainterOptions options = {});

  SpriteAtlas& sprites() { return sprites_; }
  GlyphAtlas& glyphs() { return glyphs_; }
  const ShapeCache* shapeCache() const { return shapes_.get(); }
  UiPainterOptions& options() { return options_; }

  void Paint(Canvas2D& canvas, const UiLayout& layout, const UiInputRouter* router = nullptr);

  // A colour as a widget in `state` is drawn.
  static Vector4 Tinted(const Vector4& color, UiVisualState state, const UiTintOptions& tint);

 private:
  struct Run {
    std::string text;
    Vector4 color;
  };
  void PaintElement(Canvas2D& canvas, const UiLayout& layout, const UiElement& e, const UiInputRouter* router);
  void PaintImage(Canvas2D& canvas, const Image& image, const Rect& rect, const Vector4& color);
  void PaintSlider(Canvas2D& canvas, const Slider& slider, const Rect& rect, bool hasImage, UiVisualState state);
  void PaintToggle(Canvas2D& canvas, const Toggle& toggle, const Rect& rect, UiVisualState state);
  void PaintText(Canvas2D& canvas, const Text& text, const Rect& rect, float scale);
  // The pixel size a text is drawn at on a canvas of `canvasScale`.
  float TextPixels(const Text& text, float canvasScale) const;
  void PaintFocusRing(Canvas2D& canvas, const Rect& rect);
  // Splits a label into lines of coloured runs.
  void SplitRuns(const Text& text);

  FontSet* fonts_;
  UiPainterOptions options_;
  SpriteAtlas sprites_;
  GlyphAtlas glyphs_;
  std::unique_ptr<ShapeCache> shapes_;
  std::vector<std::vector<Run>> lines_;  // scratch for PaintText
  std::vector<ShapedLine> parts_;        // scratch for lines of several colours
};

}  // namespace platform
