#include "fuzz/common.hpp"

#include <cstdio>

#include "engine/core/log.hpp"

// libFuzzer's own lines stay readable; the log still reaches its other sinks.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetStderr(false);
  return 0;
}

void Broken(const char* rule) {
  std::fprintf(stderr, "broken: %s\n", rule);
  __builtin_trap();
}
