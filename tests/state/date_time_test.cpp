/*
 * Tests the text form in which moments are saved and the way saved dates are read back. A moment
 * is a UTC tick count, and ToText packs it with kind bits into one signed 64-bit decimal number
 * that FromText must accept strictly. FromText reports bad text as nullopt, while FromTextOrNow
 * falls back to the current time, which the StateTest cases pin down with a clock they move
 * themselves.
 */
#include "game/state/date_time.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "game/state/manager_data.hpp"
#include "json/log_capture.hpp"
#include "state/state_fixture.hpp"

namespace {

using game::DateTime;

// A tick is 100 nanoseconds, so a day holds 864'000'000'000 of them.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

// 2026-12-23 12:00:00 UTC, by hand:
//   0001-01-01 .. 1970-01-01: 719162 days
//   1970 .. 2025: 56 years of 365 days plus 14 leap days (1972, 1976, ..., 2024) = 20454
//   2026-01-01 .. 2026-12-23: 31+28+31+30+31+30+31+31+30+31+30 = 334, plus 22 = 356
//   739972 days and half a day: 739972.5 * 864'000'000'000 = 639'336'240'000'000'000 ticks
//   with bit 63 set: 639336240000000000 - 2^63 = -8584035796854775808
TEST(DateTimeText, AKnownMomentHasTheExpectedText) {
  constexpr int64_t kTicks = (719'162 + 20'454 + 356) * kTicksPerDay + kTicksPerDay / 2;
  // Checks the hand calculation at compile time, apart from the conversion under test.
  static_assert(kTicks == 639'336'240'000'000'000);
  EXPECT_EQ(DateTime{kTicks}.ToText(), "-8584035796854775808");
  EXPECT_EQ(DateTime::FromText("-8584035796854775808"), DateTime{kTicks});
}

class DateTimeRoundTrip : public testing::TestWithParam<int64_t> {};

TEST_P(DateTimeRoundTrip, TextReadsBackAsTheSameMoment) {
  std::string text = DateTime{GetParam()}.ToText();
  EXPECT_EQ(text[0], '-') << "local-time values are negative";
  EXPECT_EQ(DateTime::FromText(text), DateTime{GetParam()}) << text;
}

// Covers tick zero, the Unix epoch, an odd tick that would be lost by rounding through a double,
// the last tick of the year 9999, and a negative count one hour before tick zero that must survive
// being packed beside the kind bits.
INSTANTIATE_TEST_SUITE_P(Moments, DateTimeRoundTrip,
                         testing::Values(int64_t{0}, int64_t{621'355'968'000'000'000},
                                         int64_t{639'336'240'000'000'001},
                                         int64_t{3'155'378'975'999'999'999},
                                         -3600 * kTicksPerSecond));

class DateTimeBadText : public testing::TestWithParam<const char*> {};

TEST_P(DateTimeBadText, IsNotAMoment) {
  EXPECT_EQ(DateTime::FromText(GetParam()), std::nullopt);
}

// The whole text must be the number: a leading space or plus sign, which strtoll would accept, is
// refused. 9223372036854775808 is 2^63, one more than int64_t can hold.
INSTANTIATE_TEST_SUITE_P(Texts, DateTimeBadText,
                         testing::Values("", "now", "-8584035796854775808x",
                                         " -8584035796854775808", "+5", "1.5",
                                         "9223372036854775808",
                                         // no kind bits: a bare tick count
                                         "639336240000000000",
                                         // both kind bits
                                         "-1"));

TEST(DateTimeLocal, AddsTheLocalOffsetOfThatMoment) {
  const char* saved = std::getenv("TZ");
  // Copied because setenv may overwrite the storage getenv points to. The pointer itself is later
  // used only to tell an unset TZ from an empty one.
  std::string previous = saved ? saved : "";
  setenv("TZ", "XYZ-3", 1);  // three hours east of UTC, no summer time
  // Makes the C library take up the changed TZ; the same call after restoring keeps the test zone
  // from leaking into later tests.
  tzset();
  DateTime moment{639'336'240'000'000'000};
  EXPECT_EQ(moment.LocalTicks() - moment.utcTicks, 3 * 3600 * kTicksPerSecond);
  saved ? setenv("TZ", previous.c_str(), 1) : unsetenv("TZ");
  tzset();
}

TEST_F(StateTest, AbsentDatesReadAsNowSoTheDifferenceIsZero) {
  DateTime start = DateTime::FromTextOrNow(game::ManagerData::DateTimeStart());
  DateTime first = DateTime::FromTextOrNow(game::ManagerData::DateTimeFirstSession());
  EXPECT_EQ(DateTime::Now().utcTicks - start.utcTicks, 0);
  EXPECT_EQ(DateTime::Now().utcTicks - first.utcTicks, 0);
}

TEST_F(StateTest, AStoredMomentGivesTheTimeSinceIt) {
  game::ManagerData::DateTimeStart(DateTime::Now().ToText());
  // Integer division by a day drops the half, so 2.5 days count as 2.
  clock.Advance(2.5 * 86'400);
  DateTime start = DateTime::FromTextOrNow(game::ManagerData::DateTimeStart());
  EXPECT_EQ((DateTime::Now().utcTicks - start.utcTicks) / kTicksPerDay, 2);
}

TEST_F(StateTest, AStoredTextThatIsNotAMomentReadsAsNowWithALogLine) {
  game::ManagerData::DateTimeStart("yesterday");
  // Starts after the write, so the one captured line comes from reading the text.
  LogCapture log;
  EXPECT_EQ(DateTime::FromTextOrNow(game::ManagerData::DateTimeStart()), DateTime::Now());
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
