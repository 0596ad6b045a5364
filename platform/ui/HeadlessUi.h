#pragma once
// HeadlessUi: the UI's input routing for runs without a window, so scripted keys and pointer
// events drive the menus headless exactly as a player drives them in the window.
//
// Install it once on an engine (HeadlessUi::Install) before the run's frames. From then on, every
// frame, at the same point as the windowed runner does it (the engine's input hook: after the
// input poll, before Update), it lays the active scene's UI out at a fixed screen size (1280x720
// unless told otherwise, drawable pixels from the lower-left corner, as a script's pointer
// positions are) and routes the frame's input through a UiInputRouter: pointer presses and
// releases, the arrows, the pad, Submit and Back. A new scene starts with a fresh router (no
// press or hover of the old scene carries over), as in the window.
//
// The engine owns it (as a service): it lives as long as the engine, and Install on an engine
// that has one changes its screen size and returns the same one. It takes the engine's input
// hook for itself, so it is for headless runs only; the windowed runner has its own.
#include <cstdint>

#include "platform/math/Math.h"
#include "platform/ui/UiInputRouter.h"
#include "platform/ui/UiLayout.h"

namespace platform {

class StandaloneInputModule;

class Engine;

class HeadlessUi {
 public:
  static constexpr float kDefaultWidth = 1280.0f;
  static constexpr float kDefaultHeight = 720.0f;

  // Installs the headless UI on `engine` (or finds the one installed) and returns it.
  static HeadlessUi& Install(Engine& engine, Vector2 screenSize = Vector2(kDefaultWidth, kDefaultHeight));
  // The one installed on `engine`, or null.
  static HeadlessUi* Of(Engine& engine);

  HeadlessUi(Engine& engine, Vector2 screenSize);
  ~HeadlessUi();
  HeadlessUi(const HeadlessUi&) = delete;
  HeadlessUi& operator=(const HeadlessUi&) = delete;

  Vector2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vector2 size) { screenSize_ = size; }
  // This frame's layout and the router, as the last frame left them (for tests and probes).
  const UiLayout& layout() const { return layout_; }
  const UiInputRouter& router() const { return router_; }

  // One frame's routing; the input hook calls it.
  void Route();

 private:
  Engine& engine_;
  Vector2 screenSize_;
  UiLayout layout_;
  UiInputRouter router_;
  std::uint64_t routedLoad_ = 0;
  Vector2 lastPointer_{0.0f};
  bool routedLastFrame_ = false;
  Ref<StandaloneInputModule> module_;  // the scene's, found when it loads  // one more frame is routed after the last one that had to be
};

}  // namespace platform
