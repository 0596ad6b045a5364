#pragma once
// Tweens: values, UI elements and objects animated over time (menu pages sliding in, a button
// popping, a panel fading, a wheel turning to a stop).
//
// A Tweens component on any scene object runs the animations it was given, once a frame in its
// Update. Each tween moves one value from where it is when the tween begins (after its delay)
// to the asked end value over `duration` seconds, shaped by an easing curve, and writes it each
// frame; at the end it writes the exact end value, then calls its completion callback.
//
//   tweens->Move(*panel, Vector2(0, 0), 0.4f).SetEase(Ease::OutBack).SetOnComplete([&] { ... });
//   tweens->Value(0, 1, 2, [&](float v) { fill->SetFillAmount(v); }).SetUnscaledTime();
//
// The returned Tween is configured straight away (it belongs to the component; keep its id(),
// not the reference). Clocks: game time by default, so a tween stands still at time scale 0;
// SetUnscaledTime runs it in real time (a pause menu). Loops: Loop starts again from the first
// value, PingPong runs back and forth; a count of -1 runs for ever, and onComplete runs once all
// the passes are done.
//
// Lifetime: a tween ends silently (no callback) when the object or component it animates is
// destroyed, and with the Tweens component itself. Cancel(id) stops one where it is;
// Cancel(id, true) first jumps it to its end value and runs its completion. CancelAll(object)
// stops every tween animating that object. A tween started from a callback begins in the next
// frame's pass, so a chain of tweens never runs two steps in one frame.
//
// Easing curves map 0..1 to a value that starts at 0 and ends at 1; Back and Elastic overshoot
// in between.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace platform {

class GameObject;
class Image;
class RectTransform;

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  OutBounce,
  OutElastic,
};

float EaseValue(Ease ease, float t);

enum class TweenLoop { Once, Loop, PingPong };

class Tween {
 public:
  Tween& SetEase(Ease e) { ease_ = e; return *this; }
  Tween& SetDelay(float seconds) { delay_ = seconds > 0.0f ? seconds : 0.0f; return *this; }
  Tween& SetUnscaledTime(bool on = true) { unscaled_ = on; return *this; }
  // `passes` after the first: -1 for ever.
  Tween& SetLoop(TweenLoop mode, int passes = -1) { loop_ = mode; passes_ = passes; return *this; }
  Tween& SetOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }
  std::uint64_t id() const { return id_; }

 private:
  friend class Tweens;
  std::uint64_t id_ = 0;
  Ref<GameObject> target;  // the animated object (empty for a plain value)
  std::function<bool()> alive;       // the animated component still exists
  std::function<void()> begin;       // reads the start value
  std::function<void(float)> apply;  // writes the value at eased progress 0..1
  float duration_ = 0.0f;
  float delay_ = 0.0f;
  float elapsed_ = 0.0f;
  bool started_ = false;
  bool unscaled_ = false;
  bool reverse_ = false;
  Ease ease_ = Ease::Linear;
  TweenLoop loop_ = TweenLoop::Once;
  int passes_ = 0;
  std::function<void()> onComplete_;
};

class Tweens : public Component {
 public:
  // A plain value from `from` to `to`, handed to `onUpdate` every frame. With `owner` the tween
  // ends with that object.
  Tween& Value(float from, float to, float duration, std::function<void(float)> onUpdate, GameObject* owner = nullptr);
  // A UI element's anchoredPosition.
  Tween& Move(RectTransform& element, Vector2 to, float duration);
  // An object's local position, scale and rotation (the rotation by the shortest arc).
  Tween& MoveLocal(GameObject& object, Vector3 to, float duration);
  Tween& ScaleLocal(GameObject& object, Vector3 to, float duration);
  Tween& RotateLocal(GameObject& object, Quaternion to, float duration);
  // An image's colour (alpha included: a fade).
  Tween& Color(Image& image, Vector4 to, float duration);

  // False when no tween has that id (finished, cancelled or never made).
  bool Cancel(std::uint64_t id, bool complete = false);
  int CancelAll(const GameObject& object);
  bool IsTweening(const GameObject& object) const;
  bool IsRunning(std::uint64_t id) const;
  int activeCount() const { return static_cast<int>(tweens_.size()); }

 protected:
  void Update() override;

 private:
  Tween& Add(float duration);
  template <class V, class Get, class Set>
  Tween& TransformTween(GameObject& object, V to, float duration, Get get, Set set);
  static void Finish(Tween& t);

  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<std::unique_ptr<Tween>> graveyard_;  // cancelled during a pass, freed after it
  bool updating_ = false;
  std::uint64_t nextId_ = 1;
};

}  // namespace platform
