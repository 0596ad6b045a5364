#pragma once
// What the windowed game's tests share: how the game is started with a display, and its
// screenshots read back as pixels.
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/app/GameRun.h"

namespace windowed_test {

// The cache home of the games the tests start (the player's own is never touched): one for all
// of them under $TOYRACE_TEST_TMP, so the HUD's pictures are painted once and then read back.
inline std::string CacheHome() {
  const char* base = std::getenv("TOYRACE_TEST_TMP");
  return (std::filesystem::path(base && *base ? base : "/tmp") / "cache-home").string();
}

// Under Xvfb (the real X11 window) where xvfb-run is installed, else on SDL's off-screen driver,
// which renders the same picture; sound on SDL's dummy device (mixed, not played); the cache
// home `cacheHome` (CacheHome() when empty).
inline std::string DisplayPrefix(const std::string& cacheHome = "") {
  const std::string cache = " XDG_CACHE_HOME=" + (cacheHome.empty() ? CacheHome() : cacheHome);
  if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0)
    return "xvfb-run -a -s '-screen 0 1600x900x24' env SDL_AUDIODRIVER=dummy" + cache;
  return "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy" + cache;
}

// The folder the window's tests keep their screenshots in for review, made when missing.
inline std::filesystem::path ShotFolder() {
  const std::filesystem::path shots = std::filesystem::path(TOYRACE_BINARY_DIR) / "tests" / "screenshots";
  std::filesystem::create_directories(shots);
  return shots;
}

// Runs the game once for each entry of `args` (its options after `--windowed`), all at the same
// time, each in a window of its own with its output in the matching entry of `logs`; returns
// the shell's status once every one has ended. Under Xvfb each picks a free display, so they
// start 0.3 s apart.
inline int RunGamesTogether(const std::vector<std::string>& args, const std::vector<std::string>& logs) {
  std::string all;
  for (std::size_t i = 0; i < args.size() && i < logs.size(); ++i) {
    all += DisplayPrefix() + " " + testing_app::GamePath() + " --windowed " + args[i] + " >" + logs[i] + " 2>&1 &\n";
    all += "sleep 0.3\n";
  }
  all += "wait\n";
  return std::system(all.c_str());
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

// Pixels of the menus' amber (titles, stars, the focus ring) inside a box (y down from the top).
inline int Amber(const Picture& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* c = p.At(x, y);
      n += c[0] >= 225 && c[1] >= 150 && c[1] <= 225 && c[2] <= 120 && c[0] > c[2] + 110 ? 1 : 0;
    }
  return n;
}

// Pixels that differ clearly (by more than 48 in some channel) between two pictures of one size.
inline int Differing(const Picture& a, const Picture& b) {
  int n = 0;
  for (std::size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])));
    n += d > 48 ? 1 : 0;
  }
  return n;
}

// Counts over a box of the picture (x0, y0 inclusive, x1, y1 exclusive; y down from the top).
struct Region {
  int light = 0;     // near-white: the HUD's letters
  int dark = 0;      // the HUD's panels and the letters' shadows
  int black = 0;     // no light at all: what lies beyond a picture drawn smaller than the window
  std::map<int, int> colours;  // pixels of each distinct colour, at 4 bits a channel
  int mostCommon = 0;          // pixels of the commonest colour
};

inline Region Look(const Picture& p, int x0, int y0, int x1, int y1) {
  Region r;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* c = p.At(x, y);
      if (c[0] >= 235 && c[1] >= 230 && c[2] >= 215) ++r.light;
      if (c[0] < 80 && c[1] < 80 && c[2] < 100) ++r.dark;
      if (c[0] < 16 && c[1] < 16 && c[2] < 16) ++r.black;
      r.mostCommon = std::max(r.mostCommon, ++r.colours[(c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4)]);
    }
  return r;
}

}  // namespace windowed_test
