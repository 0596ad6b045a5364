#pragma once
// Services: engine-wide objects that game code reaches by type through the engine (the game's
// stores, for instance). No hidden globals: a test builds an engine with the services it wants.
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace platform {

class Services {
 public:
  // The type is spelled out (Set<LocalClock>(clock)), so a derived object is filed under the
  // interface it serves, never under its own type by accident.
  template <class T>
  void Set(std::type_identity_t<std::shared_ptr<T>> service) {
    map_[std::type_index(typeid(T))] = std::static_pointer_cast<void>(std::move(service));
  }
  template <class T>
  T* Get() const {
    auto it = map_.find(std::type_index(typeid(T)));
    return it == map_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  void Remove() { map_.erase(std::type_index(typeid(T))); }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> map_;
};

}  // namespace platform
