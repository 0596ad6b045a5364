/*
 * Keeps sequences and delayed calls in two lists and moves them on when the frame loop asks. Start
 * hands a coroutine to a new entry and runs it through Step, which resumes it and lets File record
 * its next wait. The Resume methods share ResumeWhere, which steps the entries their test finds
 * due and then sweeps. Stopping and cancelling only set flags, because a walk over the lists may
 * be under way at that moment.
 */
#include "platform/sequence/Scheduler.h"

#include <algorithm>

#include "platform/time/Time.h"

namespace platform {

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  for (auto& e : entries_)
    if (e->handle) e->handle.destroy();
  entries_.clear();
  calls_.clear();
}

void Scheduler::Start(Component& owner, std::string name, Sequence seq) {
  auto h = seq.Release();
  if (!h) return;
  // Each entry has its own heap block, so ref stays valid when the first step of the sequence
  // starts others and entries_ grows.
  auto e = std::make_unique<Entry>();
  e->owner = &owner;
  e->name = std::move(name);
  e->handle = h;
  Entry& ref = *e;
  entries_.push_back(std::move(e));
  Step(ref);
}

void Scheduler::Step(Entry& e) {
  if (e.stopped || !e.handle || e.handle.done()) return;
  e.running = true;
  e.handle.resume();
  e.running = false;
  auto& promise = e.handle.promise();
  if (promise.error) {
    auto err = promise.error;
    promise.error = nullptr;
    // The entry is marked before the error leaves, so it is not resumed again and a later sweep
    // frees its coroutine frame.
    e.stopped = true;
    std::rethrow_exception(err);
  }
  if (e.handle.done()) {
    e.stopped = true;
    return;
  }
  File(e);
}

void Scheduler::File(Entry& e) {
  auto& w = e.handle.promise().wait;
  e.kind = w.kind;
  e.pass = pass_;
  e.frame = time_.frameCount();
  // Filed inside a fixed step with the count at 10, the wait needs tick 11; filed outside one,
  // tick 10 will do.
  e.tick = time_.fixedTickCount() + (time_.inFixedStep() ? 1 : 0);
  e.predicate = std::move(w.predicate);
  switch (w.kind) {
    case WaitKind::GameSeconds: e.until = time_.time() + w.seconds; break;
    case WaitKind::RealSeconds: e.until = time_.unscaledTime() + w.seconds; break;
    default: e.until = 0.0; break;
  }
  w = WaitRequest{};
}

void Scheduler::ResumeWhere(const std::function<bool(const Entry&)>& due) {
  // An entry filed between passes 5 and 6 carries 5 and can be resumed in pass 6; one filed during
  // pass 6 carries 6 and is skipped until pass 7.
  const std::uint64_t thisPass = ++pass_;
  // Entries may be added while we walk (new sequences); index-based walking sees them, but the pass
  // check keeps anything filed during this pass for a later one.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.stopped || e.running || e.pass >= thisPass) continue;
    if (due(e)) Step(*entries_[i]);
  }
  Sweep();
}

void Scheduler::ResumeFixedUpdate() {
  const std::uint64_t tick = time_.fixedTickCount();
  ResumeWhere([tick](const Entry& e) { return e.kind == WaitKind::FixedUpdate && tick >= e.tick; });
}

void Scheduler::ResumeFrame() {
  const double now = time_.time();
  const double real = time_.unscaledTime();
  const std::uint64_t frame = time_.frameCount();
  ResumeWhere([&](const Entry& e) {
    // Every frame-step wait resumes in a later frame than the one it was filed in.
    if (e.frame >= frame) return false;
    switch (e.kind) {
      case WaitKind::NextFrame: return true;
      case WaitKind::GameSeconds: return now + 1e-9 >= e.until;
      case WaitKind::RealSeconds: return real + 1e-9 >= e.until;
      case WaitKind::Until: return e.predicate && e.predicate();
      default: return false;
    }
  });
  // Delayed calls due by now, in the order they were made.
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    Call& c = *calls_[i];
    if (c.cancelled || now + 1e-9 < c.due) continue;
    auto fn = c.fn;  // the call may cancel itself or add calls
    // The next due time counts from the old one, not from now, so a late frame causes no drift.
    // Due at 1.0 with repeat 0.5, a frame at 2.2 runs it once and leaves it due at 1.5, so the
    // next frame runs it again.
    if (c.repeat > 0.0)
      c.due += c.repeat;
    else
      c.cancelled = true;
    fn();
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const auto& c) { return c->cancelled; }), calls_.end());
}

void Scheduler::ResumeEndOfFrame() {
  ResumeWhere([](const Entry& e) { return e.kind == WaitKind::EndOfFrame; });
}

void Scheduler::Sweep() {
  auto it = std::remove_if(entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) {
    // A stopped entry whose coroutine is still on the call stack stays until a later sweep, since
    // destroying a coroutine that is not suspended is undefined.
    if (!e->stopped || e->running) return false;
    if (e->handle) e->handle.destroy();
    return true;
  });
  entries_.erase(it, entries_.end());
}

void Scheduler::Stop(const Component& owner, std::string_view name) {
  for (auto& e : entries_)
    if (e->owner == &owner && e->name == name) e->stopped = true;
}

void Scheduler::StopAll(const Component& owner) {
  for (auto& e : entries_)
    if (e->owner == &owner) e->stopped = true;
}

bool Scheduler::IsRunning(const Component& owner, std::string_view name) const {
  for (const auto& e : entries_)
    if (e->owner == &owner && e->name == name && !e->stopped) return true;
  return false;
}

std::size_t Scheduler::runningCount() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

void Scheduler::Invoke(Component& owner, std::string name, double delay, std::function<void()> fn, double repeat) {
  auto c = std::make_unique<Call>();
  c->owner = &owner;
  c->name = std::move(name);
  // A negative delay counts as zero; a repeat of zero or less makes the call run once.
  c->due = time_.time() + std::max(0.0, delay);
  c->repeat = repeat;
  c->fn = std::move(fn);
  calls_.push_back(std::move(c));
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view name) {
  for (auto& c : calls_)
    if (c->owner == &owner && c->name == name) c->cancelled = true;
}

void Scheduler::CancelAllInvokes(const Component& owner) {
  for (auto& c : calls_)
    if (c->owner == &owner) c->cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
  for (const auto& c : calls_)
    if (c->owner == &owner && c->name == name && !c->cancelled) return true;
  return false;
}

}  // namespace platform
