/*
 * Copies the back buffer into an upright, opaque RGBA image and encodes it as a PNG; Save chains
 * the two steps. Errors travel as strings, where an empty one means success, and a failed read
 * leaves the caller's image untouched.
 */
#include "platform/render/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/render/GlContext.h"

namespace platform {

std::string Screenshot::ReadBackBuffer(int width, int height, PixelImage& out) {
  if (width <= 0 || height <= 0)
    return "screenshot size " + std::to_string(width) + "x" + std::to_string(height) + " is empty";
  if (!gl::HasCurrentContext()) return "screenshot: no OpenGL context is current";
  // Drops errors left by earlier GL calls, so the check after glReadPixels reports only this read.
  gl::TakeErrors();
  PixelImage image;
  image.width = width;
  image.height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Rows are packed without padding, as `raw` is sized for. With an alignment of 8, a 3 pixel wide
  // row of 12 bytes would be padded to 16 and the read would run past the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (std::string errors = gl::TakeErrors(); !errors.empty()) return "screenshot: reading the back buffer failed: " + errors;
  image.rgba.resize(raw.size());
  // Row y comes from row height - 1 - y: with 3 rows, output row 0 is GL's row 2.
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = raw.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::copy(src, src + row, image.rgba.data() + static_cast<std::size_t>(y) * row);
  }
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  out = std::move(image);
  return {};
}

std::string Screenshot::WritePng(const std::string& path, const PixelImage& image) {
  if (image.empty()) return "cannot write an empty image to " + path;
  const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  if (image.rgba.size() != expected)
    return "image of " + std::to_string(image.width) + "x" + std::to_string(image.height) + " holds " +
           std::to_string(image.rgba.size()) + " bytes instead of " + std::to_string(expected);
  // Cleared first so that a stale errno is not reported as the reason for this failure.
  errno = 0;
  const int ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4);
  if (ok == 0) {
    const int e = errno;
    return "cannot write PNG " + path + (e != 0 ? std::string(": ") + std::strerror(e) : std::string());
  }
  return {};
}

// `pixels` is filled even when writing the PNG fails, but is left alone when the read fails.
std::string Screenshot::Save(const std::string& path, int width, int height, PixelImage* pixels) {
  PixelImage image;
  if (std::string error = ReadBackBuffer(width, height, image); !error.empty()) return error;
  std::string error = WritePng(path, image);
  if (pixels) *pixels = std::move(image);
  return error;
}

}  // namespace platform
