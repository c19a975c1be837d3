#include "engine/core/hook_list.hpp"

#include <algorithm>

#include "engine/core/component.hpp"

namespace engine {

void HookList::Add(Component& component) {
  Compact();
  component.listedIn_ |= bit_;
  if (items_.empty() || items_.back()->creation_ < component.creation_) {
    items_.push_back(&component);
    return;
  }
  // Started later than a younger component (it was inactive at first).
  auto at = std::upper_bound(items_.begin(), items_.end(), component.creation_,
                             [](uint64_t n, const Component* c) { return n < c->creation_; });
  items_.insert(at, &component);
}

void HookList::Remove(Component& component) {
  if (!(component.listedIn_ & bit_)) return;
  component.listedIn_ &= ~bit_;
  auto it = std::find(items_.begin(), items_.end(), &component);
  if (it == items_.end()) return;
  *it = nullptr;
  holes_ = true;
}

void HookList::Run() {
  // Index loop over the pass's first count: hooks may make components, but only a
  // Start pass lists new ones.
  const size_t n = items_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = items_[i];
    if (!c || !c->isActiveAndEnabled()) continue;
    (c->*hook_)();
    if (c->emptyHooks_ & bit_) {
      c->listedIn_ &= ~bit_;
      items_[i] = nullptr;
      holes_ = true;
    }
  }
  Compact();
}

void HookList::Compact() {
  if (!holes_) return;
  std::erase(items_, nullptr);
  holes_ = false;
}

}  // namespace engine
