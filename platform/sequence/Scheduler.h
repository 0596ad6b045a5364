#pragma once
// Scheduler: runs the timed sequences and delayed calls of one scene.
//
// Each running sequence is an entry with its owner, its name and what it waits for. The frame
// loop asks the scheduler to resume, at the right moments, the entries whose wait is over:
// ResumeFixedUpdate() inside each physics tick, ResumeFrame() after Update (game-time,
// real-time, next-frame and until waits, then due delayed calls), ResumeEndOfFrame() after
// LateUpdate. An entry filed during a pass is not resumed in that same pass, so "wait a frame"
// always means the next frame. Stopping marks an entry; its coroutine frame is destroyed when the
// scheduler next sweeps (never while it is running).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sequence/Sequence.h"

namespace platform {

class Component;
class Time;

class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void Start(Component& owner, std::string name, Sequence seq);
  void Stop(const Component& owner, std::string_view name);
  void StopAll(const Component& owner);
  bool IsRunning(const Component& owner, std::string_view name) const;
  std::size_t runningCount() const;

  void Invoke(Component& owner, std::string name, double delay, std::function<void()> fn, double repeat);
  void CancelInvoke(const Component& owner, std::string_view name);
  void CancelAllInvokes(const Component& owner);
  bool IsInvoking(const Component& owner, std::string_view name) const;

  void ResumeFixedUpdate();
  void ResumeFrame();
  void ResumeEndOfFrame();
  void Clear();

 private:
  struct Entry {
    const Component* owner = nullptr;
    std::string name;
    Sequence::Handle handle;
    WaitKind kind = WaitKind::None;
    double until = 0.0;          // for time waits
    std::uint64_t pass = 0;      // pass in which the wait was filed
    std::uint64_t frame = 0;     // frame in which the wait was filed
    std::uint64_t tick = 0;      // first physics tick that may resume a WaitForFixedUpdate
    std::function<bool()> predicate;
    bool stopped = false;
    bool running = false;
  };
  struct Call {
    const Component* owner = nullptr;
    std::string name;
    double due = 0.0;
    double repeat = 0.0;
    std::function<void()> fn;
    bool cancelled = false;
  };

  // Resumes one entry and files its next wait; false when it has finished.
  void Step(Entry& e);
  void File(Entry& e);
  void ResumeWhere(const std::function<bool(const Entry&)>& due);
  void Sweep();

  const Time& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Call>> calls_;
  std::uint64_t pass_ = 1;
};

}  // namespace platform
