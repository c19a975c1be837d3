/*
 * Checks the exact text of a trace by writing two events to a temporary file and reading it back,
 * one JSON object to a line.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"

namespace {

TEST(TraceTest, LinesCarryTimeThenEventThenFieldsAndTimeNeverGoesBack) {
  auto file = std::filesystem::temp_directory_path() /
              ("tilefall_trace_test-" + std::to_string(getpid()) + ".jsonl");
  double now = 1.23456;
  engine::Trace::SetTimeSource([&] { return now; });
  ASSERT_TRUE(engine::Trace::Open(file));
  engine::Trace::Emit("paint", engine::json::Value::Object({{"turn", 1}, {"grid", "3x3"}}));
  now = 1.0;  // a clock that stepped back still writes a non-decreasing t
  engine::log::SetStderr(false);
  // An ordinary log line also lands in the open trace, as an event named log.
  engine::Log("count ", 3);
  engine::log::SetStderr(true);
  engine::Trace::Close();
  // The time source refers to the local now, so it is removed before that goes out of scope.
  engine::Trace::SetTimeSource(nullptr);

  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  // 1.23456 is rounded to three decimals.
  EXPECT_EQ(lines[0], R"({"t":1.235,"ev":"paint","turn":1,"grid":"3x3"})");
  EXPECT_EQ(lines[1], R"({"t":1.235,"ev":"log","line":"count 3"})");
  std::filesystem::remove(file);
}

}  // namespace
