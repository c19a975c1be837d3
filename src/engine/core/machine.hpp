#pragma once
// What the process may use of the machine, and how it hands memory back.

namespace engine {

// The cores this process may run on: fewer than the machine has when it is pinned to
// some of them (taskset, a container's CPU set). At least 1.
int UsableCores();

// From now on, blocks above two megabytes go back to the system when freed, instead of
// the allocator keeping them for later: a burst of large buffers (the generated art's
// wide canvases and sample buffers) leaves no lasting footprint, while the many smaller
// canvases reuse the heap.
void ReturnLargeBlocksWhenFreed();

}  // namespace engine
