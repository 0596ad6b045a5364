#pragma once
// Services: engine-wide objects that game code reaches by type through the engine (the game's
// stores, for instance). No hidden globals: a test builds an engine with the services it wants.
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace platform {

class Services {
 public:
  template <class T>
  void Set(std::shared_ptr<T> service) {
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
