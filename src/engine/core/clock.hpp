#pragma once
// The local wall clock. Moments are 100-nanosecond ticks since 1 January of year 1,
// 00:00 UTC. Tests move it (Advance, Freeze) without touching the system clock; a
// headless run ties it to game time (FollowGameTime), so whatever reads it gives the
// same result for a seed on any machine and under any load.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Time;

class Clock {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  // Ticks from 0001-01-01 to 1970-01-01.
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  int64_t UtcTicks() const;
  // Offset of local time from UTC at that moment, in ticks (positive east of Greenwich):
  // the machine's time zone, or none while the clock follows game time.
  int64_t LocalOffset(int64_t utcTicks) const;
  // The machine's time zone offset at that moment.
  static int64_t LocalOffsetTicks(int64_t utcTicks);

  void Advance(double seconds);
  // Stops the clock at a moment; it stays there until moved again or Release().
  void Freeze(int64_t utcTicks);
  void Release();
  // From now on the clock reads `startUtcTicks` plus the unscaled game time of `time`
  // (which must outlive the clock's use), in UTC with no time zone.
  void FollowGameTime(const Time& time, int64_t startUtcTicks);

  // A UTC moment written as "YYYY-MM-DDTHH:MM:SSZ" (years 0001 to 9999); nothing for
  // other text.
  static std::optional<int64_t> ParseUtc(std::string_view text);
  static std::string FormatUtc(int64_t utcTicks);

  // The clock the game reads: the one the runner installed, else the system clock.
  static Clock& Current();
  static void Install(Clock* clock);

 private:
  int64_t offsetTicks_ = 0;
  bool frozen_ = false;
  int64_t frozenTicks_ = 0;
  const Time* gameTime_ = nullptr;
  int64_t gameStartTicks_ = 0;
};

}  // namespace engine
