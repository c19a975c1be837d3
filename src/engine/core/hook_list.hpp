#pragma once
// The started components that may have one per-frame hook (Update, FixedUpdate or
// LateUpdate), in creation order. One whose class leaves the hook empty drops out the
// first time it is called, so a pass touches only the components that do something.
#include <cstddef>
#include <cstdint>

#include "engine/core/creation_order.hpp"

namespace engine {

class Component;

class HookList {
 public:
  using Hook = void (Component::*)();
  // hookBit: the hook's bit in Component's emptyHooks_ and listedIn_.
  HookList(Hook hook, uint8_t hookBit) : hook_(hook), bit_(hookBit) {}

  // Takes a component that just started, at its place in creation order.
  void Add(Component& component);
  // Lets go of a component about to be freed; its slot empties until Compact.
  void Remove(Component& component);
  // Calls the hook on each active and enabled component listed when the pass began.
  void Run();
  // Closes the slots Remove emptied.
  void Compact() { order_.Compact(); }

  size_t size() const { return order_.size(); }

 private:
  void Drop(size_t index);

  Hook hook_;
  uint8_t bit_;
  CreationOrder order_;
};

}  // namespace engine
