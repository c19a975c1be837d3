/*
 * Tells UTC time as 100 ns ticks counted from 0001-01-01 and converts it to and from text.
 * UtcTicks picks its source in order: a frozen instant, then the game time it follows, then the
 * system clock, the last two shifted by an offset that Advance and Release adjust. Callers reach a
 * clock through Current, which returns the installed one or a shared default.
 */
#include "engine/core/clock.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/time.hpp"

namespace engine {
namespace {

// Not owned: an installed clock has to outlive its use through Current, or be replaced with null
// first.
Clock* installed = nullptr;

constexpr int64_t kSecondsPerDay = 86'400;

// Days from 0001-01-01 to the given date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  // Years start in March here, which puts the leap day last; January and February belong to the
  // year before. For 0001-01-01 this gives year 0, dayOfYear (153 * 10 + 2) / 5 = 306 and a result
  // of 306 - 306 = 0.
  year -= month <= 2;
  int64_t era = year / 400;
  int64_t yearOfEra = year - era * 400;
  int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 0000-03-01 is day 0 of era 0; 0001-01-01 is 306 days later.
  return era * 146'097 + dayOfEra - 306;
}

bool IsLeap(int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int64_t year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Reads exactly `digits` decimal digits at text[at].
std::optional<int> Digits(std::string_view text, size_t at, size_t digits) {
  if (at + digits > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

int64_t Clock::UtcTicks() const {
  if (frozen_) return frozenTicks_;
  if (gameTime_) {
    auto elapsed = static_cast<int64_t>(std::llround(gameTime_->unscaledTime * kTicksPerSecond));
    return gameStartTicks_ + elapsed + offsetTicks_;
  }
  auto since = std::chrono::system_clock::now().time_since_epoch();
  int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
  return kUnixEpochTicks + ticks + offsetTicks_;
}

int64_t Clock::LocalOffset(int64_t utcTicks) const {
  // Game time has no local offset, so results don't depend on the machine's time zone.
  return gameTime_ ? 0 : LocalOffsetTicks(utcTicks);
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
  // With frozen_ cleared and the offset at 0, UtcTicks gives the bare source time, and the new
  // offset lets time run on from the frozen instant: frozen at 500 with the source at 480 gives
  // 20.
  offsetTicks_ = 0;
  offsetTicks_ = target - UtcTicks();
}

void Clock::FollowGameTime(const Time& time, int64_t startUtcTicks) {
  frozen_ = false;
  offsetTicks_ = 0;
  gameTime_ = &time;
  // Backdated by the game time already elapsed: at 5 s the start moves 5 s earlier, so the clock
  // reads startUtcTicks at this moment. Time is kept by pointer and must outlive its use here.
  gameStartTicks_ =
      startUtcTicks - static_cast<int64_t>(std::llround(time.unscaledTime * kTicksPerSecond));
}

std::optional<int64_t> Clock::ParseUtc(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SSZ
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z') {
    return std::nullopt;
  }
  auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  // The month is checked before DaysInMonth uses it as an array index.
  if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month) ||
      *hour > 23 || *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  int64_t seconds =
      DaysFromCivil(*year, *month, *day) * kSecondsPerDay + *hour * 3600 + *minute * 60 + *second;
  return seconds * kTicksPerSecond;
}

std::string Clock::FormatUtc(int64_t utcTicks) {
  // Fractions of a second are dropped.
  int64_t seconds = utcTicks / kTicksPerSecond;
  int64_t days = seconds / kSecondsPerDay;
  int64_t rest = seconds % kSecondsPerDay;
  // The civil date back from the day count (the inverse of DaysFromCivil).
  int64_t z = days + 306;
  int64_t era = z / 146'097;
  int64_t dayOfEra = z - era * 146'097;
  // Takes out the leap days so that dividing by 365 gives the year. The last term handles the
  // final day of an era: 146,096 - 100 + 4 - 1 = 145,999 gives year 399, where 146,000 would give
  // 400.
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March as 0, so 10 and 11 are January and February, which belong to the next
  // calendar year.
  int64_t mp = (5 * dayOfYear + 2) / 153;
  int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  int64_t month = mp < 10 ? mp + 3 : mp - 9;
  int64_t year = yearOfEra + era * 400 + (month <= 2);
  char text[128];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ",
                static_cast<long long>(year), static_cast<long long>(month),
                static_cast<long long>(day), static_cast<long long>(rest / 3600),
                static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
  return text;
}

Clock& Clock::Current() {
  static Clock system;
  return installed ? *installed : system;
}

void Clock::Install(Clock* clock) {
  installed = clock;
}

}  // namespace engine
