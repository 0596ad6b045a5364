/*
 * Turns a computed UiLayout into Canvas2D rectangles, textures and text, walking the elements in
 * layout order so that later ones cover earlier ones. Each element's widget state is settled once
 * and tints its image and its slider or toggle parts; its text comes last and takes no tint. For
 * text, SplitRuns fills lines_, labels with at most one run per line are refitted to their box,
 * and shapes_ supplies the shaped lines. lines_ and parts_ are reused from label to label, so they
 * carry nothing between calls. Screen y grows upward: rect.min is the bottom left corner.
 */
#include "platform/render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/render/Canvas2D.h"
#include "platform/text/FontSet.h"
#include "platform/text/TextFit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLayout.h"

namespace platform {

namespace {

// Accepts exactly #rrggbb or #rrggbbaa in either letter case, alpha being 1 when left out. `out`
// is written only on success.
bool ParseHexColor(std::string_view s, Vector4& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  float c[4] = {0, 0, 0, 1};
  // Seven characters give three passes, reading pairs at 1, 3 and 5; nine give a fourth at 7.
  for (std::size_t k = 0; k * 2 + 1 < s.size(); ++k) {
    int v = 0;
    for (std::size_t d = 0; d < 2; ++d) {
      const char ch = s[1 + k * 2 + d];
      int digit;
      if (ch >= '0' && ch <= '9')
        digit = ch - '0';
      else if (ch >= 'a' && ch <= 'f')
        digit = ch - 'a' + 10;
      else if (ch >= 'A' && ch <= 'F')
        digit = ch - 'A' + 10;
      else
        return false;
      v = v * 16 + digit;
    }
    // The pair "80" is 8 * 16 + 0 = 128, stored as about 0.502; "ff" is 255 and gives exactly 1.
    c[k] = static_cast<float>(v) / 255.0f;
  }
  out = Vector4(c[0], c[1], c[2], c[3]);
  return true;
}

// Tags that are recognised only to be dropped; whatever follows "size=" is not examined.
bool IsStyleTag(std::string_view tag) {
  return tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" || tag.starts_with("size=");
}

}  // namespace

// With null fonts shapes_ stays null too, which PaintText checks before drawing.
UiPainter::UiPainter(FontSet* fonts, UiPainterOptions options) : fonts_(fonts), options_(options) {
  if (fonts_) shapes_ = std::make_unique<ShapeCache>(*fonts_);
}

// With the default options a channel of 0.2 becomes 0.2 + 0.8 * 0.25 = 0.4 when highlighted and
// 0.15 when pressed. Alpha changes only in the disabled state.
Vector4 UiPainter::Tinted(const Vector4& color, UiVisualState state, const UiTintOptions& tint) {
  switch (state) {
    case UiVisualState::Normal: return color;
    case UiVisualState::Highlighted: {
      const Vector3 rgb = Vector3(color) + (Vector3(1.0f) - Vector3(color)) * tint.highlightLighten;
      return Vector4(rgb, color.a);
    }
    case UiVisualState::Pressed: return Vector4(Vector3(color) * tint.pressedDarken, color.a);
    case UiVisualState::Disabled: return Vector4(Vector3(color), color.a * tint.disabledAlpha);
  }
  return color;
}

void UiPainter::Paint(Canvas2D& canvas, const UiLayout& layout, const UiInputRouter* router) {
  // The focus ring goes after the last element of the focused widget's canvas.
  const GameObject* focus = router ? router->focused(layout) : nullptr;
  // A focused object that the layout does not contain gives null here, and then no ring is drawn.
  const UiElement* focusElement = focus ? layout.Find(focus) : nullptr;
  std::size_t ringAfter = layout.elements().size();
  if (focusElement) {
    const UiCanvasLayout& c = layout.canvases()[static_cast<std::size_t>(focusElement->canvas)];
    // A canvas's elements form one contiguous run: firstElement 4 with elementCount 3 puts the
    // ring after index 6.
    ringAfter = static_cast<std::size_t>(c.firstElement + c.elementCount - 1);
  }
  for (std::size_t i = 0; i < layout.elements().size(); ++i) {
    PaintElement(canvas, layout, layout.elements()[i], router);
    if (focusElement && i == ringAfter) PaintFocusRing(canvas, focusElement->rect);
  }
}

void UiPainter::PaintElement(Canvas2D& canvas, const UiLayout& layout, const UiElement& e, const UiInputRouter* router) {
  const GameObject* o = e.ref.get();
  // The layout may still list an object that is gone or inactive by now; it draws nothing.
  if (!o || !o->activeInHierarchy()) return;
  const Slider* slider = o->GetComponent<Slider>();
  const Toggle* toggle = o->GetComponent<Toggle>();
  const bool widget = slider || toggle || o->GetComponent<Button>();
  UiVisualState state = UiVisualState::Normal;
  if (widget) {
    if (router) {
      state = router->StateOf(*o);
    } else {
      const Button* b = o->GetComponent<Button>();
      // One of the three pointers is set because `widget` is true, so the slider can be
      // dereferenced last. Without a router only Normal and Disabled can result.
      const bool on = b ? b->IsInteractable() : toggle ? toggle->IsInteractable() : slider->IsInteractable();
      if (!on) state = UiVisualState::Disabled;
    }
  }
  const Image* image = o->GetComponent<Image>();
  const bool hasImage = image && image->enabled();
  // The image goes first so that slider parts, the toggle box and the text land on top of it.
  if (hasImage) PaintImage(canvas, *image, e.rect, Tinted(image->color, state, options_.tint));
  if (slider && slider->enabled()) PaintSlider(canvas, *slider, e.rect, hasImage, state);
  if (toggle && toggle->enabled()) PaintToggle(canvas, *toggle, e.rect, state);
  if (const Text* text = o->GetComponent<Text>(); text && text->enabled())
    PaintText(canvas, *text, e.rect, layout.canvases()[static_cast<std::size_t>(e.canvas)].scale);
}

void UiPainter::PaintFocusRing(Canvas2D& canvas, const Rect& rect) {
  // Rounded to whole pixels, and never thinner than one.
  const float w = std::max(1.0f, std::round(options_.focusRingWidth));
  const float gap = std::max(0.0f, std::round(options_.focusRingGap));
  // On whole pixels: the ring's edges never blur across two pixel rows.
  const Vector2 innerMin(std::floor(rect.min.x) - gap, std::floor(rect.min.y) - gap);
  // Rounding outward keeps the ring off the widget: edges at 10.4 and 50.2 with a gap of 2 give
  // inner edges at 8 and 53, and a width of 3 puts the outer ones at 5 and 56.
  const Vector2 innerMax(std::ceil(rect.max().x) + gap, std::ceil(rect.max().y) + gap);
  const Vector2 outerMin = innerMin - Vector2(w), outerMax = innerMax + Vector2(w);
  const Vector4& c = options_.focusRing;
  // The bottom and top bars span the full outer width and the side bars only the inner height, so
  // no corner is painted twice; an overlap would show with a translucent ring colour.
  canvas.FillRect(outerMin, Vector2(outerMax.x - outerMin.x, w), c);                   // bottom
  canvas.FillRect(Vector2(outerMin.x, innerMax.y), Vector2(outerMax.x - outerMin.x, w), c);  // top
  canvas.FillRect(Vector2(outerMin.x, innerMin.y), Vector2(w, innerMax.y - innerMin.y), c);  // left
  canvas.FillRect(Vector2(innerMax.x, innerMin.y), Vector2(w, innerMax.y - innerMin.y), c);  // right
}

void UiPainter::PaintImage(Canvas2D& canvas, const Image& image, const Rect& rect, const Vector4& color) {
  if (color.a <= 0.0f) return;
  Vector2 min = rect.min, size = rect.size;
  // Picture coordinates run downward while screen y runs upward, so a vertical fill trims the
  // opposite end of the source from what the rectangle's numbers suggest.
  Vector4 source(0.0f, 0.0f, 1.0f, 1.0f);  // left, top, right, bottom of the picture
  if (image.type == ImageType::Filled) {
    const float f = image.fillAmount();
    if (f <= 0.0f) return;
    if (image.fillMethod == FillMethod::Horizontal) {
      const bool fromRight = image.fillOrigin == 1;
      // The rectangle and the source are cut by the same fraction, so the picture is revealed
      // rather than squeezed. For a width of 200 and f = 0.25 from the right, min.x moves by 150,
      // the source starts at 0.75 and the width becomes 50. The shift needs the full width, so
      // size.x is scaled last.
      if (fromRight) {
        min.x += size.x * (1.0f - f);
        source.x = 1.0f - f;
      } else {
        source.z = f;
      }
      size.x *= f;
    } else {
      // Vertical, and the radial methods drawn the same way.
      const bool fromTop = image.fillMethod == FillMethod::Vertical && image.fillOrigin == 1;
      if (fromTop) {
        min.y += size.y * (1.0f - f);
        source.w = f;
      } else {
        // Filling from the bottom keeps the lower part of the picture: f = 0.25 starts the source
        // at 0.75.
        source.y = 1.0f - f;
      }
      size.y *= f;
    }
  }
  if (const Texture2D* tex = sprites_.Find(image.sprite))
    canvas.DrawTexture(*tex, min, size, color, source);
  else
    canvas.FillRect(min, size, color);
}

void UiPainter::PaintSlider(Canvas2D& canvas, const Slider& slider, const Rect& rect, bool hasImage,
                            UiVisualState state) {
  if (!hasImage) canvas.FillRect(rect.min, rect.size, Tinted(options_.sliderTrack, state, options_.tint));
  const float t = slider.normalizedValue();
  const bool horizontal =
      slider.direction == SliderDirection::LeftToRight || slider.direction == SliderDirection::RightToLeft;
  const bool reversed =
      slider.direction == SliderDirection::RightToLeft || slider.direction == SliderDirection::TopToBottom;
  // For x from 100 to 300 and t = 0.25, left to right fills 100 to 150 with the handle at 150;
  // right to left fills 250 to 300 with the handle at 250. The fill's free edge and the handle's
  // centre always meet.
  Vector2 fillMin = rect.min, fillSize = rect.size;
  float at;  // where the handle's centre goes along the slider
  if (horizontal) {
    fillSize.x *= t;
    if (reversed) fillMin.x = rect.max().x - fillSize.x;
    at = reversed ? rect.max().x - rect.size.x * t : rect.min.x + rect.size.x * t;
  } else {
    fillSize.y *= t;
    if (reversed) fillMin.y = rect.max().y - fillSize.y;
    at = reversed ? rect.max().y - rect.size.y * t : rect.min.y + rect.size.y * t;
  }
  const Vector4 fill = Tinted(options_.sliderFill, state, options_.tint);
  if (t > 0.0f) canvas.FillRect(fillMin, fillSize, fill);
  // The handle is sized from the shorter side and overhangs it: a slider 20 thick gets a handle of
  // 28.
  const float side = std::min(rect.size.x, rect.size.y) * 1.4f;
  const Vector2 handleCentre = horizontal ? Vector2(at, rect.center().y) : Vector2(rect.center().x, at);
  canvas.FillRect(handleCentre - Vector2(side * 0.5f), Vector2(side), Tinted(options_.sliderHandle, state, options_.tint),
                  side * 0.5f);
}

void UiPainter::PaintToggle(Canvas2D& canvas, const Toggle& toggle, const Rect& rect, UiVisualState state) {
  // The box is as large as the shorter side and vertically centred: in a 200 by 40 rectangle it is
  // 40 wide, and the check, inset by 8 on each side, is 24.
  const float side = std::min(rect.size.x, rect.size.y);
  const Vector2 boxMin(rect.min.x, rect.center().y - side * 0.5f);
  canvas.FillRect(boxMin, Vector2(side), Tinted(options_.toggleBox, state, options_.tint), side * 0.15f);
  if (toggle.isOn()) {
    const float inset = side * 0.2f;
    canvas.FillRect(boxMin + Vector2(inset), Vector2(side - 2.0f * inset),
                    Tinted(options_.toggleCheck, state, options_.tint), side * 0.1f);
  }
}

void UiPainter::SplitRuns(const Text& text) {
  // Emptying the lines one by one, not lines_ itself, keeps their storage for this label.
  for (auto& l : lines_) l.clear();
  std::size_t line = 0;
  if (lines_.empty()) lines_.emplace_back();
  Vector4 colors[16];
  std::size_t depth = 0;
  // The bottom of the colour stack is the label's own colour. It is never popped, so a stray
  // </color> is removed without other effect.
  colors[0] = text.color;
  const auto put = [&](char ch) {
    if (ch == '\n') {
      ++line;
      if (lines_.size() <= line) lines_.emplace_back();
      return;
    }
    std::vector<Run>& runs = lines_[line];
    // A run starts only when the colour changes, so dropped tags do not split text: "a<b>b</b>c"
    // stays one run "abc".
    if (runs.empty() || runs.back().color != colors[depth]) runs.push_back({std::string(), colors[depth]});
    runs.back().text.push_back(ch);
  };
  const std::string_view s = text.text;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (text.richText && s[i] == '<') {
      const std::size_t close = s.find('>', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view tag = s.substr(i + 1, close - i - 1);
        Vector4 c;
        // A colour that does not parse falls through to put(), so its tag appears as written. A
        // parsed alpha is multiplied by the label's, which lets a faded label fade its coloured
        // parts too.
        if (tag.starts_with("color=") && ParseHexColor(tag.substr(6), c)) {
          if (depth + 1 < std::size(colors)) colors[++depth] = Vector4(Vector3(c), c.a * text.color.a);
          // Stops on '>' itself; the loop's increment then steps past it.
          i = close;
          continue;
        }
        if (tag == "/color") {
          if (depth > 0) --depth;
          i = close;
          continue;
        }
        if (IsStyleTag(tag)) {
          i = close;
          continue;
        }
      }
    }
    put(s[i]);
  }
  // Drops lines left from a longer label. A trailing '\n' still counts: "a\n" gives two lines, the
  // second empty.
  lines_.resize(line + 1);
}

// A font size of 20 on a canvas scale of 1.5 with a text scale of 1.2 gives 36 pixels.
float UiPainter::TextPixels(const Text& text, float canvasScale) const {
  return text.fontSize * canvasScale * options_.textScale;
}

void UiPainter::PaintText(Canvas2D& canvas, const Text& text, const Rect& rect, float scale) {
  if (!fonts_ || !fonts_->ok() || !shapes_ || text.text.empty()) return;
  const float px = TextPixels(text, scale);
  // Written as a negation so that NaN is rejected along with zero and negative sizes.
  if (!(px > 0.0f)) return;
  const ShapeOptions shaping{options_.rightToLeft ? TextDirection::RightToLeft : TextDirection::Auto, options_.language};
  SplitRuns(text);
  // A label of one colour wraps and shrinks to its box (TextFit.h); its lines replace the split.
  float drawPx = px;
  const bool oneColour = std::all_of(lines_.begin(), lines_.end(), [](const std::vector<Run>& l) { return l.size() <= 1; });
  if (oneColour) {
    std::string plain;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (i > 0) plain.push_back('\n');
      if (!lines_[i].empty()) plain += lines_[i][0].text;
    }
    const Vector4 colour = text.color;
    FitOptions fit;
    fit.shaping = shaping;
    const FitResult fitted = FitText(*shapes_, plain, px, rect.size, fit);
    // From here on metrics and shaping both use drawPx; taking px for either would space the lines
    // for a size they are not drawn at.
    drawPx = px * fitted.scale;
    // Empty fitted lines stay as entries without runs, so they keep their height in the block.
    lines_.assign(fitted.lines.size(), {});
    for (std::size_t i = 0; i < fitted.lines.size(); ++i)
      if (!fitted.lines[i].empty()) lines_[i].push_back({fitted.lines[i], colour});
  }
  const FontLineMetrics m = fonts_->LineMetrics(0, drawPx);
  const float n = static_cast<float>(lines_.size());
  const float blockHeight = (m.ascender - m.descender) + (n - 1.0f) * m.lineHeight;
  // The value counts row by row, three columns each: 5 is column 2 of row 1, middle right, and
  // mirroring turns the column into 0.
  const int a = static_cast<int>(text.alignment);
  // 0 left, 1 centre, 2 right; a right-to-left interface is mirrored, its alignments too.
  const int column = options_.rightToLeft ? 2 - a % 3 : a % 3;
  const int row = a / 3;     // 0 upper, 1 middle, 2 lower
  const float top = row == 0 ? rect.max().y : row == 1 ? rect.center().y + blockHeight * 0.5f : rect.min.y + blockHeight;
  const auto startX = [&](float advance) {
    return column == 0 ? rect.min.x : column == 1 ? rect.center().x - advance * 0.5f : rect.max().x - advance;
  };
  // Each line is shaped once and drawn once more for the shadow.
  const bool shadow = text.shadowColor.a > 0.0f;
  const Vector2 shadowShift = text.shadowOffset * scale;
  auto colorOf = [&](const Run& r, bool forShadow) {
    // The shadow fades with its run: alphas of 0.5 and 0.5 give 0.25.
    return forShadow ? Vector4(Vector3(text.shadowColor), text.shadowColor.a * r.color.a) : r.color;
  };
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::vector<Run>& runs = lines_[i];
    if (runs.empty()) continue;
    // With top at 200, ascender 30 and line height 44 the baselines fall at 170, 126 and 82.
    const float baseline = top - m.ascender - static_cast<float>(i) * m.lineHeight;
    if (runs.size() == 1) {  // the common case, drawn straight from the cache
      const ShapedLine& shaped = shapes_->Shape(runs[0].text, drawPx, shaping);
      const Vector2 at(startX(shaped.advance), baseline);
      if (shadow) canvas.DrawText(*fonts_, glyphs_, shaped, at + shadowShift, colorOf(runs[0], true));
      canvas.DrawText(*fonts_, glyphs_, shaped, at, runs[0].color);
      continue;
    }
    parts_.clear();
    float advance = 0.0f;
    for (const Run& r : runs) {
      // The whole line's advance must be known before startX can place the first part, so all
      // parts are shaped before any is drawn.
      parts_.push_back(shapes_->Shape(r.text, drawPx, shaping));
      advance += parts_.back().advance;
    }
    // Pass 0 draws the shadows of the whole line and pass 1 the text, so one part's shadow never
    // covers its neighbour's glyphs. Without a shadow the loop starts at pass 1.
    for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
      const Vector2 shift = pass == 0 ? shadowShift : Vector2(0.0f);
      float x = startX(advance) + shift.x;
      for (std::size_t k = 0; k < runs.size(); ++k)
        x += canvas.DrawText(*fonts_, glyphs_, parts_[k], Vector2(x, baseline + shift.y), colorOf(runs[k], pass == 0));
    }
  }
}

}  // namespace platform
