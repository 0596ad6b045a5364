#pragma once
// Screenshot: the frame as pixels, and pixels as a PNG file.
//
// ReadBackBuffer reads what has been drawn into the default framebuffer's back buffer, so it is
// called after the frame is drawn and BEFORE Window::Swap (after a swap the back buffer's
// contents are undefined). GL hands rows bottom to top; they are flipped so that PixelImage rows
// run top to bottom like every image file. Alpha is set to 255: a screenshot is opaque whatever
// the blending left in the framebuffer's alpha channel. With multisampling the read gives the
// resolved picture.
//
// WritePng encodes with stb_image_write (about 100 ms for 1280x720 on a desktop CPU: fine for a
// key press or a test, not for every frame). Failures come back as one message, never a crash.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom

  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at column x, row y counted from the top. Precondition: inside the image.
  const std::uint8_t* At(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
  // The pixel at (x, y) in drawable coordinates (from the lower-left corner, as the 3D camera
  // and the UI pass count them).
  const std::uint8_t* AtBottomUp(int x, int y) const { return At(x, height - 1 - y); }
};

class Screenshot {
 public:
  // Reads the back buffer's lower-left width x height pixels into `out`. Empty on success.
  static std::string ReadBackBuffer(int width, int height, PixelImage& out);
  // Writes `image` as an RGBA PNG. Empty on success.
  static std::string WritePng(const std::string& path, const PixelImage& image);
  // ReadBackBuffer then WritePng; `pixels`, when given, receives the image.
  static std::string Save(const std::string& path, int width, int height, PixelImage* pixels = nullptr);
};

}  // namespace platform
