#pragma once
// A list of handlers added and removed in code. Adding returns a handle that removes
// exactly that handler; handlers may add or remove handlers while the event runs.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"

namespace engine::ui {

struct ListenerHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const ListenerHandle&) const = default;
};

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerHandle AddListener(Listener listener) {
    if (!listener) {
      Log("UI event: an empty handler was not added");
      return {};
    }
    listeners_.push_back({++lastId_, std::move(listener)});
    return {lastId_};
  }
  // False when the handle was not (or no longer) on the list.
  bool RemoveListener(ListenerHandle handle) {
    for (Entry& e : listeners_) {
      if (e.id == handle.id && e.fn) {
        e.fn = nullptr;
        Compact();
        return true;
      }
    }
    return false;
  }
  void RemoveAllListeners() {
    for (Entry& e : listeners_)
      e.fn = nullptr;
    Compact();
  }
  int listenerCount() const {
    int n = 0;
    for (const Entry& e : listeners_)
      n += e.fn ? 1 : 0;
    return n;
  }

  // Calls the handlers present when the call starts, in the order they were added;
  // one removed meanwhile is skipped.
  void Invoke(Args... args) {
    ++depth_;
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
      if (listeners_[i].fn) {
        Listener fn = listeners_[i].fn;  // a copy: the handler may remove itself
        fn(args...);
      }
    }
    --depth_;
    Compact();
  }

 private:
  struct Entry {
    uint64_t id;
    Listener fn;
  };
  void Compact() {
    if (depth_ == 0) std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
  }

  std::vector<Entry> listeners_;
  uint64_t lastId_ = 0;
  int depth_ = 0;
};

}  // namespace engine::ui
