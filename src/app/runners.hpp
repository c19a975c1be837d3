#pragma once
#include "app/options.hpp"

namespace app {
// Fixed 1/60 s frames as fast as the CPU allows; no window, no audio device.
int RunHeadless(const RunOptions& options);
// A window with OpenGL; falls back to headless where the window cannot be made.
int RunWindowed(const RunOptions& options);
}  // namespace app
