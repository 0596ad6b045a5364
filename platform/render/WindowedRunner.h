#pragma once
// WindowedRunner: the windowed game's frame loop around the engine.
//
// It owns everything a player meets that headless runs leave out: the window and its GL
// context, the 3D renderer with the scene drawer and the particles, the UI pass with its
// painter and fonts, the live input (keyboard, pads, the mouse as the touch pointer) and the
// sound (mixer, device and the synthesised clip library). The engine and its scene stay what
// they are headless; the runner only reads them, apart from the input it feeds.
//
// One frame:
//   1. the window's events: input to SdlInput; F12 asks for a screenshot; the close button ends
//      the run; losing the focus or being minimised, and coming back, are announced on the
//      engine's onApplicationPause (the race pauses then);
//   2. Engine::RunFrame with the real time since the last frame (or a fixed frame time, for
//      reproducible pictures), during which
//      - the input hook switches full screen on and off when F11 or Alt+Enter went down (read
//        from the engine's input, so a scripted input file switches it too, and before anything
//        of the frame is laid out or drawn at the old size), then lays the UI out for the
//        drawable and the safe area and routes the pointer and the pad to the widgets (before
//        Update, so game code sees this frame's presses),
//      - after each physics tick the poses of TickInterpolated objects are recorded,
//      - the render hook draws: the scene's mesh renderers at their interpolated poses (plus
//        whatever onSubmit adds), seen through the scene's first SceneCamera (interpolated
//        too, when the camera is moved per tick) and lit by its
//        first SceneEnvironment, then the particles, then the UI laid out afresh (Update may
//        have changed it) on top;
//   3. the mixer takes the scene's audio sources, heard from the camera (the mixer is also the
//      engine's AudioMixer service while the runner lives, so the game can set its group volumes);
//   4. a screenshot, when one is due, read from the finished back buffer; then the swap, and a
//      wait while the GPU is more than one frame behind (FramePacer: a software rasteriser
//      would otherwise keep a scene's memory for every frame it falls behind).
//
// Screenshots. F12 saves the frame as a dated PNG in `screenshotFolder` (UserFolders) and logs
// where. With `screenshotPath` set the run stops after frame `screenshotFrames`, saving that
// frame there: Run returns 1, with the reason logged, when the picture cannot be written.
//
// Timing. stats() sums, per frame, the wall time of the simulation (the frame minus the two
// hooks), the 3D scene, the UI and the present (events, sound, screenshot, swap), and records
// the seconds from Create to the first frame shown. A GPU works behind the CPU, so with
// `measureGpu` the runner waits for it after the scene and after the UI, charging each pass
// its drawing time (benchmarks only; it costs frame rate).
//
// Quality: with autoQuality, a window opened on a software rasteriser gets the cheaper
// settings of RenderQuality (logged in one line). The window is opened without multisampling
// first and made again with it only on a graphics card, before anything is drawn.
//
// Create fails with the window's or the renderer's message; missing fonts or a missing sound
// device are not failures (text is not drawn, the game is silent, and the log says so once).
// While it lives the runner owns the engine's tick, input and render hooks. Destroy the runner
// before the engine.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/Synth.h"
#include "platform/clock/LocalClock.h"
#include "platform/input/SdlInput.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Created.h"
#include "platform/render/FramePacer.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneDrawer.h"
#include "platform/render/UiPainter.h"
#include "platform/render/Window.h"
#include "platform/text/FontSet.h"
#include "platform/ui/UiInputRouter.h"
#include "platform/ui/UiLayout.h"

namespace platform {

class Engine;
class Scene;

struct WindowedOptions {
  WindowOptions window;
  RendererOptions renderer;
  FontSetOptions fonts;
  bool sound = true;
  // Seconds of real time fed to each frame; 0 measures the real clock.
  double frameTime = 0.0;
  // Stops after this many frames (0: when the window closes).
  int frameLimit = 0;
  // Saves frame `screenshotFrames` (1 = the first) to this PNG and stops.
  std::string screenshotPath;
  int screenshotFrames = 1;
  // The first frame drawn and shown: the frames before it run the game without drawing it, so
  // a picture of a late moment (a race's result board) comes in seconds.
  int firstDrawnFrame = 1;
  // Where F12 saves; empty: UserFolders::PicturesFolder().
  std::string screenshotFolder;
  // The phone-style safe area as fractions of the drawable cut off each side (0: none).
  float safeLeft = 0.0f, safeRight = 0.0f, safeBottom = 0.0f, safeTop = 0.0f;
  bool measureGpu = false;
  // Adapts the render settings to the machine (RenderQuality): on a software rasteriser the
  // renderer options are made cheaper and the window has no multisampling.
  bool autoQuality = true;
};

struct WindowedStats {
  std::uint64_t frames = 0;
  double firstFrameSeconds = 0.0;  // Create to the first swap
  double simulationSeconds = 0.0;  // sums over all frames
  double sceneSeconds = 0.0;
  double uiSeconds = 0.0;
  double presentSeconds = 0.0;
  double wallSeconds = 0.0;  // from the first frame's start to the last frame's end
};

class WindowedRunner {
 public:
  static Created<WindowedRunner> Create(Engine& engine, const WindowedOptions& options);
  ~WindowedRunner();
  WindowedRunner(const WindowedRunner&) = delete;
  WindowedRunner& operator=(const WindowedRunner&) = delete;

  // Runs frames until the window closes, the frame limit, or the screenshot frame. 0 on
  // success, 1 when the asked screenshot could not be saved.
  int Run();
  // One frame (Run calls it); false once the run should stop.
  bool Frame();

  // Extra 3D items for the frame, queued after the scene's own (trails, debug shapes).
  std::function<void(Renderer&, float fixedStepFraction)> onSubmit;

  Window& window() { return *window_; }
  Renderer& renderer() { return *renderer_; }
  UiPainter& painter() { return *painter_; }
  FontSet& fonts() { return *fonts_; }
  const UiLayout& layout() const { return layout_; }
  const UiInputRouter& router() const { return router_; }
  AudioMixer* mixer() { return mixer_.get(); }
  Synth& clips() { return synth_; }
  const WindowedStats& stats() const { return stats_; }
  // The last screenshot written (F12 or the asked one), and the last failure to write one.
  const std::string& lastScreenshot() const { return lastScreenshot_; }
  const std::string& screenshotError() const { return screenshotError_; }
  // What the render settings were chosen for (empty without autoQuality).
  const std::string& qualitySummary() const { return qualitySummary_; }
  // The camera the last frame was drawn with.
  const Camera& camera() const { return camera_; }
  void RequestScreenshot() { shotRequested_ = true; }

 private:
  WindowedRunner(Engine& engine, const WindowedOptions& options);
  void HandleEvent(const SDL_Event& e);
  void FollowFullscreenKeys();
  void RouteUi();
  void Draw();
  bool Drawing() const;
  // The CJK face of the texts' language, loaded the first time the language is drawn.
  void LoadLanguagesFace(const std::string& tag);
  std::optional<Rect> SafeArea() const;
  bool SaveShot(const std::string& path);

  Engine& engine_;
  WindowedOptions options_;
  SystemLocalClock clock_;
  // Sound first: the mixer's device thread stops before the clips it plays go.
  Synth synth_;
  std::unique_ptr<AudioMixer> mixer_;
  // The window outlives every GL object below it.
  std::unique_ptr<Window> window_;
  std::unique_ptr<FramePacer> pacer_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Canvas2D> canvas_;
  std::unique_ptr<ParticleRenderer> particles_;
  std::unique_ptr<FontSet> fonts_;
  std::vector<CjkRegion> cjkRegionsTried_;
  std::unique_ptr<UiPainter> painter_;
  SceneDrawer drawer_;
  std::unique_ptr<SdlInput> input_;
  UiLayout layout_;
  UiInputRouter router_;
  std::uint64_t routedLoad_ = 0;
  Camera camera_;
  WindowedStats stats_;
  double createdAt_ = 0.0;
  double lastFrameAt_ = -1.0;
  double firstFrameStart_ = 0.0;
  int runResult_ = 0;
  double hookSeconds_ = 0.0;
  bool shotRequested_ = false;
  // The window lost the focus or was minimised (announced on Engine::onApplicationPause).
  bool inBackground_ = false;
  std::string lastScreenshot_;
  std::string screenshotError_;
  std::string qualitySummary_;
};

}  // namespace platform
