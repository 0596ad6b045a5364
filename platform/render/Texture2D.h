#pragma once
// Texture2D: an RGBA picture on the GPU for the UI pass (icons, panels drawn at load, flags).
//
// Pixels are given as 8-bit RGBA with straight alpha, rows top to bottom, the way image files
// and drawing libraries hand them over; they are premultiplied on upload, because the UI pass
// blends premultiplied (so filtered edges of a sprite never show a dark or light fringe).
// Filtering is linear, edges clamp. Needs a current GL context; move-only.
#include <cstdint>
#include <span>
#include <string>

#include "platform/render/Created.h"

namespace platform {

class Texture2D {
 public:
  // `rgba` holds width * height * 4 bytes.
  static Created<Texture2D> FromRgba(int width, int height, std::span<const std::uint8_t> rgba);
  ~Texture2D();
  Texture2D(Texture2D&& other) noexcept;
  Texture2D& operator=(Texture2D&& other) noexcept;
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  unsigned id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  Texture2D() = default;
  unsigned id_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform
