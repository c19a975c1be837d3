#include "engine/core/hook_list.hpp"

#include "engine/core/component.hpp"

namespace engine {

void HookList::Add(Component& component) {
  component.listedIn_ |= bit_;
  order_.Insert(component);
}

void HookList::Remove(Component& component) {
  if (!(component.listedIn_ & bit_)) return;
  if (size_t at = order_.Find(component); at != CreationOrder::npos) Drop(at);
}

void HookList::Run() {
  // Index loop over the pass's first count: hooks may make components, but only a
  // Start pass lists new ones.
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = order_.at(i);
    if (!c || !c->isActiveAndEnabled()) continue;
    (c->*hook_)();
    if (c->emptyHooks_ & bit_) Drop(i);
  }
  Compact();
}

void HookList::Drop(size_t index) {
  order_.at(index)->listedIn_ &= ~bit_;
  order_.Empty(index);
}

}  // namespace engine
