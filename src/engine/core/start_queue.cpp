#include "engine/core/start_queue.hpp"

#include <algorithm>

#include "engine/core/component.hpp"

namespace engine {

void StartQueue::Add(Component& component) {
  component.listedIn_ |= Component::kUnstartedList;
  const Item item{component.creation_, &component};
  if (items_.empty() || items_.back().creation < item.creation) {
    items_.push_back(item);
    return;
  }
  auto at = std::upper_bound(items_.begin(), items_.end(), item.creation,
                             [](uint64_t n, const Item& i) { return n < i.creation; });
  // Behind the running pass's place: the pass has gone by, and moves up one.
  if (cursor_ != kNoPass && static_cast<size_t>(at - items_.begin()) <= cursor_) ++cursor_;
  items_.insert(at, item);
}

void StartQueue::Remove(Component& component) {
  if (!(component.listedIn_ & Component::kUnstartedList)) return;
  auto at = std::lower_bound(items_.begin(), items_.end(), component.creation_,
                             [](const Item& i, uint64_t n) { return i.creation < n; });
  if (at != items_.end() && at->component == &component) Drop(at - items_.begin());
}

bool StartQueue::Ready(const Component& component) {
  return !component.started_ && component.isActiveAndEnabled();
}

bool StartQueue::Done(const Component& component) {
  return component.started_ || component.destroyed_;
}

void StartQueue::Drop(size_t index) {
  items_[index].component->listedIn_ &= ~Component::kUnstartedList;
  items_[index].component = nullptr;
  holes_ = true;
}

void StartQueue::Compact() {
  if (!holes_) return;
  std::erase_if(items_, [](const Item& i) { return !i.component; });
  holes_ = false;
}

}  // namespace engine
