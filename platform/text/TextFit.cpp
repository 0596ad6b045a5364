#include "platform/text/TextFit.h"

#include <algorithm>
#include <cmath>

#include "platform/text/FontSet.h"
#include "platform/text/ShapeCache.h"
#include "platform/text/Utf8.h"

namespace platform {

namespace {

// Han, Kana, Hangul and their punctuation: a line may break before or after any of them.
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// The byte offsets where `line` may break: after each space (the space stays on the line before)
// and around each CJK character.
std::vector<std::size_t> BreakPoints(std::string_view line) {
  std::vector<std::size_t> points;
  const DecodedText d = DecodeUtf8(line);
  bool prevAnywhere = false;
  for (std::size_t k = 0; k < d.codePoints.size(); ++k) {
    const char32_t c = d.codePoints[k];
    const std::size_t start = d.offsets[k];
    const std::size_t next = k + 1 < d.offsets.size() ? d.offsets[k + 1] : line.size();
    const bool anywhere = BreaksAnywhere(c);
    if (start > 0 && (anywhere || prevAnywhere)) points.push_back(start);
    if (c == U' ') points.push_back(next);
    prevAnywhere = anywhere;
  }
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

std::string_view TrimEnd(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

float Width(ShapeCache& shapes, std::string_view line, float px, const ShapeOptions& shaping) {
  return line.empty() ? 0.0f : shapes.Shape(line, px, shaping).advance;
}

// `paragraph` broken greedily into lines no wider than `width` where it can be; a piece with no
// break inside it stays whole however wide it is.
void Wrap(ShapeCache& shapes, std::string_view paragraph, float px, float width, const ShapeOptions& shaping,
          std::vector<std::string>& out) {
  const std::vector<std::size_t> points = BreakPoints(paragraph);
  std::size_t start = 0;
  while (start < paragraph.size()) {
    std::size_t end = paragraph.size();
    if (Width(shapes, TrimEnd(paragraph.substr(start)), px, shaping) > width) {
      // The furthest break that keeps the line inside the width; else the first break.
      std::size_t best = 0;
      for (std::size_t p : points) {
        if (p <= start) continue;
        if (Width(shapes, TrimEnd(paragraph.substr(start, p - start)), px, shaping) > width) {
          if (best == 0) best = p;
          break;
        }
        best = p;
      }
      if (best != 0) end = best;
    }
    out.emplace_back(TrimEnd(paragraph.substr(start, end - start)));
    start = end;
  }
  if (paragraph.empty()) out.emplace_back();
}

}  // namespace

FitResult FitText(ShapeCache& shapes, std::string_view text, float pixelSize, Vector2 box, const FitOptions& options) {
  FitResult r;
  FontSet* fonts = shapes.fonts();
  if (!fonts || !fonts->ok() || !(pixelSize > 0.0f)) return r;
  const float minimum = std::clamp(options.minimumScale, 0.05f, 1.0f);
  const int steps = static_cast<int>(std::floor((1.0f - minimum) / 0.05f + 1e-4f));
  // The label's lines at `px`, wrapped or as they are, measured.
  const auto lay = [&](float px, bool wrap) {
    FitResult c;
    std::size_t from = 0;
    while (true) {
      const std::size_t nl = text.find('\n', from);
      const std::string_view paragraph = text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
      if (wrap) Wrap(shapes, paragraph, px, box.x, options.shaping, c.lines);
      else c.lines.emplace_back(paragraph);
      if (nl == std::string_view::npos) break;
      from = nl + 1;
    }
    float width = 0.0f;
    for (const std::string& line : c.lines) width = std::max(width, Width(shapes, line, px, options.shaping));
    const FontLineMetrics m = fonts->LineMetrics(0, px);
    c.size = Vector2(width, px + static_cast<float>(c.lines.size() - 1) * m.lineHeight);
    // A hair of slack for rounding in the layout's pixels.
    c.fits = c.size.x <= box.x + 0.5f && c.size.y <= box.y + 0.5f;
    return c;
  };
  for (int step = 0; step <= steps; ++step) {
    const bool last = step == steps;
    const float scale = last ? minimum : 1.0f - 0.05f * static_cast<float>(step);
    const float px = pixelSize * scale;
    r = lay(px, false);
    r.scale = scale;
    if (r.fits) return r;
    if (options.wrap) {
      FitResult wrapped = lay(px, true);
      wrapped.scale = scale;
      // Wrapped lines are kept when they fit, or, at the minimum, when the box is tall enough
      // for them (only a word wider than the box sticks out then).
      if (wrapped.fits || (last && wrapped.size.y <= box.y + 0.5f)) return wrapped;
    }
  }
  return r;
}

}  // namespace platform
