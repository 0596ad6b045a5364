/*
 * Draws glyphs with FreeType on demand and packs their coverage into one growing bitmap. Get turns
 * a request into a key, returns the stored place on a hit, and otherwise rasterises the glyph and
 * hands it to Insert, which finds room and copies the rows. Room comes from Allocate, which
 * alternates between trying the shelves and enlarging the bitmap until one succeeds or the maximum
 * size is reached. Shelves, pixels and the glyph map describe the same layout, so they have to
 * change together.
 */
#include "platform/text/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/text/FontSet.h"
#include "platform/text/ShapeText.h"

namespace platform {

namespace {

// Shelves are opened a little taller than their first glyph so that glyphs of about the same
// height share them.
constexpr int kShelfRounding = 4;

}  // namespace

// The glyph id sits in the upper 32 bits, so the shifts fold high bits down; without them the
// lower half would be the same for all glyphs of one face and size.
std::size_t GlyphAtlas::KeyHash::operator()(const GlyphKey& k) const {
  std::uint64_t h = (static_cast<std::uint64_t>(k.glyph) << 32) ^ (static_cast<std::uint64_t>(k.face) << 16) ^
                    static_cast<std::uint32_t>(k.size64) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return static_cast<std::size_t>(h);
}

GlyphAtlas::GlyphAtlas(GlyphAtlasOptions options) : options_(options) {
  options_.padding = std::max(options_.padding, 0);
  options_.width = std::max(options_.width, 1);
  options_.height = std::max(options_.height, 1);
  // The maximum is raised to at least the starting size, so Grow never has to shrink a side.
  options_.maxWidth = std::max(options_.maxWidth, options_.width);
  options_.maxHeight = std::max(options_.maxHeight, options_.height);
  width_ = options_.width;
  height_ = options_.height;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  dirty_ = true;
}

// Sizes are rounded to 1/64 pixel, so 16.0 and 16.005 both become 1024 and share one picture. A
// size that is not finite becomes 0, which Get refuses.
GlyphKey GlyphAtlas::KeyFor(int face, std::uint32_t glyph, float pixelSize) {
  GlyphKey key;
  key.face = static_cast<std::uint16_t>(std::clamp(face, 0, 0xFFFF));
  key.glyph = glyph;
  const float size = std::isfinite(pixelSize) ? std::clamp(pixelSize, 0.0f, kMaxShapePixelSize) : 0.0f;
  key.size64 = static_cast<std::int32_t>(std::lround(size * 64.0f));
  return key;
}

const AtlasGlyph* GlyphAtlas::Find(const GlyphKey& key) const {
  auto it = glyphs_.find(key);
  return it == glyphs_.end() ? nullptr : &it->second;
}

AtlasResult GlyphAtlas::Get(FontSet& fonts, int face, std::uint32_t glyph, float pixelSize) {
  FT_Face ft = fonts.ftFace(face);
  const GlyphKey key = KeyFor(face, glyph, pixelSize);
  // These checks use the raw arguments because KeyFor clamps: face -1 would pass for face 0, and
  // an oversized request would share the key of the largest size. The negated comparison refuses
  // NaN too.
  if (!ft || key.size64 <= 0 || !(pixelSize <= kMaxShapePixelSize)) return {};
  if (const AtlasGlyph* found = Find(key)) return {AtlasStatus::Ok, *found};
  if (glyph >= static_cast<std::uint32_t>(ft->num_glyphs)) return {};

  // At 72 dpi a point is a pixel, so size64 passes straight through as FreeType's 26.6 size. It is
  // set for each new glyph because the face is shared and may have been left at another size.
  if (FT_Set_Char_Size(ft, 0, key.size64, 72, 72) != 0) return {};
  // Light hinting fits outlines to the pixel grid vertically only, so the advances HarfBuzz
  // computed without hinting still match what is drawn.
  if (FT_Load_Glyph(ft, glyph, FT_LOAD_TARGET_LIGHT) != 0) return {};
  // The slot belongs to the face and is overwritten by its next glyph load, so the pixels must be
  // copied into the atlas before then.
  FT_GlyphSlot slot = ft->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return {};

  const FT_Bitmap& bm = slot->bitmap;
  GlyphBitmap bitmap;
  bitmap.width = static_cast<int>(bm.width);
  bitmap.height = static_cast<int>(bm.rows);
  bitmap.bearingX = slot->bitmap_left;
  bitmap.bearingY = slot->bitmap_top;
  // Declared out here because bitmap.pixels may point into it until Insert has copied the rows.
  std::vector<std::uint8_t> converted;
  if (bitmap.width > 0 && bitmap.height > 0) {
    const int stride = std::abs(bm.pitch);
    // Row r of the picture, top to bottom, whichever way FreeType stored the rows.
    const auto row = [&](int r) {
      return bm.buffer + static_cast<std::ptrdiff_t>(bm.pitch >= 0 ? r : bitmap.height - 1 - r) * stride;
    };
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.pitch > 0) {
      bitmap.pixels = bm.buffer;
      bitmap.pitch = bm.pitch;
    } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY || bm.pixel_mode == FT_PIXEL_MODE_MONO) {
      converted.resize(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
      for (int r = 0; r < bitmap.height; ++r) {
        const unsigned char* src = row(r);
        std::uint8_t* dst = converted.data() + static_cast<std::ptrdiff_t>(r) * bitmap.width;
        for (int c = 0; c < bitmap.width; ++c) {
          // One-bit rows keep the leftmost pixel in the highest bit: column 10 is byte 1 shifted
          // right by 5. Set bits become full coverage.
          dst[c] = bm.pixel_mode == FT_PIXEL_MODE_GRAY ? src[c]
                                                       : ((src[c / 8] >> (7 - c % 8)) & 1) != 0 ? 255 : 0;
        }
      }
      bitmap.pixels = converted.data();
      bitmap.pitch = bitmap.width;
    } else {
      return {};  // colour or subpixel bitmaps do not belong in a coverage atlas
    }
  }
  return Insert(key, bitmap);
}

AtlasResult GlyphAtlas::Insert(const GlyphKey& key, const GlyphBitmap& bitmap) {
  if (const AtlasGlyph* found = Find(key)) return {AtlasStatus::Ok, *found};
  AtlasGlyph g;
  g.bearingX = bitmap.bearingX;
  g.bearingY = bitmap.bearingY;
  if (bitmap.width <= 0 || bitmap.height <= 0) {
    // Recorded even without ink, so the next request is a plain lookup. No pixel changed, so
    // dirty_ is left alone.
    glyphs_.emplace(key, g);
    return {AtlasStatus::Ok, g};
  }
  if (!bitmap.pixels || bitmap.pitch < bitmap.width) return {};
  const int pad = options_.padding;
  // Refused before allocating: a bitmap that can never fit would otherwise grow the atlas to its
  // maximum and report Full, though clearing could not help. With a maximum of 2048 and padding 1
  // the limit is 2046.
  if (bitmap.width > options_.maxWidth - 2 * pad || bitmap.height > options_.maxHeight - 2 * pad) return {};
  if (!Allocate(bitmap.width, bitmap.height, g.x, g.y)) return {AtlasStatus::Full, {}};
  g.width = bitmap.width;
  g.height = bitmap.height;
  // The offsets use width_ and pixels_ as they are now, since Allocate may have replaced both.
  for (int r = 0; r < g.height; ++r) {
    std::memcpy(pixels_.data() + static_cast<std::size_t>(g.y + r) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(g.x),
                bitmap.pixels + static_cast<std::ptrdiff_t>(r) * bitmap.pitch, static_cast<std::size_t>(g.width));
  }
  glyphs_.emplace(key, g);
  dirty_ = true;
  return {AtlasStatus::Ok, g};
}

void GlyphAtlas::Clear() {
  glyphs_.clear();
  shelves_.clear();
  // Insert writes just the glyph's own rectangle and relies on the padding around it being zero
  // already.
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  dirty_ = true;
}

bool GlyphAtlas::Allocate(int w, int h, int& x, int& y) {
  // Ends because each Grow enlarges a side and fails once both are at their maximum.
  while (!TryShelves(w, h, x, y))
    if (!Grow()) return false;
  return true;
}

bool GlyphAtlas::TryShelves(int w, int h, int& x, int& y) {
  const int pad = options_.padding;
  // The tightest shelf with room, unless it wastes so much height that a new shelf is better.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    if (s.height < h || s.x + w + pad > width_) continue;
    if (!best || s.height < best->height) best = &s;
  }
  // New shelves go below the last one, so the back of the list is the lowest shelf.
  const int nextY = shelves_.empty() ? pad : shelves_.back().y + shelves_.back().height + pad;
  const bool roomForShelf = nextY + h + pad <= height_ && pad + w + pad <= width_;
  // A quarter of the shelf's height may be wasted, or 4 texels on low shelves. A shelf 40 high
  // takes a glyph of 30, but one of 29 opens its own shelf while there is room below.
  if (best && (best->height - h <= std::max(kShelfRounding, best->height / 4) || !roomForShelf)) {
    x = best->x;
    y = best->y;
    best->x += w + pad;
    return true;
  }
  if (!roomForShelf) return false;
  Shelf s;
  s.y = nextY;
  // Rounded up to a multiple of 4, so a glyph 13 high opens a shelf of 16. The cap keeps the
  // bottom padding and cannot go below h, because roomForShelf has been checked.
  s.height = std::min((h + kShelfRounding - 1) / kShelfRounding * kShelfRounding, height_ - pad - nextY);
  s.x = pad + w + pad;
  shelves_.push_back(s);
  x = pad;
  y = s.y;
  return true;
}

bool GlyphAtlas::Grow() {
  const bool canGrowHeight = height_ < options_.maxHeight;
  const bool canGrowWidth = width_ < options_.maxWidth;
  if (!canGrowHeight && !canGrowWidth) return false;
  // From 256 x 256 the sizes run 256 x 512, 512 x 512, 512 x 1024 and so on, width first. Once one
  // side is at its maximum the other grows alone.
  if (canGrowHeight && (height_ <= width_ || !canGrowWidth)) {
    height_ = std::min(height_ * 2, options_.maxHeight);
    // The row length is unchanged, so existing rows stay where they are and the new ones are added
    // below as zeros.
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  } else {
    const int newWidth = std::min(width_ * 2, options_.maxWidth);
    // A wider row moves the start of each following row, so the rows are copied one by one into a
    // new buffer. Glyphs keep their x and y, and existing shelves gain room on the right.
    std::vector<std::uint8_t> wider(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(height_), 0);
    for (int r = 0; r < height_; ++r) {
      std::memcpy(wider.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(newWidth),
                  pixels_.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width_),
                  static_cast<std::size_t>(width_));
    }
    pixels_ = std::move(wider);
    width_ = newWidth;
  }
  dirty_ = true;
  return true;
}

}  // namespace platform
