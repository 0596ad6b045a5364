#pragma once
// Engine: the context every scene runs in, and the frame loop.
//
// The engine owns the engine-wide services (time, input, log, race event stream, typed services
// such as the game's stores) and the active scene. Scenes are registered by name with a builder
// and loaded by name; a load asked for during a frame happens at the end of that frame.
//
// One frame, in order: the physics ticks owed by the fixed-step accumulator (each: Start of new
// components, FixedUpdate of every active component, sequences waiting for a tick, one physics
// step with its trigger and contact callbacks), the input poll, the input hook (where the windowed
// game routes the pointer to the UI), Update, sequences waiting for a
// frame or a time and due delayed calls, LateUpdate, sequences waiting for the end of the frame,
// the render hook, deferred destroys, and a pending scene load.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Services.h"
#include "platform/core/Signal.h"
#include "platform/events/EventStream.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace platform {

class Scene;

using SceneBuilder = std::function<void(Scene&)>;

struct EngineConfig {
  std::uint64_t seed = 1;
  bool headless = true;
  // The developer keys (test chests, unlocking a car ...) work only when the game was started
  // with them on (`--dev`).
  bool developerKeys = false;
  // Whether anyone watches or listens. A run that nobody sees (the headless game, `toyrace sim`)
  // skips the work only a viewer would notice - particles moving, skid ribbons, the camera's
  // ray to keep clear of walls - and everything the race can tell (timers, physics, events,
  // the moment an effect ends) stays exactly as it is with a viewer.
  bool presentation = true;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  Input& input() { return input_; }
  Log& log() { return log_; }
  EventStream& events() { return events_; }
  Services& services() { return services_; }
  const EngineConfig& config() const { return config_; }

  // Scenes.
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
  std::vector<std::string> SceneNames() const;
  // Loads at once outside a frame, at the end of the frame inside one. False for an unknown name.
  bool LoadScene(const std::string& name);
  Scene* activeScene() const { return scene_.get(); }
  std::uint64_t sceneLoadCount() const { return loadCount_; }
  // Heard right after a scene has been built and its objects have woken, before its first frame.
  Signal<Scene&> onSceneLoaded;

  // The frame loop.
  void RunFrame(double realDelta);
  // Headless helpers: frames of `frameTime` real seconds.
  void RunFrames(int frames, double frameTime = 1.0 / 60.0);
  // Runs frames until `seconds` of game time have passed since the scene's load, or `stop` says so.
  void RunUntil(double seconds, double frameTime = 1.0 / 60.0, const std::function<bool()>& stop = {});
  std::function<void()> tickHook;   // after each physics tick (the display records poses there)
  std::function<void()> inputHook;  // after the input poll, before Update
  std::function<void()> renderHook;
  bool inFrame() const { return inFrame_; }

  // The application went to the background (true: its window lost the focus or was minimised)
  // or came back to the front (false). The windowed front end announces each change once;
  // headless runs never do (a test announces it itself).
  Signal<bool> onApplicationPause;

  // The game asks to end (the quit confirmation's yes, the kill switch): the front end stops
  // after the current frame. Nothing else changes; the stores are already written.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  void LoadNow(const std::string& name);

  EngineConfig config_;
  Time time_;
  Input input_;
  Log log_;
  EventStream events_;
  Services services_;
  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> scene_;
  std::optional<std::string> pendingLoad_;
  std::uint64_t loadCount_ = 0;
  bool inFrame_ = false;
  bool quitRequested_ = false;
};

}  // namespace platform
