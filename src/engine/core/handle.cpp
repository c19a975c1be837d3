/*
 * Hands out numbered slots and takes them back for reuse; raising the generation on release makes
 * every earlier Id of that slot stale, so releasing twice does nothing.
 */
#include "engine/core/handle.hpp"

namespace engine {

SlotTable::Id SlotTable::Acquire(void* target) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].target = target;
  return {index, slots_[index].generation};
}

void SlotTable::Release(Id id) {
  if (id.slot >= slots_.size() || slots_[id.slot].generation != id.generation) return;
  Slot& s = slots_[id.slot];
  s.target = nullptr;
  ++s.generation;
  free_.push_back(id.slot);
}

}  // namespace engine
