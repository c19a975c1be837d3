/*
 * Keeps components sorted by creation number, so insertion and lookup can use binary search.
 */
#include "engine/core/creation_order.hpp"

#include <algorithm>

#include "engine/core/component.hpp"

namespace engine {

size_t CreationOrder::Insert(Component& component) {
  const Item item{component.creation_, &component};
  if (items_.empty() || items_.back().creation < item.creation) {
    items_.push_back(item);
    return items_.size() - 1;
  }
  // Listed later than a younger component (it was inactive at first).
  auto at = std::upper_bound(items_.begin(), items_.end(), item.creation,
                             [](uint64_t n, const Item& i) { return n < i.creation; });
  const auto index = static_cast<size_t>(at - items_.begin());
  // Later slots move up by one, which shifts indices held by a running pass: 5 put into 3, 7 lands
  // at index 1 and moves 7 to 2.
  items_.insert(at, item);
  return index;
}

size_t CreationOrder::Find(const Component& component) const {
  auto at = std::lower_bound(items_.begin(), items_.end(), component.creation_,
                             [](const Item& i, uint64_t n) { return i.creation < n; });
  // An emptied slot still matches by number, but its null pointer gives npos.
  if (at == items_.end() || at->component != &component) return npos;
  return static_cast<size_t>(at - items_.begin());
}

void CreationOrder::Empty(size_t index) {
  // The creation number stays, so searches still work before Compact.
  items_[index].component = nullptr;
  holes_ = true;
}

void CreationOrder::Compact() {
  if (!holes_) return;
  std::erase_if(items_, [](const Item& i) { return !i.component; });
  holes_ = false;
}

}  // namespace engine
