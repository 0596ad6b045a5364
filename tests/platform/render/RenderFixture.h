#pragma once
// Shared pieces of the render tests: an off-screen window with the renderer and the UI pass
// (one per test suite), pixel readers, and a scratch folder.
//
// The tests ask SDL for its off-screen driver (an EGL pbuffer: a real GL context with no
// display) unless SDL_VIDEODRIVER is already set, so the same tests can be run against a real
// X server with SDL_VIDEODRIVER=x11 under xvfb-run. When no GL context can be had at all, the
// GL tests are skipped with the window's own message; a renderer that fails to start on a
// working context is a failure.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/platform/storage/TempDir.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

namespace testing_render {

inline void UseOffscreenVideoUnlessSet() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

// SDL unloads the GL driver libraries when the last window closes. What the driver keeps for
// the life of the process is then reported by the leak checker of sanitizer builds with no
// library name at all, which no suppression can match. Holding one more reference to every
// shared library mapped once a context exists keeps them loaded, so those reports name the
// driver's library (suppressed in .ci/lsan.supp). Call it while a window is open.
inline void KeepGlDriverLibrariesLoaded() {
  static bool done = false;
  if (done) return;
  done = true;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos || line.find(".so", slash) == std::string::npos) continue;
    // RTLD_NOLOAD: only takes a reference to a library that is already loaded.
    (void)dlopen(line.c_str() + slash, RTLD_NOW | RTLD_NOLOAD);
  }
}

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Luma() const { return (2126 * r + 7152 * g + 722 * b) / 10000; }
};

inline Rgb PixelAt(const platform::PixelImage& image, int x, int yFromBottom) {
  const std::uint8_t* p = image.AtBottomUp(x, yFromBottom);
  return {p[0], p[1], p[2]};
}

inline double ColorDistance(const Rgb& a, const Rgb& b) {
  const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

inline Rgb ToRgb(const platform::Vector3& c) {
  return {static_cast<int>(std::lround(c.r * 255.0f)), static_cast<int>(std::lround(c.g * 255.0f)),
          static_cast<int>(std::lround(c.b * 255.0f))};
}

class GlTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  static void SetUpTestSuite() {
    UseOffscreenVideoUnlessSet();
    platform::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    options.title = "render test";
    platform::Created<platform::Window> window = platform::Window::Create(options);
    if (!window) {
      windowError_ = window.error;
      return;
    }
    window_ = std::move(window.object);
    KeepGlDriverLibrariesLoaded();
    platform::Created<platform::Renderer> renderer = platform::Renderer::Create();
    rendererError_ = renderer.error;
    renderer_ = std::move(renderer.object);
    platform::Created<platform::Canvas2D> canvas = platform::Canvas2D::Create();
    canvasError_ = canvas.error;
    canvas_ = std::move(canvas.object);
  }
  static void TearDownTestSuite() {
    canvas_.reset();
    renderer_.reset();
    window_.reset();
  }

  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no OpenGL context can be had on this machine: " << windowError_;
    ASSERT_TRUE(renderer_) << rendererError_;
    ASSERT_TRUE(canvas_) << canvasError_;
    window_->MakeCurrent();
  }

  static platform::Window& window() { return *window_; }
  static platform::Renderer& renderer() { return *renderer_; }
  static platform::Canvas2D& canvas() { return *canvas_; }
  static int width() { return window_->drawableWidth(); }
  static int height() { return window_->drawableHeight(); }

  // The back buffer as it is now (call before any swap).
  static platform::PixelImage Read() {
    platform::PixelImage image;
    const std::string error = platform::Screenshot::ReadBackBuffer(width(), height(), image);
    EXPECT_EQ(error, "");
    return image;
  }

  // Where a world point lands on the drawable, as integer pixels from the lower-left corner.
  static bool Project(const platform::Camera& camera, const platform::Vector3& world, int& x, int& y) {
    platform::Vector3 screen;
    if (!camera.WorldToScreen(world, width(), height(), screen)) return false;
    x = static_cast<int>(std::floor(screen.x));
    y = static_cast<int>(std::floor(screen.y));
    return x >= 0 && y >= 0 && x < width() && y < height();
  }

  inline static std::unique_ptr<platform::Window> window_;
  inline static std::unique_ptr<platform::Renderer> renderer_;
  inline static std::unique_ptr<platform::Canvas2D> canvas_;
  inline static std::string windowError_;
  inline static std::string rendererError_;
  inline static std::string canvasError_;
};

using TempDir = testing_storage::TempDir;

}  // namespace testing_render
