/*
 * Tests the conversion between a list of records and JSON text, where the list sits in an object
 * under the member LevelData. Entry is a small record with one field of each interesting kind, and
 * its kFields table tells the JSON code which members to write and read. Text that cannot be used
 * gives an empty list and no exception.
 */
#include "game/state/json_helper.hpp"

#include <gtest/gtest.h>

#include "json/log_capture.hpp"

namespace {

using engine::json::Field;
using game::JsonHelper;

// Stored as its number, so Star appears as 2 and Round as 1; reordering the values would change
// the meaning of saved text.
enum class Shape { Square, Round, Star };

struct Entry {
  int level = 0;
  bool isLast = false;
  std::vector<float> weights{0, 0};
  Shape shape = Shape::Square;
  bool operator==(const Entry&) const = default;

  // The order here is the order of members in the output, which kText compares character by
  // character.
  static constexpr auto kFields =
      std::make_tuple(Field("level", &Entry::level), Field("isLast", &Entry::isLast),
                      Field("weights", &Entry::weights), Field("shape", &Entry::shape));
};

// 62.5 and 37.5 are exact in binary, so both the text and the values read back can be compared for
// equality.
const std::vector<Entry> kEntries = {{1, false, {100, 0}, Shape::Star},
                                     {2, true, {62.5f, 37.5f}, Shape::Round}};
constexpr const char* kText =
    R"({"LevelData":[{"level":1,"isLast":false,"weights":[100.0,0.0],"shape":2},)"
    R"({"level":2,"isLast":true,"weights":[62.5,37.5],"shape":1}]})";

TEST(JsonHelper, WrapsTheArrayInALevelDataMember) {
  EXPECT_EQ(JsonHelper::ToJson(kEntries), kText);
  EXPECT_EQ(JsonHelper::ToJson(std::vector<Entry>{}), R"({"LevelData":[]})");
  EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{3, 4}), R"({"LevelData":[3,4]})");
}

TEST(JsonHelper, ReadsTheArrayBack) {
  EXPECT_EQ(JsonHelper::FromJson<Entry>(kText), kEntries);
  EXPECT_TRUE(JsonHelper::FromJson<Entry>(R"({"LevelData":[]})").empty());
}

TEST(JsonHelper, AMissingMemberOfAnEntryKeepsTheRecordDefault) {
  std::vector<Entry> read = JsonHelper::FromJson<Entry>(R"({"LevelData":[{"level":5}]})");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0], (Entry{5, false, {0, 0}, Shape::Square}));
}

class JsonHelperUnreadable : public testing::TestWithParam<const char*> {};

TEST_P(JsonHelperUnreadable, GivesNoEntriesAndOneLogLine) {
  LogCapture log;
  EXPECT_TRUE(JsonHelper::FromJson<Entry>(GetParam()).empty());
  EXPECT_EQ(log.lines.size(), 1u);
}

// In order: no text, text cut off, an array without its wrapping object, and a LevelData member
// that is an object where an array is needed.
INSTANTIATE_TEST_SUITE_P(Texts, JsonHelperUnreadable,
                         testing::Values("", "{\"LevelData\":[", "[{\"level\":1}]",
                                         R"({"LevelData":{"level":1}})"));

TEST(JsonHelper, TextWithoutTheMemberGivesNoEntries) {
  EXPECT_TRUE(JsonHelper::FromJson<Entry>(R"({"Levels":[{"level":1}]})").empty());
}

}  // namespace
