#pragma once
// SceneFader: the fading scene change that every scene switch of the game goes through.
//
// FadeToScene(scene, colour, speed) lays a full-screen cover of that colour over every other UI
// (a canvas of sorting order 100). Its opacity starts at 0 and rises each frame by speed times
// the frame's game seconds (the scaled clock: at time scale 0 a fade stands still, so whoever
// paused the game restores the time scale before asking for a change), clamped at 1. When it
// reaches 1 the named scene is loaded, once, at the end of that frame; in the new scene the
// cover starts opaque and its opacity falls at the same rate to 0, and then it removes itself.
// With speed 1 each half takes one second. While the cover is up it takes every pointer press,
// so nothing below it can be pressed on the way out.
//
// One change at a time: a request made while one runs (fading out or in) is refused and changes
// nothing, as is a request for a scene the engine does not know or a speed that is not positive.
// A scene loaded by other means in the middle of a fade ends the fade: the new scene starts
// clear.
//
// The fader is an engine service, made on first use (SceneFader::Of(engine)); it keeps no
// pointer into any scene, only a handle to its cover, which reads as empty once its scene is gone.
#include <cstdint>
#include <string>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace platform {

class Engine;
class GameObject;
class Scene;

class SceneFader {
 public:
  enum class Phase { Idle, FadingOut, FadingIn };

  explicit SceneFader(Engine& engine);
  ~SceneFader();
  SceneFader(const SceneFader&) = delete;
  SceneFader& operator=(const SceneFader&) = delete;

  // The engine's fader, made and filed as a service on first use.
  static SceneFader& Of(Engine& engine);

  // Starts the change; false (and nothing starts) while one runs, for an unknown scene or for a
  // speed that is not positive.
  bool FadeToScene(const std::string& scene, Vector4 colour = Vector4(0.0f, 0.0f, 0.0f, 1.0f), float speed = 1.0f);

  Phase phase() const { return phase_; }
  bool busy() const { return phase_ != Phase::Idle; }
  // The cover's opacity now, 0 to 1 (0 when idle).
  float alpha() const { return alpha_; }
  const std::string& target() const { return target_; }

  // The cover's frame step, called by its component each frame with the frame's game seconds.
  void Step(float deltaSeconds);

  static constexpr int kSortingOrder = 100;

 private:
  void MakeCover(Scene& scene);
  void SceneLoaded(Scene& scene);
  void Paint();

  Engine& engine_;
  std::uint64_t listener_ = 0;
  Phase phase_ = Phase::Idle;
  std::string target_;
  Vector4 colour_{0.0f, 0.0f, 0.0f, 1.0f};
  float speed_ = 1.0f;
  float alpha_ = 0.0f;
  bool loadAsked_ = false;
  Ref<GameObject> cover_;
};

}  // namespace platform
