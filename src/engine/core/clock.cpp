#include "engine/core/clock.hpp"

#include <chrono>
#include <ctime>

namespace engine {
namespace {
Clock* installed = nullptr;
}

int64_t Clock::UtcTicks() const {
  if (frozen_) return frozenTicks_;
  auto since = std::chrono::system_clock::now().time_since_epoch();
  int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
  return kUnixEpochTicks + ticks + offsetTicks_;
}

int64_t Clock::LocalOffsetTicks(int64_t utcTicks) {
  std::time_t seconds = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return 0;
  return static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

void Clock::Advance(double seconds) {
  int64_t delta = static_cast<int64_t>(seconds * kTicksPerSecond);
  if (frozen_) {
    frozenTicks_ += delta;
  } else {
    offsetTicks_ += delta;
  }
}

void Clock::Freeze(int64_t utcTicks) {
  frozen_ = true;
  frozenTicks_ = utcTicks;
}

void Clock::Release() {
  if (!frozen_) return;
  frozen_ = false;
  int64_t target = frozenTicks_;
  offsetTicks_ = 0;
  offsetTicks_ = target - UtcTicks();
}

Clock& Clock::Current() {
  static Clock system;
  return installed ? *installed : system;
}

void Clock::Install(Clock* clock) {
  installed = clock;
}

}  // namespace engine
