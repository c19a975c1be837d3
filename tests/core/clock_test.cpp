// The local clock as a headless run reads it: a fixed start that moves with game time,
// in UTC, and the date-time text --clock takes.
#include "engine/core/clock.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/time.hpp"

namespace {

using engine::Clock;

// The 2026 rows below fix this at 10,000,000: 356.5 days, or 30,801,600 seconds, separate them by
// 308,016,000,000,000 ticks.
constexpr int64_t kSecond = Clock::kTicksPerSecond;

TEST(ClockText, UtcDateTimesReadAndWriteBack) {
  struct Case {
    const char* text;
    int64_t ticks;
  };
  // Ticks count from the start of year 1, hence 0 in the first row. The leap-day row is 11,016
  // days plus 12 hours after the Unix epoch: 951,782,400 + 43,200 seconds.
  const Case cases[] = {
      {"0001-01-01T00:00:00Z", 0},
      {"1970-01-01T00:00:00Z", Clock::kUnixEpochTicks},
      {"1970-01-02T03:04:05Z", Clock::kUnixEpochTicks + (86'400 + 3 * 3600 + 4 * 60 + 5) * kSecond},
      {"2000-02-29T12:00:00Z", Clock::kUnixEpochTicks + (951'825'600LL) * kSecond},
      {"2026-01-01T00:00:00Z", 639'028'224'000'000'000},
      {"2026-12-23T12:00:00Z", 639'336'240'000'000'000},
      {"9999-12-31T23:59:59Z", 3'155'378'975'990'000'000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Clock::ParseUtc(c.text), c.ticks) << c.text;
    EXPECT_EQ(Clock::FormatUtc(c.ticks), c.text);
  }
}

TEST(ClockText, AnythingElseIsRefused) {
  // The last two rows have the right length and separators but a non-digit in a number field,
  // which a lenient number reader would let through. 1900 is no leap year, though 2000 above is.
  const char* cases[] = {
      "",
      "tomorrow",
      "2026-01-01",
      "2026-01-01T00:00:00",  // no zone
      "2026-01-01T00:00:00+01:00",
      "2026-01-01 00:00:00Z",
      "0000-12-31T00:00:00Z",  // before year 1
      "2026-13-01T00:00:00Z",
      "2026-00-10T00:00:00Z",
      "2026-02-29T00:00:00Z",  // not a leap year
      "1900-02-29T00:00:00Z",
      "2026-04-31T00:00:00Z",
      "2026-01-01T24:00:00Z",
      "2026-01-01T00:60:00Z",
      "2026-01-01T00:00:60Z",
      "2026-01-0aT00:00:00Z",
      "+026-01-01T00:00:00Z",
  };
  for (const char* text : cases)
    EXPECT_FALSE(Clock::ParseUtc(text)) << text;
}

TEST(ClockGameTime, ReadsTheStartPlusUnscaledGameTimeInUtc) {
  const char* saved = std::getenv("TZ");
  // Copied at once, because setenv may overwrite or move the text getenv points to.
  std::string previous = saved ? saved : "";
  // POSIX zone text counts hours west of Greenwich, so -3 means three hours ahead of UTC.
  setenv("TZ", "XYZ-3", 1);
  tzset();
  engine::Time time;
  // A nonzero game time at the call shows that only time passed since then is added.
  time.unscaledTime = 4;
  Clock clock;
  const int64_t start = 639'028'224'000'000'000;
  clock.FollowGameTime(time, start);
  EXPECT_EQ(clock.UtcTicks(), start) << "the start is the moment of the call";
  // 90 frames of 1/60 s make 1.5 s, and the rounding of the sum must not cost a tick.
  for (int frame = 0; frame < 90; ++frame)
    time.unscaledTime += 1.0 / 60;
  time.time = 1000;  // scaled time does not count
  EXPECT_EQ(clock.UtcTicks(), start + 15 * kSecond / 10);
  clock.Advance(2.5);  // tests still move it
  EXPECT_EQ(clock.UtcTicks(), start + 4 * kSecond);
  EXPECT_EQ(clock.LocalOffset(clock.UtcTicks()), 0) << "no time zone";
  EXPECT_EQ(Clock().LocalOffset(start), 3 * 3600 * kSecond) << "the machine's zone otherwise";
  // A variable that was unset is removed again, not left set to an empty text.
  saved ? setenv("TZ", previous.c_str(), 1) : unsetenv("TZ");
  tzset();
}

}  // namespace
