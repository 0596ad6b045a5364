#pragma once
// Canvas2D: the UI pass, drawn over the 3D scene (HUD, menus, pop-ups).
//
// Coordinates are drawable pixels with the origin at the LOWER-LEFT corner and y up, the same
// as the ui module's RectTransform and the pointer, so a widget's screen rectangle is drawn
// as it is. Colours are sRGB 0..1 with STRAIGHT alpha, as the widgets hold them; the pass itself
// blends PREMULTIPLIED (source times one, destination times one minus source alpha):
// colours are premultiplied in the shader, textures when they are uploaded (Texture2D).
// Depth testing is off; later draws cover earlier ones.
//
// What it draws
// - FillRect: a coloured rectangle, optionally with rounded corners (antialiased, the radius
//   clamped to half the shorter side).
// - DrawTexture: a Texture2D on a rectangle, tinted, from a part of the picture given in the
//   picture's own coordinates (0..1 from its top-left corner, as image files store rows).
// - DrawText: one shaped line (ShapeText, or a ShapeCache for labels drawn every frame) with
//   its baseline's left end at a point. Glyphs come from the engine's GlyphAtlas, rasterised on
//   first use; the atlas's pixels are uploaded to a single-channel texture when they change.
//   Glyphs sit on whole pixels, so text stays crisp. If the atlas is full, what was queued is
//   drawn, the atlas is cleared and filling goes on.
//
// Everything between Begin and End is kept in one vertex buffer and drawn in as few calls as
// the pictures allow: a draw call ends where the texture changes, and where the kind of quad
// does (colour, picture or glyph, with or without rounded corners: each has a shader of its
// own, so a pixel pays only for what its quad needs). Needs a current GL 3.3
// context; destroy it before the Window.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Created.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/Texture2D.h"
#include "platform/text/ShapeText.h"

namespace platform {

class FontSet;
class GlyphAtlas;

class Canvas2D {
 public:
  static Created<Canvas2D> Create();
  ~Canvas2D();
  Canvas2D(const Canvas2D&) = delete;
  Canvas2D& operator=(const Canvas2D&) = delete;

  // Starts the pass over a drawable of this size; sets the viewport and the blend state.
  void Begin(int drawableWidth, int drawableHeight);
  void FillRect(const Vector2& min, const Vector2& size, const Vector4& color, float cornerRadius = 0.0f);
  void DrawTexture(const Texture2D& texture, const Vector2& min, const Vector2& size, const Vector4& tint = Vector4(1.0f),
                   const Vector4& source = Vector4(0.0f, 0.0f, 1.0f, 1.0f), float cornerRadius = 0.0f);
  // Returns the line's advance in pixels. `fonts` must be the set the line was shaped with.
  float DrawText(FontSet& fonts, GlyphAtlas& atlas, const ShapedLine& line, const Vector2& baseline, const Vector4& color);
  // Shapes `utf8` and draws it (shaping every call: prefer a ShapeCache for text drawn each frame).
  float DrawText(FontSet& fonts, GlyphAtlas& atlas, std::string_view utf8, float pixelSize, const Vector2& baseline,
                 const Vector4& color);
  // Draws what is queued and restores the state the 3D pass expects (depth test on).
  void End();

  int drawCalls() const { return drawCalls_; }  // since Begin

 private:
  struct QuadVertex {
    float x, y;
    float u, v;        // normalised for pictures, texels for glyphs
    std::uint8_t color[4];
    float localX, localY;  // from the rectangle's centre, pixels
    float halfW, halfH, radius, mode;
  };
  enum class Mode { Solid = 0, Picture = 1, Glyph = 2 };

  Canvas2D() = default;
  void AddQuad(const Vector2& min, const Vector2& size, const Vector4& uv, const Vector4& color, float radius, Mode mode);
  void UsePicture(unsigned texture);
  void UseAtlas(GlyphAtlas& atlas);
  void Flush();

  // A program per kind of quad: mode * 2 + (1 with rounded corners).
  static constexpr int kKinds = 6;
  std::unique_ptr<ShaderProgram> programs_[kKinds];
  QuadBatch quads_;
  unsigned atlasTexture_ = 0;
  int atlasWidth_ = 0;
  int atlasHeight_ = 0;
  const GlyphAtlas* uploadedAtlas_ = nullptr;
  GlyphAtlas* atlas_ = nullptr;  // the atlas the queued glyphs come from
  unsigned picture_ = 0;         // the picture the queued quads use
  int width_ = 1;
  int height_ = 1;
  int drawCalls_ = 0;
  std::vector<QuadVertex> vertices_;
  std::vector<std::uint8_t> kinds_;  // one a quad
};

}  // namespace platform
