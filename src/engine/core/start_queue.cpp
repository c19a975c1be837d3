/*
 * Holds woken components until their Start, with a bit in each component telling whether it is
 * queued.
 */
#include "engine/core/start_queue.hpp"

#include "engine/core/component.hpp"

namespace engine {

void StartQueue::Add(Component& component) {
  component.listedIn_ |= Component::kUnstartedList;
  const size_t at = order_.Insert(component);
  // Behind the running pass's place: the pass has gone by, and moves up one.
  if (cursor_ != kNoPass && at <= cursor_) ++cursor_;
}

void StartQueue::Remove(Component& component) {
  // The bit spares a search for components that are not queued.
  if (!(component.listedIn_ & Component::kUnstartedList)) return;
  if (size_t at = order_.Find(component); at != CreationOrder::npos) Drop(at);
}

bool StartQueue::Ready(const Component& component) {
  return !component.started_ && component.isActiveAndEnabled();
}

// A disabled component is neither ready nor done, so it keeps its place for a later pass.
bool StartQueue::Done(const Component& component) {
  return component.started_ || component.destroyed_;
}

// Leaves an empty slot, so the pass's index still fits until Compact.
void StartQueue::Drop(size_t index) {
  order_.at(index)->listedIn_ &= ~Component::kUnstartedList;
  order_.Empty(index);
}

}  // namespace engine
