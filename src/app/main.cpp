#include "app/options.hpp"
#include "app/runners.hpp"
#include "engine/core/machine.hpp"

int main(int argc, char** argv) {
  engine::ReturnLargeBlocksWhenFreed();
  app::RunOptions options;
  if (auto exitCode = app::ParseOptions(argc, argv, options)) return *exitCode;
  return options.headless ? app::RunHeadless(options) : app::RunWindowed(options);
}
