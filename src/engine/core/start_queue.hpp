#pragma once
// The components that woke and wait for their Start, in creation order. Components
// that never woke (their object was never active) cannot start and are not here, so
// a Start pass looks only at the few that may start.
#include <cstddef>
#include <cstdint>

#include "engine/core/creation_order.hpp"

namespace engine {

class Component;

class StartQueue {
 public:
  // Takes a component as it wakes, at its place in creation order; during a pass it
  // starts in that pass if its place is still ahead.
  void Add(Component& component);
  // Lets go of a component about to be freed.
  void Remove(Component& component);
  // One pass in creation order: start(c) for each component that has not started and
  // is active and enabled when its turn comes. Components made from madeBefore on
  // (during the pass) wait for the next one.
  template <class Start>
  void Run(uint64_t madeBefore, Start&& start) {
    // Index loop: a Start may wake components, which Add puts in their place and,
    // when that is behind the pass, moves cursor_ up to stay on this one.
    for (cursor_ = 0; cursor_ < order_.size(); ++cursor_) {
      if (order_.creationAt(cursor_) >= madeBefore) break;
      Component* c = order_.at(cursor_);
      if (!c) continue;
      if (Ready(*c)) start(*c);
      if (Done(*c)) Drop(cursor_);
    }
    cursor_ = kNoPass;
    Compact();
  }
  // Closes the slots that started, destroyed and freed components left.
  void Compact() { order_.Compact(); }

  size_t size() const { return order_.size(); }

 private:
  static constexpr size_t kNoPass = SIZE_MAX;

  static bool Ready(const Component& component);
  static bool Done(const Component& component);
  void Drop(size_t index);

  CreationOrder order_;
  size_t cursor_ = kNoPass;  // the pass's place, while one runs
};

}  // namespace engine
