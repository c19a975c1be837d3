/*
 * Calls the frame function back to back, blocking until it stops.
 */
#include "engine/window/main_loop.hpp"

namespace engine {

void RunMainLoop(std::function<bool()> frame, std::function<void()> finish) {
  while (frame()) {
  }
  finish();
}

}  // namespace engine
