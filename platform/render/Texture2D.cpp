/*
 * Turns straight-alpha pixels into a GL texture with premultiplied colour, and manages the
 * lifetime of its id. Size, byte count, context and driver limit are checked before a GL object is
 * made. Whatever draws these textures has to blend them as premultiplied, or the colour is
 * multiplied by alpha twice.
 */
#include "platform/render/Texture2D.h"

#include <epoxy/gl.h>

#include <utility>
#include <vector>

#include "platform/render/GlContext.h"

namespace platform {

Created<Texture2D> Texture2D::FromRgba(int width, int height, std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0)
    return Created<Texture2D>::Fail("texture size " + std::to_string(width) + "x" + std::to_string(height) + " is empty");
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (rgba.size() != bytes)
    return Created<Texture2D>::Fail("texture of " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
                                    std::to_string(bytes) + " bytes, got " + std::to_string(rgba.size()));
  if (std::string why = gl::CheckContext(); !why.empty()) return Created<Texture2D>::Fail("texture: " + why);
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width > maxSize || height > maxSize)
    return Created<Texture2D>::Fail("texture of " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is larger than the driver's limit of " + std::to_string(maxSize));
  // Linear filtering mixes neighbouring texels, so colour is scaled by alpha first; otherwise the
  // hidden colour of transparent texels would bleed into the edges. Adding 127 rounds to nearest:
  // colour 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha 255 leaves colour unchanged and
  // alpha 0 makes it black.
  std::vector<std::uint8_t> premultiplied(rgba.begin(), rgba.end());
  for (std::size_t i = 0; i < bytes; i += 4) {
    const unsigned a = premultiplied[i + 3];
    for (std::size_t k = 0; k < 3; ++k)
      premultiplied[i + k] = static_cast<std::uint8_t>((premultiplied[i + k] * a + 127) / 255);
  }
  Created<Texture2D> result;
  // The owner exists before the GL id, so the error return below also deletes the texture.
  result.object.reset(new Texture2D());
  Texture2D& t = *result.object;
  t.width_ = width;
  t.height_ = height;
  glGenTextures(1, &t.id_);
  glBindTexture(GL_TEXTURE_2D, t.id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, premultiplied.data());
  // GL's default minifying filter expects mipmaps. Only level 0 is uploaded, so without this the
  // texture would be incomplete and not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps filtering at one border from blending in texels from the opposite side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (std::string errors = gl::TakeErrors(); !errors.empty()) return Created<Texture2D>::Fail("texture upload: " + errors);
  return result;
}

Texture2D::~Texture2D() {
  if (id_ != 0) glDeleteTextures(1, &id_);
}

// The source is left with id 0 and size 0 by 0, so destroying it deletes nothing.
Texture2D::Texture2D(Texture2D&& other) noexcept
    : id_(std::exchange(other.id_, 0u)), width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)) {}

Texture2D& Texture2D::operator=(Texture2D&& other) noexcept {
  if (this != &other) {
    // The old texture is released before its id is overwritten, since nothing else would delete
    // it.
    if (id_ != 0) glDeleteTextures(1, &id_);
    id_ = std::exchange(other.id_, 0u);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
  }
  return *this;
}

}  // namespace platform
