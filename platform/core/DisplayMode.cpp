/*
 * Keeps one window mode per engine, made on first request, and signals onChanged only when the
 * stored mode really differs.
 */
#include "platform/core/DisplayMode.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"

namespace platform {

DisplayMode& DisplayMode::Of(Engine& engine) {
  if (DisplayMode* d = engine.services().Get<DisplayMode>()) return *d;
  auto made = std::make_shared<DisplayMode>();
  engine.services().Set<DisplayMode>(made);
  return *made;
}

void DisplayMode::SetQuietly(int width, int height, bool fullscreen) {
  width_ = std::clamp(width, kMinSide, kMaxSide);
  height_ = std::clamp(height, kMinSide, kMaxSide);
  fullscreen_ = fullscreen;
}

void DisplayMode::Set(int width, int height, bool fullscreen) {
  const int w = width_, h = height_;
  const bool f = fullscreen_;
  SetQuietly(width, height, fullscreen);
  // The comparison uses clamped values: with width 320 stored and nothing else different, asking
  // for 100 stores 320 again and tells nobody.
  if (w != width_ || h != height_ || f != fullscreen_) onChanged.Invoke();
}

}  // namespace platform
