#pragma once
// What the windowed game's tests share: how the game is started with a display, and its
// screenshots read back as pixels.
#include <stb_image.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace windowed_test {

// Under Xvfb (the real X11 window) where xvfb-run is installed, else on SDL's off-screen driver,
// which renders the same picture; sound on SDL's dummy device (mixed, not played).
inline std::string DisplayPrefix() {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0)
    return "xvfb-run -a -s '-screen 0 1600x900x24' env SDL_AUDIODRIVER=dummy";
  return "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// The PNG at `path`; an empty picture (width 0) when there is none.
inline Picture Load(const std::string& path) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
  if (!data) return p;
  p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
  stbi_image_free(data);
  return p;
}

}  // namespace windowed_test
