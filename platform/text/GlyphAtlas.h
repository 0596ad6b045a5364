#pragma once
// GlyphAtlas: rasterised glyphs packed into one single-channel texture kept in memory.
//
// The UI pass draws every letter as a quad textured from this atlas. The atlas holds 8-bit
// coverage (0 empty, 255 fully inside the outline), rows top to bottom, `width()` bytes a row;
// the renderer uploads `pixels()` whenever `dirty()` is set and then calls MarkClean().
//
// - A glyph is rasterised by FreeType the first time it is asked for at a size, and found by
//   (face, glyph id, size) after that; asking again costs a hash lookup and changes nothing.
// - Glyphs are packed on shelves (rows of glyphs of similar height), each glyph kept `padding`
//   texels away from its neighbours and the edges so filtering never bleeds between them.
// - When a glyph does not fit, the atlas doubles its smaller side (height first) up to the
//   maximum size. Places already handed out stay valid in texels; texture coordinates must be
//   computed from the current width() and height(). When it cannot grow any more the result is
//   Full: the caller may Clear() it (for instance at the start of a frame) and ask again.
// - Whitespace and other glyphs with no ink get an empty place and take no room.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

class FontSet;

struct GlyphKey {
  std::uint16_t face = 0;
  std::uint32_t glyph = 0;
  std::int32_t size64 = 0;  // pixel size in 1/64 pixels
  bool operator==(const GlyphKey&) const = default;
};

// Where a glyph sits in the atlas and how to place it. The bitmap's top left corner goes at
// (pen x + xOffset + bearingX, baseline + yOffset + bearingY), y up.
struct AtlasGlyph {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int bearingX = 0;
  int bearingY = 0;
};

// A coverage bitmap to place: `height` rows of `width` bytes, `pitch` bytes apart.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int pitch = 0;
  const std::uint8_t* pixels = nullptr;
  int bearingX = 0;
  int bearingY = 0;
};

enum class AtlasStatus {
  Ok,
  Full,    // no room left at the largest size; Clear() makes room
  Failed,  // the glyph cannot be drawn: unknown face or glyph, bad size, or larger than the atlas can ever be
};

struct AtlasResult {
  AtlasStatus status = AtlasStatus::Failed;
  AtlasGlyph glyph;
  bool ok() const { return status == AtlasStatus::Ok; }
};

struct GlyphAtlasOptions {
  int width = 256;
  int height = 256;
  int maxWidth = 2048;
  int maxHeight = 2048;
  int padding = 1;
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(GlyphAtlasOptions options = {});

  static GlyphKey KeyFor(int face, std::uint32_t glyph, float pixelSize);

  // The glyph's place, rasterising it with `fonts` on first use.
  AtlasResult Get(FontSet& fonts, int face, std::uint32_t glyph, float pixelSize);
  // Places `bitmap` under `key` (what Get does once FreeType has drawn the glyph). A key already
  // in the atlas keeps its place and its pixels.
  AtlasResult Insert(const GlyphKey& key, const GlyphBitmap& bitmap);
  // The glyph's place, or null when it is not in the atlas.
  const AtlasGlyph* Find(const GlyphKey& key) const;

  // Forgets every glyph and clears the pixels; the size stays.
  void Clear();

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  bool dirty() const { return dirty_; }
  void MarkClean() { dirty_ = false; }
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  struct KeyHash {
    std::size_t operator()(const GlyphKey& k) const;
  };
  struct Shelf {
    int y = 0;
    int height = 0;
    int x = 0;  // where the next glyph goes
  };

  // A place for a w x h bitmap (without padding), growing the atlas if needed.
  bool Allocate(int w, int h, int& x, int& y);
  bool TryShelves(int w, int h, int& x, int& y);
  bool Grow();

  GlyphAtlasOptions options_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  std::unordered_map<GlyphKey, AtlasGlyph, KeyHash> glyphs_;
  bool dirty_ = false;
};

}  // namespace platform
