/*
 * Switches a component on and off and forwards its requests to the scene and engine. Every
 * accessor starts from gameObject_, so that must be set before any is used. Sequences and delayed
 * calls go to the scene's scheduler, with this component passed as their owner.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace platform {

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // The new setting is already stored, but no callback runs while the component is not awake,
  // inactive or destroyed.
  if (!awake_ || !gameObject_->activeInHierarchy() || destroyed_) return;
  if (e && !onEnabled_) {
    // Set before the callback, so a nested SetEnabled call sees the current state and OnEnable is
    // not repeated.
    onEnabled_ = true;
    OnEnable();
    scene().QueueStart(*this);
  } else if (!e && onEnabled_) {
    onEnabled_ = false;
    OnDisable();
  }
}

Scene& Component::scene() const { return gameObject_->scene(); }
Engine& Component::engine() const { return scene().engine(); }
Time& Component::time() const { return engine().time(); }
Input& Component::input() const { return engine().input(); }
Random& Component::random() const { return scene().random(); }
Log& Component::log() const { return engine().log(); }
EventStream& Component::events() const { return engine().events(); }
Services& Component::services() const { return engine().services(); }

void Component::StartSequence(std::string name, Sequence seq) {
  // Needs an active object, though a disabled component on one may still start a sequence.
  if (destroyed_ || !gameObject_->activeInHierarchy()) {
    log().Warn("Sequence \"" + name + "\" not started: object \"" + gameObject_->name() + "\" is inactive");
    return;
  }
  scene().scheduler().Start(*this, std::move(name), std::move(seq));
}
void Component::StopSequence(std::string_view name) { scene().scheduler().Stop(*this, name); }
void Component::StopAllSequences() { scene().scheduler().StopAll(*this); }
bool Component::IsSequenceRunning(std::string_view name) const { return scene().scheduler().IsRunning(*this, name); }

void Component::Invoke(std::string name, float delay, std::function<void()> fn, float repeatRate) {
  // Unlike StartSequence, this accepts a component on an inactive object.
  if (destroyed_) return;
  scene().scheduler().Invoke(*this, std::move(name), delay, std::move(fn), repeatRate);
}
void Component::CancelInvoke(std::string_view name) { scene().scheduler().CancelInvoke(*this, name); }
void Component::CancelAllInvokes() { scene().scheduler().CancelAllInvokes(*this); }
bool Component::IsInvoking(std::string_view name) const { return scene().scheduler().IsInvoking(*this, name); }

}  // namespace platform
