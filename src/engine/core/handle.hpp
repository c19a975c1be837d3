#pragma once
// Checked links to objects and components that can die: a slot and a generation.
// A link whose target was destroyed reads as null instead of dangling.
#include <cstdint>
#include <vector>

namespace engine {

class SlotTable {
 public:
  struct Id {
    uint32_t slot = 0;
    uint32_t generation = 0;
  };

  Id Acquire(void* target);
  void Release(Id id);
  void* Get(Id id) const {
    if (id.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.slot];
    return s.generation == id.generation ? s.target : nullptr;
  }

 private:
  struct Slot {
    void* target = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target, const SlotTable* table, SlotTable::Id id)
      : target_(target), table_(table), id_(id) {}

  T* Get() const { return table_ && table_->Get(id_) ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const {
    return table_ == o.table_ && id_.slot == o.id_.slot && id_.generation == o.id_.generation;
  }

  template <class U>
  Ref<U> As() const {
    return Ref<U>(static_cast<U*>(target_), table_, id_);
  }

 private:
  T* target_ = nullptr;
  const SlotTable* table_ = nullptr;
  SlotTable::Id id_{};
};

}  // namespace engine
