/*
 * Checks how a struct that lists its members in kFields is written as JSON text and read back.
 * Sample has a member of each kind under test, and Filled and kFilledText are the same record as a
 * value and as text. The reading tests separate two outcomes: a member that is missing or of the
 * wrong kind keeps its value while the read succeeds, and text that is not a JSON object fails the
 * read and changes nothing. Tests that count log lines create their LogCapture before reading,
 * since it hears only lines logged during its life.
 */
#include "engine/json/record.hpp"

#include <gtest/gtest.h>

#include "json/log_capture.hpp"

namespace {

using engine::json::Field;

enum class Shade { Red, Green, Blue };

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
  static constexpr auto kFields = std::make_tuple(Field("x", &Point::x), Field("y", &Point::y));
};

struct Sample {
  int count = 7;
  float ratio = 0.5f;
  double precise = 0.25;
  bool enabled = true;
  std::string name = "base";
  Shade shade = Shade::Green;
  Point origin{1, 2};
  // Two items to begin with, so a read that appended instead of replacing would leave four and
  // fail the round trip.
  std::vector<float> weights{0, 0};
  std::vector<Point> path;
  std::vector<std::string> tags;
  bool operator==(const Sample&) const = default;

  // This order is the order of the written text. A new member has to be added here, in Filled and
  // in kFilledText, or the round trip does not cover it.
  static constexpr auto kFields =
      std::make_tuple(Field("count", &Sample::count), Field("ratio", &Sample::ratio),
                      Field("precise", &Sample::precise), Field("enabled", &Sample::enabled),
                      Field("name", &Sample::name), Field("shade", &Sample::shade),
                      Field("origin", &Sample::origin), Field("weights", &Sample::weights),
                      Field("path", &Sample::path), Field("tags", &Sample::tags));
};

// Every member differs from its default in Sample, so one that is skipped in writing or reading
// cannot pass unnoticed.
Sample Filled() {
  Sample s;
  s.count = -3;
  // 0.1f widened to double is 0.10000000149..., yet the expected text is 0.1, so floats must be
  // written with their own precision.
  s.ratio = 0.1f;
  s.precise = 2.5;
  s.enabled = false;
  s.name = "a\"b";
  s.shade = Shade::Blue;
  s.origin = {-4, 5};
  s.weights = {50, 50};
  s.path = {{1, 2}, {3, 4}};
  s.tags = {"x", ""};
  return s;
}

// Whole floats keep a decimal (50.0) while ints have none, and an enum is written as its number:
// Blue is 2.
constexpr const char* kFilledText =
    R"({"count":-3,"ratio":0.1,"precise":2.5,"enabled":false,"name":"a\"b","shade":2,)"
    R"("origin":{"x":-4,"y":5},"weights":[50.0,50.0],"path":[{"x":1,"y":2},{"x":3,"y":4}],)"
    R"("tags":["x",""]})";

TEST(JsonRecord, WritesCompactTextInDeclarationOrder) {
  EXPECT_EQ(engine::json::ToJson(Filled()), kFilledText);
}

TEST(JsonRecord, ReadsBackWhatItWrote) {
  Sample read;
  ASSERT_TRUE(engine::json::FromJson(kFilledText, read, engine::LogLine));
  EXPECT_EQ(read, Filled());
}

TEST(JsonRecord, MissingMembersKeepDefaults) {
  LogCapture log;
  Sample read;
  ASSERT_TRUE(engine::json::FromJson(R"({"count":9,"origin":{"y":8}})", read, engine::LogLine));
  Sample expected;
  // The nested record is merged, not replaced: origin starts as {1, 2} and the text gives just y,
  // so the result is {1, 8}.
  expected.count = 9;
  expected.origin.y = 8;
  EXPECT_EQ(read, expected);
  EXPECT_TRUE(log.lines.empty());
}

TEST(JsonRecord, UnknownMembersAreIgnored) {
  LogCapture log;
  Sample read;
  ASSERT_TRUE(
      engine::json::FromJson(R"({"extra":1,"count":2,"more":{"a":[1]}})", read, engine::LogLine));
  EXPECT_EQ(read.count, 2);
  EXPECT_TRUE(log.lines.empty());
}

TEST(JsonRecord, NumbersThatFitAreAccepted) {
  Sample read;
  // A number is judged by its value, not its spelling: 4.0 is whole and so fits an int, and 3 fits
  // a float.
  ASSERT_TRUE(
      engine::json::FromJson(R"({"count":4.0,"ratio":3,"shade":0})", read, engine::LogLine));
  EXPECT_EQ(read.count, 4);
  EXPECT_EQ(read.ratio, 3.0f);
  EXPECT_EQ(read.shade, Shade::Red);
}

struct WrongKind {
  const char* text;
  const char* path;
};

class JsonRecordWrongKind : public testing::TestWithParam<WrongKind> {};

TEST_P(JsonRecordWrongKind, KeepsDefaultAndLogsThePath) {
  LogCapture log;
  Sample read;
  ASSERT_TRUE(engine::json::FromJson(GetParam().text, read, engine::LogLine));
  // Each text has a single faulty member, so the whole record must still equal a default one.
  EXPECT_EQ(read, Sample{});
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(GetParam().path), std::string::npos) << log.lines[0];
}

// 1.5 is refused here, not cut to 1, and 3000000000 is above the int maximum of 2147483647. A
// fault inside a nested record is named by its dotted path, as in origin.x.
INSTANTIATE_TEST_SUITE_P(Cases, JsonRecordWrongKind,
                         testing::Values(WrongKind{R"({"count":"9"})", "count"},
                                         WrongKind{R"({"count":1.5})", "count"},
                                         WrongKind{R"({"count":3000000000})", "count"},
                                         WrongKind{R"({"count":true})", "count"},
                                         WrongKind{R"({"ratio":null})", "ratio"},
                                         WrongKind{R"({"enabled":1})", "enabled"},
                                         WrongKind{R"({"name":5})", "name"},
                                         WrongKind{R"({"shade":"Blue"})", "shade"},
                                         WrongKind{R"({"origin":[1,2]})", "origin"},
                                         WrongKind{R"({"origin":{"x":"1"}})", "origin.x"},
                                         WrongKind{R"({"weights":{"a":1}})", "weights"},
                                         WrongKind{R"({"path":"none"})", "path"}));

TEST(JsonRecord, WrongItemsInAnArrayBecomeDefaultItems) {
  LogCapture log;
  Sample read;
  ASSERT_TRUE(engine::json::FromJson(R"({"path":[{"x":1},{"y":"bad"},3],"tags":[1,"t"]})", read,
                                     engine::LogLine));
  // A faulty item keeps its place, so later items do not shift. It starts from a new Point, so
  // {"y":"bad"} and 3 both give {0, 0}, while {"x":1} gives {1, 0}.
  EXPECT_EQ(read.path, (std::vector<Point>{{1, 0}, {0, 0}, {0, 0}}));
  EXPECT_EQ(read.tags, (std::vector<std::string>{"", "t"}));
  // Three faults in two arrays still make one line, which names each by its index.
  ASSERT_EQ(log.lines.size(), 1u);
  for (const char* path : {"path[1].y", "path[2]", "tags[0]"}) {
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << path << " in " << log.lines[0];
  }
}

class JsonRecordMalformed : public testing::TestWithParam<const char*> {};

TEST_P(JsonRecordMalformed, ReturnsFalseLeavesRecordAndLogsOnce) {
  LogCapture log;
  // Starts from filled values, not defaults, so a failed read that reset the record would be
  // caught.
  Sample read = Filled();
  EXPECT_FALSE(engine::json::FromJson(GetParam(), read, engine::LogLine));
  EXPECT_EQ(read, Filled());
  EXPECT_EQ(log.lines.size(), 1u);
}

// The last three are valid JSON but not objects, and they fail in the same way as broken text.
INSTANTIATE_TEST_SUITE_P(Cases, JsonRecordMalformed,
                         testing::Values("", "{", "not json", R"({"count":1,})", "[1,2]", "42",
                                         R"("text")"));

// The exact lines the game logs; the report is any callable, not only the log.
struct ReportedLine {
  const char* text;
  const char* line;
};

class JsonRecordReport : public testing::TestWithParam<ReportedLine> {};

TEST_P(JsonRecordReport, ReportsOneLineInTheLoggedWording) {
  std::vector<std::string> lines;
  Sample read;
  engine::json::FromJson(GetParam().text, read, [&](const std::string& l) { lines.push_back(l); });
  // Comparing the whole vector also proves that the report was called exactly once.
  EXPECT_EQ(lines, std::vector<std::string>{GetParam().line});
}

// The counts come from the input: "not json" has 8 characters and [1,2] has 5. The last text has
// six faulty members; the line counts all six but names five and ends with "...".
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonRecordReport,
    testing::Values(
        ReportedLine{"not json",
                     "json: cannot read record from 8 characters of text: not valid JSON"},
        ReportedLine{"[1,2]", "json: cannot read record from 5 characters of text: not an object"},
        ReportedLine{R"({"count":"1","name":2})",
                     "json: kept defaults for 2 member(s) of the wrong kind: count, name"},
        ReportedLine{R"({"count":"1","ratio":"r","precise":"p","enabled":0,"name":2,"shade":"s"})",
                     "json: kept defaults for 6 member(s) of the wrong kind: count, ratio, "
                     "precise, enabled, name, ..."}));

TEST(JsonRecord, FromValueRejectsAValueThatIsNotAnObject) {
  Sample read;
  EXPECT_FALSE(engine::json::FromValue(engine::json::Value::Array(), read));
  EXPECT_EQ(read, Sample{});
}

}  // namespace
