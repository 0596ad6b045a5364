#pragma once
// Ref<T>: a safe handle to a scene object or component.
//
// Objects and components are owned by their scene; everything else refers to them through Ref,
// which reads as empty once the target has been destroyed (at the end of the frame in which
// Destroy was called) or its scene unloaded. The game's published instances
// (`Game_Manager.instance` ...) are Refs, so they clear themselves with their scene.
// A raw pointer taken from a Ref stays valid until the end of the current frame.
#include <memory>
#include <type_traits>

namespace platform {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const std::shared_ptr<U>& p) : ptr_(p) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : ptr_(other.weak()) {}
  // From a raw pointer to an object that the scene owns (components and objects derive from
  // enable_shared_from_this through their base).
  Ref(T* raw) {
    if (raw) ptr_ = std::static_pointer_cast<T>(raw->SharedFromThis());
  }

  T* get() const { return ptr_.expired() ? nullptr : ptr_.lock().get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { ptr_.reset(); }
  const std::weak_ptr<T>& weak() const { return ptr_; }

 private:
  std::weak_ptr<T> ptr_;
};

}  // namespace platform
