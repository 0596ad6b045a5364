#pragma once
// Timed sequences: C++20 coroutines that a component starts and the scene's Scheduler resumes.
//
//   Sequence Countdown::Blink() {
//     for (int i = 0; i < 3; ++i) {
//       light->SetActive(!light->activeSelf());
//       co_await WaitForSeconds(0.5f);      // game time: stands still at time scale 0
//     }
//   }
//   StartSequence("Blink", Blink());
//
// Waits: WaitForSeconds (scaled game time), WaitForSecondsRealtime (unscaled time, runs on at
// time scale 0), NextFrame (the next frame's sequence step, after Update), WaitForEndOfFrame
// (after LateUpdate of this frame), WaitForFixedUpdate (the next physics tick, after the
// FixedUpdates) and WaitUntil(predicate) (checked once per frame, after Update).
// A sequence runs at once up to its first wait when started. Keep each co_await a statement of its
// own: g++ 12 mishandles temporaries with lambdas that share a full expression with co_await. A
// WaitUntil predicate that captures anything with a destructor (a Ref, a string) is a named local
// passed in, never a lambda written inside the co_await: g++ 12 destroys such a lambda twice.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, FixedUpdate, Until };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0.0;
  std::function<bool()> predicate;
};

class Sequence {
 public:
  struct promise_type {
    WaitRequest wait;
    std::exception_ptr error;
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

namespace detail {
struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept { h.promise().wait = std::move(request); }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitForSeconds(double s) { return {{WaitKind::GameSeconds, s, {}}}; }
inline detail::WaitAwaiter WaitForSecondsRealtime(double s) { return {{WaitKind::RealSeconds, s, {}}}; }
inline detail::WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0.0, {}}}; }
inline detail::WaitAwaiter WaitForEndOfFrame() { return {{WaitKind::EndOfFrame, 0.0, {}}}; }
inline detail::WaitAwaiter WaitForFixedUpdate() { return {{WaitKind::FixedUpdate, 0.0, {}}}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> p) { return {{WaitKind::Until, 0.0, std::move(p)}}; }

}  // namespace platform
