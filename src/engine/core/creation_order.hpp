#pragma once
// Components kept in their creation order. A slot is emptied in place, so indices hold
// while a pass runs, and closed by Compact.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class CreationOrder {
 public:
  static constexpr size_t npos = SIZE_MAX;

  // Puts the component at its place and returns that index.
  size_t Insert(Component& component);
  // The component's index, or npos.
  size_t Find(const Component& component) const;
  void Empty(size_t index);
  void Compact();

  size_t size() const { return items_.size(); }
  Component* at(size_t index) const { return items_[index].component; }
  uint64_t creationAt(size_t index) const { return items_[index].creation; }

 private:
  struct Item {
    uint64_t creation;
    Component* component;  // null once emptied
  };
  std::vector<Item> items_;
  bool holes_ = false;
};

}  // namespace engine
