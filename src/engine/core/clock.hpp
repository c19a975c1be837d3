#pragma once
// The local wall clock. Moments are 100-nanosecond ticks since 1 January of year 1,
// 00:00 UTC. Tests move it (Advance, Set) without touching the system clock.
#include <cstdint>

namespace engine {

class Clock {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  // Ticks from 0001-01-01 to 1970-01-01.
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  int64_t UtcTicks() const;
  // Offset of local time from UTC at that moment, in ticks (positive east of Greenwich).
  static int64_t LocalOffsetTicks(int64_t utcTicks);

  void Advance(double seconds);
  // Stops the clock at a moment; it stays there until moved again or Release().
  void Freeze(int64_t utcTicks);
  void Release();

  // The clock the game reads: the one the runner installed, else the system clock.
  static Clock& Current();
  static void Install(Clock* clock);

 private:
  int64_t offsetTicks_ = 0;
  bool frozen_ = false;
  int64_t frozenTicks_ = 0;
};

}  // namespace engine
