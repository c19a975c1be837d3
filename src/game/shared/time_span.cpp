/*
 * Splits a tick count into days, clock time and fraction with integer arithmetic alone, so no
 * digit is lost to rounding.
 */
#include "game/shared/time_span.hpp"

#include <cstdio>

namespace game {

std::string TimeSpanText(int64_t ticks) {
  constexpr uint64_t kTicksPerSecond = 10'000'000;
  constexpr uint64_t kSecondsPerDay = 86'400;
  // Unsigned magnitude, so the most negative span has one too.
  uint64_t magnitude = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  // For -15000000 ticks the magnitude leaves a fraction of 5000000 and 1 second, giving
  // -00:00:01.5000000.
  uint64_t fraction = magnitude % kTicksPerSecond;
  uint64_t seconds = magnitude / kTicksPerSecond;
  uint64_t days = seconds / kSecondsPerDay;
  seconds %= kSecondsPerDay;
  // The longest text has 26 characters: a sign, 8 digits of days, a dot, 8 for the time, a dot and
  // 7 digits.
  char buffer[64];
  int n = 0;
  if (ticks < 0) buffer[n++] = '-';
  if (days > 0)
    n += std::snprintf(buffer + n, sizeof buffer - n, "%llu.", (unsigned long long)days);
  n += std::snprintf(buffer + n, sizeof buffer - n, "%02llu:%02llu:%02llu",
                     (unsigned long long)(seconds / 3600), (unsigned long long)(seconds / 60 % 60),
                     (unsigned long long)(seconds % 60));
  if (fraction > 0) {
    n += std::snprintf(buffer + n, sizeof buffer - n, ".%07llu", (unsigned long long)fraction);
  }
  return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace game
