#pragma once
// The windowed game: opens the window on the loaded scene and plays it until the window closes,
// a frame limit, or the asked screenshot.
#include <string>

namespace platform {
class Engine;
}

namespace app {

struct WindowedRun {
  int width = 1280;  // window units
  int height = 720;
  bool fullscreen = false;
  bool sound = true;
  std::string screenshotPath;  // with it: save frame `frames` there and stop
  int frames = 0;              // 0: until the window closes
  int drawFrom = 1;            // with a screenshot: the first frame drawn (the ones before only run)
  double seconds = 0.0;        // > 0: stop after this much game time
};

// 0 when the run ended as asked; 1 when no window could be opened or the screenshot could not be
// saved (with one line on standard error saying why).
int RunWindowed(platform::Engine& engine, const WindowedRun& run);

// Whether a screenshot can be written at `path` (its folder exists and is writable); the reason
// when it cannot.
std::string ScreenshotPathProblem(const std::string& path);

}  // namespace app
