#pragma once
// Signal<Args...>: a listener list. A widget's events (a button's onClick, a slider's
// onValueChanged, pointer down and up) are signals, and so is what a lower part of the game
// announces for the parts above it to hear (the lap counter's "a car started a lap"): the lower
// part never needs to know who listens.
//
// Listeners run in the order they were added. Invoke runs over a snapshot of the list, so a
// listener that adds or removes listeners (or clears the list) changes what the next Invoke
// calls, never the one in progress. AddListener returns an id for RemoveListener, since
// std::function values cannot be compared.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;

  ListenerId AddListener(Listener fn) {
    const ListenerId id = ++lastId_;
    listeners_.push_back({id, std::move(fn)});
    return id;
  }
  // True when a listener with that id was there.
  bool RemoveListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->id == id) {
        listeners_.erase(it);
        return true;
      }
    return false;
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  ListenerId lastId_ = 0;
};

}  // namespace platform
