#pragma once
// Window: the game's window and its OpenGL context (SDL2).
//
// Create opens an SDL window with an OpenGL 3.3 core context (24-bit depth, double buffered),
// windowed or full screen on the desktop, resizable, high-DPI aware. Multisampling is asked
// for first (4 samples by default); when no context can be made with it, the window is made
// again without it, and msaaSamples() says what was granted. Vsync is asked for when wanted;
// some drivers (the off-screen one among them) cannot give it, and vsync() says so.
//
// Video drivers. The driver is WindowOptions::videoDriver, else the SDL_VIDEODRIVER variable,
// else SDL's own order. With none of those and neither DISPLAY nor WAYLAND_DISPLAY set, there
// is no screen to open a window on: Create fails with that message at once, instead of SDL
// silently falling back to its off-screen driver (a game nobody can see). To render without a
// screen (tests, CI, screenshots) ask for "offscreen" explicitly: it gives a full GL context
// through an EGL pbuffer, pixel-identical to an X server's. Every failure (unknown driver, no
// GL, no 3.3 context) comes back as one message naming the driver tried and what to set.
// SDL's video subsystem is started by the first window and stopped by the last one; one video
// driver per process.
//
// Sizes. width()/height() are in window units (what the desktop calls the window's size);
// drawableWidth()/drawableHeight() are the pixels the GL draws into, larger on high-DPI
// screens. The renderer, the UI pass and screenshots use the drawable size.
//
// Full screen is the desktop's resolution (SDL_WINDOW_FULLSCREEN_DESKTOP, no mode change). The
// window is first placed over its display's bounds, by Create or SetFullscreen itself: SDL asks
// the window manager for full screen, and where none runs (a bare X server such as Xvfb) nobody
// answers, so the X window would keep its windowed size while SDL already reports the display's,
// and a picture drawn at the display's size would show cropped, with a black band. Leaving full
// screen puts the windowed size and position back (the size asked at Create when the window
// opened full screen; SetSize while full screen changes it).
//
// Events. PollEvents drains SDL's queue and hands each event to the callback (the game maps
// keys, pads and the mouse). It also follows window size changes itself and records a quit
// request (the window's close button, or SIGINT), which quitRequested() reports.
//
// Nothing here runs before Create: headless runs never touch SDL's video.
#include <functional>
#include <string>

#include "platform/render/Created.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

struct WindowOptions {
  int width = 1280;      // window units
  int height = 720;
  bool fullscreen = false;  // desktop full screen (the desktop's resolution, no mode change)
  int msaa = 4;             // samples per pixel; 0 or 1 for none
  bool vsync = true;
  std::string title = "Toy Race";
  std::string videoDriver;  // "x11", "wayland", "offscreen"...; empty: SDL_VIDEODRIVER or SDL's choice
};

class Window {
 public:
  static Created<Window> Create(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Hands every pending event to `onEvent` (which may be empty); returns how many there were.
  int PollEvents(const std::function<void(const SDL_Event&)>& onEvent = {});
  // Shows the frame drawn into the back buffer.
  void Swap();
  void MakeCurrent();

  int width() const { return width_; }
  int height() const { return height_; }
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  // True once after the drawable size changed (the next PollEvents or SetSize sets it again).
  bool TakeResized();
  bool quitRequested() const { return quitRequested_; }

  // Empty on success.
  std::string SetFullscreen(bool fullscreen);
  void SetSize(int width, int height);
  void SetTitle(const std::string& title);
  bool SetVsync(bool on);

  bool fullscreen() const { return fullscreen_; }
  int msaaSamples() const { return msaaSamples_; }
  bool vsync() const { return vsync_; }
  const std::string& videoDriver() const { return driver_; }
  const std::string& glVersion() const { return glVersion_; }
  const std::string& glRenderer() const { return glRenderer_; }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window() = default;
  void UpdateSizes();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  // Where leaving full screen goes back to: window units, and the position (SDL's "centred"
  // when the window opened full screen).
  int windowedWidth_ = 0;
  int windowedHeight_ = 0;
  int windowedX_ = 0;
  int windowedY_ = 0;
  bool resized_ = false;
  bool quitRequested_ = false;
  bool fullscreen_ = false;
  int msaaSamples_ = 0;
  bool vsync_ = false;
  std::string driver_;
  std::string glVersion_;
  std::string glRenderer_;
};

}  // namespace platform
