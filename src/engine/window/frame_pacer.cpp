#include "engine/window/frame_pacer.hpp"

#include <SDL.h>

#include <thread>

#include "engine/core/log.hpp"

namespace engine {

double FramePacer::NextGap() {
  Clock::time_point now = Clock::now();
  double gap = std::chrono::duration<double>(now - lastGap_).count();
  lastGap_ = now;
  return gap;
}

void FramePacer::Restart() {
  const double frame = fps_ > 0 ? 1.0 / fps_ : 1.0 / 60.0;
  lastWait_ = Clock::now();
  lastGap_ =
      lastWait_ - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frame));
}

void FramePacer::Apply(const Time& time) {
#ifdef __EMSCRIPTEN__
  // The page's animation frames pace the loop: no swap interval, no sleep.
  fps_ = 0;
  (void)time;
  return;
#endif
  int interval = time.vSyncCount > 0 ? 1 : 0;
  if (interval != interval_) {
    interval_ = interval;
    swapWaits_ = SDL_GL_SetSwapInterval(interval) == 0 && interval == 1;
    if (interval == 1 && !swapWaits_) Log("vertical sync is not available here");
  }
  // With sync on, 60 frames a second is the floor pace even where swaps do not wait.
  fps_ = interval == 1 ? 60 : time.targetFrameRate;
}

void FramePacer::Wait() {
  if (fps_ <= 0) {
    lastWait_ = Clock::now();
    return;
  }
  auto next = lastWait_ + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(1.0 / fps_));
  auto now = Clock::now();
  if (next > now) std::this_thread::sleep_until(next);
  // A late frame starts the next interval from now instead of rushing to catch up.
  lastWait_ = next > now ? next : now;
}

}  // namespace engine
