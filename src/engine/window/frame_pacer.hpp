#pragma once
// Vertical sync and the frame cap as the game's Time asks for them, and the wall-clock
// gap between windowed frames.
#include <chrono>

#include "engine/core/time.hpp"

namespace engine {

class FramePacer {
 public:
  // Seconds since the previous call, or since the pacer was made or restarted.
  double NextGap();
  // Coming back from a pause: the next gap is one frame at the pace, and the time spent
  // away never reaches the game.
  void Restart();
  // Takes Time::vSyncCount and targetFrameRate; the window's GL context must be current.
  void Apply(const Time& time);
  // Sleeps until the next frame is due at the pace Apply set.
  void Wait();
  // The pace Wait keeps; 0 or less: none.
  int framesPerSecond() const { return fps_; }

 private:
  using Clock = std::chrono::steady_clock;
  int interval_ = -2;  // no swap interval set yet
  bool swapWaits_ = false;
  int fps_ = 60;
  Clock::time_point lastWait_ = Clock::now();
  Clock::time_point lastGap_ = lastWait_;
};

}  // namespace engine
