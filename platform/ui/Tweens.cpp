/*
 * Runs timed changes of numbers, positions, scales, rotations and colours. The factory methods
 * file a tween through Add and give it callbacks: begin reads the start value, apply writes the
 * blend for a factor, and alive, where set, tells whether the target still exists. Update advances
 * the tweens, eases their progress and runs completions after the pass. While it runs, cancelled
 * tweens leave empty slots and wait in graveyard_, so neither the loop's index nor its current
 * pointer breaks.
 */
#include "platform/ui/Tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// Maps progress 0..1 to a blend factor that starts at 0 and ends at 1. Between the ends, Back and
// Elastic leave that range: InBack at 0.5 gives about -0.088.
float EaseValue(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float kBack = 1.70158f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * std::pow(1.0f - t, 3.0f);
    case Ease::InSine: return 1.0f - std::cos(t * math::Pi * 0.5f);
    case Ease::OutSine: return std::sin(t * math::Pi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * math::Pi));
    case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
    case Ease::InOutBack: {
      const float k = kBack * 1.525f;
      if (t < 0.5f) return 2.0f * t * t * ((k + 1.0f) * 2.0f * t - k);
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
    }
    case Ease::OutBounce: {
      // Four parabolas that meet at 1, at t = 1/d, 2/d and 2.5/d; the dips between them bottom out
      // at 0.75, 0.9375 and 0.984375.
      constexpr float n = 7.5625f, d = 2.75f;
      if (t < 1.0f / d) return n * t * t;
      if (t < 2.0f / d) { const float u = t - 1.5f / d; return n * u * u + 0.75f; }
      if (t < 2.5f / d) { const float u = t - 2.25f / d; return n * u * u + 0.9375f; }
      const float u = t - 2.625f / d;
      return n * u * u + 0.984375f;
    }
    case Ease::OutElastic:
      // The formula gives about 1.0005 at t = 1, so the ends are returned exactly.
      if (t <= 0.0f || t >= 1.0f) return t;
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * math::Pi / 3.0f)) + 1.0f;
  }
  return t;
}

Tween& Tweens::Add(float duration) {
  auto t = std::make_unique<Tween>();
  t->id_ = nextId_++;
  t->duration_ = std::max(0.0f, duration);
  tweens_.push_back(std::move(t));
  // The tween lives on the heap, so this reference survives growth of the list.
  return *tweens_.back();
}

Tween& Tweens::Value(float from, float to, float duration, std::function<void(float)> onUpdate, GameObject* owner) {
  Tween& t = Add(duration);
  t.target = Ref<GameObject>(owner);
  // Without an owner, alive stays empty and the tween counts as alive until it ends or is
  // cancelled.
  if (owner) {
    Ref<GameObject> keep(owner);
    t.alive = [keep] { return static_cast<bool>(keep); };
  }
  // Update and Finish call begin unchecked, and an empty std::function would throw.
  t.begin = [] {};
  t.apply = [from, to, fn = std::move(onUpdate)](float k) {
    if (fn) fn(from + (to - from) * k);
  };
  return t;
}

Tween& Tweens::Move(RectTransform& element, Vector2 to, float duration) {
  Tween& t = Add(duration);
  Ref<RectTransform> rt(&element);
  t.target = Ref<GameObject>(&element.gameObject());
  t.alive = [rt] { return static_cast<bool>(rt); };
  // Shared by both callbacks: begin fills it and apply reads it. The start is read after any
  // delay, so moves made before then are respected.
  auto from = std::make_shared<Vector2>(0.0f);
  t.begin = [rt, from] { *from = rt->anchoredPosition; };
  t.apply = [rt, from, to](float k) { rt->anchoredPosition = *from + (to - *from) * k; };
  return t;
}

// A tween of one value of an object's transform, read when it begins and written by `set`.
template <class V, class Get, class Set>
Tween& Tweens::TransformTween(GameObject& object, V to, float duration, Get get, Set set) {
  Tween& t = Add(duration);
  Ref<GameObject> o(&object);
  t.target = o;
  t.alive = [o] { return static_cast<bool>(o); };
  auto from = std::make_shared<V>();
  t.begin = [o, from, get] { *from = get(o->transform()); };
  t.apply = [o, from, to, set](float k) { set(o->transform(), *from, to, k); };
  return t;
}

Tween& Tweens::MoveLocal(GameObject& object, Vector3 to, float duration) {
  return TransformTween(
      object, to, duration, [](const Transform& tr) { return tr.localPosition(); },
      [](Transform& tr, const Vector3& a, const Vector3& b, float k) { tr.SetLocalPosition(a + (b - a) * k); });
}

Tween& Tweens::ScaleLocal(GameObject& object, Vector3 to, float duration) {
  return TransformTween(
      object, to, duration, [](const Transform& tr) { return tr.localScale(); },
      [](Transform& tr, const Vector3& a, const Vector3& b, float k) { tr.SetLocalScale(a + (b - a) * k); });
}

Tween& Tweens::RotateLocal(GameObject& object, Quaternion to, float duration) {
  // Unclamped blends (Back, Elastic) overshoot; this shortest-arc slerp takes any factor.
  return TransformTween(
      object, to, duration, [](const Transform& tr) { return tr.localRotation(); },
      [](Transform& tr, const Quaternion& from, Quaternion target, float k) {
        // A quaternion and its negative are the same rotation; flipping the sign picks the shorter
        // arc.
        if (glm::dot(from, target) < 0.0f) target = -target;
        // Rounding can push the dot product just past 1, where acos returns NaN.
        const float angle = std::acos(std::clamp(glm::dot(from, target), -1.0f, 1.0f));
        Quaternion q = target;
        // For nearly equal rotations the sine in the divisor is close to 0, so the target is used
        // as it is.
        if (angle >= 1e-5f) q = (from * std::sin((1.0f - k) * angle) + target * std::sin(k * angle)) / std::sin(angle);
        tr.SetLocalRotation(glm::normalize(q));
      });
}

Tween& Tweens::Color(Image& image, Vector4 to, float duration) {
  Tween& t = Add(duration);
  Ref<Image> img(&image);
  t.target = Ref<GameObject>(&image.gameObject());
  t.alive = [img] { return static_cast<bool>(img); };
  auto from = std::make_shared<Vector4>(1.0f);
  t.begin = [img, from] { *from = img->color; };
  // Overshooting eases could push a channel outside 0..1.
  t.apply = [img, from, to](float k) { img->color = glm::clamp(*from + (to - *from) * k, Vector4(0.0f), Vector4(1.0f)); };
  return t;
}

// Jumps to the end of the current pass, skipping any loops left. A tween still in its delay reads
// its start value first; a PingPong on its way back ends at the start value.
void Tweens::Finish(Tween& t) {
  if (!t.started_) {
    t.begin();
    t.started_ = true;
  }
  t.apply(t.loop_ == TweenLoop::PingPong && t.reverse_ ? 0.0f : 1.0f);
}

// Returns false for an unknown or already removed id. With complete set, the end value is applied
// and onComplete runs, unless the target is gone.
bool Tweens::Cancel(std::uint64_t id, bool complete) {
  auto it = std::find_if(tweens_.begin(), tweens_.end(), [id](const auto& t) { return t && t->id_ == id; });
  if (it == tweens_.end() || !*it) return false;
  std::unique_ptr<Tween> t = std::move(*it);  // out of the list before its callback runs
  // During a pass the emptied slot stays, since erasing it would shift the tweens Update has yet
  // to visit.
  if (!updating_) tweens_.erase(it);
  Tween& ref = *t;
  if (updating_) graveyard_.push_back(std::move(t));  // the pass in progress may still hold it
  if (complete && (!ref.alive || ref.alive())) {
    Finish(ref);
    std::function<void()> done = ref.onComplete_;
    if (done) done();
  }
  return true;
}

// Drops the object's tweens where they stand: no end value is applied and no onComplete runs.
// Returns how many were dropped.
int Tweens::CancelAll(const GameObject& object) {
  int n = 0;
  for (auto& t : tweens_)
    if (t && t->target.get() == &object) {
      if (updating_) graveyard_.push_back(std::move(t));
      t.reset();
      ++n;
    }
  if (!updating_) std::erase_if(tweens_, [](const auto& t) { return !t; });
  return n;
}

bool Tweens::IsTweening(const GameObject& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) { return t && t->target.get() == &object; });
}

// A tween waiting out its delay counts as running; inside its own onComplete it no longer does.
bool Tweens::IsRunning(std::uint64_t id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [id](const auto& t) { return t && t->id_ == id; });
}

void Tweens::Update() {
  const Time& clock = time();
  updating_ = true;
  // Tweens added by callbacks during this pass wait for the next frame.
  const std::size_t count = tweens_.size();
  std::vector<std::uint64_t> done;
  for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
    Tween* t = tweens_[i].get();
    if (!t) continue;
    // A tween whose target is gone is dropped without its onComplete.
    if (t->alive && !t->alive()) {
      graveyard_.push_back(std::move(tweens_[i]));
      continue;
    }
    float dt = t->unscaled_ ? clock.unscaledDeltaTime() : clock.deltaTime();
    if (t->delay_ > 0.0f) {
      const float used = std::min(t->delay_, dt);
      t->delay_ -= used;
      // Time left over from the delay goes to the tween: a delay of 0.1 in a frame of 0.16 starts
      // it 0.06 in.
      dt -= used;
      if (t->delay_ > 0.0f) continue;
    }
    if (!t->started_) {
      t->begin();
      t->started_ = true;
    }
    t->elapsed_ += dt;
    bool ended = false;
    while (true) {
      // Loops because one long frame can finish several passes: 1.2 seconds on a 0.5 second loop
      // ends two and leaves 0.2 for the third.
      if (t->duration_ <= 0.0f || t->elapsed_ >= t->duration_) {
        // A pass is over.
        if (t->loop_ != TweenLoop::Once && t->passes_ != 0) {
          // A negative count is never lowered, so it loops without end.
          if (t->passes_ > 0) --t->passes_;
          t->elapsed_ = t->duration_ > 0.0f ? t->elapsed_ - t->duration_ : 0.0f;
          if (t->loop_ == TweenLoop::PingPong) t->reverse_ = !t->reverse_;
          else t->apply(0.0f);
          // Elapsed time can never fall below a zero duration, so an endless loop would hang here.
          if (t->duration_ <= 0.0f) break;  // a zero-length loop: one pass a frame
          continue;
        }
        ended = true;
      }
      break;
    }
    if (ended) {
      Finish(*t);
      // Ids are kept rather than pointers, because an earlier completion may cancel a later tween,
      // which the search below then skips.
      done.push_back(t->id_);
      continue;
    }
    const float p = t->duration_ > 0.0f ? t->elapsed_ / t->duration_ : 1.0f;
    const float k = EaseValue(t->ease_, t->reverse_ ? 1.0f - p : p);
    t->apply(k);
  }
  // Completions run after the pass, each tween out of the list first; a callback may add,
  // cancel or destroy anything.
  updating_ = false;
  graveyard_.clear();
  std::erase_if(tweens_, [](const auto& t) { return !t; });
  for (std::uint64_t id : done) {
    auto it = std::find_if(tweens_.begin(), tweens_.end(), [id](const auto& t) { return t && t->id_ == id; });
    if (it == tweens_.end()) continue;
    std::unique_ptr<Tween> t = std::move(*it);
    // Removed before the callback, while the local pointer keeps the tween alive until it returns.
    tweens_.erase(it);
    if (t->onComplete_) t->onComplete_();
  }
  std::erase_if(tweens_, [](const auto& t) { return !t; });
}

}  // namespace platform
