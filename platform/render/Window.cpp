/*
 * Opens an SDL window with an OpenGL 3.3 core context and keeps its sizes, full screen state and
 * quit flag up to date. Create settles the video driver, tries window and context with
 * multisampling and then without, and only then fills in a Window, whose destructor releases
 * everything. Each window holds its own count on SDL's video subsystem, so closing one does not
 * stop video for another. Size changes meet in UpdateSizes, which raises resized_ until
 * TakeResized collects it.
 */
#include "platform/render/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

constexpr const char* kHowToFix =
    "Run under a display (DISPLAY or WAYLAND_DISPLAY, or xvfb-run -a), or set SDL_VIDEODRIVER=offscreen "
    "to render without one.";

// An unset variable and an empty one both come back as an empty string, so callers treat them
// alike.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string DriverList() {
  std::string out;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    if (!out.empty()) out += ", ";
    out += SDL_GetVideoDriver(i);
  }
  return out;
}

// SDL keeps these attributes globally and reads them when the window and context are made, so they
// must be set before each attempt. The reset drops values left by earlier code.
void SetContextAttributes(int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

// The bounds of display `index` in desktop coordinates; an empty rectangle when SDL cannot say.
SDL_Rect DisplayBounds(int index) {
  SDL_Rect bounds{0, 0, 0, 0};
  if (index < 0 || SDL_GetDisplayBounds(index, &bounds) != 0) return SDL_Rect{0, 0, 0, 0};
  return bounds;
}

}  // namespace

Created<Window> Window::Create(const WindowOptions& options) {
  using Result = Created<Window>;
  // The option wins over the environment; when both are empty, SDL picks a driver in its own
  // order.
  const std::string asked = !options.videoDriver.empty() ? options.videoDriver : Env("SDL_VIDEODRIVER");
  const std::string askedText = asked.empty() ? "SDL's default order (" + DriverList() + ")" : "'" + asked + "'";
  if (options.width <= 0 || options.height <= 0)
    return Result::Fail("window size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                        " is empty");

  bool startedVideo = false;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    const char* current = SDL_GetCurrentVideoDriver();
    // Names are compared without regard to case, and a caller who asked for no driver accepts the
    // one already running.
    if (!asked.empty() && current && SDL_strcasecmp(current, asked.c_str()) != 0)
      return Result::Fail("cannot open a window on video driver '" + asked + "': video already runs on '" + current +
                          "' in this process (one driver per process)");
    // Keeps the subsystem alive for as long as this window, like the window that started it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      return Result::Fail(std::string("cannot start video: ") + SDL_GetError());
    startedVideo = true;
  } else {
    if (asked.empty() && Env("DISPLAY").empty() && Env("WAYLAND_DISPLAY").empty())
      return Result::Fail(std::string("cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set, "
                                      "no video driver asked for). ") + kHowToFix);
    // Override priority is needed for the hint to beat an SDL_VIDEODRIVER variable. It is reset
    // right after the start, whether that worked or not, so it does not linger for later starts.
    if (!options.videoDriver.empty())
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str(), SDL_HINT_OVERRIDE);
    const int status = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!options.videoDriver.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (status != 0)
      return Result::Fail("cannot start video with driver " + askedText + ": " + SDL_GetError() + ". " + kHowToFix);
    startedVideo = true;
  }
  // For failures after video has started but before a Window exists. Once one does, its destructor
  // gives back the subsystem, and calling this as well would release it twice.
  auto fail = [&](std::string why) {
    if (startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Result::Fail(std::move(why));
  };
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "dummy")
    return fail("video driver 'dummy' has no OpenGL; use SDL_VIDEODRIVER=offscreen for a window without a display");

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Full screen opens over the whole of the first display (where a centred window would go).
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, width = options.width, height = options.height;
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // If the bounds are unknown, the requested size and centred position stay, and the full screen
    // flag alone decides.
    if (const SDL_Rect b = DisplayBounds(0); b.w > 0 && b.h > 0) {
      x = b.x;
      y = b.y;
      width = b.w;
      height = b.h;
    }
  }
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int samples = options.msaa > 1 ? options.msaa : 0;
  std::string lastError;
  // Runs at most twice: msaa 4 tries 4 samples and then 0, while msaa 1 or less tries 0 once. The
  // window is destroyed along with a failed attempt because its pixel format is chosen when it is
  // created.
  while (true) {
    SetContextAttributes(samples);
    window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (window) {
      context = SDL_GL_CreateContext(window);
      if (context) break;
      lastError = SDL_GetError();
      SDL_DestroyWindow(window);
      window = nullptr;
    } else {
      lastError = SDL_GetError();
    }
    if (samples == 0) break;
    samples = 0;  // try again without multisampling
  }
  // Covers a failed window too, since the context is then still null.
  if (!context)
    return fail("cannot create an OpenGL 3.3 core context on video driver '" + driver + "': " + lastError + ". " +
                kHowToFix);

  Result result;
  result.object.reset(new Window());
  Window& w = *result.object;
  w.window_ = window;
  w.context_ = context;
  w.driver_ = driver;
  w.fullscreen_ = options.fullscreen;
  // Stored even when opening in full screen, so that leaving it later gives the requested size,
  // centred.
  w.windowedWidth_ = options.width;
  w.windowedHeight_ = options.height;
  w.windowedX_ = w.windowedY_ = static_cast<int>(SDL_WINDOWPOS_CENTERED);
  // The version and string queries below need a current context.
  SDL_GL_MakeCurrent(window, context);
  const int version = epoxy_gl_version();
  // epoxy reports ten times the major version plus the minor, so 3.3 is 33.
  if (version < 33) {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The destructor releases the context, the window and the video subsystem.
    return Result::Fail("the OpenGL context on video driver '" + driver + "' is " + (text ? text : "unknown") +
                        "; OpenGL 3.3 or later is needed");
  }
  // The driver may grant a different number of samples than was asked for, so the real one is read
  // back.
  GLint granted = 0;
  glGetIntegerv(GL_SAMPLES, &granted);
  w.msaaSamples_ = std::max(0, static_cast<int>(granted));
  const auto* versionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* rendererText = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  w.glVersion_ = versionText ? versionText : "";
  w.glRenderer_ = rendererText ? rendererText : "";
  w.SetVsync(options.vsync);
  w.UpdateSizes();
  // UpdateSizes has just compared against the initial fields; clearing the flag keeps the opening
  // size from being reported as a resize.
  w.resized_ = false;
  return result;
}

// Order matters: the context is unbound and deleted while its window still exists, and video is
// let go last. That single quit pairs with the single SDL_InitSubSystem in Create.
Window::~Window() {
  if (context_) {
    if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) SDL_DestroyWindow(window_);
  if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::UpdateSizes() {
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // Only the drawable size, in pixels, raises the flag; on a high-DPI display an 800x600 window
  // may have 1600x1200 of them. Several changes before TakeResized count as one.
  if (dw != drawableWidth_ || dh != drawableHeight_) resized_ = true;
  width_ = w;
  height_ = h;
  drawableWidth_ = dw;
  drawableHeight_ = dh;
}

int Window::PollEvents(const std::function<void(const SDL_Event&)>& onEvent) {
  SDL_Event event;
  int count = 0;
  while (SDL_PollEvent(&event) != 0) {
    ++count;
    if (event.type == SDL_QUIT) quitRequested_ = true;
    // Events of other windows leave this one's state alone but still reach onEvent.
    if (event.type == SDL_WINDOWEVENT && SDL_GetWindowFromID(event.window.windowID) == window_) {
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
        UpdateSizes();
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested_ = true;
    }
    // Called after the state is updated, so a handler of a resize already sees the new sizes.
    if (onEvent) onEvent(event);
  }
  return count;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

// Reads and clears in one step: a second call returns false until the drawable size changes again.
bool Window::TakeResized() { return std::exchange(resized_, false); }

// Returns an empty string on success, also when nothing had to change, and otherwise the reason.
std::string Window::SetFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return {};
  if (fullscreen) {
    // Size and place are saved before the move below; read afterwards, they would be the
    // display's.
    SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    if (const SDL_Rect b = DisplayBounds(SDL_GetWindowDisplayIndex(window_)); b.w > 0 && b.h > 0) {
      SDL_SetWindowPosition(window_, b.x, b.y);
      SDL_SetWindowSize(window_, b.w, b.h);
    }
  }
  const bool switched = SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
  // Copied at once, because the SDL calls that follow may replace the error text.
  const std::string error = switched ? std::string() : SDL_GetError();
  if (switched) fullscreen_ = fullscreen;
  // A failed attempt to leave keeps fullscreen_ true and skips this, so the window stays as it is.
  if (!fullscreen_) {  // left full screen, or could not enter it: the windowed place again
    SDL_SetWindowSize(window_, std::max(windowedWidth_, 1), std::max(windowedHeight_, 1));
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
  }
  UpdateSizes();
  if (!switched) return std::string("cannot ") + (fullscreen ? "enter" : "leave") + " full screen: " + error;
  return {};
}

void Window::SetSize(int width, int height) {
  // In full screen the window is not touched; the new size takes effect when SetFullscreen(false)
  // restores it.
  if (fullscreen_) {  // the size to go back to
    windowedWidth_ = std::max(width, 1);
    windowedHeight_ = std::max(height, 1);
    return;
  }
  SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1));
  UpdateSizes();
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

bool Window::SetVsync(bool on) {
  // The swap interval belongs to the current context, so this window's must be current first.
  MakeCurrent();
  if (!on) {
    SDL_GL_SetSwapInterval(0);
    vsync_ = false;
    return true;
  }
  // Adaptive vsync first (a late frame is shown at once instead of waiting a whole refresh).
  vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  return vsync_;
}

}  // namespace platform
