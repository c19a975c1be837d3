#ifdef __linux__
#include <malloc.h>
#endif

#include "app/options.hpp"
#include "app/runners.hpp"

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Large blocks (the art's canvases and sample buffers) go back to the system when
  // freed, instead of the threshold rising to their size and the heap keeping them.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  app::RunOptions options;
  if (auto exitCode = app::ParseOptions(argc, argv, options)) return *exitCode;
  return options.headless ? app::RunHeadless(options) : app::RunWindowed(options);
}
