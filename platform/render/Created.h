#pragma once
// Created: what the render module's factories return, an object or the reason there is none.
//
// Opening a window, compiling shaders or making GPU objects can fail on a player's machine (no
// display, an old driver). Those failures are part of normal life, not crashes: the factory
// gives back either the object or one readable message, never both.
#include <memory>
#include <string>
#include <utility>

namespace platform {

template <class T>
struct Created {
  std::unique_ptr<T> object;
  std::string error;  // empty when `object` is set

  static Created Fail(std::string why) {
    Created c;
    c.error = std::move(why);
    return c;
  }
  bool ok() const { return object != nullptr; }
  explicit operator bool() const { return ok(); }
  T* operator->() const { return object.get(); }
  T& operator*() const { return *object; }
};

}  // namespace platform
