/*
 * Runs the game in a window: builds window, GL drawing, fonts, pads and sound around an existing
 * engine, then turns the loop one frame at a time. The work is split between Frame and three hooks
 * placed in the engine, so UI routing, pose recording and drawing happen inside Engine::RunFrame,
 * while events, sound, screenshots and the swap happen around it. The two sides meet in shared
 * members: camera_ passes from the drawing to the sound, hookSeconds_ carries the hooks' time back
 * to Frame, and stats_.frames decides when drawing starts and the run ends. GL objects need the
 * window's context, so they are made after the window and destroyed before it.
 */
#include "platform/render/WindowedRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/core/DisplayMode.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/DisplayPose.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SceneCamera.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/render/TickInterpolated.h"
#include "platform/storage/UserFolders.h"
#include "platform/ui/TextSize.h"
#include "platform/ui/UiLanguage.h"

namespace platform {

namespace {

// Read from the steady clock, so a change of the system's date or time cannot disturb a frame's
// delta. The value has no meaning alone; the code uses differences between two readings.
double Seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Seen from above and behind the origin when a scene has no camera of its own.
Camera DefaultCamera() { return Camera::LookAt({0.0f, 8.0f, -10.0f}, {0.0f, 0.0f, 0.0f}); }

}  // namespace

WindowedRunner::WindowedRunner(Engine& engine, const WindowedOptions& options)
    : engine_(engine), options_(options), createdAt_(Seconds()) {}

// Each step that fails returns at once and drops the half-built runner, so the destructor must
// cope with members that are still null. The hooks go in last, when everything they use exists.
Created<WindowedRunner> WindowedRunner::Create(Engine& engine, const WindowedOptions& options) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<WindowedRunner> r(new WindowedRunner(engine, options));
  Log& log = engine.log();

  // With autoQuality the first window has no multisampling: on a software rasteriser it stays
  // so (a multisampled one would cost tens of megabytes even for a moment); a graphics card gets
  // the window again with the samples asked for.
  WindowOptions first = options.window;
  if (options.autoQuality) first.msaa = 0;
  Created<Window> window = Window::Create(first);
  if (!window) return Created<WindowedRunner>::Fail(window.error);
  r->window_ = std::move(window.object);
  RendererOptions rendererOptions = options.renderer;
  if (options.autoQuality) {
    // The renderer's name comes from a live GL context, which is why a window has to be open
    // before the quality can be chosen.
    const RenderQuality q = RenderQuality::For(r->window_->glRenderer(), RenderQuality::SoftwareThreads(std::getenv("LP_NUM_THREADS")),
                                               options.renderer, options.window.msaa);
    rendererOptions = q.renderer;
    r->qualitySummary_ = q.summary;
    log.Info(q.summary);
    if (q.msaa > 1) {
      WindowOptions again = options.window;
      again.msaa = q.msaa;
      // The first window goes before the second is opened. This must stay ahead of the pacer,
      // renderer, canvas and particles below, since GL objects made in the first context would be
      // lost with it.
      r->window_.reset();
      Created<Window> sampled = Window::Create(again);
      if (!sampled) return Created<WindowedRunner>::Fail(sampled.error);
      r->window_ = std::move(sampled.object);
    }
  }
  r->pacer_ = std::make_unique<FramePacer>(1);
  Created<Renderer> renderer = Renderer::Create(rendererOptions);
  if (!renderer) return Created<WindowedRunner>::Fail(renderer.error);
  r->renderer_ = std::move(renderer.object);
  if (!r->renderer_->shadowWarning().empty()) log.Warn(r->renderer_->shadowWarning());
  Created<Canvas2D> canvas = Canvas2D::Create();
  if (!canvas) return Created<WindowedRunner>::Fail(canvas.error);
  r->canvas_ = std::move(canvas.object);
  Created<ParticleRenderer> particles = ParticleRenderer::Create();
  if (!particles) return Created<WindowedRunner>::Fail(particles.error);
  r->particles_ = std::move(particles.object);

  r->fonts_ = std::make_unique<FontSet>(options.fonts);
  if (!r->fonts_->ok()) log.Error(r->fonts_->error());
  for (const std::string& w : r->fonts_->warnings()) log.Warn(w);
  // A font set that failed to load is kept, so fonts() still has an object to return, but the
  // painter is given null instead of it.
  r->painter_ = std::make_unique<UiPainter>(r->fonts_->ok() ? r->fonts_.get() : nullptr);

  // Pads: SDL's game controller system, started beside the window's video.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    log.Warn(std::string("game pads are not available: ") + SDL_GetError());
  r->input_ = std::make_unique<SdlInput>(engine.input());
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) r->input_->OpenConnectedPads();

  if (options.sound) {
    r->mixer_ = std::make_unique<AudioMixer>(&log);
    // The raw pointer stays good after Create returns: the unique_ptr is moved, not the runner it
    // points to.
    WindowedRunner* self = r.get();
    r->mixer_->SetClipResolver([self](std::string_view name) { return self->synth_.ClipByName(name); });
    r->mixer_->Open();  // a failure is logged by the mixer; the game plays on silently
    // Game code (the settings screen) reaches the mixer's group volumes through the engine; the
    // runner keeps owning it and takes it back out before it goes.
    engine.services().Set<AudioMixer>(std::shared_ptr<AudioMixer>(r->mixer_.get(), [](AudioMixer*) {}));
  }

  WindowedRunner* self = r.get();
  engine.tickHook = [self] {
    if (Scene* s = self->engine_.activeScene()) TickInterpolated::RecordAll(*s);
  };
  engine.inputHook = [self] { self->RouteUi(); };
  engine.renderHook = [self] { self->Draw(); };
  return {std::move(r), {}};
}

// The hooks hold a raw pointer to this runner, so they are cleared before anything they touch is
// destroyed. After that the order is sound, pads, GL objects, window.
WindowedRunner::~WindowedRunner() {
  engine_.tickHook = nullptr;
  engine_.inputHook = nullptr;
  engine_.renderHook = nullptr;
  if (mixer_) {
    // The service is removed only while it is still this runner's mixer; one that something else
    // has registered since is left alone.
    if (engine_.services().Get<AudioMixer>() == mixer_.get()) engine_.services().Remove<AudioMixer>();
    mixer_->Close();
  }
  mixer_.reset();
  input_.reset();  // closes the pads
  // GL deletes objects in whichever context is current, so this window's is made current first.
  // The window is null when Create failed to open it.
  if (window_) window_->MakeCurrent();
  drawer_.Clear();
  painter_.reset();
  particles_.reset();
  canvas_.reset();
  renderer_.reset();
  pacer_.reset();
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  window_.reset();
}

// The fractions become a rectangle in drawable pixels, with min at the left and bottom margins.
// For a drawable 1000 wide with safeLeft and safeRight at 0.05, min.x is 50 and the width 900. The
// size is held to at least 1 pixel, so margins that add up to 1 or more never give an empty or
// negative area. With no margin above zero there is no safe area.
std::optional<Rect> WindowedRunner::SafeArea() const {
  if (options_.safeLeft <= 0.0f && options_.safeRight <= 0.0f && options_.safeBottom <= 0.0f && options_.safeTop <= 0.0f)
    return std::nullopt;
  const float w = static_cast<float>(window_->drawableWidth());
  const float h = static_cast<float>(window_->drawableHeight());
  Rect r;
  r.min = Vector2(w * options_.safeLeft, h * options_.safeBottom);
  r.size = Vector2(std::max(1.0f, w * (1.0f - options_.safeLeft - options_.safeRight)),
                   std::max(1.0f, h * (1.0f - options_.safeBottom - options_.safeTop)));
  return r;
}

void WindowedRunner::FollowFullscreenKeys() {
  const Input& keys = engine_.input();
  const bool alt = keys.GetKey(KeyCode::LeftAlt) || keys.GetKey(KeyCode::RightAlt);
  // GetKeyDown is asked for F11 and Return, so holding them does not switch back and forth; Alt
  // merely has to be held at that moment.
  if (!keys.GetKeyDown(KeyCode::F11) && !(alt && keys.GetKeyDown(KeyCode::Return))) return;
  const std::string err = window_->SetFullscreen(!window_->fullscreen());
  if (!err.empty()) engine_.log().Warn(err);
  // The settings screen shows what the keys chose (for this run: the keys write no settings).
  DisplayMode& mode = DisplayMode::Of(engine_);
  // The state is read back from the window, not assumed from the request, so a refused switch is
  // shown as it really ended.
  mode.SetQuietly(mode.width(), mode.height(), window_->fullscreen());
}

void WindowedRunner::RouteUi() {
  FollowFullscreenKeys();
  // The clock starts after the key check, so the time of a full screen switch is not charged to
  // the UI.
  const double t0 = Seconds();
  Scene* scene = engine_.activeScene();
  if (scene) {
    // The load count last seen is remembered, so this clean-up runs once per change and not on
    // each frame.
    if (engine_.sceneLoadCount() != routedLoad_) {  // a new scene: forget the old one's presses
      router_.Reset();
      routedLoad_ = engine_.sceneLoadCount();
      // and the sounds only it played (the hub's music is megabytes of samples)
      synth_.ForgetUnused();
    }
    const Vector2 size(static_cast<float>(window_->drawableWidth()), static_cast<float>(window_->drawableHeight()));
    // The layout comes first because the router finds its widgets through it.
    layout_.Compute(*scene, size, SafeArea());
    router_.Route(*scene, engine_.input(), layout_, engine_.time().unscaledTime());
  }
  const double spent = Seconds() - t0;
  stats_.uiSeconds += spent;
  // The same time is added twice on purpose: uiSeconds reports it, and hookSeconds_ lets Frame
  // take it out of the simulation's share.
  hookSeconds_ += spent;
}

bool WindowedRunner::Drawing() const {
  // Called while frame stats_.frames + 1 runs.
  return stats_.frames + 1 >= static_cast<std::uint64_t>(std::max(1, options_.firstDrawnFrame));
}

// Does nothing for a tag without a CJK region, for a region that already has a face, or when the
// fonts failed to load.
void WindowedRunner::LoadLanguagesFace(const std::string& tag) {
  const std::optional<CjkRegion> region = CjkRegionOf(tag);
  if (!region || fonts_->FaceForCjkRegion(*region) >= 0 || !fonts_->ok()) return;
  for (CjkRegion tried : cjkRegionsTried_)
    if (tried == *region) return;
  // The region is noted before loading, so a failed load is warned about once and not on each
  // drawn frame.
  cjkRegionsTried_.push_back(*region);
  std::string why;
  if (!fonts_->AddCjkRegion(*region, why)) engine_.log().Warn("The " + tag + " forms of the Han characters are not available: " + why);
}

void WindowedRunner::Draw() {
  Scene* scene = engine_.activeScene();
  // On this early return camera_ keeps its last value, which Frame still uses as the listener's
  // pose.
  if (!scene || !Drawing()) return;
  const double t0 = Seconds();
  const int w = window_->drawableWidth(), h = window_->drawableHeight();
  const float fraction = engine_.time().fixedStepFraction();

  camera_ = DefaultCamera();
  if (SceneCamera* c = scene->FindObjectOfType<SceneCamera>(); c && c->isActiveAndEnabled()) {
    camera_ = c->ToCamera();
    // ToCamera supplies the whole camera; position and rotation are then replaced by the pose
    // between two physics ticks, using the same fraction as the scene's objects, so camera and
    // objects move together.
    DisplayPose::WorldPose(c->transform(), fraction, camera_.position, camera_.rotation);  // a chase camera moves per tick
  }
  Environment env;
  if (SceneEnvironment* e = scene->FindObjectOfType<SceneEnvironment>(); e && e->isActiveAndEnabled())
    env = e->environment;

  renderer_->BeginFrame(w, h);
  drawer_.Submit(*scene, *renderer_, fraction);
  if (onSubmit) onSubmit(*renderer_, fraction);
  renderer_->DrawScene(camera_, env);
  particles_->Draw(*scene, camera_, w, h);
  // Waiting here, before t1 is read, makes the scene's time include the GPU's work.
  if (options_.measureGpu) renderer_->Finish();
  const double t1 = Seconds();

  layout_.Compute(*scene, Vector2(static_cast<float>(w), static_cast<float>(h)), SafeArea());
  canvas_->Begin(w, h);
  painter_->options().textScale = TextSize::Of(engine_).factor();
  // The options are set again on each draw, so a language changed during play shows at the next
  // one. Without the service the painter keeps the options it had.
  if (const UiLanguage* language = engine_.services().Get<UiLanguage>()) {
    painter_->options().language = language->tag;
    painter_->options().rightToLeft = language->rightToLeft;
    LoadLanguagesFace(language->tag);
  }
  painter_->Paint(*canvas_, layout_, &router_);
  canvas_->End();
  if (options_.measureGpu) renderer_->Finish();
  const double t2 = Seconds();

  stats_.sceneSeconds += t1 - t0;
  stats_.uiSeconds += t2 - t1;
  hookSeconds_ += t2 - t0;
}

// F12 merely sets a flag here, since the frame's picture does not exist yet; Frame saves it later.
// The key event still goes on to SdlInput.
void WindowedRunner::HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
    const SDL_Scancode k = e.key.keysym.scancode;
    if (k == SDL_SCANCODE_F12) shotRequested_ = true;
  }
  if (e.type == SDL_WINDOWEVENT && SDL_GetWindowFromID(e.window.windowID) == window_->sdlWindow()) {
    // Losing the focus or being minimised sends the game to the background; the focus coming
    // back or the window restored brings it to the front. Each change is announced once.
    const Uint8 w = e.window.event;
    const bool away = w == SDL_WINDOWEVENT_FOCUS_LOST || w == SDL_WINDOWEVENT_MINIMIZED;
    const bool back = w == SDL_WINDOWEVENT_FOCUS_GAINED || w == SDL_WINDOWEVENT_RESTORED;
    // Losing the focus and then being minimised gives one announcement, because inBackground_ is
    // already true at the second event. Other window events set neither away nor back and change
    // nothing.
    if ((away && !inBackground_) || (back && inBackground_)) {
      inBackground_ = away;
      engine_.onApplicationPause.Invoke(away);
    }
  }
  // The mouse reports window units; the UI lays out in drawable pixels (twice as many on a
  // high-DPI screen), so pointer positions are scaled to the drawable.
  if ((e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) &&
      window_->width() > 0 && window_->height() > 0 &&
      (window_->drawableWidth() != window_->width() || window_->drawableHeight() != window_->height())) {
    const double sx = static_cast<double>(window_->drawableWidth()) / window_->width();
    const double sy = static_cast<double>(window_->drawableHeight()) / window_->height();
    // The event is const, so a copy is scaled. With a 1280x720 window and a 2560x1440 drawable, a
    // click at (100, 50) becomes (200, 100).
    SDL_Event scaled = e;
    if (e.type == SDL_MOUSEMOTION) {
      scaled.motion.x = static_cast<Sint32>(e.motion.x * sx);
      scaled.motion.y = static_cast<Sint32>(e.motion.y * sy);
    } else {
      scaled.button.x = static_cast<Sint32>(e.button.x * sx);
      scaled.button.y = static_cast<Sint32>(e.button.y * sy);
    }
    input_->Handle(scaled, window_->drawableHeight());
    return;
  }
  input_->Handle(e, window_->drawableHeight());
}

// The error is overwritten on each attempt, so a successful save clears it, while lastScreenshot_
// changes only on success.
bool WindowedRunner::SaveShot(const std::string& path) {
  screenshotError_ = Screenshot::Save(path, window_->drawableWidth(), window_->drawableHeight());
  if (!screenshotError_.empty()) {
    engine_.log().Error("screenshot not saved: " + screenshotError_);
    return false;
  }
  lastScreenshot_ = path;
  engine_.log().Info("screenshot saved to " + path);
  return true;
}

bool WindowedRunner::Frame() {
  const double start = Seconds();
  double present = 0.0;
  window_->PollEvents([this](const SDL_Event& e) { HandleEvent(e); });
  // Quitting here skips the simulation, and the frame is not counted in the stats.
  if (window_->quitRequested() || engine_.quitRequested()) return false;
  present += Seconds() - start;

  double delta = options_.frameTime;
  // The first measured frame has no earlier one to compare with and takes 1/60 second; later ones
  // take the time between two frame starts.
  if (delta <= 0.0) delta = lastFrameAt_ < 0.0 ? 1.0 / 60.0 : start - lastFrameAt_;
  lastFrameAt_ = start;

  hookSeconds_ = 0.0;
  // Asked before the count goes up below, so the answer matches the one Draw gets during this
  // frame.
  const bool drawn = Drawing();
  const double simStart = Seconds();
  engine_.RunFrame(delta);
  // The UI and drawing hooks run inside RunFrame, so their time is taken off: 10 ms in all with 1
  // ms of UI and 5 ms of drawing leaves 4 ms of simulation.
  stats_.simulationSeconds += (Seconds() - simStart) - hookSeconds_;

  const double afterSim = Seconds();
  if (mixer_) {
    if (Scene* scene = engine_.activeScene()) {
      AudioListenerPose ear;
      ear.position = camera_.position;
      ear.rotation = camera_.rotation;
      mixer_->Update(*scene, ear);
    }
  }
  ++stats_.frames;
  bool keepGoing = true;
  // The count was just raised, so screenshotFrames 1 means the first frame. It should not be below
  // firstDrawnFrame, as nothing has been drawn before then.
  if (!options_.screenshotPath.empty() && stats_.frames >= static_cast<std::uint64_t>(std::max(1, options_.screenshotFrames))) {
    runResult_ = SaveShot(options_.screenshotPath) ? 0 : 1;
    keepGoing = false;
  }
  if (shotRequested_) {
    // Cleared before the attempt, so a failed save is not repeated on the next frame. Its result
    // does not touch runResult_ either.
    shotRequested_ = false;
    const std::string folder =
        options_.screenshotFolder.empty() ? UserFolders::PicturesFolder() : options_.screenshotFolder;
    std::string error;
    const std::string path = UserFolders::NewScreenshotPath(folder, clock_.Now(), error);
    if (path.empty()) {
      screenshotError_ = error;
      engine_.log().Error("screenshot not saved: " + error);
    } else {
      SaveShot(path);
    }
  }
  if (drawn) {
    // The swap comes after both screenshot cases because the back buffer's contents are undefined
    // once it has been swapped.
    window_->Swap();
    pacer_->FrameSubmitted();
  }
  const double end = Seconds();
  // Adds the time from the end of the simulation to the event time measured at the top of the
  // frame.
  present += end - afterSim;
  stats_.presentSeconds += present;
  if (stats_.frames == 1) {
    stats_.firstFrameSeconds = end - createdAt_;
    firstFrameStart_ = start;
  }
  stats_.wallSeconds = end - firstFrameStart_;
  if (options_.frameLimit > 0 && stats_.frames >= static_cast<std::uint64_t>(options_.frameLimit)) keepGoing = false;
  return keepGoing;
}

// The result stays 0 unless Frame tries to save the picture asked for by screenshotPath.
int WindowedRunner::Run() {
  runResult_ = 0;
  while (Frame()) {
  }
  return runResult_;
}

}  // namespace platform
