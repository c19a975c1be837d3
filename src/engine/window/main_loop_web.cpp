#include <emscripten.h>

#include <memory>
#include <utility>

#include "engine/window/main_loop.hpp"

namespace engine {
namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<void()> finish;
};

void Step(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  std::unique_ptr<Loop> done(loop);
  done->finish();
}

}  // namespace

// At the display's pace (0: the page's animation frames); the call unwinds to the page.
void RunMainLoop(std::function<bool()> frame, std::function<void()> finish) {
  auto* loop = new Loop{std::move(frame), std::move(finish)};
  emscripten_set_main_loop_arg(Step, loop, 0, true);
}

}  // namespace engine
