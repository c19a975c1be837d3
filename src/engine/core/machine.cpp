#include "engine/core/machine.hpp"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <malloc.h>
#include <sched.h>
#endif

namespace engine {

int UsableCores() {
#ifdef __linux__
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(CPU_COUNT(&cores), 1);
#endif
  return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

void ReturnLargeBlocksWhenFreed() {
#ifdef __GLIBC__
  // A fixed threshold also stops glibc from raising it to the size of each block freed.
  mallopt(M_MMAP_THRESHOLD, 2 * 1024 * 1024);
#endif
}

}  // namespace engine
