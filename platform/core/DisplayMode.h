#pragma once
// DisplayMode: the window size and full-screen choice the player asked for, an engine service
// (DisplayMode::Of) between the game's settings screen and the front end that owns the window.
//
// The app fills it at start-up (the desktop settings file, where the command line's --size and
// --fullscreen win for that run) and listens: the windowed front end applies a change to its
// window at once, and the app writes it back to the settings file for the next start. The game
// asks for a change with Set; a size outside kMinSide..kMaxSide is brought into that range.
// Headless runs have no window: a change is only kept.
#include <array>
#include <utility>

#include "platform/core/Signal.h"

namespace platform {

class Engine;

class DisplayMode {
 public:
  static constexpr int kMinSide = 320;
  static constexpr int kMaxSide = 16384;
  // The sizes the settings screen offers, in window units.
  static constexpr std::array<std::pair<int, int>, 3> kSizes = {{{1280, 720}, {1600, 900}, {1920, 1080}}};

  static DisplayMode& Of(Engine& engine);

  int width() const { return width_; }
  int height() const { return height_; }
  bool fullscreen() const { return fullscreen_; }
  // Sets the mode and tells the listeners (only when something changed).
  void Set(int width, int height, bool fullscreen);
  // Sets it without telling anyone: the start-up's values.
  void SetQuietly(int width, int height, bool fullscreen);
  Signal<> onChanged;

 private:
  int width_ = 1280;
  int height_ = 720;
  bool fullscreen_ = false;
};

}  // namespace platform
