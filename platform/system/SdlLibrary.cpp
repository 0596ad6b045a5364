// SDL, opened when first called. The headless game and the simulator never open a window, a pad
// or a sound device, so they never load SDL and the fifty libraries it brings (sound servers,
// X11, Wayland, audio codecs, D-Bus): that is most of the time a headless run used to spend
// before its first frame. Each SDL function the game calls is defined here with SDL's own
// prototype (the SDL headers check it) and passes the call on to the library, which is opened
// with dlopen on the first call that needs it. A function that would only tidy up (SDL_Quit,
// SDL_WasInit ...) opens nothing: before SDL is open there is nothing to tidy.
//
// When the library cannot be opened, calls fail as SDL's own do when a subsystem cannot start:
// SDL_InitSubSystem returns -1, SDL_GetError says why the library is missing, the others give
// no window, no device, no event.
//
// A new SDL call in the game needs its line here (the link fails without it).
#include <SDL.h>
#include <alsa/error.h>
#include <dlfcn.h>
#include <strings.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

namespace {

struct Library {
  void* handle = nullptr;
  std::string error;
};

std::once_flag sdlOnce;
Library sdl;
std::atomic<bool> sdlOpened{false};  // SDL is open (readable without waiting for the opening)

// Opens SDL on the first call that needs it.
Library& Sdl() {
  std::call_once(sdlOnce, [] {
    sdl.handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!sdl.handle) {
      const char* why = ::dlerror();
      sdl.error = std::string("cannot load SDL (libSDL2-2.0.so.0): ") + (why ? why : "not found");
    }
    sdlOpened.store(sdl.handle != nullptr);
  });
  return sdl;
}

bool SdlOpen() { return sdlOpened.load(); }

template <typename F>
F Find(Library& lib, const char* name) {
  if (!lib.handle) return nullptr;
  void* symbol = ::dlsym(lib.handle, name);
  F f = nullptr;
  static_assert(sizeof(f) == sizeof(symbol));
  std::memcpy(&f, &symbol, sizeof f);
  return f;
}

const char* LoadError() { return Sdl().error.c_str(); }

}  // namespace

#define TOYRACE_SDL(ret, name, params, args, failed)                   \
  extern "C" ret name params {                                          \
    static const auto fn = Find<ret(SDLCALL*) params>(Sdl(), #name); \
    if (!fn) return failed;                                             \
    return fn args;                                                     \
  }
#define TOYRACE_SDL_IF_OPEN(ret, name, params, args, failed)           \
  extern "C" ret name params {                                          \
    if (!SdlOpen()) return failed;                                      \
    static const auto fn = Find<ret(SDLCALL*) params>(Sdl(), #name); \
    if (!fn) return failed;                                             \
    return fn args;                                                     \
  }

TOYRACE_SDL(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev), void())
TOYRACE_SDL(SDL_Window *, SDL_CreateWindow, (const char *title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags), nullptr)
TOYRACE_SDL(void, SDL_DestroyWindow, (SDL_Window * window), (window), void())
TOYRACE_SDL(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
TOYRACE_SDL(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), void())
TOYRACE_SDL_IF_OPEN(SDL_GLContext, SDL_GL_GetCurrentContext, (), (), nullptr)
TOYRACE_SDL(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int *w, int *h), (window, w, h), void())
TOYRACE_SDL(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context), -1)
TOYRACE_SDL(void, SDL_GL_ResetAttributes, (), (), void())
TOYRACE_SDL(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
TOYRACE_SDL(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
TOYRACE_SDL(void, SDL_GL_SwapWindow, (SDL_Window * window), (window), void())
TOYRACE_SDL(void, SDL_GameControllerClose, (SDL_GameController *gamecontroller), (gamecontroller), void())
TOYRACE_SDL(SDL_Joystick *, SDL_GameControllerGetJoystick, (SDL_GameController *gamecontroller), (gamecontroller), nullptr)
TOYRACE_SDL(SDL_GameController *, SDL_GameControllerOpen, (int joystick_index), (joystick_index), nullptr)
TOYRACE_SDL(const char *, SDL_GetCurrentAudioDriver, (), (), nullptr)
TOYRACE_SDL(const char *, SDL_GetCurrentVideoDriver, (), (), nullptr)
TOYRACE_SDL(int, SDL_GetDisplayBounds, (int displayIndex, SDL_Rect * rect), (displayIndex, rect), -1)
TOYRACE_SDL(const char *, SDL_GetError, (), (), LoadError())
TOYRACE_SDL(int, SDL_GetNumVideoDrivers, (), (), 0)
TOYRACE_SDL(const char *, SDL_GetScancodeName, (SDL_Scancode scancode), (scancode), nullptr)
TOYRACE_SDL(const char *, SDL_GetVideoDriver, (int index), (index), nullptr)
TOYRACE_SDL(int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window), -1)
TOYRACE_SDL(SDL_Window *, SDL_GetWindowFromID, (Uint32 id), (id), nullptr)
TOYRACE_SDL(Uint32, SDL_GetWindowID, (SDL_Window * window), (window), 0)
TOYRACE_SDL(void, SDL_GetWindowPosition, (SDL_Window * window, int *x, int *y), (window, x, y), void())
TOYRACE_SDL(void, SDL_GetWindowSize, (SDL_Window * window, int *w, int *h), (window, w, h), void())
TOYRACE_SDL(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
TOYRACE_SDL(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index), SDL_FALSE)
TOYRACE_SDL(int, SDL_JoystickAttachVirtualEx, (const SDL_VirtualJoystickDesc *desc), (desc), -1)
TOYRACE_SDL(void, SDL_JoystickClose, (SDL_Joystick *joystick), (joystick), void())
TOYRACE_SDL(int, SDL_JoystickDetachVirtual, (int device_index), (device_index), -1)
TOYRACE_SDL(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick *joystick), (joystick), -1)
TOYRACE_SDL(SDL_Joystick *, SDL_JoystickOpen, (int device_index), (device_index), nullptr)
TOYRACE_SDL(int, SDL_JoystickSetVirtualAxis, (SDL_Joystick *joystick, int axis, Sint16 value), (joystick, axis, value), -1)
TOYRACE_SDL(int, SDL_JoystickSetVirtualButton, (SDL_Joystick *joystick, int button, Uint8 value), (joystick, button, value), -1)
TOYRACE_SDL(int, SDL_NumJoysticks, (), (), 0)
TOYRACE_SDL(SDL_AudioDeviceID, SDL_OpenAudioDevice, (const char *device, int iscapture, const SDL_AudioSpec *desired, SDL_AudioSpec *obtained, int allowed_changes), (device, iscapture, desired, obtained, allowed_changes), 0)
TOYRACE_SDL(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on), void())
TOYRACE_SDL(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
TOYRACE_SDL(void, SDL_PumpEvents, (), (), void())
TOYRACE_SDL(int, SDL_PushEvent, (SDL_Event * event), (event), -1)
TOYRACE_SDL_IF_OPEN(void, SDL_Quit, (), (), void())
TOYRACE_SDL_IF_OPEN(void, SDL_QuitSubSystem, (Uint32 flags), (flags), void())
TOYRACE_SDL(SDL_bool, SDL_ResetHint, (const char *name), (name), SDL_FALSE)
TOYRACE_SDL(SDL_bool, SDL_SetHintWithPriority, (const char *name, const char *value, SDL_HintPriority priority), (name, value, priority), SDL_FALSE)
TOYRACE_SDL(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags), -1)
TOYRACE_SDL(void, SDL_SetWindowPosition, (SDL_Window * window, int x, int y), (window, x, y), void())
TOYRACE_SDL(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h), void())
TOYRACE_SDL(void, SDL_SetWindowTitle, (SDL_Window * window, const char *title), (window, title), void())
TOYRACE_SDL_IF_OPEN(Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)

// Plain C library work: no need for SDL at all.
extern "C" void* SDL_memset(void* dst, int c, size_t len) { return std::memset(dst, c, len); }
extern "C" int SDL_strcasecmp(const char* str1, const char* str2) { return ::strcasecmp(str1, str2); }

// ALSA's error reporter (the game quiets it before SDL opens a sound device): ALSA is opened
// the same way, and SDL's ALSA driver later finds the same, already loaded library.
extern "C" int snd_lib_error_set_handler(snd_lib_error_handler_t handler) {
  static Library alsa = [] {
    Library l;
    l.handle = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    return l;
  }();
  static const auto fn = Find<int (*)(snd_lib_error_handler_t)>(alsa, "snd_lib_error_set_handler");
  return fn ? fn(handler) : -1;
}
