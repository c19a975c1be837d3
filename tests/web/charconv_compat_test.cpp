// The browser build's floating-point to_chars and from_chars against the standard ones.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../../web/compat/charconv"

namespace {

namespace compat = std::tilefall_charconv;

// Prints the value through the standard to_chars with no format given, which picks the shortest
// text that reads back to the same value. The type F matters: 0.1f and 0.1 each need their own
// shortest digits.
template <class F>
std::string Standard(F value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the string is cut at the returned end. A failure
  // becomes the word "error", which no number prints as.
  return ec == std::errc() ? std::string(buffer, end) : "error";
}

// Mirrors Standard step for step, so a difference between the two strings can only come from
// Shortest.
template <class F>
std::string Compat(F value) {
  char buffer[64];
  auto [end, ec] = compat::Shortest(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : "error";
}

// Shortest round trip, plain or scientific as the standard picks: 0.1f is "0.1", not
// printf's "0.100000001"; 1e6 is "1e+06"; a tie goes to the plain form.
const std::vector<double> kValues = {0.0,
                                     -0.0,
                                     0.1,
                                     1.0 / 3.0,
                                     2.5,
                                     -7.25,
                                     100.0,
                                     123456.0,
                                     1e6,
                                     1e-4,
                                     0.001,
                                     1.5e-7,
                                     3.0e21,
                                     65504.0,
                                     1234.5678,
                                     0.3,
                                     9.999999,
                                     1e9,
                                     37.5,
                                     16777217.0,
                                     std::numeric_limits<double>::max(),
                                     std::numeric_limits<double>::min(),
                                     std::numeric_limits<double>::denorm_min(),
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity()};

TEST(CharconvCompat, FloatsAsTheStandardWritesThem) {
  for (double v : kValues) {
    // Narrowing changes some entries before they are printed: 16777217.0 is 2^24 + 1, which a
    // float cannot hold, so both sides print 16777216. The smallest doubles become 0.
    const float f = static_cast<float>(v);
    EXPECT_EQ(Compat(f), Standard(f)) << "float " << v;
  }
}

TEST(CharconvCompat, DoublesAsTheStandardWritesThem) {
  for (double v : kValues)
    EXPECT_EQ(Compat(v), Standard(v)) << "double " << v;
}

TEST(CharconvCompat, ShortBufferIsRefused) {
  char buffer[3];
  // 1234.5 takes six characters and the buffer has three.
  auto result = compat::Shortest(buffer, buffer + sizeof buffer, 1234.5f);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
}

// Where reading stops and what it answers, for numbers, leading signs and spaces, hex,
// trailing text and values out of range.
TEST(CharconvCompat, ReadsAsTheStandardReads) {
  const std::vector<std::string> cases = {
      "37.5", "-2", "1e3",   "1.5x", "+1",   " 1", "0x10", "-0x1p3",   "abc",          "-",    "",
      ".5",   "5.", "1e400", "inf",  "-nan", "1e", "1e+",  "0.000001", "3.4028236e38", "1e-50"};
  // Each text is read twice, as double and as float, because the range differs: 3.4028236e38 and
  // 1e-50 fit a double but lie outside what a float can hold.
  for (const std::string& text : cases) {
    const char* first = text.data();
    const char* last = first + text.size();
    // Both start at the same marker, and the values are compared only after a successful read.
    double want = -1, got = -1;
    auto standard = std::from_chars(first, last, want);
    auto ours = compat::Read(first, last, got);
    EXPECT_EQ(ours.ec, standard.ec) << '"' << text << '"';
    // Offsets show where reading stopped: "1.5x" stops at 3, and "0x10" at 1, since the general
    // format takes just the leading 0.
    EXPECT_EQ(ours.ptr - first, standard.ptr - first) << '"' << text << '"';
    // NaN is unequal to itself, so "-nan" is checked by error code and stopping point alone.
    if (standard.ec == std::errc() && !std::isnan(want)) {
      EXPECT_EQ(got, want) << '"' << text << '"';
    }
    float wantF = -1, gotF = -1;
    auto standardF = std::from_chars(first, last, wantF);
    auto oursF = compat::Read(first, last, gotF);
    EXPECT_EQ(oursF.ec, standardF.ec) << "float \"" << text << '"';
    if (standardF.ec == std::errc() && !std::isnan(wantF)) {
      EXPECT_EQ(gotF, wantF) << '"' << text << '"';
    }
  }
}

}  // namespace
