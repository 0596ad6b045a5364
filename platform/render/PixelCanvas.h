#pragma once
// PixelCanvas: pictures drawn in code into RGBA pixels (the game ships no art): icons for the
// driving buttons and the powers, coins, gems, badges, rounded panels, flags.
//
// Shapes are described by signed distance functions (negative inside, in pixels), and each pixel
// is covered by clamp(0.5 - distance, 0, 1): edges are anti-aliased by exactly one pixel's width
// whatever the size, with no supersampling. Colours are straight-alpha RGBA 0..1, composited
// source-over. Coordinates are pixels with the origin at the top-left corner and y down, the way
// pictures are drawn; pixel (x, y) covers [x, x+1] x [y, y+1], its centre at (x + 0.5, y + 0.5).
// Polygons may be concave and wound either way (the non-zero rule). rgba() gives the bytes
// SpriteAtlas::Register takes (rows top to bottom).
//
// CPU only: no GL context is needed, so pictures can be made and tested headless.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

class PixelCanvas {
 public:
  PixelCanvas(int width, int height);  // fully transparent

  int width() const { return width_; }
  int height() const { return height_; }
  // Straight-alpha colour of a pixel (transparent outside the canvas).
  Vector4 At(int x, int y) const;
  // The pixels as bytes, rows top to bottom.
  std::span<const std::uint8_t> rgba() const;

  void Clear(const Vector4& color);
  void FillCircle(Vector2 centre, float radius, const Vector4& color);
  // A ring `width` wide centred on the circle of `radius`.
  void StrokeCircle(Vector2 centre, float radius, float width, const Vector4& color);
  // Part of a ring, from `fromDegrees` to `toDegrees` clockwise on the screen (0 = right,
  // 90 = down), with round ends.
  void StrokeArc(Vector2 centre, float radius, float width, float fromDegrees, float toDegrees, const Vector4& color);
  void FillRoundedRect(Vector2 min, Vector2 size, float radius, const Vector4& color);
  // The same, shading from `top` to `bottom` (a panel, a button face).
  void FillRoundedRectGradient(Vector2 min, Vector2 size, float radius, const Vector4& top, const Vector4& bottom);
  void StrokeRoundedRect(Vector2 min, Vector2 size, float radius, float width, const Vector4& color);
  void FillPolygon(std::span<const Vector2> points, const Vector4& color);
  // A line `width` wide with round ends; a polyline joins its segments round.
  void StrokeLine(Vector2 a, Vector2 b, float width, const Vector4& color);
  void StrokePolyline(std::span<const Vector2> points, float width, const Vector4& color);

  // Any shape: `distance` gives the signed distance in pixels at a point, `color` the colour
  // there; only the box [min, max] is visited.
  void Fill(Vector2 min, Vector2 max, const std::function<float(Vector2)>& distance,
            const std::function<Vector4(Vector2)>& color);

 private:
  void Blend(int x, int y, const Vector4& color, float coverage);

  int width_ = 0;
  int height_ = 0;
  std::vector<Vector4> pixels_;
  mutable std::vector<std::uint8_t> bytes_;
  mutable bool bytesStale_ = true;
};

}  // namespace platform
