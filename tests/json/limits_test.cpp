// Text we do not control: nesting too deep for the stack, and numbers outside the range
// of what reads them.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/log.hpp"
#include "engine/json/record.hpp"
#include "json/log_capture.hpp"

namespace {

using engine::json::Value;

std::string Repeat(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += part;
  return out;
}

TEST(JsonDepth, TextNestedTooDeepIsRefusedWithAReason) {
  // Open-ended and balanced nests are both here, so the depth itself must be the reason given, not
  // missing closing brackets. The fourth text opens an array and an object in each repeat, so both
  // kinds count. The last is one level past the limit of 100.
  const std::string cases[] = {
      Repeat("[", 50000),
      Repeat("[", 50000) + Repeat("]", 50000),
      Repeat(R"({"a":)", 50000) + "1" + Repeat("}", 50000),
      R"({"LevelData":)" + Repeat("[{\"x\":", 30000),
      Repeat("[", 101) + Repeat("]", 101),
  };
  for (const std::string& text : cases) {
    std::string error;
    // The texts run to tens of thousands of characters, so a failure prints just the first 20.
    EXPECT_FALSE(Value::Parse(text, &error)) << text.substr(0, 20);
    EXPECT_NE(error.find("nested deeper than 100"), std::string::npos) << error;
  }
}

TEST(JsonDepth, TextWithinTheLimitParsesAndBracketsInStringsDoNotCount) {
  // Exactly 100 levels still parse. The other two put brackets inside strings, next to an escaped
  // quote and an escaped backslash: a depth count that misread either escape would lose track of
  // where the string ends.
  const std::string cases[] = {
      Repeat("[", 100) + Repeat("]", 100),
      R"([")" + Repeat("[", 50000) + R"("])",
      R"(["\"[[[[", "\\", {"[": "{{{{"}])",
  };
  for (const std::string& text : cases) {
    std::string error;
    EXPECT_TRUE(Value::Parse(text, &error)) << text.substr(0, 20) << ": " << error;
  }
}

struct Holder {
  // Starts with items in it, so a read that cleared the vector before failing would show.
  std::vector<int> items{1, 2};
  static constexpr auto kFields = std::make_tuple(engine::json::Field("items", &Holder::items));
};

TEST(JsonDepth, ARecordFromTooDeepTextKeepsItsValuesAndSaysWhy) {
  LogCapture log;
  Holder read;
  EXPECT_FALSE(engine::json::FromJson(R"({"items":)" + Repeat("[", 50000), read, engine::LogLine));
  EXPECT_EQ(read.items, (std::vector<int>{1, 2}));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("nested deeper than"), std::string::npos) << log.lines[0];
}

TEST(JsonNumbers, WholeNumberReadsOutsideTheRangeGiveTheFallback) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    const char* text;
    int64_t expected;
  };
  // The fallback -7 is no case's real value, so getting it back means the number was refused. Both
  // ends of int64_t are accepted and one past the top is not. A fraction is cut toward zero: -2.5
  // reads as -2.
  const Case cases[] = {
      {"1e300", -7},
      {"-1e300", -7},
      {"318446744073709551615", -7},
      {"18446744073709551615", -7},  // above the signed range
      {"9223372036854775808", -7},
      {"9223372036854775807", kMax},
      {"-9223372036854775808", kMin},
      {"9.3e18", -7},
      {"-9.3e18", -7},
      {"4.0", 4},
      {"-2.5", -2},
  };
  for (const Case& c : cases) {
    auto value = Value::Parse(c.text);
    // A number too large for int64_t is still valid JSON; the range matters when AsInt reads it.
    ASSERT_TRUE(value) << c.text;
    EXPECT_EQ(value->AsInt(-7), c.expected) << c.text;
  }
}

struct Fields {
  int count = 7;
  int16_t small = 3;
  uint8_t tiny = 2;
  static constexpr auto kFields = std::make_tuple(engine::json::Field("count", &Fields::count),
                                                  engine::json::Field("small", &Fields::small),
                                                  engine::json::Field("tiny", &Fields::tiny));
};

TEST(JsonNumbers, IntegerFieldsKeepTheirValueForNumbersOutsideTheirRange) {
  // Each number is judged by the width of its own field: 40000 would fit count but not the
  // int16_t, and 256 is one past the uint8_t.
  const char* cases[] = {
      R"({"count":1e300})",
      R"({"count":-1e300})",
      R"({"count":318446744073709551615})",
      R"({"count":18446744073709551615})",
      R"({"count":2147483648})",
      R"({"count":9.3e18})",
      R"({"small":40000})",
      R"({"small":-1e20})",
      R"({"tiny":-1})",
      R"({"tiny":256})",
      R"({"tiny":1e19})",
  };
  for (const char* text : cases) {
    LogCapture log;
    Fields read;
    // A number that does not fit costs its own member, not the record, so the read still succeeds.
    ASSERT_TRUE(engine::json::FromJson(text, read, engine::LogLine)) << text;
    EXPECT_EQ(read.count, 7) << text;
    EXPECT_EQ(read.small, 3) << text;
    EXPECT_EQ(read.tiny, 2) << text;
    EXPECT_EQ(log.lines.size(), 1u) << text;
  }
}

}  // namespace
